// The shared system icons (application, stop, question, exclamation,
// information), drawn at run time with our own GDI on a key colour that
// becomes the transparent part.
#include <cstring>

#include "gdi/dc.h"
#include "user/controls/controls.h"

namespace w16 {
namespace {

// Draws a standard icon into a 32x32 bitmap and turns it into a colour image and a mask.
// drawSystemIcon fills the bitmap with this key colour, paint draws the picture chosen by the id
// over it, and each pixel still holding the key afterwards becomes transparent. No drawing may
// therefore use this colour itself. The coordinates in paint are fixed for the 32-pixel size and
// do not scale with it.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Glyphs for the icons, one character a pixel ('X' ink).
const char* const kQuestion[] = {
    "..XXXXXX..", ".XXXXXXXX.", "XXX....XXX", "XXX....XXX", ".......XXX", "......XXX.",
    ".....XXX..", "....XXX...", "....XXX...", "....XXX...", "..........", "....XXX...",
    "....XXX...", "....XXX...",
};
const char* const kBang[] = {
    ".XXX.", "XXXXX", "XXXXX", "XXXXX", ".XXX.", ".XXX.", ".XXX.", ".XXX.", "..X..", "..X..",
    ".....", ".XXX.", ".XXX.", ".XXX.",
};
const char* const kInfo[] = {
    "..XXX.", "..XXX.", "..XXX.", "......", "......", "XXXXX.", "..XXX.", "..XXX.", "..XXX.",
    "..XXX.", "..XXX.", "..XXX.", "..XXX.", "XXXXXX",
};

template <size_t N>
void glyph(HDC dc, const char* const (&rows)[N], int x0, int y0, COLORREF c) {
    // The number of rows comes from the array type, and each row ends at its terminating null, so
    // glyphs of different widths need no size argument.
    for (size_t y = 0; y < N; ++y)
        for (size_t x = 0; rows[y][x]; ++x)
            if (rows[y][x] == 'X') SetPixel(dc, x0 + int(x), y0 + int(y), c);
}

void shape(HDC dc, COLORREF fill, COLORREF line, int penWidth, void (*draw)(HDC)) {
    HBRUSH b = CreateSolidBrush(fill);
    HPEN p = CreatePen(PS_SOLID, penWidth, line);
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
    draw(dc);
    // The old brush and pen go back before the new ones are deleted, because a GDI object must not
    // be deleted while it is selected into a DC.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(b);
    DeleteObject(p);
}

void paint(HDC dc, int id) {
    switch (id) {
        case 32513: {  // stop: a red disc with a white cross
            shape(dc, RGB(255, 0, 0), RGB(128, 0, 0), 1, [](HDC d) { Ellipse(d, 1, 1, 31, 31); });
            HPEN p = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
            HGDIOBJ op = SelectObject(dc, p);
            MoveTo(dc, 10, 10);
            LineTo(dc, 22, 22);
            MoveTo(dc, 22, 10);
            LineTo(dc, 10, 22);
            SelectObject(dc, op);
            DeleteObject(p);
            break;
        }
        case 32514:  // question: a white balloon with a blue question mark
            shape(dc, RGB(255, 255, 255), RGB(0, 0, 0), 1, [](HDC d) {
                Ellipse(d, 1, 1, 31, 27);
                POINT tail[] = {{8, 23}, {6, 31}, {15, 25}};
                Polygon(d, tail, 3);
            });
            // A white triangle over the black outline where the tail meets the balloon, so the two
            // look like one shape. It has to come after both and before the glyph.
            shape(dc, RGB(255, 255, 255), RGB(255, 255, 255), 1, [](HDC d) {
                POINT seam[] = {{9, 23}, {8, 28}, {14, 24}};
                Polygon(d, seam, 3);
            });
            glyph(dc, kQuestion, 11, 6, RGB(0, 0, 255));
            break;
        case 32515:  // exclamation: a yellow triangle with a black mark
            shape(dc, RGB(255, 255, 0), RGB(0, 0, 0), 1, [](HDC d) {
                // The tip is two pixels wide, at 15 and 16, because the middle of a base from 0 to
                // 31 lies between two pixels.
                POINT tri[] = {{15, 1}, {16, 1}, {31, 29}, {0, 29}};
                Polygon(d, tri, 4);
            });
            // The mark is 5 wide and 14 high, so it covers x 13 to 17 and y 9 to 22.
            glyph(dc, kBang, 13, 9, RGB(0, 0, 0));
            break;
        case 32516:  // information: a white balloon with a blue "i"
            shape(dc, RGB(255, 255, 255), RGB(0, 0, 0), 1, [](HDC d) {
                Ellipse(d, 1, 1, 31, 27);
                POINT tail[] = {{8, 23}, {6, 31}, {15, 25}};
                Polygon(d, tail, 3);
            });
            shape(dc, RGB(255, 255, 255), RGB(255, 255, 255), 1, [](HDC d) {
                POINT seam[] = {{9, 23}, {8, 28}, {14, 24}};
                Polygon(d, seam, 3);
            });
            glyph(dc, kInfo, 13, 6, RGB(0, 0, 255));
            break;
        default:  // application: a window with a title bar
            // The order matters: the title bar is painted over the body, and the small box over
            // the left end of the title bar. An id without a case of its own also ends up here.
            shape(dc, RGB(255, 255, 255), RGB(0, 0, 0), 1, [](HDC d) { Rectangle(d, 2, 3, 30, 29); });
            shape(dc, RGB(0, 0, 128), RGB(0, 0, 0), 1, [](HDC d) { Rectangle(d, 2, 3, 30, 9); });
            shape(dc, RGB(192, 192, 192), RGB(0, 0, 0), 1, [](HDC d) { Rectangle(d, 2, 3, 8, 9); });
            break;
    }
}

}  // namespace

bool drawSystemIcon(int id, IconImage& out) {
    const int n = 32;
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bmp = makeBitmap(n, n, false);
    if (!dc || !bmp) {
        // Either of the two may have been created, so each is released on its own.
        if (dc) DeleteDC(dc);
        if (bmp) DeleteObject(bmp);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, n, n};
    HBRUSH key = CreateSolidBrush(kKey);
    // Covers the whole bitmap first, so whatever paint leaves untouched counts as transparent.
    FillRect(dc, &all, key);
    DeleteObject(key);
    paint(dc, id);
    // The bitmap is taken out of the DC before the DC goes, and it stays alive so its pixels can
    // be read below.
    SelectObject(dc, old);
    DeleteDC(dc);
    bool ok = false;
    if (BitmapObj* b = bitmapObj(bmp); b && out.image.resize(n, n, 0) && out.mask.resize(n, n, 0)) {
        // The key is converted to the surface's pixel form, since that is what the rows hold.
        const uint32_t keyPixel = colorrefToPixel(kKey);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The top byte is dropped, so only the colour is compared with the key.
                uint32_t p = b->surface.row(y)[x] & 0xFFFFFFu;
                bool clear = p == keyPixel;
                out.image.row(y)[x] = clear ? 0u : p;
                out.mask.row(y)[x] = clear ? 0xFFFFFFu : 0u;
            }
        ok = true;
    }
    // Reached whether or not the copy worked, so the bitmap is released either way.
    DeleteObject(bmp);
    return ok;
}

}  // namespace w16
