// The digit readout: ten counter-drum cells showing the right end of a
// formatted number.
#include <cstring>

#include "gkkit.h"

int DigitGlyphCode(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    switch (c) {
        case 'E':
        case 'e': return GK_GLYPH_E;
        case '-': return GK_GLYPH_MINUS;
        case '+': return GK_GLYPH_PLUS;
        case '.': return GK_GLYPH_POINT;
        default: return GK_GLYPH_BLANK;
    }
}

void DrawDigitReadout(HWND hwnd, LPCSTR text, int x, int y, int base) {
    int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < GK_READOUT_CELLS; ++i) {
        int k = n + i - GK_READOUT_CELLS;
        int code = k >= 0 ? DigitGlyphCode(text[k]) : GK_GLYPH_BLANK;
        // A DC of its own per cell: the readout is redrawn outside WM_PAINT
        // and must not be held back by a paint's clipping.
        HDC hdc = GetDC(hwnd);
        DrawBitmapAt(hdc, GetWindowWord(hwnd, base + 2 * code), x + GK_GLYPH_WIDTH * i, y);
        ReleaseDC(hwnd, hdc);
    }
}
