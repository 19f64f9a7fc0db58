// Painting of the scaler's face: groove, ticks, caption and readout, the
// full paint and the off-screen repaint of the strip a moving thumb leaves.
#include <cstdint>

#include "scaler.h"

namespace gkscaler {

// Turns the stored layout words and value into pixel positions and paints the face from them.
// fullPaint draws straight to the window, while partialPaint builds a thumb-sized strip off screen
// and copies it over in one step, so a moving thumb does not flicker. Both use drawGroove and
// drawTicks, which keeps the strip aligned with the rest of the face. The layout words must be set
// before a paint can come out right.
int trackLength(HWND scaler) {
    int l = static_cast<int16_t>(GetWindowWord(scaler, SCW_TRACK));
    return l < SC_MIN_TRACK ? SC_MIN_TRACK : l;
}

int grooveTop(HWND scaler) {
    return static_cast<int16_t>(GetWindowWord(scaler, SCW_GROOVETOP));
}

// Maps the value to 0..span, the thumb's distance from the left end of its travel. Float mode
// rounds and integer mode truncates: value 2 in a range of 0 to 3 with a span of 100 gives 67 or
// 66. Equal bounds return 0, which avoids dividing by zero.
int thumbOffset(HWND scaler) {
    int span = trackLength(scaler) - SC_THUMB_W;
    if (KitIsFloat(scaler)) {
        double a = GetWindowDouble(scaler, SCW_MIN), b = GetWindowDouble(scaler, SCW_MAX);
        if (a == b) return 0;
        return RoundToInt((GetWindowDouble(scaler, SCW_VALUE) - a) * span / (b - a));
    }
    int64_t a = static_cast<LONG>(GetWindowLong(scaler, SCW_MIN));
    int64_t b = static_cast<LONG>(GetWindowLong(scaler, SCW_MAX));
    if (a == b) return 0;
    int64_t v = static_cast<LONG>(GetWindowLong(scaler, SCW_VALUE));
    // The product is taken in 64 bits because a wide range times the span overflows a long.
    return static_cast<int>((v - a) * span / (b - a));
}

void drawGroove(HWND scaler, HDC hdc) {
    int l = trackLength(scaler), yg = grooveTop(scaler);
    HPEN grey = CreatePen(PS_SOLID, 1, GK_EDGE_COLOR);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN));
    for (int i = 0; i < 8; ++i) {
        SelectObject(hdc, (i >= 3 && i <= 6) ? grey : GetStockObject(BLACK_PEN));
        MoveTo(hdc, 38, yg + i);
        // The end point is not drawn, so the row stops just before 28 + l, where the right end
        // bitmap begins.
        LineTo(hdc, 28 + l, yg + i);
    }
    SelectObject(hdc, old);
    DeleteObject(grey);
    DrawBitmapAt(hdc, GetWindowWord(scaler, SCW_GROOVELEFT), SC_TRACK_LEFT, yg);
    DrawBitmapAt(hdc, GetWindowWord(scaler, SCW_GROOVERIGHT), 28 + l, yg);
}

void drawTicks(HWND scaler, HDC hdc) {
    int l = trackLength(scaler), yg = grooveTop(scaler);
    LONG style = GetWindowLong(scaler, GWL_STYLE);
    int etch = 0;
    if ((style & (SCS_ETCHLEFT | SCS_ETCHRIGHT)) == SCS_ETCHLEFT) etch = -1;
    if ((style & (SCS_ETCHLEFT | SCS_ETCHRIGHT)) == SCS_ETCHRIGHT) etch = 1;
    HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN));
    for (int i = 0; i <= 10; ++i) {
        // Multiplying before dividing keeps rounding from adding up: with l = 100 the ticks start
        // at 43, 50 and 58, and the last falls exactly on 122.
        int x = 43 + ((l - 21) * i) / 10;
        int top = yg - (i % 5 == 0 ? 18 : 12);
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        MoveTo(hdc, x, yg);
        LineTo(hdc, x, top);
        if (etch) {
            SelectObject(hdc, GetStockObject(WHITE_PEN));
            MoveTo(hdc, x + etch, yg);
            LineTo(hdc, x + etch, top);
        }
    }
    SelectObject(hdc, old);
}

namespace {

void drawCaptionAndReadout(HWND scaler, HDC hdc, const RECT& client) {
    RECT caption;
    SetRect(&caption, 10, 5, client.right - 120, client.bottom - 36);
    KitDrawCaption(scaler, hdc, &caption, GetWindowWord(scaler, SCW_FONT));
    char text[64];
    KitFormatValue(scaler, SCW_VALUE, "%10G", text, sizeof(text));
    DrawDigitReadout(scaler, text, static_cast<int16_t>(GetWindowWord(scaler, SCW_READOUTLEFT)),
                     5, SCW_GLYPHS);
}

}  // namespace

void fullPaint(HWND scaler) {
    RECT update, client;
    GetUpdateRect(scaler, &update, TRUE);
    GetClientRect(scaler, &client);
    // A plain GetDC neither clips to the update area nor validates it, hence ClipToRect here and
    // ValidateRect at the end; without the latter WM_PAINT would keep coming.
    HDC hdc = GetDC(scaler);
    ClipToRect(hdc, &update);
    DrawSunkenPanel(hdc, &client);
    drawGroove(scaler, hdc);
    drawTicks(scaler, hdc);
    // Nine pixels above the groove is the thumb's top edge, so an update that starts there or
    // lower cannot touch the caption or readout.
    if ((GetWindowLong(scaler, GWL_STYLE) & GKS_READOUT) && update.top < grooveTop(scaler) - 9)
        drawCaptionAndReadout(scaler, hdc, client);
    ReleaseDC(scaler, hdc);
    ValidateRect(scaler, nullptr);
}

void partialPaint(HWND scaler) {
    RECT update;
    if (!GetUpdateRect(scaler, &update, FALSE)) return;
    // The thumb's bitmap only holds a thumb-sized strip; anything larger
    // pending (a repaint not yet done) takes the full paint.
    if (update.right - update.left > SC_THUMB_W || update.bottom - update.top > SC_THUMB_H) {
        fullPaint(scaler);
        return;
    }
    HWND thumb = GetWindowWord(scaler, SCW_THUMB);
    HDC hdc = GetDC(scaler);
    ClipToRect(hdc, &update);
    HDC mem = CreateCompatibleDC(hdc);
    // The thumb's bitmap serves as scratch space and loses its former contents. It must be
    // deselected afterwards, as a bitmap can be in only one DC at a time.
    HGDIOBJ oldBitmap = SelectObject(mem, GetWindowWord(thumb, SLW_BITMAP));
    SetMapMode(mem, GetMapMode(hdc));
    // Shifts the origin so the drawing routines can keep using the scaler's coordinates: with
    // update.left at 150, x 150 lands in column 0 of the bitmap.
    SetWindowOrg(mem, update.left, update.top);
    FillRect(mem, &update, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    drawGroove(scaler, mem);
    drawTicks(scaler, mem);
    SetWindowOrg(mem, 0, 0);
    // Copies a full thumb size even for a narrower strip; the clip set above holds it to the
    // update area.
    BitBlt(hdc, update.left, update.top, SC_THUMB_W, SC_THUMB_H, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);
    ReleaseDC(scaler, hdc);
    ValidateRect(scaler, nullptr);
}

}  // namespace gkscaler
