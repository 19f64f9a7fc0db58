// Menu objects: creation and destruction, items (append, insert, modify,
// delete, remove), item states and queries, menu templates.
//
// A popup belongs to the one menu that holds it: destroying the menu, or
// deleting or replacing the item, destroys the popup too.
#include <cctype>
#include <cstring>

#include <w16/module.h>

#include "kernel/handles.h"
#include "user/menu.h"

namespace w16 {
namespace {

// What an item keeps of the flags it was made with.
constexpr UINT kItemBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                           MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;

// Nesting deeper than this in a template or a search is refused.
constexpr int kMaxDepth = 32;

// Depth-first search by command. Items with a popup are entered but never returned themselves, so
// a command cannot name them; only a position can. The first match in menu order wins, even when
// it lies in a submenu ahead of an item at this level. The result points into a vector and goes
// stale when that menu's items are added or removed.
MenuItem* findIn(Menu* m, UINT item, Menu** holder, int* pos, int depth) {
    if (!m || depth > kMaxDepth) return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (it.isPopup()) {
            if (MenuItem* r = findIn(menuObj(it.popup), item, holder, pos, depth + 1)) return r;
        } else if (!it.separator() && it.id == item) {
            if (holder) *holder = m;
            if (pos) *pos = static_cast<int>(i);
            return &it;
        }
    }
    return nullptr;
}

void destroyTree(HMENU h, int depth) {
    Menu* m = menuObj(h);
    if (!m) return;
    // The handles are copied because the items are cleared before the submenus are destroyed.
    std::vector<HMENU> subs;
    for (const MenuItem& it : m->items)
        if (it.isPopup()) subs.push_back(it.popup);
    m->items.clear();
    if (depth < kMaxDepth)
        for (HMENU s : subs) destroyTree(s, depth + 1);
    // A window still using the menu as its bar must not keep the dead handle. Child windows are
    // left out, as their menu field is not a bar.
    if (m->hwnd && !m->system) {
        Window* w = wnd(m->hwnd);
        if (w && !w->isChild() && w->menu == h) w->menu = 0;
    }
    // The handle goes first, so it never names a deleted object.
    handleFree(h);
    delete m;
}

// A popup may join a menu when it is free and the join makes no loop.
bool canAdopt(Menu* m, HMENU popup, HMENU replacing = 0) {
    Menu* p = menuObj(popup);
    if (!p || p == m || p->system) return false;
    // A popup that already has a parent is refused, unless it is the one the modified item holds
    // now. That lets ModifyMenu change the text of an item and keep its popup.
    if (popup != replacing && p->parent) return false;
    // If the popup is already above m, taking it in would close a circle: with File holding
    // Recent, File cannot be put into Recent.
    if (menuContains(popup, m->handle)) return false;
    if (p->hwnd) {
        Window* w = wnd(p->hwnd);
        if (w && !w->isChild() && w->menu == popup) return false;  // a window's bar
    }
    return true;
}

// Only fills out; neither the menu nor the popup is touched. A caller can therefore give up on
// FALSE with nothing to undo, and links the popup afterwards with adopt.
bool makeItem(Menu* m, UINT flags, UINT id, LPCSTR text, MenuItem& out, HMENU replacing = 0) {
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) return false;
    out = MenuItem{};
    out.flags = flags & kItemBits;
    if (flags & MF_SEPARATOR) {
        // A separator drops its id, text and popup but keeps the column breaks, which the popup
        // layout needs.
        out.flags = MF_SEPARATOR | (flags & (MF_MENUBREAK | MF_MENUBARBREAK));
        return true;
    }
    if (flags & MF_POPUP) {
        // With MF_POPUP the id argument carries the popup's handle.
        HMENU popup = static_cast<HMENU>(id);
        if (!canAdopt(m, popup, replacing)) return false;
        out.popup = popup;
    } else {
        out.id = id;
    }
    out.text = text ? text : "";
    return true;
}

void adopt(Menu* m, const MenuItem& it) {
    if (Menu* p = it.isPopup() ? menuObj(it.popup) : nullptr) p->parent = m->handle;
}

// The item should be leaving its menu. Without destroy the popup lives on with no parent, free to
// join another menu.
void release(const MenuItem& it, bool destroy) {
    if (!it.isPopup()) return;
    Menu* p = menuObj(it.popup);
    if (!p) return;
    p->parent = 0;
    if (destroy) destroyTree(it.popup, 0);
}

MenuItem* find(HMENU h, UINT item, UINT flags, Menu** holder, int* pos) {
    return menuFind(h, item, flags, holder, pos);
}

// ---- Templates ---------------------------------------------------------------------

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Stays false after the first failed read, so one test after several reads covers them all.
    bool ok = true;

    WORD word() {
        if (at + 2 > size) {
            ok = false;
            return 0;
        }
        // Low byte first: 0x34 0x12 reads as 0x1234.
        WORD v = static_cast<WORD>(data[at] | (data[at + 1] << 8));
        at += 2;
        return v;
    }
    std::string text() {
        size_t start = at;
        while (at < size && data[at]) ++at;
        // Text with no closing zero inside the data is a failure, not a shortened string.
        if (at >= size) {
            ok = false;
            return std::string();
        }
        std::string s(reinterpret_cast<const char*>(data + start), at - start);
        ++at;
        return s;
    }
};

// Reads records until one with MF_END. A popup record has flags and text, then a whole level of
// its own; others have flags, id and text. FALSE refuses the whole template, and the caller
// destroys what was built.
bool readLevel(Reader& r, Menu* m, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        WORD flags = r.word();
        MenuItem it;
        if (flags & MF_POPUP) {
            it.text = r.text();
            if (!r.ok) return false;
            HMENU sub = menuCreate();
            if (!sub) return false;
            Menu* s = menuObj(sub);
            s->parent = m->handle;
            it.popup = sub;
            it.flags = flags & kItemBits;
            // The submenu is listed before its items are read, so that destroyTree from the top
            // finds it if the reading fails.
            m->items.push_back(it);
            if (!readLevel(r, s, depth + 1)) return false;
        } else {
            it.id = r.word();
            it.text = r.text();
            if (!r.ok) return false;
            // A record with no flags, id or text also counts as a separator; MF_END is masked out
            // so that this works for the last item of a level.
            bool separator = (flags & MF_SEPARATOR) || ((flags & ~MF_END) == 0 && it.id == 0 && it.text.empty());
            it.flags = separator ? MF_SEPARATOR : (flags & kItemBits & ~MF_POPUP);
            if (separator) it.id = 0;
            m->items.push_back(it);
        }
        // These are this record's own flags. For a popup they are tested after its submenu was
        // read, which had its own end mark.
        if (flags & MF_END) return true;
    }
}

HMENU loadTemplate(const uint8_t* data, size_t size) {
    if (!data) return 0;
    Reader r{data, size};
    WORD version = r.word();
    WORD offset = r.word();
    if (!r.ok || version != 0) return 0;
    // The offset counts from the end of the two header words, so 0 puts the first item at byte 4.
    // An offset past the end makes the next read fail.
    r.at += offset;
    HMENU h = menuCreate();
    if (!h) return 0;
    if (!readLevel(r, menuObj(h), 0)) {
        destroyTree(h, 0);
        return 0;
    }
    return h;
}

}  // namespace

Menu* menuObj(HMENU h) { return h ? handleAs<Menu>(h, W16_OBJ_MENU) : nullptr; }

HMENU menuCreate() {
    auto* m = new Menu;
    HMENU h = handleAlloc(W16_OBJ_MENU, m);
    if (!h) {
        delete m;
        return 0;
    }
    m->handle = h;
    return h;
}

// A position counts in this menu alone and can name separators and popups. A command goes through
// the submenus, so holder may come back as a different menu from h.
MenuItem* menuFind(HMENU h, UINT item, UINT flags, Menu** holder, int* pos) {
    Menu* m = menuObj(h);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (holder) *holder = m;
        if (pos) *pos = static_cast<int>(item);
        return &m->items[item];
    }
    return findIn(m, item, holder, pos, 0);
}

// Climbs the parent links from sub instead of searching down from h. The depth limit ends the walk
// even if the links formed a circle.
bool menuContains(HMENU h, HMENU sub) {
    for (int depth = 0; sub && depth <= kMaxDepth; ++depth) {
        if (sub == h) return true;
        Menu* s = menuObj(sub);
        sub = s ? s->parent : 0;
    }
    return false;
}

// "&File" gives 'f', and "Cut && &Paste" gives 'p' because a doubled '&' is skipped as a pair. The
// search stops at the tab, so accelerator text is not looked at.
int menuMnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::tolower(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

}  // namespace w16

using namespace w16;

// ---- Creation and destruction ------------------------------------------------------

HMENU CreateMenu() { return menuCreate(); }

// The same object as CreateMenu makes: whether it serves as bar or popup depends on its use.
HMENU CreatePopupMenu() { return menuCreate(); }

BOOL DestroyMenu(HMENU menu) {
    Menu* m = menuObj(menu);
    if (!m) return FALSE;
    // Out of the menu that held it first, so that no item names it.
    if (Menu* p = menuObj(m->parent)) {
        for (auto it = p->items.begin(); it != p->items.end(); ++it)
            if (it->isPopup() && it->popup == menu) {
                p->items.erase(it);
                menuChanged(p);
                break;
            }
    }
    destroyTree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return menuObj(menu) ? TRUE : FALSE; }

HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name) {
    const W16Resource* r = W16FindResource(hInstance, name, RT_MENU);
    return r ? loadTemplate(r->data, r->size) : 0;
}

HMENU LoadMenuIndirect(const void* menuTemplate) {
    // Templates are at most a segment long.
    return loadTemplate(static_cast<const uint8_t*>(menuTemplate), 0x10000);
}

// ---- Items ---------------------------------------------------------------------------

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
    // -1 as a UINT is past any item count, which InsertMenu takes as the end.
    return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
    Menu* m = menuObj(menu);
    if (!m) return FALSE;
    Menu* holder = m;
    int at = static_cast<int>(m->items.size());
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size()) at = static_cast<int>(position);
    } else if (!find(menu, position, flags, &holder, &at)) {
        return FALSE;
    }
    MenuItem it;
    if (!makeItem(holder, flags, id, text, it)) return FALSE;
    // Comes before the insert, which moves the item away.
    adopt(holder, it);
    holder->items.insert(holder->items.begin() + at, std::move(it));
    menuChanged(holder);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
    Menu* holder = nullptr;
    MenuItem* old = find(menu, position, flags, &holder, nullptr);
    if (!old) return FALSE;
    HMENU oldPopup = old->isPopup() ? old->popup : 0;
    MenuItem it;
    // Checked before the old popup is released, so a refused change leaves the item and its popup
    // as they were.
    if (!makeItem(holder, flags, id, text, it, oldPopup)) return FALSE;
    bool keepsPopup = it.isPopup() && it.popup == oldPopup;
    if (!keepsPopup) release(*old, true);
    old = find(menu, position, flags, &holder, nullptr);  // the old popup held no part of it
    if (!old) return FALSE;
    *old = std::move(it);
    adopt(holder, *old);
    menuChanged(holder);
    return TRUE;
}

namespace {
BOOL takeOut(HMENU menu, UINT position, UINT flags, bool destroy) {
    Menu* holder = nullptr;
    int at = 0;
    if (!find(menu, position, flags, &holder, &at)) return FALSE;
    // The item leaves the menu first; only then is its popup released, when no item names it any
    // more.
    MenuItem it = std::move(holder->items[static_cast<size_t>(at)]);
    holder->items.erase(holder->items.begin() + at);
    menuChanged(holder);
    release(it, destroy);
    return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return takeOut(menu, position, flags, true); }

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return takeOut(menu, position, flags, false); }

// ---- States and queries -------------------------------------------------------------

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find(menu, item, flags, nullptr, nullptr);
    if (!it) return -1;
    BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    // Flags with neither bit enable the item. Sizes do not depend on these bits, so the layout
    // stays valid.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find(menu, item, flags, nullptr, nullptr);
    if (!it) return -1;
    BOOL old = static_cast<BOOL>(it->flags & MF_CHECKED);
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find(menu, item, flags, nullptr, nullptr);
    if (!it) return static_cast<UINT>(-1);
    if (it->isPopup()) {
        Menu* p = menuObj(it->popup);
        UINT count = p ? static_cast<UINT>(std::min<size_t>(p->items.size(), 255)) : 0;
        // The item count sits in the high byte, capped at 255 to fit: a popup with 5 items and
        // only MF_POPUP set gives 0x0510.
        return (count << 8) | (it->flags & 0xFF);
    }
    return it->flags;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = menuObj(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    if (position < 0) return static_cast<UINT>(-1);
    MenuItem* it = find(menu, static_cast<UINT>(position), MF_BYPOSITION, nullptr, nullptr);
    // Popups have no command and give -1, while a separator gives its id of 0.
    if (!it || it->isPopup()) return static_cast<UINT>(-1);
    return it->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (position < 0) return 0;
    MenuItem* it = find(menu, static_cast<UINT>(position), MF_BYPOSITION, nullptr, nullptr);
    return it && it->isPopup() ? it->popup : 0;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    MenuItem* it = find(menu, item, flags, nullptr, nullptr);
    if (!it) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    // With no room to copy into, the full length is returned.
    if (!buffer || maxCount <= 0) return static_cast<int>(it->text.size());
    // One place is kept for the closing zero: "Options" with maxCount 5 copies "Opti" and returns
    // 4.
    size_t n = std::min(it->text.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}
