// Drawing shared by the controls: fonts and colours asked from the parent,
// solid fills and frames, the classic push-button face, captions with
// mnemonics, the focus rectangle.
#include <cctype>
#include <cstring>

#include "user/controls/controls.h"

namespace w16 {

// Gives the control painters their fonts, colours, fills, button face and captions. A painter asks
// controlColors for a brush, which may also set the DC's text colours, and then draws the face and
// the caption on top. The helpers that draw shapes create a brush, use it and delete it at once,
// so callers own nothing. Rectangles come back from drawPushFace and drawCaption so that a caller
// can place content or a focus outline.
HFONT controlFont(HWND hwnd) {
    HFONT f = static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    return f ? f : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HBRUSH controlColors(HWND hwnd, HDC dc, int type) {
    HWND parent = GetParent(hwnd);
    HBRUSH b = 0;
    if (parent) b = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, type)));
    else b = static_cast<HBRUSH>(DefWindowProc(hwnd, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, type)));
    // The two colours are set together with the brush, so text drawn on the fallback background
    // matches it.
    if (!b) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        b = GetSysColorBrush(COLOR_WINDOW);
    }
    return b;
}

void fillSolid(HDC dc, const RECT& rc, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rc, b);
    DeleteObject(b);
}

void frameSolid(HDC dc, const RECT& rc, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FrameRect(dc, &rc, b);
    DeleteObject(b);
}

namespace {

void hline(HDC dc, int x0, int x1, int y, COLORREF c) {
    // Ends are exclusive, as in RECT. An empty span draws nothing, which lets callers pass tiny
    // sizes.
    if (x1 > x0) fillSolid(dc, RECT{int16_t(x0), int16_t(y), int16_t(x1), int16_t(y + 1)}, c);
}
void vline(HDC dc, int x, int y0, int y1, COLORREF c) {
    if (y1 > y0) fillSolid(dc, RECT{int16_t(x), int16_t(y0), int16_t(x + 1), int16_t(y1)}, c);
}

}  // namespace

RECT drawPushFace(HDC dc, const RECT& rc, bool pressed, bool isDefault) {
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // The black frame; its corner pixels stay the background.
    int thick = isDefault ? 2 : 1;
    for (int i = 0; i < thick; ++i) {
        // Only the outermost ring is shortened; the second ring of a default button is drawn in
        // full.
        int cut = i == 0 ? 1 : 0;
        hline(dc, l + cut, r - cut, t + i, frame);
        hline(dc, l + cut, r - cut, b - 1 - i, frame);
        vline(dc, l + i, t + cut, b - cut, frame);
        vline(dc, r - 1 - i, t + cut, b - cut, frame);
    }
    l += thick;
    t += thick;
    r -= thick;
    b -= thick;
    RECT face{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
    // The frame used up all the room, so there is no face to fill.
    if (r <= l || b <= t) return face;
    fillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
    // A plain 20 by 20 button has an 18 by 18 face and so a two-pixel bevel; the area returned is
    // 3 to 17 each way. A face under 12 pixels in either direction gets one pixel.
    int bevel = (r - l >= 12 && b - t >= 12) ? 2 : 1;
    if (pressed) {
        // Sunken: one shadow line along the top and left.
        hline(dc, l, r, t, shadow);
        vline(dc, l, t, b, shadow);
        return RECT{int16_t(l + 1), int16_t(t + 1), int16_t(r), int16_t(b)};
    }
    // Each pass trims the light lines by i at the far end and starts the shadow i + 1 further in,
    // so the two colours meet on a diagonal at the corners.
    for (int i = 0; i < bevel; ++i) {
        hline(dc, l, r - i, t + i, light);
        vline(dc, l + i, t, b - i, light);
        hline(dc, l + i + 1, r, b - 1 - i, shadow);
        vline(dc, r - 1 - i, t + i + 1, b, shadow);
    }
    return RECT{int16_t(l + bevel), int16_t(t + bevel), int16_t(r - bevel), int16_t(b - bevel)};
}

RECT drawCaption(HDC dc, const char* text, const RECT& rc, bool disabled, UINT format) {
    RECT box = rc;
    // An empty caption gives an empty box at the top left of rc.
    if (!text || !*text) {
        box.right = box.left;
        box.bottom = box.top;
        return box;
    }
    // Single lines are placed by hand (centred vertically); several lines
    // are laid out by DrawText from the top.
    const bool single = (format & DT_WORDBREAK) == 0;
    UINT fmt = format | (single ? DT_SINGLELINE | DT_VCENTER : 0);
    RECT calc = rc;
    // Measures only, to work out the box returned; the text itself is drawn into the full rc with
    // the same format. With rc 100 wide and text 40 wide, centring puts the box 30 pixels in.
    DrawText(dc, text, -1, &calc, fmt | DT_CALCRECT);
    int w = calc.right - calc.left, h = calc.bottom - calc.top;
    int x = rc.left;
    if (format & DT_CENTER) x = rc.left + ((rc.right - rc.left) - w) / 2;
    else if (format & DT_RIGHT) x = rc.right - w;
    int y = single ? rc.top + ((rc.bottom - rc.top) - h) / 2 : rc.top;
    box = RECT{int16_t(x), int16_t(y), int16_t(x + w), int16_t(y + h)};
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT draw = rc;
    if (disabled) {
        // Embossed: a white copy one pixel down and right under a grey one.
        COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT shifted = draw;
        OffsetRect(&shifted, 1, 1);
        DrawText(dc, text, -1, &shifted, fmt);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawText(dc, text, -1, &draw, fmt);
        SetTextColor(dc, old);
    } else {
        DrawText(dc, text, -1, &draw, fmt);
    }
    SetBkMode(dc, oldMode);
    return box;
}

int mnemonicOf(const char* text) {
    if (!text) return 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        // A doubled '&' stands for the character itself, so both are skipped: "A&&B &Cut" gives
        // 'c'.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        // The cast keeps characters above 127 from reaching tolower as negative values, which it
        // does not accept.
        if (p[1]) return std::tolower(static_cast<unsigned char>(p[1]));
        return 0;
    }
    return 0;
}

}  // namespace w16

using namespace w16;

void DrawFocusRect(HDC dc, const RECT* rc) {
    if (!rc || rc->right <= rc->left || rc->bottom <= rc->top) return;
    // Every other pixel of the outline, each inverted once.
    auto flip = [dc](int x, int y) {
        // Pixels with an even x + y are flipped. The choice depends on position alone, so drawing
        // the same rectangle again restores the old picture where the device keeps exact colours.
        if ((x + y) & 1) return;
        COLORREF c = GetPixel(dc, x, y);
        // GetPixel returns this value for a point it cannot read, such as one outside the clip
        // region.
        if (c != 0xFFFFFFFFu) SetPixel(dc, x, y, c ^ 0xFFFFFFu);
    };
    int l = rc->left, t = rc->top, r = rc->right - 1, b = rc->bottom - 1;
    for (int x = l; x <= r; ++x) {
        flip(x, t);
        // In a rectangle one pixel high both edges are the same row, and a second flip would undo
        // the first. The sides below skip the corners for the same reason.
        if (b != t) flip(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        flip(l, y);
        if (r != l) flip(r, y);
    }
}
