// Menus inside USER: the objects (menu_objects.cpp), their layout and
// drawing (menu_draw.cpp), the running menu (menu_track.cpp) and the
// window side: bars, system menus, hooks (menu_window.cpp).
#pragma once

#include <string>
#include <vector>

#include "user/internal.h"

namespace w16 {

// ==== Objects ======================================================================
struct MenuItem {
    UINT flags = 0;  // MF_ state and kind bits (never MF_BYPOSITION or MF_END)
    UINT id = 0;     // command; 0 for separators and popups
    HMENU popup = 0;
    std::string text;
    IRect rect;  // from the last layout: bar or popup coordinates

    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool inert() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool isPopup() const { return (flags & MF_POPUP) != 0 && popup != 0; }
};

struct Menu {
    HMENU handle = 0;
    std::vector<MenuItem> items;
    HMENU parent = 0;     // the menu holding it as a popup
    bool system = false;  // a window's system menu
    HWND hwnd = 0;        // the window whose bar or system menu it is
    int32_t width = 0, height = 0;  // popup layout: window size
    // Bar layout: the width it was made for (-1: items changed since) and
    // the height it came to. Window geometry asks for it often.
    int32_t barWidth = -1, barHeight = 0;
};

Menu* menuObj(HMENU h);
HMENU menuCreate();
// Items were added, removed or changed: layouts are out of date.
inline void menuChanged(Menu* m) {
    if (m) m->barWidth = -1;
}
// The item named by a command (this menu, then its submenus depth first) or
// a position; holder and pos tell where it was found.
MenuItem* menuFind(HMENU h, UINT item, UINT flags, Menu** holder = nullptr, int* pos = nullptr);
// TRUE when sub is h or one of its submenus, at any depth.
bool menuContains(HMENU h, HMENU sub);
// Lower-case mnemonic of an item text ('&x'), 0 for none.
int menuMnemonic(const std::string& text);

// ==== Layout and drawing ===========================================================
// Item rectangles of a bar of that width (bar coordinates); returns the
// bar's height.
int menuBarLayout(Menu* m, int width);
// Item rectangles and the size of a popup (window coordinates).
void menuPopupLayout(Menu* m);
// sel: the highlighted item, -1 for none. rc in the DC's coordinates.
void menuDrawBar(Menu* m, HDC dc, const IRect& rc, int sel);
void menuDrawPopup(Menu* m, HDC dc, int sel);
// Index of the item at a point (bar or popup coordinates), -1 for none.
int menuItemAt(const Menu* m, int32_t x, int32_t y);

// ==== Windows, bars, system menus ===================================================
// The bar rectangle of a top-level window in window coordinates (empty
// without a bar).
IRect menuBarRect(Window* w);
void menuRedrawBar(HWND hwnd);
// The window's system menu, made when missing; its items follow the
// window's state.
HMENU menuSystemFor(HWND hwnd);
// Where the system menu drops down (screen).
IPoint menuSystemAnchor(Window* w);
// The bar item highlighted while a menu runs, -1 for none.
int menuTrackedBarSel(HWND hwnd);

// ==== Tracking ======================================================================
void menuTrackMouse(HWND hwnd, HMENU bar, int32_t sx, int32_t sy);
void menuTrackKey(HWND hwnd, int ch);
bool menuTracking();
// Popup windows: the class and the selection they show.
extern const char kMenuPopupClass[];
void menuRegisterPopupClass();
int menuPopupSel(HWND popup);

}  // namespace w16
