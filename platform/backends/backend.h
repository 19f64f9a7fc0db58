// The event-loop backend: where top-level windows appear, how their pixels
// reach the screen, where input and time come from.
//
// USER owns one retained Surface per top-level window (client and
// non-client area) and asks the backend for a host window to show it in.
// The backend never sees GDI objects: it receives finished pixels through
// present() and hands input back through userDeliver(). Everything runs on
// the one program thread; the backend delivers events only from inside
// pollEvents() and waitEvents().
//
// Chosen once, at first use: W16_BACKEND=headless or W16_BACKEND=x11
// forces one; otherwise X11 when DISPLAY is set, headless when not.
#pragma once

#include <cstdint>

#include <w16/types.h>

#include "gdi/geometry.h"
#include "gdi/icon.h"
#include "gdi/raster/surface.h"

namespace w16 {

// The backend's own record of a host window; opaque to USER.
struct HostWindow;

enum class HostShow { Hidden, Normal, Minimized, Maximized };

// What the pointer should look like: a system shape (IDC_* number) or a
// picture with its hot spot. Hidden when ShowCursor's count is negative.
struct CursorShape {
    int systemId = 32512;  // IDC_ARROW; 0 when image is set
    const IconImage* image = nullptr;
    bool hidden = false;
};

// What the host needs to know of a new top-level window.
struct HostWindowInfo {
    HWND hwnd = 0;
    IRect rect;  // window rectangle in screen coordinates: the surface's area
    const char* title = "";
    bool caption = false;   // WS_CAPTION: the host decorates it (see decoratesTopLevels)
    bool sizable = false;   // WS_THICKFRAME
    bool systemMenu = false, minimizeBox = false, maximizeBox = false;
    bool topmost = false;   // WS_EX_TOPMOST
    HostWindow* owner = nullptr;  // owned popups (dialogs) stay above their owner
};

// Input and host notifications, in screen coordinates.
struct HostEvent {
    enum class Type {
        MouseMove,    // x, y
        MouseButton,  // x, y, button (1 left, 2 right, 3 middle), down
        Key,          // vk (VK_*), down; repeat when auto-repeating
        Char,         // ch: a character typed that no key event describes
        Close,        // the host asks to close hwnd (title-bar close box)
        Expose,       // the host lost pixels of hwnd: rect (window coordinates) is presented again at once
        Configure,    // the host moved or resized hwnd: rect is its new window rectangle (screen)
        Activate,     // the host gave hwnd the input focus
        Deactivate,   // the host took it away
    };
    Type type = Type::MouseMove;
    HWND hwnd = 0;  // top-level window concerned; 0 for input located by x, y
    int32_t x = 0, y = 0;
    int button = 0;
    bool down = false;
    bool repeat = false;
    int vk = 0;
    uint32_t ch = 0;
    IRect rect;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* name() const = 0;

    // Screen size in pixels.
    virtual int32_t screenWidth() const = 0;
    virtual int32_t screenHeight() const = 0;
    // TRUE when the host draws caption and frame of top-level windows that
    // have a caption; USER then draws neither for them (their surface is
    // client area, menu bar and scroll bars only) and passes the window text
    // on as the host title. Top-level windows without a caption are never
    // decorated by the host; USER draws their borders.
    virtual bool decoratesTopLevels() const = 0;

    // Host windows. A new host window is hidden.
    virtual HostWindow* createWindow(const HostWindowInfo& info) = 0;
    virtual void destroyWindow(HostWindow* w) = 0;
    // Also called in answer to a Configure event, with the rectangle just
    // reported: the backend should not move the host window again then.
    virtual void setWindowRect(HostWindow* w, const IRect& rect) = 0;
    virtual void showWindow(HostWindow* w, HostShow show) = 0;
    virtual void raiseWindow(HostWindow* w) = 0;
    virtual void setTitle(HostWindow* w, const char* title) = 0;
    // Whether present shows the surface somewhere: a backend that only
    // keeps surfaces (the headless one) lets pixels kept apart stay apart
    // until they are read.
    virtual bool showsSurfaces() const { return true; }
    // Copies the dirty part of the window's surface to the screen. USER
    // calls it at idle moments (before waiting), not after every drawing.
    virtual void present(HostWindow* w, const Surface& surface, const IRect& dirty) = 0;

    // Pointer.
    virtual void setCursor(const CursorShape& shape) = 0;
    virtual void warpPointer(int32_t x, int32_t y) = 0;
    // While a window has the capture, pointer input keeps coming to the
    // program wherever the pointer goes (w is the capturing top-level).
    virtual void grabPointer(HostWindow* w, bool grab) = 0;
    virtual void beep() = 0;

    // Time in milliseconds. Headless: a virtual clock that moves only when
    // told (advanceClock) or when waitEvents jumps to a deadline.
    virtual uint32_t now() = 0;
    // FALSE when the clock is real and cannot be set.
    virtual bool advanceClock(uint32_t ms) = 0;
    // Delivers pending host events (through userDeliver) without blocking.
    virtual void pollEvents() = 0;
    // Blocks until an event arrived or the clock reached deadline (absolute
    // ms; hasDeadline false: no limit). Returns false when nothing can ever
    // arrive (headless with no deadline) — USER then runs its idle hook.
    virtual bool waitEvents(bool hasDeadline, uint32_t deadline) = 0;
};

// The backend in use, created at first call.
Backend& backend();
// Replaces the backend (tests); returns the previous one, which the caller
// then owns. Only while no top-level window exists.
Backend* setBackend(Backend* b);

// Implemented by USER: takes one host event. Input goes into the program's
// queue and becomes messages when the program retrieves it.
void userDeliver(const HostEvent& e);

// Backend factories. The X11 factory is weak until that backend exists;
// when it is missing, headless is used with a note on stderr.
Backend* createHeadlessBackend();
Backend* createX11Backend() __attribute__((weak));

}  // namespace w16
