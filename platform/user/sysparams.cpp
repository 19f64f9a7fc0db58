// System metrics, system colours and their shared brushes. Class
// backgrounds may be a system colour index + 1 (1…21) instead of a brush;
// the handle table never hands out such small values.
#include "kernel/handles.h"
#include "gdi/objects.h"
#include "user/internal.h"

namespace w16 {
namespace {

// Answers metric queries, mostly from constants, and keeps a colour table with one shared solid
// brush per entry. GetSysColorBrush creates a brush on first request and returns the same handle
// afterwards. SetSysColors writes the table and recolours existing brushes in place, so handles
// already given out or stored in classes show the new colour. It then notifies the top-level
// windows and invalidates every window still alive.
constexpr int kColors = COLOR_ENDCOLORS + 1;

// Indexed directly by the COLOR_ constants, so the order of the entries matters.
COLORREF g_sysColors[kColors] = {
    RGB(192, 192, 192),  // SCROLLBAR
    RGB(0, 128, 128),    // BACKGROUND
    RGB(0, 0, 128),      // ACTIVECAPTION
    RGB(255, 255, 255),  // INACTIVECAPTION
    RGB(192, 192, 192),  // MENU
    RGB(255, 255, 255),  // WINDOW
    RGB(0, 0, 0),        // WINDOWFRAME
    RGB(0, 0, 0),        // MENUTEXT
    RGB(0, 0, 0),        // WINDOWTEXT
    RGB(255, 255, 255),  // CAPTIONTEXT
    RGB(192, 192, 192),  // ACTIVEBORDER
    RGB(192, 192, 192),  // INACTIVEBORDER
    RGB(255, 255, 255),  // APPWORKSPACE
    RGB(0, 0, 128),      // HIGHLIGHT
    RGB(255, 255, 255),  // HIGHLIGHTTEXT
    RGB(192, 192, 192),  // BTNFACE
    RGB(128, 128, 128),  // BTNSHADOW
    RGB(128, 128, 128),  // GRAYTEXT
    RGB(0, 0, 0),        // BTNTEXT
    RGB(0, 0, 0),        // INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // BTNHIGHLIGHT
};

// Zero marks a brush that has not been created yet.
HBRUSH g_sysBrushes[kColors] = {};


}  // namespace

HBRUSH resolveBackgroundBrush(HBRUSH b) {
    if (!b) return 0;
    // Real brushes are tried first, then the small values: 6 means index 5, the WINDOW colour.
    // Anything else gives 0, meaning no brush.
    if (brushObj(b)) return b;
    if (b <= kColors) return GetSysColorBrush(b - 1);
    return 0;
}

}  // namespace w16

using namespace w16;

// An unknown index gives 0, which callers cannot tell from a metric that really is 0.
int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: case SM_CXFULLSCREEN: return backend().screenWidth();
        case SM_CYSCREEN: return backend().screenHeight();
        // Screen height less the 20 that SM_CYCAPTION reports: 480 gives 460.
        case SM_CYFULLSCREEN: return backend().screenHeight() - 20;
        case SM_CXVSCROLL: case SM_CXHSCROLL: return 17;
        case SM_CYHSCROLL: case SM_CYVSCROLL: return 17;
        case SM_CYCAPTION: return 20;
        case SM_CXBORDER: case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
        case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
        case SM_CXICON: case SM_CYICON: return 32;
        case SM_CXCURSOR: case SM_CYCURSOR: return 32;
        case SM_CYMENU: return 18;
        case SM_CYKANJIWINDOW: return 0;
        case SM_MOUSEPRESENT: return 1;
        case SM_DEBUG: return 0;
        case SM_SWAPBUTTON: return 0;
        case SM_CXMIN: return 100;
        case SM_CYMIN: return 27;
        case SM_CXSIZE: case SM_CYSIZE: return 18;
        case SM_CXFRAME: case SM_CYFRAME: return 4;
        case SM_CXMINTRACK: return 100;
        case SM_CYMINTRACK: return 27;
        case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
        case SM_CXICONSPACING: case SM_CYICONSPACING: return 64;
        case SM_MENUDROPALIGNMENT: return 0;
        case SM_PENWINDOWS: return 0;
        case SM_DBCSENABLED: return 0;
        case SM_CMOUSEBUTTONS: return 3;
        default: return 0;
    }
}

COLORREF GetSysColor(int index) {
    // An index out of range gives 0, which is also the value of black.
    return index >= 0 && index < kColors ? g_sysColors[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColors) return 0;
    // Created only once per index. Callers share the brush, so a change to it shows wherever it is
    // used.
    if (!g_sysBrushes[index]) {
        auto* b = new BrushObj;
        b->lb.lbStyle = BS_SOLID;
        b->lb.lbColor = g_sysColors[index];
        g_sysBrushes[index] = gdiRegister(b, W16_OBJ_BRUSH, true);
    }
    return g_sysBrushes[index];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    if (!indexes || !colors) return;
    for (int i = 0; i < count; ++i) {
        int k = indexes[i];
        // A bad index is skipped and the remaining pairs still apply.
        if (k < 0 || k >= kColors) continue;
        // Keeps the three colour bytes and drops the top byte, which in a COLORREF can carry
        // flags.
        g_sysColors[k] = colors[i] & 0xFFFFFF;
        // A brush not created yet needs nothing here; it takes the new table colour on first use.
        if (BrushObj* b = brushObj(g_sysBrushes[k])) b->lb.lbColor = g_sysColors[k];
    }
    // Every window hears of it and everything is repainted.
    std::vector<HWND> all;
    handleForEach(W16_OBJ_WINDOW, [&](HANDLE h, void* obj) {
        if (obj && !static_cast<Window*>(obj)->isDesktop) all.push_back(h);
    });
    // The handles were gathered beforehand because a window procedure run by sendTo may create or
    // destroy windows, so each is looked up again. Messages go out before the invalidation below,
    // letting programs adjust their own colours before they repaint.
    for (HWND h : all)
        if (Window* w = wnd(h); w && w->isTopLevel()) sendTo(w, WM_SYSCOLORCHANGE, 0, 0);
    for (HWND h : all)
        if (Window* w = wnd(h)) {
            w->ncPending = true;
            // Child windows are in the list themselves, so RDW_NOCHILDREN avoids invalidating them
            // again through their parents.
            RedrawWindow(h, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
        }
}

// In milliseconds, and fixed.
UINT GetDoubleClickTime() { return 500; }
