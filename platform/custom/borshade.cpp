// "BorShade": engraved frames, panels and separators of the custom-control
// set. Only the edges are drawn, so the controls inside a frame (its later
// siblings) are never painted over; clicks pass through to the parent.
//
// Kinds (low bits of the style): BSS_GROUP a recessed frame, BSS_RGROUP a
// raised one, BSS_HDIP / BSS_VDIP engraved separators, BSS_HBUMP /
// BSS_VBUMP raised ones. BSS_CAPTION writes the window text on the top
// edge.
#include <algorithm>
#include <string>

#include "user/controls/controls.h"

namespace w16 {
namespace {

void hline(HDC dc, int x0, int x1, int y, COLORREF c) {
    if (x1 > x0) fillSolid(dc, RECT{int16_t(x0), int16_t(y), int16_t(x1), int16_t(y + 1)}, c);
}
void vline(HDC dc, int x, int y0, int y1, COLORREF c) {
    if (y1 > y0) fillSolid(dc, RECT{int16_t(x), int16_t(y0), int16_t(x + 1), int16_t(y1)}, c);
}

// A frame of two colours, the first along the top and left.
void frame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    hline(dc, r.left, r.right - 1, r.top, topLeft);
    vline(dc, r.left, r.top, r.bottom - 1, topLeft);
    hline(dc, r.left, r.right, r.bottom - 1, bottomRight);
    vline(dc, r.right - 1, r.top, r.bottom, bottomRight);
}

void paint(HWND h, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    HBRUSH bg = controlColors(h, dc, CTLCOLOR_BTN);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(h));
    int top = rc.top;
    std::string text;
    if (style & BSS_CAPTION) {
        int n = GetWindowTextLength(h);
        text.assign(static_cast<size_t>(n) + 1, '\0');
        GetWindowText(h, text.data(), n + 1);
        text.resize(static_cast<size_t>(n));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        if (!text.empty()) top += tm.tmHeight / 2;
    }
    const int midY = (rc.top + rc.bottom) / 2, midX = (rc.left + rc.right) / 2;
    switch (style & 0x0F) {
        case BSS_HDIP:
            hline(dc, rc.left, rc.right, midY - 1, dark);
            hline(dc, rc.left, rc.right, midY, light);
            break;
        case BSS_VDIP:
            vline(dc, midX - 1, rc.top, rc.bottom, dark);
            vline(dc, midX, rc.top, rc.bottom, light);
            break;
        case BSS_HBUMP:
            hline(dc, rc.left, rc.right, midY - 1, light);
            hline(dc, rc.left, rc.right, midY, dark);
            break;
        case BSS_VBUMP:
            vline(dc, midX - 1, rc.top, rc.bottom, light);
            vline(dc, midX, rc.top, rc.bottom, dark);
            break;
        case BSS_RGROUP:
            frame(dc, RECT{rc.left, int16_t(top), rc.right, rc.bottom}, light, dark);
            break;
        default: {  // BSS_GROUP: an engraved line, dark then light
            RECT r{rc.left, int16_t(top), int16_t(rc.right - 1), int16_t(rc.bottom - 1)};
            frame(dc, r, dark, dark);
            RECT in{int16_t(rc.left + 1), int16_t(top + 1), rc.right, rc.bottom};
            hline(dc, in.left, in.right - 2, in.top, light);
            vline(dc, in.left, in.top, in.bottom - 2, light);
            hline(dc, rc.left, rc.right, rc.bottom - 1, light);
            vline(dc, rc.right - 1, top, rc.bottom, light);
            break;
        }
    }
    if (!text.empty()) {
        RECT t{int16_t(rc.left + 8), rc.top, int16_t(rc.right - 8), rc.bottom};
        RECT calc = t;
        UINT fmt = DT_LEFT | DT_SINGLELINE | ((style & BSS_NOPREFIX) ? DT_NOPREFIX : 0);
        DrawText(dc, text.c_str(), -1, &calc, fmt | DT_CALCRECT);
        RECT back{int16_t(calc.left - 2), calc.top, int16_t(std::min<int>(calc.right + 2, rc.right - 4)),
                  calc.bottom};
        FillRect(dc, &back, bg);
        RECT line{t.left, calc.top, t.right, calc.bottom};
        drawCaption(dc, text.c_str(), line, !IsWindowEnabled(h), fmt & ~DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
}

}  // namespace

LRESULT borShadeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            paint(h, dc);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_SETTEXT:
        case WM_ENABLE: {
            LRESULT r = msg == WM_SETTEXT ? DefWindowProc(h, msg, wp, lp) : 0;
            InvalidateRect(h, nullptr, FALSE);
            return r;
        }
        default:
            return DefWindowProc(h, msg, wp, lp);
    }
}

}  // namespace w16
