// Activation of top-level windows and the keyboard focus.
//
// Activation sends WM_NCACTIVATE then WM_ACTIVATE, first (inactive) to the
// window losing it, then to the one gaining it; DefWindowProc's
// WM_ACTIVATE gives the focus to the newly active window. SetFocus sends
// WM_KILLFOCUS to the old focus window, then WM_SETFOCUS to the new one.
#include "user/internal.h"

namespace w16 {
namespace {

HWND g_active = 0;
HWND g_focus = 0;

bool canActivate(const Window* w) {
    return w && !w->dead && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
           !w->minimized;
}

}  // namespace

void setActive(Window* w, int how) {
    HWND newH = w ? w->hwnd : 0;
    if (newH == g_active) return;
    HWND oldH = g_active;
    g_active = newH;
    if (Window* old = wnd(oldH)) {
        WndRef ref(old);
        sendTo(old, WM_NCACTIVATE, FALSE, 0);
        if (ref.alive())
            sendTo(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(newH, old->minimized ? 1 : 0));
    }
    if (g_active != newH) return;  // changed again meanwhile
    if (!w) {
        HWND f = g_focus;
        if (f) SetFocus(0);
        return;
    }
    if (w->dead) return;
    WndRef ref(w);
    if (w->host) backend().raiseWindow(w->host);
    sendTo(w, WM_NCACTIVATE, TRUE, 0);
    if (ref.alive()) sendTo(w, WM_ACTIVATE, static_cast<WPARAM>(how), MAKELPARAM(oldH, w->minimized ? 1 : 0));
}

void activateNext(Window* except) {
    Window* next = nullptr;
    if (except && except->owner && canActivate(except->owner)) next = except->owner;
    if (!next)
        for (Window* t : desktop()->children)
            if (t != except && canActivate(t)) {
                next = t;
                break;
            }
    setActive(next, WA_ACTIVE);  // none: nothing is active, the focus goes
}

void focusWindowGone(Window* w) {
    if (g_focus == w->hwnd) g_focus = 0;
    if (g_active == w->hwnd) g_active = 0;
}

void resetFocus() {
    g_active = 0;
    g_focus = 0;
}

}  // namespace w16

using namespace w16;

HWND GetActiveWindow() { return wnd(g_active) ? g_active : 0; }

HWND SetActiveWindow(HWND hwnd) {
    HWND old = GetActiveWindow();
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return old;
    w = topLevelOf(w);
    setActive(w, WA_ACTIVE);
    return old;
}

HWND GetFocus() { return wnd(g_focus) ? g_focus : 0; }

HWND SetFocus(HWND hwnd) {
    HWND old = GetFocus();
    if (!hwnd) {
        if (old) {
            g_focus = 0;
            sendTo(wnd(old), WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return 0;
    if (hwnd == old) return old;
    Window* top = topLevelOf(w);
    if (top->hwnd != g_active) {
        setActive(top, WA_ACTIVE);
        if (!(w = wnd(hwnd))) return old;
        if (GetFocus() == hwnd) return old;
    }
    HWND prev = GetFocus();
    g_focus = hwnd;
    if (Window* p = wnd(prev)) sendTo(p, WM_KILLFOCUS, hwnd, 0);
    if (g_focus == hwnd && (w = wnd(hwnd))) sendTo(w, WM_SETFOCUS, prev, 0);
    return old;
}
