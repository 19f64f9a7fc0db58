// Menus and windows: the menu bar in a top-level window's frame, the
// system menu of each window, the hooks the window manager calls, and the
// calls that attach, redraw and highlight menus.
#include <unordered_map>

#include "user/menu.h"

namespace w16 {
namespace {

// Windows may still be freed while the program exits (libraries cleaning
// up after static destructors ran), so the table is never destroyed.
std::unordered_map<HWND, HMENU>& systemMenus() {
    static auto* m = new std::unordered_map<HWND, HMENU>;
    return *m;
}

Window* topLevelWindow(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && !w->isDesktop && !w->isChild() ? w : nullptr;
}

// The stored handle is trusted only if its menu is still marked system and still names this
// window. A program may have destroyed the menu, and the handle could then be zero in use or
// belong to another menu, so a failed check drops the entry and returns 0.
HMENU systemMenuOf(HWND hwnd) {
    auto it = systemMenus().find(hwnd);
    if (it == systemMenus().end()) return 0;
    Menu* m = menuObj(it->second);
    if (m && m->system && m->hwnd == hwnd) return it->second;
    systemMenus().erase(it);
    return 0;
}

HMENU makeSystemMenu(HWND hwnd) {
    HMENU h = CreatePopupMenu();
    if (!h) return 0;
    AppendMenu(h, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(h, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(h, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(h, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(h, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(h, MF_SEPARATOR, 0, nullptr);
    Window* w = wnd(hwnd);
    // CS_NOCLOSE belongs to the window class, so Close is greyed once at creation and
    // refreshSystemMenu leaves it alone.
    bool noClose = w && w->cls && (w->cls->style & CS_NOCLOSE);
    AppendMenu(h, MF_STRING | (noClose ? MF_GRAYED : 0), SC_CLOSE, "&Close\tAlt+F4");
    Menu* m = menuObj(h);
    // SetMenu refuses menus with this mark, and systemMenuOf needs both the mark and the owner to
    // accept the table entry.
    m->system = true;
    m->hwnd = hwnd;
    systemMenus()[hwnd] = h;
    return h;
}

// The window's state decides which of the commands make sense; Close is
// left as the program set it.
void refreshSystemMenu(HMENU h, Window* w) {
    bool iconic = w->minimized, zoomed = w->maximized;
    auto state = [&](UINT id, bool on) {
        // Programs may delete items from their system menu, so a command that is no longer there
        // is skipped.
        if (menuFind(h, id, MF_BYCOMMAND)) EnableMenuItem(h, id, on ? MF_ENABLED : MF_GRAYED);
    };
    // For example, a maximized window with a thick frame and both boxes gets Restore and Minimize
    // enabled and Move, Size and Maximize greyed. Minimized instead, it gets Restore, Move and
    // Maximize.
    state(SC_RESTORE, iconic || zoomed);
    state(SC_MOVE, !zoomed);
    state(SC_SIZE, (w->style & WS_THICKFRAME) && !iconic && !zoomed);
    state(SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !iconic);
    state(SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !zoomed);
}

// ---- Hooks of the window manager ----------------------------------------------------

int hookBarHeight(HWND hwnd, HMENU menu, int width) {
    Menu* m = menuObj(menu);
    if (!m) return 0;
    // The owner is recorded before the layout runs. A handle without a menu object gives height 0,
    // so no bar.
    m->hwnd = hwnd;
    return menuBarLayout(m, width);
}

void hookPaintBar(HWND hwnd, HMENU menu, HDC dc, const RECT& rc) {
    // The tracked selection is passed along so that a frame repaint during menu tracking keeps the
    // open item highlighted.
    menuDrawBar(menuObj(menu), dc, IRect{rc.left, rc.top, rc.right, rc.bottom}, menuTrackedBarSel(hwnd));
}

HMENU hookLoadClassMenu(HINSTANCE instance, LPCSTR name) {
    return LoadMenu(instance, name);
}

void hookDestroyMenu(HMENU menu) { DestroyMenu(menu); }

void hookWindowGone(HWND hwnd) {
    // The lookup filters out stale entries, so only a menu that still belongs to this window is
    // destroyed. The entry must go too, or a later window with the same handle would find it.
    if (HMENU h = systemMenuOf(hwnd)) DestroyMenu(h);
    systemMenus().erase(hwnd);
}

// Before the libraries' and programs' own constructors (priority 300).
__attribute__((constructor(200))) void installMenus() {
    MenuHooks hooks;
    hooks.barHeight = hookBarHeight;
    hooks.paintBar = hookPaintBar;
    hooks.trackBar = menuTrackMouse;
    hooks.trackKey = menuTrackKey;
    hooks.loadClassMenu = hookLoadClassMenu;
    hooks.destroyMenu = hookDestroyMenu;
    hooks.windowGone = hookWindowGone;
    setMenuHooks(hooks);
    menuRegisterPopupClass();
}

}  // namespace

// The result is relative to the window's top left corner, not the client area, and is empty when
// there is no bar. With a frame of 4, a caption of 20, a bar of 19 and a width of 300 it is left
// 4, top 24, right 296, bottom 43.
IRect menuBarRect(Window* w) {
    if (!w || !w->isTopLevel() || !w->menu) return IRect{};
    NcMetrics m = ncMetrics(w, w->rect.width());
    if (!m.menu) return IRect{};
    return IRect{m.frame, m.frame + m.caption, w->rect.width() - m.frame, m.frame + m.caption + m.menu};
}

void menuRedrawBar(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w || !isDrawable(w)) return;
    IRect bar = menuBarRect(w);
    if (bar.empty()) return;
    // The bar lies outside the client area, so a window DC is needed; its origin matches the
    // coordinates of menuBarRect.
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    menuDrawBar(menuObj(w->menu), dc, bar, menuTrackedBarSel(hwnd));
    ReleaseDC(hwnd, dc);
}

// The menu is built on first use and kept. Its item states are refreshed on each call, because the
// window may have been resized or restyled since.
HMENU menuSystemFor(HWND hwnd) {
    Window* w = topLevelWindow(hwnd);
    if (!w) return 0;
    HMENU h = systemMenuOf(hwnd);
    if (!h) h = makeSystemMenu(hwnd);
    if (h) refreshSystemMenu(h, w);
    return h;
}

// Screen position just below the caption, at the inner edge of the frame: a window at 100, 50 with
// a frame of 4 and a caption of 20 gives 104, 74.
IPoint menuSystemAnchor(Window* w) {
    IRect wr = windowRectOnScreen(w);
    NcMetrics m = ncMetrics(w, wr.width());
    return IPoint{wr.left + m.frame, wr.top + m.frame + m.caption};
}

}  // namespace w16

using namespace w16;

HMENU GetMenu(HWND hwnd) {
    Window* w = topLevelWindow(hwnd);
    return w ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = topLevelWindow(hwnd);
    if (!w) return FALSE;
    Menu* m = menuObj(menu);
    // Zero is valid and takes the menu away. A dead handle, a menu that has a parent and a system
    // menu are refused before anything changes.
    if (menu && (!m || m->parent || m->system)) return FALSE;
    // The old menu is released only if it still names this window; setting the same menu again
    // must not clear its owner.
    if (Menu* old = menuObj(w->menu); old && old != m && old->hwnd == hwnd) old->hwnd = 0;
    if (m) m->hwnd = hwnd;
    setWindowMenu(hwnd, menu);
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    Window* w = topLevelWindow(hwnd);
    if (w && w->menu) setWindowMenu(hwnd, w->menu);
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = topLevelWindow(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return 0;
    // Reverting only discards the changed menu and returns 0. The next call without revert builds
    // a fresh one.
    if (revert) {
        if (HMENU h = systemMenuOf(hwnd)) DestroyMenu(h);
        systemMenus().erase(hwnd);
        return 0;
    }
    return menuSystemFor(hwnd);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
    Menu* m = menuObj(menu);
    if (!m || !topLevelWindow(hwnd)) return FALSE;
    MenuItem* it = nullptr;
    if (flags & MF_BYPOSITION) {
        if (item < m->items.size()) it = &m->items[item];
    } else {
        // Only the bar's own items are searched, without popups and separators. If several share
        // the id, the last one is taken.
        for (MenuItem& i : m->items)
            if (!i.isPopup() && !i.separator() && i.id == item) it = &i;
    }
    if (!it) return FALSE;
    it->flags = (flags & MF_HILITE) ? (it->flags | MF_HILITE) : (it->flags & ~MF_HILITE);
    // The flag is stored for whichever menu was given, but there is something to repaint only when
    // it is this window's bar.
    if (GetMenu(hwnd) == menu) menuRedrawBar(hwnd);
    return TRUE;
}
