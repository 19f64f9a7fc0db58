// "BorCheck" and "BorRadio": the custom check box (a sunken square with a
// tick) and radio button (a sunken diamond). Both change state on a click
// and notify; check state set by the program does not notify. Behaviour
// comes from the BUTTON code.
#include <string>

#include "user/controls/controls.h"

namespace w16 {
namespace {

// The low four style bits hold the button type. Both three-state types report as BS_AUTO3STATE and
// every other value as BS_AUTOCHECKBOX, so even a plain BS_CHECKBOX counts as automatic.
UINT checkKind(HWND h) {
    UINT k = static_cast<UINT>(GetWindowLong(h, GWL_STYLE) & 0x0F);
    return (k == BS_3STATE || k == BS_AUTO3STATE) ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
}
UINT radioKind(HWND) { return BS_AUTORADIOBUTTON; }

// The buffer has one extra character for the terminating null that GetWindowText writes. The final
// resize drops it again; otherwise an empty caption would have length 1 and pass the empty() test
// in paintMarked.
std::string textOf(HWND h) {
    int n = GetWindowTextLength(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

// LineTo leaves out its end point, so callers pass a coordinate one past the last pixel: x to x +
// 12 colours x to x + 11. The old pen goes back before DeleteObject because a selected pen must
// not be deleted.
void line(HDC dc, COLORREF c, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Offset of the mark's far edge, not its size: pixels run from 0 to 12, so a mark is 13 wide and
// high.
constexpr int kMark = 12;

void drawBox(HDC dc, int x, int y, WORD s, bool enabled) {
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   ink = GetSysColor(COLOR_WINDOWFRAME);
    RECT in{int16_t(x + 2), int16_t(y + 2), int16_t(x + kMark - 1), int16_t(y + kMark - 1)};
    fillSolid(dc, in, (s & BST_PUSHED) || !enabled ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    line(dc, dark, x, y, x + kMark, y);
    line(dc, dark, x, y, x, y + kMark);
    line(dc, ink, x + 1, y + 1, x + kMark - 1, y + 1);
    line(dc, ink, x + 1, y + 1, x + 1, y + kMark - 1);
    // The extra 1 fills the bottom right corner pixel, which the vertical line below stops short
    // of.
    line(dc, light, x, y + kMark, x + kMark + 1, y + kMark);
    line(dc, light, x + kMark, y, x + kMark, y + kMark);
    const int check = s & 3;
    if (!check) return;
    // A tick, two pixels thick.
    COLORREF c = (check == BST_INDETERMINATE || !enabled) ? GetSysColor(COLOR_GRAYTEXT) : ink;
    // The second pass repeats the stroke one row lower. The long arm starts on the pixel where the
    // short arm's LineTo stopped.
    for (int d = 0; d < 2; ++d) {
        line(dc, c, x + 3, y + 5 + d, x + 5, y + 7 + d);
        line(dc, c, x + 5, y + 7 + d, x + 10, y + 2 + d);
    }
}

void drawDiamond(HDC dc, int x, int y, WORD s, bool enabled) {
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   ink = GetSysColor(COLOR_WINDOWFRAME);
    const int c = kMark / 2;
    POINT in[] = {{int16_t(x + c), int16_t(y + 1)}, {int16_t(x + kMark - 1), int16_t(y + c)},
                  {int16_t(x + c), int16_t(y + kMark - 1)}, {int16_t(x + 1), int16_t(y + c)}};
    HBRUSH face = CreateSolidBrush((s & BST_PUSHED) ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNFACE));
    // The null pen keeps the fill free of a border; the four edges are drawn over it afterwards.
    HGDIOBJ ob = SelectObject(dc, face), op = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, in, 4);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(face);
    // Each edge starts at the corner the previous one left out, so the outline closes with no
    // missing pixel.
    line(dc, dark, x, y + c, x + c, y);
    line(dc, dark, x + c, y, x + kMark, y + c);
    line(dc, light, x + kMark, y + c, x + c, y + kMark);
    line(dc, light, x + c, y + kMark, x, y + c);
    // Either check bit draws the same dot; there is no separate indeterminate look.
    if (s & 3) {
        POINT dot[] = {{int16_t(x + c), int16_t(y + 3)}, {int16_t(x + kMark - 3), int16_t(y + c)},
                       {int16_t(x + c), int16_t(y + kMark - 3)}, {int16_t(x + 3), int16_t(y + c)}};
        COLORREF col = enabled ? ink : GetSysColor(COLOR_GRAYTEXT);
        HBRUSH b = CreateSolidBrush(col);
        HPEN p = CreatePen(PS_SOLID, 1, col);
        ob = SelectObject(dc, b);
        op = SelectObject(dc, p);
        Polygon(dc, dot, 4);
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(b);
        DeleteObject(p);
    }
}

void paintMarked(HWND h, HDC dc, bool radio) {
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH bg = controlColors(h, dc, CTLCOLOR_BTN);
    FillRect(dc, &rc, bg);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(h));
    const WORD s = buttonState(h);
    const bool enabled = IsWindowEnabled(h) != 0;
    const bool leftText = (GetWindowLong(h, GWL_STYLE) & BS_LEFTTEXT) != 0;
    // Centres the 13 pixel mark: a height of 20 gives (20 - 13) / 2 = 3, so rows 3 to 15.
    const int y = rc.top + ((rc.bottom - rc.top) - (kMark + 1)) / 2;
    const int x = leftText ? rc.right - kMark - 1 : rc.left;
    if (radio) drawDiamond(dc, x, y, s, enabled);
    else drawBox(dc, x, y, s, enabled);
    RECT text = rc;
    // Both sides leave five blank pixels between mark and text. On the right the mark ends at x +
    // 12 and the text starts at x + 18.
    if (leftText) text.right = static_cast<int16_t>(x - 5);
    else text.left = static_cast<int16_t>(x + kMark + 6);
    std::string t = textOf(h);
    // The returned rectangle places the focus frame, so the caption is drawn first.
    RECT box = drawCaption(dc, t.c_str(), text, !enabled, leftText ? DT_RIGHT : DT_LEFT);
    if ((s & BST_FOCUS) && !t.empty()) {
        InflateRect(&box, 1, 1);
        RECT f;
        // Growing the box by one can push it past the client area, so it is cut back; nothing is
        // drawn if no part remains.
        if (IntersectRect(&f, &box, &rc)) DrawFocusRect(dc, &f);
    }
    SelectObject(dc, oldFont);
}

void paintCheck(HWND h, HDC dc, UINT) { paintMarked(h, dc, false); }
void paintRadio(HWND h, HDC dc, UINT) { paintMarked(h, dc, true); }

}  // namespace

LRESULT borCheckProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    static const ButtonLook look{paintCheck, checkKind};
    return buttonCommon(h, msg, wp, lp, look);
}

LRESULT borRadioProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    static const ButtonLook look{paintRadio, radioKind};
    return buttonCommon(h, msg, wp, lp, look);
}

}  // namespace w16
