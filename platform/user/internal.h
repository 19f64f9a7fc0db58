// USER internals shared by its files and by the later parts of USER
// (menus, dialogs, standard controls, resources).
//
// Sections: classes · windows · geometry · painting · messages and input ·
// cursors · hooks for menus and resources
//
// Coordinates: every window keeps its window and client rectangles in its
// parent's client coordinates (top-level windows: screen coordinates). A
// top-level window's surface has (0,0) at the top-left of its window
// rectangle; "surface coordinates" below mean that space.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <w16/user.h>

#include "backends/backend.h"
#include "gdi/geometry.h"
#include "gdi/icon.h"
#include "gdi/raster/surface.h"
#include "gdi/region.h"

namespace w16 {

// ==== Classes =====================================================================
struct WndClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0, wndExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName;  // or "#n" for an integer id
    std::vector<uint8_t> extra;
    bool system = false;  // registered by the platform: found from everywhere
    int windows = 0;      // live windows of the class
};

// Finds a class as CreateWindow does: the instance's own classes, then the
// global ones, then the platform's.
WndClass* classFind(LPCSTR name, HINSTANCE instance);
// Registers one of the platform's own classes (BUTTON, STATIC, the dialog
// class...). Safe to call from static initialisers.
ATOM registerSystemClass(const WNDCLASS& wc);

// ==== Windows =====================================================================
struct Prop {
    std::string name;  // empty for an atom name
    ATOM atom = 0;
    HANDLE value = 0;
    HANDLE handle = 0;  // accounting handle (W16_OBJ_PROP)
};

struct ScrollBarInfo {
    int minPos = 0, maxPos = 100, pos = 0;
    bool shown = true;
};

// The client pixels of a window that scrolls sideways, wider than the
// client: client x lies at column x + offset, so a scroll moves the offset
// instead of the pixels.
struct ScrollBacking {
    Surface pixels;
    int32_t offset = 0;
    bool moved = false;  // scrolled since the window surface last got the pixels
};

struct Window {
    HWND hwnd = 0;
    WndClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0;
    HINSTANCE instance = 0;
    WORD id = 0;      // child windows
    HMENU menu = 0;   // top-level windows
    Window* parent = nullptr;  // the desktop for top-level windows
    Window* owner = nullptr;   // top-level windows only
    std::vector<Window*> children;  // z-order, top first

    IRect rect;    // window rectangle in parent client coordinates
    IRect client;  // client rectangle in parent client coordinates
    IRect restoreRect;  // while minimized or maximized
    bool minimized = false, maximized = false;

    std::string text;
    HFONT font = 0;
    std::vector<uint8_t> extra;
    std::vector<Prop> props;
    ScrollBarInfo hscroll, vscroll;

    // Painting state. update is in client coordinates.
    Region update;
    bool erasePending = false;
    bool ncPending = false;
    bool redrawOff = false;  // WM_SETREDRAW FALSE
    bool inPaintList = false;
    bool ncActive = false;  // caption drawn active (WM_NCACTIVATE)

    // Lifetime: a window stays allocated while a call into it is running;
    // dead means its handle is gone.
    int locks = 0;
    bool dead = false;
    bool destroying = false;
    bool created = false;  // WM_NCCREATE succeeded
    bool isDesktop = false;

    // Top-level windows: the retained pixels and the host window.
    std::unique_ptr<Surface> surface;
    HostWindow* host = nullptr;
    // A child scrolled sideways keeps its client pixels here (see backing.cpp).
    std::unique_ptr<ScrollBacking> backing;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool isTopLevel() const { return parent && parent->isDesktop; }
};

// nullptr unless h is a live window (the desktop included). The table also
// holds a few W16_OBJ_WINDOW entries with no object (reserved low handle
// values): code walking the kind must skip null objects.
Window* wnd(HWND h);
Window* desktop();
HostWindow* createHostWindow(Window* w, const char* title);
// The top-level window a window belongs to (itself for a top-level).
Window* topLevelOf(Window* w);

// Keeps a window's memory alive across calls that may destroy it.
class WndRef {
public:
    explicit WndRef(Window* w);
    ~WndRef();
    WndRef(const WndRef&) = delete;
    WndRef& operator=(const WndRef&) = delete;
    Window* get() const { return w_; }
    Window* operator->() const { return w_; }
    bool alive() const { return w_ && !w_->dead; }

private:
    Window* w_;
};

// Sends a message straight to the window procedure; 0 for dead windows.
LRESULT sendTo(Window* w, UINT msg, WPARAM wp, LPARAM lp);

// Bumped whenever window geometry, visibility or z-order changes; caches of
// visible regions compare it.
extern uint64_t g_layoutGeneration;
void layoutChanged();

// Visible when the window and all its ancestors are, and none has
// redrawing switched off.
bool isDrawable(const Window* w);
bool isVisibleChain(const Window* w);
bool isEnabledChain(const Window* w);

// ==== Geometry ====================================================================
// Offset of a window's parent client origin in its top-level's surface.
IPoint parentOriginInSurface(const Window* w);
IRect windowRectInSurface(const Window* w);
IRect clientRectInSurface(const Window* w);
IPoint clientOriginOnScreen(const Window* w);
IRect windowRectOnScreen(const Window* w);

// Non-client thicknesses of a window with its present style.
struct NcMetrics {
    int left = 0, top = 0, right = 0, bottom = 0;  // total insets
    int frame = 0;     // border or frame thickness
    int caption = 0;   // caption band height (0 without)
    int menu = 0;      // menu bar height (0 without)
    int vscroll = 0, hscroll = 0;
};
NcMetrics ncMetrics(const Window* w, int windowWidth);
IRect defaultClientRect(const Window* w, const IRect& windowRect);
int ncHitTest(Window* w, int32_t sx, int32_t sy);
void ncPaint(Window* w);

void zInsert(Window* parent, Window* w, HWND after);  // HWND_TOP/BOTTOM or a sibling
void zRemove(Window* w);

// ==== Painting ====================================================================
// Region in w's client coordinates. Propagates to children without
// WS_CLIPCHILDREN on the window, as InvalidateRect does.
void invalidateClient(Window* w, const Region& rgn, bool erase, bool children);
void validateClient(Window* w, const Region* rgn);
void updatePaintFlag(Window* w);
// Pixels of the area (in w's window coordinates, i.e. relative to its
// window rectangle) are lost: invalidate w and everything below in it.
void exposeWindowArea(Window* w, const Region& windowArea, bool erase);
// The area (in p's client coordinates) was uncovered: invalidate p and the
// children in it except skip (and its subtree).
void exposeClientArea(Window* p, const Region& clientArea, Window* skip);
// Sends the WM_NCPAINT and WM_ERASEBKGND that exposures left pending.
void flushPendingErase();
// Sends WM_NCPAINT now (the frame is marked done first).
void ncPaintNow(Window* w);
// A window was hidden: its subtree needs no painting.
void hiddenWindowState(Window* w);
// Visible region in surface coordinates; client or whole window.
Region visibleRegion(Window* w, bool client, bool clipChildren = true);
// Window DCs bound to windows are rebound after layout changes.
void retargetDCs();
void rebindWindowDCs(Window* w);
// Scroll backings (backing.cpp). backingScroll scrolls w's whole client by
// dx pixels sideways in its backing (made if needed); false when w does not
// qualify. The window surface gets the pixels on Surface::sync().
bool backingScroll(Window* w, int32_t dx);
bool backingsExist();
// Where client DCs of w draw; false when w has no backing.
bool backingTarget(Window* w, Surface*& surface, int32_t& originX, int32_t& originY);
// Gives the window surface the pixels for good and frees the backing: of
// w, of w and its descendants, of all in a top-level (0: all), of those a
// DC of owner with this visible region (surface coordinates) could reach.
void backingDissolve(Window* w);
void backingsDissolveAround(Window* changed);
void backingsDissolveIn(Window* top);
void backingsDissolveUnder(Window* owner, const Region& vis);
// Frees w's backing without copying (w is going away).
void backingDrop(Window* w);
void releaseWindowDCs(Window* w);
// The next window that needs WM_PAINT (parents before children) among the
// window and its descendants, or among everything for hwnd 0.
Window* findPaintWindow(Window* root);
int paintPendingCount();
// Paints (WM_NCPAINT, WM_PAINT) now if needed.
void paintNow(Window* w);
// Fills (client coordinates) the window's background with its class brush.
bool eraseWithClassBrush(Window* w, HDC dc);
HBRUSH resolveBackgroundBrush(HBRUSH b);
// Copies surface pixels of a region by (dx, dy), right order for overlap.
void surfaceMoveRegion(Surface& s, const Region& dst, int32_t dx, int32_t dy);
void presentAll();

// ==== Messages and input ===========================================================
// One retrieval step of GetMessage/PeekMessage; allowQuit false leaves a
// pending WM_QUIT alone.
bool peekInternal(MSG* out, HWND hwnd, UINT first, UINT last, bool remove, bool allowQuit);
void waitForWork(HWND filter);
bool messagesPending();
void postFront(const MSG& m);
int keyToChar(WPARAM vk);
// The printable character of a key on the US layout with or without Shift
// (letters by Shift alone); -1 for keys without one.
int usLayoutChar(int vk, bool shift);
bool timerProcKnown(TIMERPROC proc);
void focusWindowGone(Window* w);
// While the capture window is hwnd, mouse input goes to fn (screen
// coordinates) instead of the queue: modal tracking (scroll bars, menus).
// Cleared by ReleaseCapture.
using MouseTrackFn = void (*)(HWND hwnd, UINT msg, int32_t sx, int32_t sy);
void setMouseTracker(HWND hwnd, MouseTrackFn fn);
void queueRemoveWindow(HWND h);
void timersRemoveWindow(HWND h);
// Earliest due time among timers that a retrieval with this filter could
// take; false when none.
bool nextTimerDue(HWND filter, uint32_t& due);
bool takeDueTimer(HWND filter, bool remove, MSG& out);
uint32_t userNow();
void inputWindowGone(Window* w);  // capture, focus, activation
bool takeInputMessage(HWND filter, UINT first, UINT last, bool remove, MSG& out);
bool inputPending();
IPoint cursorScreenPos();
// A top-level window lost activation or visibility: activate another.
void activateNext(Window* except);
void setActive(Window* w, int how);
bool sysKeyDown(int vk);

// ==== Cursors ======================================================================
struct CursorObj {
    int systemId = 0;  // IDC_* number for shared cursors
    IconImage image;
};
CursorObj* cursorObj(HCURSOR h);
// A cursor owned by the program (counted; DestroyCursor frees it).
HCURSOR cursorCreate(IconImage&& image);
void cursorRefresh();

// ==== Hooks for the later parts ====================================================
struct MenuHooks {
    // Height of the menu bar of a top-level window at that width.
    int (*barHeight)(HWND hwnd, HMENU menu, int width) = nullptr;
    // Draws the bar into the window DC at rc (window coordinates).
    void (*paintBar)(HWND hwnd, HMENU menu, HDC windowDC, const RECT& rc) = nullptr;
    // A click (screen coordinates) on the bar or the system-menu box; runs
    // the menu (menu may be 0 for the box).
    void (*trackBar)(HWND hwnd, HMENU menu, int32_t sx, int32_t sy) = nullptr;
    // SC_KEYMENU reached DefWindowProc: ch 0 for Alt or F10 alone, ' ' for
    // the system menu, else the mnemonic typed with Alt.
    void (*trackKey)(HWND hwnd, int ch) = nullptr;
    // The class menu of a new top-level window.
    HMENU (*loadClassMenu)(HINSTANCE instance, LPCSTR name) = nullptr;
    // A window with a menu is destroyed (the menu goes with it).
    void (*destroyMenu)(HMENU menu) = nullptr;
    // Any window is being freed (its system menu goes with it).
    void (*windowGone)(HWND hwnd) = nullptr;
};
void setMenuHooks(const MenuHooks& hooks);
const MenuHooks& menuHooks();
// Attaches a menu to a top-level window and recomputes its frame.
void setWindowMenu(HWND hwnd, HMENU menu);

// Resource cursors: LoadCursor with an instance asks this loader.
using CursorLoader = HCURSOR (*)(HINSTANCE instance, LPCSTR name);
void setCursorLoader(CursorLoader loader);

// Idle hook of the headless loop (headless.h).
using IdleHook = BOOL (*)();
IdleHook setIdleHook(IdleHook hook);
bool runIdleHook();

// Resets the loop, input and default-placement state (headless tests).
void userResetState();
void userInit();

}  // namespace w16
