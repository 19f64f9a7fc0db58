// The STATIC class: text (left, centred, right, simple, without word wrap),
// icons, filled rectangles and frames.
//
// Extra bytes: word 0 the icon shown (SS_ICON), word 2 nonzero when the
// control loaded that icon itself and frees it.
#include <string>

#include "user/controls/controls.h"

namespace w16 {
namespace {

// Shows a label, icon, rectangle or frame chosen by the low style bits, and takes no mouse input.
// staticProc sends WM_PAINT to paint, which draws the simple shapes itself and leaves text to
// paintText. An icon arrives either from loadIcon at creation or from STM_SETICON later. The
// ownership word tells the two apart and must change together with the icon word, since it decides
// whether freeOwnIcon destroys the handle.
constexpr int kIcon = 0;
constexpr int kOwnsIcon = 2;

UINT kindOf(HWND h) { return static_cast<UINT>(GetWindowLong(h, GWL_STYLE) & 0x1F); }

std::string textOf(HWND h) {
    int n = GetWindowTextLength(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

void freeOwnIcon(HWND h) {
    // An icon set through STM_SETICON belongs to the sender and is only forgotten here.
    if (GetWindowWord(h, kOwnsIcon)) DestroyIcon(GetWindowWord(h, kIcon));
    SetWindowWord(h, kIcon, 0);
    SetWindowWord(h, kOwnsIcon, 0);
}

// SS_ICON: the window text names an icon of the creating instance ("#n"
// or a name); the control takes the icon's size.
void loadIcon(HWND h, const CREATESTRUCT* cs) {
    if (!cs || !cs->lpszName) return;
    LPCSTR name = cs->lpszName;
    HICON icon = 0;
    // Tested before the name is read: an integer resource is a number in pointer form and must not
    // be dereferenced.
    if (IS_INTRESOURCE(name)) icon = LoadIcon(cs->hInstance, name);
    else if (*name) icon = LoadIcon(cs->hInstance, name);
    // Leaves both words and the control's size as they were when no icon was found.
    if (!icon) return;
    SetWindowWord(h, kIcon, icon);
    SetWindowWord(h, kOwnsIcon, 1);
    // Only the size changes; the flags make the zero position and zero insert-after window
    // ignored.
    SetWindowPos(h, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void paintText(HWND h, HDC dc, const RECT& rc, UINT kind, DWORD style) {
    HBRUSH bg = controlColors(h, dc, CTLCOLOR_STATIC);
    // Filled before the empty-text check, so clearing a label wipes the old words.
    FillRect(dc, &rc, bg);
    std::string t = textOf(h);
    if (t.empty()) return;
    UINT fmt = DT_EXPANDTABS;
    switch (kind) {
        case SS_CENTER: fmt |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: fmt |= DT_RIGHT | DT_WORDBREAK; break;
        // Replaces the format instead of adding to it, so this kind alone does not expand tabs.
        // DT_NOCLIP lets its single line run past the control's edge.
        case SS_SIMPLE: fmt = DT_LEFT | DT_SINGLELINE | DT_NOCLIP; break;
        case SS_LEFTNOWORDWRAP: fmt |= DT_LEFT; break;
        default: fmt |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
    HGDIOBJ oldFont = SelectObject(dc, controlFont(h));
    // Has to follow controlColors, which may set the text colour for an enabled label.
    if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT r = rc;
    DrawText(dc, t.c_str(), -1, &r, fmt);
    SelectObject(dc, oldFont);
}

void paint(HWND h, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    const UINT kind = kindOf(h);
    switch (kind) {
        case SS_ICON: {
            // The background is filled even with no icon set, so an icon taken away does not stay
            // on screen.
            HBRUSH bg = controlColors(h, dc, CTLCOLOR_STATIC);
            FillRect(dc, &rc, bg);
            if (HICON icon = GetWindowWord(h, kIcon)) DrawIcon(dc, 0, 0, icon);
            break;
        }
        case SS_BLACKRECT: fillSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME)); break;
        case SS_GRAYRECT: fillSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW)); break;
        case SS_WHITERECT: fillSolid(dc, rc, GetSysColor(COLOR_WINDOW)); break;
        case SS_BLACKFRAME: frameSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME)); break;
        case SS_GRAYFRAME: frameSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW)); break;
        case SS_WHITEFRAME: frameSolid(dc, rc, GetSysColor(COLOR_WINDOW)); break;
        case SS_USERITEM: break;
        default: paintText(h, dc, rc, kind, style); break;
    }
}

}  // namespace

LRESULT staticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCCREATE:
            if (!GetClassWord(h, GCW_HCURSOR)) SetClassWord(h, GCW_HCURSOR, LoadCursor(0, IDC_ARROW));
            return DefWindowProc(h, msg, wp, lp);
        case WM_CREATE:
            // lp points at the creation data, which loadIcon needs for the instance and the icon
            // name.
            if (kindOf(h) == SS_ICON) loadIcon(h, reinterpret_cast<const CREATESTRUCT*>(lp));
            return 0;
        case WM_NCDESTROY:
            // Done while the window's extra bytes can still be read.
            freeOwnIcon(h);
            return DefWindowProc(h, msg, wp, lp);
        case WM_NCHITTEST:
            return HTTRANSPARENT;  // clicks go to what lies under the label
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_ERASEBKGND:
            // Reports the background as erased; text and icon kinds fill it when they paint.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            paint(h, dc);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(h, msg, wp, lp);
            // An icon control does not show its text, so new text needs no repaint.
            if (kindOf(h) != SS_ICON) InvalidateRect(h, nullptr, FALSE);
            return r;
        }
        case WM_ENABLE:
            InvalidateRect(h, nullptr, FALSE);
            return 0;
        case STM_SETICON: {
            // Both old words are read before they are overwritten; the new icon is stored as not
            // owned.
            HICON old = GetWindowWord(h, kIcon);
            bool owned = GetWindowWord(h, kOwnsIcon) != 0;
            SetWindowWord(h, kIcon, static_cast<WORD>(wp));
            SetWindowWord(h, kOwnsIcon, 0);
            InvalidateRect(h, nullptr, FALSE);
            if (owned) {
                DestroyIcon(old);
                // The old handle has just been destroyed, so it is not returned. An icon the
                // control did not own goes back to the sender below.
                return 0;
            }
            return old;
        }
        case STM_GETICON:
            return GetWindowWord(h, kIcon);
        default:
            return DefWindowProc(h, msg, wp, lp);
    }
}

}  // namespace w16
