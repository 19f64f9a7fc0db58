// The running menu: a modal loop over the levels that are open — the
// window's bar (with its system-menu box) or a TrackPopupMenu popup, then
// one popup window per open submenu — driven by the keyboard and, through
// the capture, the mouse.
//
// Sections: state · popup windows · levels · choosing and moving ·
// keyboard · mouse · the loop · entry points
//
// The loop keeps dispatching what is not input (posted messages, paints,
// timers). It ends when an item is chosen, on Escape at the outermost
// level, on Alt or F10, on a click outside, when the window goes or the
// capture is taken away, and on WM_QUIT (which it posts again). The chosen
// item is posted after everything is closed.
#include <cctype>

#include "user/menu.h"

namespace w16 {

// Runs a menu from the first press or key to the posted command. An entry point puts a Track on
// its stack, begin() publishes it in g_track and takes the capture, runLoop() feeds it keys while
// mouseTracker() feeds it the mouse, and finish() undoes it all. The open menus form a stack in
// Track::levels with the deepest last, and the drawing code reads the selection back through
// g_track. Messages sent to the owner can destroy it or change menus, so windows, menus and items
// are looked up again from their handles and done is tested after such calls.
const char kMenuPopupClass[] = "#32768";

namespace {

// ==== State ==========================================================================
constexpr int kNone = -1;
// Below kNone, so that menuTrackedBarSel can turn it into -1 with a plain max.
constexpr int kSys = -2;  // the system-menu box, on the bar level

struct Level {
    HMENU menu = 0;
    HWND wnd = 0;  // the popup window; 0 for the bar
    int sel = kNone;
};

struct Track {
    HWND owner = 0;
    bool bar = false;     // levels[0] is the owner's bar
    bool hasSys = false;  // the bar level has the system-menu box
    UINT flags = 0;       // TrackPopupMenu
    IRect keep;           // TrackPopupMenu: clicks here do not close it
    std::vector<Level> levels;
    bool done = false;
    bool chose = false, sysCommand = false, byMouse = false;
    UINT command = 0;
    bool buttonDown = false;
    bool closeOnRelease = false;  // a press on the open title: the release closes
    bool dragged = false;         // an item was reached with the button down
    uint32_t sysPressTime = 0;
    bool sysPressed = false;
};

// Points to a Track on an entry point's stack, and is null when no menu runs. The entry points
// refuse to start while it is set, so menus never nest.
Track* g_track = nullptr;

// Needed after each message to the owner whose handler may have destroyed it. It also sets done,
// so callers further up stop too.
bool ownerAlive(Track& t) {
    if (wnd(t.owner)) return true;
    t.done = true;
    return false;
}

Menu* levelMenu(Track& t, size_t l) { return l < t.levels.size() ? menuObj(t.levels[l].menu) : nullptr; }

// The pointer is good only until the menu's items change; fetch it again after sending a message.
MenuItem* itemAt(Track& t, size_t l, int idx) {
    Menu* m = levelMenu(t, l);
    if (!m || idx < 0 || static_cast<size_t>(idx) >= m->items.size()) return nullptr;
    return &m->items[static_cast<size_t>(idx)];
}

bool isBarLevel(const Track& t, size_t l) { return t.bar && l == 0; }

// Levels past the bar belong to the system menu while its box is open.
bool inSystemMenu(const Track& t, size_t l) {
    return t.bar && l >= 1 && !t.levels.empty() && t.levels[0].sel == kSys;
}

// Guards DestroyWindow in closeFrom: a popup may already be gone, and its handle should not bring
// down some other window.
bool isOurPopup(HWND h) {
    Window* p = wnd(h);
    return p && p->cls && p->cls->name == kMenuPopupClass;
}

// ==== Popup windows ================================================================
void drawPopupNow(HWND h) {
    Window* p = wnd(h);
    if (!p || !isDrawable(p)) return;
    Menu* m = menuObj(static_cast<HMENU>(GetWindowWord(h, 0)));
    if (!m) return;
    // Paints at once instead of invalidating, so the highlight follows the key or mouse without
    // waiting for a WM_PAINT.
    HDC dc = GetDC(h);
    if (!dc) return;
    menuDrawPopup(m, dc, menuPopupSel(h));
    ReleaseDC(h, dc);
}

LRESULT popupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            if (Menu* m = menuObj(static_cast<HMENU>(GetWindowWord(h, 0)))) menuDrawPopup(m, dc, menuPopupSel(h));
            EndPaint(h, &ps);
            return 0;
        }
        // Nothing to erase: menuDrawPopup fills the whole popup itself.
        case WM_ERASEBKGND: return 1;
        // A click in a popup must not take the activation from the owner.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        default: return DefWindowProc(h, msg, wp, lp);
    }
}

// Keeps a popup of w×h on the screen; a submenu that does not fit on the
// right goes to the left of its parent (altLeft), a drop-down that does not
// fit below goes above its title (altTop).
IPoint fitOnScreen(int32_t x, int32_t y, int32_t w, int32_t h, const int32_t* altLeft, const int32_t* altTop) {
    int32_t sw = backend().screenWidth(), sh = backend().screenHeight();
    // On a screen 640 wide, a popup of 100 at x 600 would end at 700. With altLeft 450 it moves to
    // 350; with no altLeft it is pushed back to 540.
    if (x + w > sw) x = altLeft && *altLeft - w >= 0 ? *altLeft - w : sw - w;
    if (y + h > sh) y = altTop && *altTop - h >= 0 ? *altTop - h : sh - h;
    // A popup larger than the screen keeps its top left corner visible.
    return IPoint{std::max(x, 0), std::max(y, 0)};
}

// ==== Levels =========================================================================
void sendSelect(Track& t, size_t l, int idx) {
    // Losing the selection sends nothing; the closing message comes from finish.
    if (idx == kNone) return;
    UINT mouse = t.buttonDown ? MF_MOUSESELECT : 0;
    if (idx == kSys) {
        HMENU sys = menuSystemFor(t.owner);
        sendTo(wnd(t.owner), WM_MENUSELECT, sys, MAKELPARAM(MF_POPUP | MF_SYSMENU | MF_HILITE | mouse, sys));
        return;
    }
    MenuItem* it = itemAt(t, l, idx);
    if (!it) return;
    UINT flags = (it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK)) |
                 MF_HILITE | mouse | (inSystemMenu(t, l) ? MF_SYSMENU : 0);
    // wParam is the popup's handle for an item that opens one, and the command for others.
    WPARAM wp = it->isPopup() ? it->popup : static_cast<WPARAM>(it->id);
    sendTo(wnd(t.owner), WM_MENUSELECT, wp, MAKELPARAM(flags, t.levels[l].menu));
}

void select(Track& t, size_t l, int idx) {
    // Selecting the same item again neither redraws nor sends a second WM_MENUSELECT.
    if (l >= t.levels.size() || t.levels[l].sel == idx) return;
    // Stored before the redraw, because the drawing asks for it through menuPopupSel or
    // menuTrackedBarSel.
    t.levels[l].sel = idx;
    if (isBarLevel(t, l)) menuRedrawBar(t.owner);
    else drawPopupNow(t.levels[l].wnd);
    sendSelect(t, l, idx);
    // Callers look at t.done after select, since WM_MENUSELECT may have ended the owner.
    ownerAlive(t);
}

// Closes the popups from level l on (the bar level stays).
void closeFrom(Track& t, size_t l) {
    while (t.levels.size() > l) {
        Level lv = t.levels.back();
        // The bar level has no window and ends the loop, so closeFrom(t, 0) is harmless to it.
        if (!lv.wnd) break;
        // The level leaves the stack before its window is destroyed, so messages sent during the
        // destruction no longer find it.
        t.levels.pop_back();
        if (isOurPopup(lv.wnd)) DestroyWindow(lv.wnd);
    }
}

// Skips separators only; grayed items can be selected, though choose refuses them.
int firstItem(Menu* m) {
    if (!m) return kNone;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].separator()) return static_cast<int>(i);
    return kNone;
}

int lastItem(Menu* m) {
    if (!m) return kNone;
    for (size_t i = m->items.size(); i-- > 0;)
        if (!m->items[i].separator()) return static_cast<int>(i);
    return kNone;
}

bool showPopup(Track& t, HMENU sub, IPoint at, const int32_t* altLeft, const int32_t* altTop) {
    Menu* m = menuObj(sub);
    if (!m) return false;
    // The window's size comes from this layout, so it has to run before the window is made.
    menuPopupLayout(m);
    IPoint p = fitOnScreen(at.x, at.y, m->width, m->height, altLeft, altTop);
    HWND h = CreateWindowEx(WS_EX_TOPMOST, kMenuPopupClass, "", WS_POPUP, p.x, p.y, m->width, m->height,
                            t.owner, 0, 0, nullptr);
    if (!h) return false;
    // popupProc finds its menu in this word, so it is set while the window is still hidden.
    SetWindowWord(h, 0, sub);
    // The level must be on the stack before the first paint, which looks up its selection there.
    t.levels.push_back(Level{sub, h, kNone});
    SetWindowPos(h, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(h);
    return true;
}

// Opens the popup of the selected item of level l (the system menu for the
// box); with first, its first item is selected.
void openPopup(Track& t, size_t l, bool first, bool last = false) {
    if (l >= t.levels.size()) return;
    int sel = t.levels[l].sel;
    HMENU sub = 0;
    bool sys = false;
    if (sel == kSys && isBarLevel(t, l)) {
        sub = menuSystemFor(t.owner);
        sys = true;
    } else {
        MenuItem* it = itemAt(t, l, sel);
        // A grayed or disabled item can be highlighted, but its popup stays shut.
        if (!it || !it->isPopup() || it->inert()) return;
        sub = it->popup;
    }
    closeFrom(t, l + 1);
    if (!sub) return;
    // Lets the owner fill or change the menu before it is laid out. The low word is the item's
    // position, the high word 1 for the system menu.
    sendTo(wnd(t.owner), WM_INITMENUPOPUP, sub, MAKELPARAM(sys ? 0 : sel, sys ? 1 : 0));
    // The handler may have destroyed the owner, ended the menu or moved the selection. In each
    // case the popup asked for is no longer wanted.
    if (!ownerAlive(t) || t.done || t.levels.size() != l + 1 || t.levels[l].sel != sel) return;

    Window* w = wnd(t.owner);
    IPoint at;
    int32_t altLeft = 0, altTop = 0;
    const int32_t* pl = nullptr;
    const int32_t* pt = nullptr;
    if (sys) {
        at = menuSystemAnchor(w);
    } else if (isBarLevel(t, l)) {
        // Looked up again, because the handler may have changed the items.
        MenuItem* it = itemAt(t, l, sel);
        IRect wr = windowRectOnScreen(w), bar = menuBarRect(w);
        if (!it || bar.empty()) return;
        IRect r = it->rect.offset(wr.left + bar.left, wr.top + bar.top);
        // Bar rectangles end one pixel short of their row, so the extra pixel puts the popup right
        // below it.
        at = IPoint{r.left, r.bottom + 1};
        altTop = r.top;
        pt = &altTop;
    } else {
        MenuItem* it = itemAt(t, l, sel);
        Window* pw = wnd(t.levels[l].wnd);
        if (!it || !pw) return;
        IRect pr = windowRectOnScreen(pw);
        // Raised by the 3 pixels of border, so the submenu's first item lines up with the item it
        // belongs to.
        at = IPoint{pr.left + it->rect.right, pr.top + it->rect.top - 3};
        altLeft = pr.left + it->rect.left;
        pl = &altLeft;
    }
    if (!showPopup(t, sub, at, pl, pt)) return;
    if (first || last) {
        Menu* m = menuObj(sub);
        select(t, l + 1, last ? lastItem(m) : firstItem(m));
    }
}

// ==== Choosing and moving ============================================================
void choose(Track& t, size_t l, int idx) {
    MenuItem* it = itemAt(t, l, idx);
    // Such items leave the menu open: nothing is set and the loop goes on.
    if (!it || it->isPopup() || it->separator() || it->inert()) return;
    t.command = it->id;
    // Worked out now, as it depends on the bar selection and the open levels, which finish takes
    // apart before it posts the command.
    t.sysCommand = inSystemMenu(t, l);
    t.byMouse = t.buttonDown;
    t.chose = true;
    t.done = true;
}

// The bar entries in order: the system box first, then the titles.
std::vector<int> barEntries(Track& t) {
    std::vector<int> v;
    if (t.hasSys) v.push_back(kSys);
    if (Menu* m = levelMenu(t, 0))
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!m->items[i].separator()) v.push_back(static_cast<int>(i));
    return v;
}

bool entryOpens(Track& t, int idx) {
    if (idx == kSys) return t.hasSys;
    MenuItem* it = itemAt(t, 0, idx);
    return it && it->isPopup() && !it->inert();
}

// Selects a bar entry; open: its popup opens too (first: with its first
// item selected).
void barGo(Track& t, int idx, bool open, bool first) {
    // Nothing to do when this entry is selected and its popup is already open or shut as asked.
    if (idx == t.levels[0].sel && (t.levels.size() > 1) == open) return;
    closeFrom(t, 1);
    // WM_MENUSELECT goes out here, so done is tested before a popup opens.
    select(t, 0, idx);
    if (!t.done && open && entryOpens(t, idx)) openPopup(t, 0, first);
}

void barStep(Track& t, int dir) {
    std::vector<int> v = barEntries(t);
    if (v.empty()) return;
    auto at = std::find(v.begin(), v.end(), t.levels[0].sel);
    // With no selection, a step right must land on the first entry and a step left on the last: -1
    // + 1 = 0, and 0 - 1 wraps to n - 1.
    int i = at == v.end() ? (dir > 0 ? -1 : 0) : static_cast<int>(at - v.begin());
    int n = static_cast<int>(v.size());
    // % can be negative in C++, hence the added n. With 4 entries, a step left from 0 gives (-1 +
    // 4) % 4 = 3.
    int next = v[static_cast<size_t>(((i + dir) % n + n) % n)];
    bool open = t.levels.size() > 1;
    if (next == t.levels[0].sel && !open) return;
    closeFrom(t, 1);
    t.levels[0].sel = kNone;  // reselect so that the popup comes back
    barGo(t, next, open, true);
}

void popupStep(Track& t, size_t l, int dir) {
    Menu* m = levelMenu(t, l);
    if (!m || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int i = t.levels[l].sel;
    // Starts just outside the list: with 5 items, Down begins at -1 and reaches 0, Up begins at 5
    // and reaches 4.
    if (i < 0) i = dir > 0 ? -1 : n;
    // At most one full round, so a menu of nothing but separators ends the search.
    for (int k = 0; k < n; ++k) {
        i = ((i + dir) % n + n) % n;
        if (!m->items[static_cast<size_t>(i)].separator()) {
            closeFrom(t, l + 1);
            select(t, l, i);
            return;
        }
    }
}

// What Enter or a mnemonic does to an item.
void act(Track& t, size_t l, int idx) {
    // On the bar an entry either opens its popup or is chosen as a command. In a popup the deeper
    // levels close first, so that the item's level is the last one when it opens or is chosen.
    if (isBarLevel(t, l)) {
        if (entryOpens(t, idx)) {
            closeFrom(t, 1);
            select(t, 0, idx);
            if (!t.done) openPopup(t, 0, true);
        } else {
            select(t, 0, idx);
            if (!t.done) choose(t, 0, idx);
        }
        return;
    }
    closeFrom(t, l + 1);
    select(t, l, idx);
    if (t.done) return;
    MenuItem* it = itemAt(t, l, idx);
    if (it && it->isPopup()) openPopup(t, l, true);
    else choose(t, l, idx);
}

// A letter: the item whose mnemonic it is acts; several such items take
// turns being selected. FALSE when nothing took the letter.
bool mnemonic(Track& t, size_t l, int ch) {
    // Cut to one byte, the range tolower accepts.
    ch = std::tolower(ch & 0xFF);
    if (isBarLevel(t, l) && ch == ' ' && t.hasSys) {
        barGo(t, kSys, true, true);
        return true;
    }
    Menu* m = levelMenu(t, l);
    std::vector<int> hits;
    if (m)
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!m->items[i].separator() && menuMnemonic(m->items[i].text) == ch) hits.push_back(static_cast<int>(i));
    // No item has this letter, so the owner is asked with WM_MENUCHAR. A high word of 1 in the
    // answer closes the menu, 2 acts on the item in the low word, and anything else beeps.
    if (hits.empty()) {
        UINT kind = (isBarLevel(t, l) ? 0 : MF_POPUP) | (inSystemMenu(t, l) ? MF_SYSMENU : 0);
        LRESULT r = sendTo(wnd(t.owner), WM_MENUCHAR, static_cast<WPARAM>(ch), MAKELPARAM(kind, t.levels[l].menu));
        // TRUE keeps callers from treating the letter as refused when the owner is gone; done is
        // already set.
        if (!ownerAlive(t)) return true;
        switch (HIWORD(r)) {
            case 1: t.done = true; return true;
            case 2:
                if (itemAt(t, l, LOWORD(r))) act(t, l, LOWORD(r));
                return true;
            default: MessageBeep(0); return false;
        }
    }
    if (hits.size() == 1) {
        act(t, l, hits[0]);
        return true;
    }
    int next = hits[0];
    // The next match below the selection, or else the first. With matches 1, 4 and 6, a selection
    // of 4 moves to 6, and from 6 it returns to 1.
    for (int h : hits)
        if (h > t.levels[l].sel) {
            next = h;
            break;
        }
    if (isBarLevel(t, l)) barGo(t, next, t.levels.size() > 1, true);
    else {
        closeFrom(t, l + 1);
        select(t, l, next);
    }
    return true;
}

// ==== Keyboard =======================================================================
void onKey(Track& t, WPARAM vk) {
    // Keys go to the deepest open level. There is at least one level while the loop runs.
    size_t l = t.levels.size() - 1;
    bool atBar = isBarLevel(t, l);
    int sel = t.levels[l].sel;
    switch (vk) {
        case VK_MENU:
        case VK_F10: t.done = true; return;
        case VK_ESCAPE:
            // Level 0 is the bar or the TrackPopupMenu popup, and leaving it ends the menu. Deeper
            // down, one popup closes per Escape.
            if (l == 0) t.done = true;
            else closeFrom(t, l);
            return;
        case VK_UP:
        case VK_DOWN:
            // On the bar, Down opens the popup on its first item and Up on its last.
            if (!atBar) popupStep(t, l, vk == VK_DOWN ? 1 : -1);
            else if (entryOpens(t, sel)) openPopup(t, 0, vk == VK_DOWN, vk == VK_UP);
            return;
        case VK_LEFT:
            // Left in a popup directly under the bar goes to the previous title. A deeper submenu
            // just closes, and the first popup of TrackPopupMenu ignores the key.
            if (atBar || (t.bar && l == 1)) barStep(t, -1);
            else if (l >= 1) closeFrom(t, l);
            return;
        case VK_RIGHT: {
            MenuItem* it = atBar ? nullptr : itemAt(t, l, sel);
            // Right opens a submenu when the selected item has one; otherwise it goes on to the
            // next title of the bar, however deep the level.
            if (it && it->isPopup() && !it->inert()) openPopup(t, l, true);
            else if (t.bar) barStep(t, 1);
            return;
        }
        case VK_RETURN:
            if (sel != kNone) act(t, l, sel);
            return;
        default: {
            // The loop does not translate key messages, so the character is worked out here.
            int ch = keyToChar(vk);
            if (ch >= ' ') mnemonic(t, l, ch);
            return;
        }
    }
}

// ==== Mouse ==========================================================================
struct Hit {
    int level = -1;  // -1: outside every menu
    int item = kNone;
};

Hit hitTest(Track& t, int32_t sx, int32_t sy) {
    // Deepest first, since a submenu may lie over its parent.
    for (size_t l = t.levels.size(); l-- > 0;) {
        Window* pw = t.levels[l].wnd ? wnd(t.levels[l].wnd) : nullptr;
        if (!pw) continue;
        IRect r = windowRectOnScreen(pw);
        // A border or separator gives item -1, which is kNone: inside the menu but on no item.
        if (r.contains(sx, sy)) return Hit{static_cast<int>(l), menuItemAt(levelMenu(t, l), sx - r.left, sy - r.top)};
    }
    if (!t.bar) return Hit{};
    Window* w = wnd(t.owner);
    if (!w) return Hit{};
    int ht = ncHitTest(w, sx, sy);
    if (ht == HTSYSMENU && t.hasSys) return Hit{0, kSys};
    if (ht != HTMENU) return Hit{};
    IRect wr = windowRectOnScreen(w), bar = menuBarRect(w);
    return Hit{0, menuItemAt(levelMenu(t, 0), sx - wr.left - bar.left, sy - wr.top - bar.top)};
}

void onMove(Track& t, const Hit& h) {
    size_t last = t.levels.size() - 1;
    if (h.level < 0) {
        // Off the menus: the deepest popup shows no selection.
        if (!isBarLevel(t, last)) select(t, last, kNone);
        return;
    }
    size_t l = static_cast<size_t>(h.level);
    if (isBarLevel(t, l)) {
        // Passing over the bar changes titles only while a popup is open or the button is down.
        // Otherwise a keyboard selection on the bar would follow the pointer.
        if ((t.levels.size() > 1 || t.buttonDown) && h.item != kNone && h.item != t.levels[0].sel)
            barGo(t, h.item, true, false);
        return;
    }
    if (t.buttonDown && h.item != kNone) t.dragged = true;
    if (h.item == kNone) {
        // Only the deepest popup loses its selection here. A parent keeps the item whose submenu
        // is open.
        if (l == last) select(t, l, kNone);
        return;
    }
    if (h.item == t.levels[l].sel) {
        closeFrom(t, l + 2);  // its own submenu stays
        return;
    }
    // The old submenu closes before the selection moves, then the new item's own popup opens if it
    // has one.
    closeFrom(t, l + 1);
    select(t, l, h.item);
    if (!t.done) openPopup(t, l, false);
}

void onPress(Track& t, const Hit& h) {
    // Set first, so that the selections and choices that follow are reported as made by mouse.
    t.buttonDown = true;
    if (h.level < 0) {
        IPoint p = cursorScreenPos();
        if (!t.keep.contains(p.x, p.y)) t.done = true;
        return;
    }
    if (!isBarLevel(t, static_cast<size_t>(h.level))) {
        onMove(t, h);
        return;
    }
    // The box has to be open from a recent press on it. The unsigned difference stays right when
    // the clock wraps: 5 - 0xFFFFFFFB is 10.
    if (h.item == kSys && t.levels[0].sel == kSys && t.levels.size() > 1 && t.sysPressed &&
        userNow() - t.sysPressTime <= GetDoubleClickTime()) {
        // A double click on the box closes the window.
        if (MenuItem* close = menuFind(menuSystemFor(t.owner), SC_CLOSE, MF_BYCOMMAND); close && !close->inert()) {
            t.command = SC_CLOSE;
            t.sysCommand = t.chose = t.byMouse = true;
        }
        // Ends the menu even when Close is missing or grayed; then no command is posted.
        t.done = true;
        return;
    }
    t.sysPressed = h.item == kSys;
    t.sysPressTime = userNow();
    if (h.item == kNone) {
        t.done = true;
    } else if (h.item == t.levels[0].sel && t.levels.size() > 1) {
        // Waits for the release, so that the user can still drag from the open title into its
        // popup.
        t.closeOnRelease = true;
    } else {
        barGo(t, h.item, true, false);
    }
}

void onRelease(Track& t, const Hit& h) {
    bool closeOnRelease = t.closeOnRelease;
    t.closeOnRelease = false;
    if (h.level < 0) {
        // A release outside ends the menu only after an item was reached with the button down. A
        // plain click that opened it leaves it open.
        if (t.dragged) t.done = true;
    } else if (isBarLevel(t, static_cast<size_t>(h.level))) {
        if (closeOnRelease && h.item == t.levels[0].sel) t.done = true;
        else if (h.item >= 0 && !entryOpens(t, h.item)) choose(t, 0, h.item);
    } else if (h.item >= 0) {
        choose(t, static_cast<size_t>(h.level), h.item);
    }
    // Cleared last, because choose copies it into byMouse.
    t.buttonDown = false;
}

void mouseTracker(HWND hwnd, UINT msg, int32_t sx, int32_t sy) {
    Track* tp = g_track;
    // Events can still arrive for another window or after the menu is done; they are dropped.
    if (!tp || tp->owner != hwnd || tp->done || tp->levels.empty()) return;
    Track& t = *tp;
    bool right = (t.flags & TPM_RIGHTBUTTON) != 0;
    Hit h = hitTest(t, sx, sy);
    switch (msg) {
        case WM_MOUSEMOVE: onMove(t, h); break;
        case WM_LBUTTONDOWN: onPress(t, h); break;
        case WM_LBUTTONUP: onRelease(t, h); break;
        case WM_RBUTTONDOWN:
            // Without TPM_RIGHTBUTTON the right button cannot pick items; outside the menus it
            // still closes them.
            if (right) onPress(t, h);
            else if (h.level < 0) t.done = true;
            break;
        case WM_RBUTTONUP:
            if (right) onRelease(t, h);
            break;
        default: break;
    }
}

// ==== The loop =======================================================================
void runLoop(Track& t) {
    while (!t.done) {
        // Losing the capture means something else took the mouse, so the menu gives up.
        if (!ownerAlive(t) || GetCapture() != t.owner) break;
        MSG m;
        if (!peekInternal(&m, 0, 0, 0, true, true)) {
            HWND top = t.levels.back().wnd;
            // The owner gets its idle message each time the queue runs dry; its handler may end
            // the menu or destroy the owner.
            sendTo(wnd(t.owner), WM_ENTERIDLE, MSGF_MENU, top);
            if (t.done || !ownerAlive(t)) break;
            // The handler may have queued something, so the loop sleeps only when nothing is
            // waiting.
            if (!messagesPending()) waitForWork(0);
            continue;
        }
        switch (m.message) {
            case WM_QUIT:
                PostQuitMessage(static_cast<int>(m.wParam));
                t.done = true;
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN: onKey(t, m.wParam); break;
            case WM_CHAR:
            case WM_SYSCHAR:
                if (m.wParam >= ' ') mnemonic(t, t.levels.size() - 1, static_cast<int>(m.wParam));
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_DEADCHAR:
            case WM_SYSDEADCHAR: break;
            default:
                // The mouse is handled by mouseTracker; dispatching these as well would let
                // windows react to clicks meant for the menu.
                if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                    (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK))
                    break;
                DispatchMessage(&m);
                break;
        }
    }
}

// Runs after begin in every case, also when begin fails, so the owner's enter and exit messages
// stay paired while it lives.
void finish(Track& t) {
    closeFrom(t, t.bar ? 1 : 0);
    // Released only if still held here; another window may have taken it.
    if (GetCapture() == t.owner) ReleaseCapture();
    // Cleared before the redraw, so the bar is drawn with no title highlighted, and before the
    // messages, whose handlers may then start a new menu.
    g_track = nullptr;
    Window* w = wnd(t.owner);
    if (!w) return;
    // Tells after each message whether the window still exists; w itself could be dangling by
    // then.
    WndRef ref(w);
    if (t.bar) menuRedrawBar(t.owner);
    // Flags 0xFFFF with a null menu tell the owner that the menu has closed.
    sendTo(w, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (ref.alive()) sendTo(w, WM_EXITMENULOOP, t.bar ? FALSE : TRUE, 0);
    if (!ref.alive() || !t.chose) return;
    LPARAM lp = 0;
    if (t.sysCommand && t.byMouse) {
        // A system command picked by mouse carries the pointer position; other commands carry 0.
        IPoint p = cursorScreenPos();
        lp = MAKELPARAM(p.x, p.y);
    }
    PostMessage(t.owner, t.sysCommand ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(t.command), lp);
}

// Enters menu mode: capture, WM_ENTERMENULOOP, WM_INITMENU.
bool begin(Track& t, HMENU initMenu) {
    g_track = &t;
    SetCapture(t.owner);
    // Needs to be in place before the messages below, so that the mouse reaches the menu from the
    // start.
    setMouseTracker(t.owner, mouseTracker);
    Window* w = wnd(t.owner);
    sendTo(w, WM_ENTERMENULOOP, t.bar ? FALSE : TRUE, 0);
    if (ownerAlive(t)) sendTo(w, WM_INITMENU, initMenu, 0);
    // Either message may have destroyed the owner; the caller then skips the loop and goes
    // straight to finish.
    return ownerAlive(t) && !t.done;
}

Track barTrack(Window* w) {
    Track t;
    t.owner = w->hwnd;
    t.bar = true;
    t.hasSys = (w->style & WS_SYSMENU) != 0;
    // The bar level is always there. With no valid menu its handle is 0, and only the system box
    // can be selected.
    t.levels.push_back(Level{menuObj(w->menu) ? w->menu : HMENU(0), 0, kNone});
    return t;
}

HMENU barInitMenu(Track& t) { return t.levels[0].menu ? t.levels[0].menu : menuSystemFor(t.owner); }

}  // namespace

// ==== Entry points ====================================================================
int menuPopupSel(HWND popup) {
    if (!g_track) return kNone;
    for (const Level& l : g_track->levels)
        if (l.wnd == popup) return l.sel;
    return kNone;
}

int menuTrackedBarSel(HWND hwnd) {
    if (!g_track || !g_track->bar || g_track->owner != hwnd) return kNone;
    // While the system box is open, max(-2, -1) gives -1, so no title is highlighted.
    return std::max(g_track->levels[0].sel, kNone);
}

bool menuTracking() { return g_track != nullptr; }

void menuRegisterPopupClass() {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = popupProc;
    // Two extra bytes hold the menu handle that showPopup stores at offset 0.
    wc.cbWndExtra = 2;
    wc.lpszClassName = kMenuPopupClass;
    registerSystemClass(wc);
}

void menuTrackMouse(HWND hwnd, HMENU, int32_t sx, int32_t sy) {
    Window* w = topLevelOf(wnd(hwnd));
    if (g_track || !w || w->isDesktop) return;
    Track t = barTrack(w);
    if (!t.levels[0].menu && !t.hasSys) return;
    if (begin(t, barInitMenu(t))) {
        t.buttonDown = true;
        // The press that started the menu came before the tracker was set, so it is played back
        // here.
        onPress(t, hitTest(t, sx, sy));
        runLoop(t);
    }
    finish(t);
}

void menuTrackKey(HWND hwnd, int ch) {
    Window* w = topLevelOf(wnd(hwnd));
    if (g_track || !w || w->isDesktop) return;
    Track t = barTrack(w);
    if (!t.levels[0].menu && !t.hasSys) return;
    if (begin(t, barInitMenu(t))) {
        // With no letter, the first title is selected but not opened; a bar without titles selects
        // the system box.
        if (ch == 0) {
            std::vector<int> v = barEntries(t);
            auto title = std::find_if(v.begin(), v.end(), [](int i) { return i >= 0; });
            if (title != v.end()) select(t, 0, *title);
            else if (!v.empty()) select(t, 0, v.front());
        } else if (!mnemonic(t, 0, ch)) {
            t.done = true;
        }
        if (!t.done) runLoop(t);
    }
    finish(t);
}

}  // namespace w16

using namespace w16;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT* rc) {
    Window* w = wnd(hwnd);
    if (g_track || !menuObj(menu) || !w || w->isDesktop) return FALSE;
    Track t;
    t.owner = hwnd;
    t.flags = flags;
    if (rc) t.keep = normalizedRect(rc->left, rc->top, rc->right, rc->bottom);
    // If the button is already down, the popup was opened by a press, and dragging to an item and
    // letting go picks it.
    t.buttonDown = GetKeyState(VK_LBUTTON) < 0 || ((flags & TPM_RIGHTBUTTON) && GetKeyState(VK_RBUTTON) < 0);
    bool shown = false;
    if (begin(t, menu)) {
        sendTo(w, WM_INITMENUPOPUP, menu, MAKELPARAM(0, 0));
        // Looked up again: the owner's handlers may have destroyed the menu.
        Menu* m = menuObj(menu);
        if (ownerAlive(t) && m) {
            menuPopupLayout(m);
            int32_t left = x;
            // With x 300 and a popup 120 wide, right alignment starts it at 180 and centring at
            // 240.
            if (flags & TPM_RIGHTALIGN) left = x - m->width;
            else if (flags & TPM_CENTERALIGN) left = x - m->width / 2;
            shown = showPopup(t, menu, IPoint{left, y}, nullptr, nullptr);
        }
        if (shown) runLoop(t);
    }
    finish(t);
    // TRUE means that the popup was shown, whether or not an item was chosen.
    return shown ? TRUE : FALSE;
}
