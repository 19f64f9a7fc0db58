// Standard faces of the custom buttons, drawn at run time at any size: a
// small picture (tick, cross, stop, arrows, question mark) beside the
// caption.
#include <algorithm>
#include <string>

#include "user/controls/controls.h"

namespace w16 {
namespace {

enum class Glyph { Tick, Cross, Stop, Retry, Skip, Question };

struct Face {
    int id;
    Glyph glyph;
    const char* text;
};

// The texts serve only when the window has no caption of its own. An id missing here has no
// standard face.
const Face kFaces[] = {
    {IDOK, Glyph::Tick, "OK"},         {IDCANCEL, Glyph::Cross, "Cancel"},
    {IDABORT, Glyph::Stop, "&Abort"},  {IDRETRY, Glyph::Retry, "&Retry"},
    {IDIGNORE, Glyph::Skip, "&Ignore"}, {IDYES, Glyph::Tick, "&Yes"},
    {IDNO, Glyph::Cross, "&No"},       {IDHELP, Glyph::Question, "&Help"},
};

// The result points into the constant table, so it stays valid and is never freed. Unlisted ids
// give nullptr.
const Face* faceOf(int id) {
    for (const Face& f : kFaces)
        if (f.id == id) return &f;
    return nullptr;
}

// Twelve rows of eight cells, where X is a pixel to set. drawGlyph counts on exactly twelve rows
// and stops each at its terminating null.
const char* const kQuestion[] = {
    "..XXXX..", ".XXXXXX.", "XX....XX", "XX....XX", "......XX", ".....XX.", "....XX..",
    "...XX...", "...XX...", "........", "...XX...", "...XX...",
};

// Draws an open line through the points; the last is not joined to the first.
void thickLine(HDC dc, COLORREF c, int width, const POINT* pts, int n) {
    HPEN pen = CreatePen(PS_SOLID, width, c);
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, pts, n);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Polygon closes the shape itself, so the first point is not repeated. Both old objects are
// selected back before the new brush and pen are deleted.
void filled(HDC dc, COLORREF fill, COLORREF line, const POINT* pts, int n) {
    HBRUSH b = CreateSolidBrush(fill);
    HPEN p = CreatePen(PS_SOLID, 1, line);
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
    Polygon(dc, pts, n);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(b);
    DeleteObject(p);
}

// The picture in the 16×16 box at (x, y).
void drawGlyph(HDC dc, Glyph g, int x, int y, bool disabled) {
    // Disabled pictures keep their shape, with every colour passed through here replaced by the
    // grey text colour.
    auto col = [disabled](COLORREF c) { return disabled ? GetSysColor(COLOR_GRAYTEXT) : c; };
    auto P = [x, y](int dx, int dy) { return POINT{int16_t(x + dx), int16_t(y + dy)}; };
    switch (g) {
        case Glyph::Tick: {
            POINT t[] = {P(1, 8), P(5, 12), P(14, 2)};
            thickLine(dc, col(RGB(0, 128, 0)), 3, t, 3);
            break;
        }
        case Glyph::Cross: {
            POINT a[] = {P(2, 2), P(13, 13)}, b[] = {P(13, 2), P(2, 13)};
            thickLine(dc, col(RGB(192, 0, 0)), 3, a, 2);
            thickLine(dc, col(RGB(192, 0, 0)), 3, b, 2);
            break;
        }
        case Glyph::Stop: {
            POINT o[] = {P(5, 0), P(10, 0), P(15, 5), P(15, 10), P(10, 15), P(5, 15), P(0, 10), P(0, 5)};
            filled(dc, col(RGB(255, 0, 0)), col(RGB(128, 0, 0)), o, 8);
            // The bar bypasses col and stays white when disabled, so it still stands out from the
            // grey octagon.
            fillSolid(dc, RECT{int16_t(x + 3), int16_t(y + 6), int16_t(x + 13), int16_t(y + 10)},
                      RGB(255, 255, 255));
            break;
        }
        case Glyph::Retry: {
            POINT arc[] = {P(12, 4), P(9, 2), P(5, 2), P(2, 5), P(2, 10), P(5, 13), P(10, 13), P(13, 10)};
            thickLine(dc, col(RGB(0, 0, 192)), 2, arc, 8);
            // Drawn after the arc so that the head covers the arc's starting point at (12, 4).
            POINT head[] = {P(9, 0), P(15, 5), P(9, 7)};
            filled(dc, col(RGB(0, 0, 192)), col(RGB(0, 0, 192)), head, 3);
            break;
        }
        case Glyph::Skip: {
            POINT a[] = {P(0, 5), P(8, 5), P(8, 1), P(15, 8), P(8, 15), P(8, 11), P(0, 11)};
            filled(dc, col(RGB(0, 128, 128)), col(RGB(0, 64, 64)), a, 7);
            break;
        }
        case Glyph::Question:
            // The 8 by 12 pattern is shifted by 4 and 2 to sit centred in the 16 pixel box.
            for (int r = 0; r < 12; ++r)
                for (int c = 0; kQuestion[r][c]; ++c)
                    if (kQuestion[r][c] == 'X') SetPixel(dc, x + 4 + c, y + 2 + r, col(RGB(0, 0, 255)));
            break;
    }
}

}  // namespace

bool hasStandardFace(int id) { return faceOf(id) != nullptr; }

// The caller must have selected the control's font already, since the caption is measured with
// whatever font the DC holds. An id without a face draws nothing.
void drawStandardFace(HDC dc, int id, const char* text, const RECT& inner, bool disabled) {
    const Face* f = faceOf(id);
    if (!f) return;
    const char* caption = text && *text ? text : f->text;
    RECT calc{0, 0, 0, 0};
    DrawText(dc, caption, -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    const int glyph = 16, gap = 6;
    int tw = calc.right - calc.left;
    int total = glyph + gap + tw;
    int avail = inner.right - inner.left;
    // Picture, gap and text are centred as one group. With 100 pixels available and text 30 wide,
    // the total is 52 and x moves in by 24. Text 90 wide makes the difference negative, so the
    // group starts at the left edge and the picture stays inside.
    int x = inner.left + std::max(0, (avail - total) / 2);
    int y = inner.top + ((inner.bottom - inner.top) - glyph) / 2;
    drawGlyph(dc, f->glyph, x, y, disabled);
    // The text may use all the space up to the right edge, not just its measured width.
    RECT t{int16_t(x + glyph + gap), inner.top, inner.right, inner.bottom};
    drawCaption(dc, caption, t, disabled, DT_LEFT);
}

}  // namespace w16
