// "BorBtn": the bitmap push button of the custom-control set.
//
// Faces: three bitmaps [normal, pressed, focused] given with BBM_SETBITS
// (never owned), else the creating module's bitmaps 1000+id / 3000+id /
// 5000+id (owned), else a standard face for the common ids, else the
// caption on a plain raised face. Disabled buttons show the normal face
// embossed in grey. Press tracking, keys and WM_COMMAND come from the
// BUTTON behaviour.
//
// Extra bytes after the button behaviour's: words normal, pressed, focused
// bitmap, and a word of "owned" bits (1, 2, 4).
#include <algorithm>
#include <string>

#include "gdi/dc.h"
#include <w16/module.h>

#include "gdi/objects.h"
#include "user/controls/controls.h"

namespace w16 {
namespace {

constexpr int kFaces = kButtonExtra;   // three words
constexpr int kOwned = kButtonExtra + 6;

HBITMAP face(HWND h, int i) { return GetWindowWord(h, kFaces + 2 * i); }

void releaseFaces(HWND h) {
    WORD owned = GetWindowWord(h, kOwned);
    for (int i = 0; i < 3; ++i) {
        HBITMAP b = face(h, i);
        // A bitmap may fill several slots; it is freed once.
        bool earlier = false;
        for (int j = 0; j < i; ++j) earlier = earlier || ((owned & (1 << j)) && face(h, j) == b);
        if ((owned & (1 << i)) && b && !earlier) DeleteObject(b);
        SetWindowWord(h, kFaces + 2 * i, 0);
    }
    SetWindowWord(h, kOwned, 0);
}

void loadModuleFaces(HWND h, HINSTANCE inst) {
    int id = GetDlgCtrlID(h);
    if (!inst || id <= 0 || id + 5000 > 0xFFFF) return;
    HBITMAP n = LoadBitmap(inst, MAKEINTRESOURCE(1000 + id));
    if (!n) return;
    HBITMAP p = LoadBitmap(inst, MAKEINTRESOURCE(3000 + id));
    HBITMAP f = LoadBitmap(inst, MAKEINTRESOURCE(5000 + id));
    SetWindowWord(h, kFaces, n);
    SetWindowWord(h, kFaces + 2, p);
    SetWindowWord(h, kFaces + 4, f);
    SetWindowWord(h, kOwned, static_cast<WORD>(1 | (p ? 2 : 0) | (f ? 4 : 0)));
}

std::string textOf(HWND h) {
    int n = GetWindowTextLength(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

// The face with its ink (pixels clearly darker than the face colour)
// turned into a grey engraving: grey ink with a white edge below right.
// The outer two pixels (the face's own bevel) stay as they are.
HBITMAP embossed(HBITMAP src) {
    BitmapObj* s = bitmapObj(src);
    if (!s || !s->surface.pixels) return 0;
    const int w = s->surface.width, hgt = s->surface.height;
    HBITMAP out = makeBitmap(w, hgt, false);
    BitmapObj* d = bitmapObj(out);
    if (!d || !d->surface.pixels) {
        if (out) DeleteObject(out);
        return 0;
    }
    const uint32_t faceC = colorrefToPixel(GetSysColor(COLOR_BTNFACE));
    const uint32_t grey = colorrefToPixel(GetSysColor(COLOR_BTNSHADOW));
    const uint32_t white = colorrefToPixel(GetSysColor(COLOR_BTNHIGHLIGHT));
    auto ink = [&](int x, int y) {
        uint32_t p = s->surface.row(y)[x];
        int lum = (int((p >> 16) & 0xFF) * 30 + int((p >> 8) & 0xFF) * 59 + int(p & 0xFF) * 11) / 100;
        return lum < 160;
    };
    auto inner = [&](int x, int y) { return x >= 2 && y >= 2 && x < w - 2 && y < hgt - 2; };
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            if (!inner(x, y)) v = s->surface.row(y)[x];
            else if (ink(x, y)) v = grey;
            else if (inner(x - 1, y - 1) && ink(x - 1, y - 1)) v = white;
            else v = faceC;
            d->surface.row(y)[x] = v & 0xFFFFFFu;
        }
    return out;
}

void blitFace(HDC dc, HBITMAP bmp, int x, int y) {
    BITMAP bm{};
    if (!GetObject(bmp, sizeof bm, &bm)) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void paintBorBtn(HWND h, HDC dc, UINT) {
    RECT rc;
    GetClientRect(h, &rc);
    const WORD s = static_cast<WORD>(SendMessage(h, BM_GETSTATE, 0, 0));
    const bool pressed = (s & BST_PUSHED) != 0;
    const bool focused = (s & BST_FOCUS) != 0;
    const bool enabled = IsWindowEnabled(h) != 0;
    const bool isDefault = (GetWindowLong(h, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    HBRUSH bg = controlColors(h, dc, CTLCOLOR_BTN);
    HBITMAP normal = face(h, 0);
    if (normal) {
        FillRect(dc, &rc, bg);
        HBITMAP pick = normal;
        int shift = 0;
        if (!enabled) pick = 0;
        else if (pressed) {
            pick = face(h, 1);
            if (!pick) {
                pick = normal;  // no pressed face: the normal one moved down and right
                shift = 1;
            }
        } else if (focused && face(h, 2)) {
            pick = face(h, 2);
        }
        if (pick) {
            blitFace(dc, pick, shift, shift);
        } else if (HBITMAP grey = embossed(normal)) {
            blitFace(dc, grey, 0, 0);
            DeleteObject(grey);
        }
        if (isDefault) frameSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME));
        return;
    }
    FillRect(dc, &rc, bg);
    drawPushFace(dc, rc, pressed, isDefault);
    const int inset = (isDefault ? 2 : 1) + 2;
    RECT inner{int16_t(rc.left + inset), int16_t(rc.top + inset), int16_t(rc.right - inset),
               int16_t(rc.bottom - inset)};
    if (pressed) OffsetRect(&inner, 1, 1);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(h));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    std::string t = textOf(h);
    const int id = GetDlgCtrlID(h);
    if (hasStandardFace(id)) drawStandardFace(dc, id, t.c_str(), inner, !enabled);
    else drawCaption(dc, t.c_str(), inner, !enabled, DT_CENTER);
    if (focused) {
        RECT f = inner;
        InflateRect(&f, -1, -1);
        DrawFocusRect(dc, &f);
    }
    SelectObject(dc, oldFont);
}

}  // namespace

LRESULT borBtnProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
            loadModuleFaces(h, cs ? cs->hInstance : 0);
            return 0;
        }
        case WM_NCDESTROY:
            releaseFaces(h);
            return DefWindowProc(h, msg, wp, lp);
        case BBM_SETBITS: {
            releaseFaces(h);
            if (auto* bits = reinterpret_cast<const HBITMAP*>(lp))
                for (int i = 0; i < 3; ++i) SetWindowWord(h, kFaces + 2 * i, bitmapObj(bits[i]) ? bits[i] : 0);
            InvalidateRect(h, nullptr, FALSE);
            return TRUE;
        }
        default:
            static const ButtonLook look{paintBorBtn, nullptr};
            return buttonCommon(h, msg, wp, lp, look);
    }
}

}  // namespace w16
