// The X11 backend's insides, shared by its files: the host window record,
// the backend class, and the pure helpers (pixel packing, key mapping,
// character sets) that tests reach directly.
//
// Every file includes the platform's headers before Xlib's, because Xlib's
// macros (Expose, None, True …) would otherwise rewrite our names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/backend.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

// Xlib names an event type Expose, as does HostEvent, and a size query
// class CursorShape, the name of the backend's pointer record.
inline constexpr int kXExpose = Expose;
#undef Expose
#undef CursorShape

namespace w16 {

// How a visual wants its pixels: bits per pixel in the image, channel
// masks, byte order, and bits that must be set (alpha of 32-bit depths).
struct PixelFormat {
    int bitsPerPixel = 32;
    bool msbFirst = false;
    uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    uint32_t fill = 0;
};

// 0x00RRGGBB pixels to the format, n pixels to dst.
void packPixels(const uint32_t* src, int n, const PixelFormat& f, uint8_t* dst);
// One pixel value of the format back to 0x00RRGGBB (8 bits a channel).
uint32_t unpackPixel(uint32_t value, const PixelFormat& f);
// Our pixels stored as they are: 32 bits, host byte order, the usual masks.
bool isNativeFormat(const PixelFormat& f);

// The virtual key of a key press: ks0 the key's unshifted keysym, ksMod the
// keysym with modifiers applied (which decides keypad keys). 0: none.
int vkFromKeysym(unsigned long ks0, unsigned long ksMod);
// The code page 1252 character a keysym types; 0 when none.
uint8_t charFromKeysym(unsigned long ks);
// What a key press gives the program: the key (vk) alone, whose character
// TranslateMessage makes; or, when the character typed is one that key
// would not make under the US layout, the character alone (vk 0).
struct KeyOutcome {
    int vk = 0;
    uint8_t ch = 0;
};
KeyOutcome keyOutcome(unsigned long ks0, unsigned long ksMod, bool shift, bool ctrl);

// Code page 1252 to UTF-8 (for _NET_WM_NAME) and to Latin-1 (for WM_NAME).
std::string cp1252ToUtf8(const char* s);
std::string cp1252ToLatin1(const char* s);

// A window's pixels on the client side: an XImage the size of the surface,
// in shared memory when the server can read it.
struct HostImage {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    unsigned long lastPut = 0;  // request serial of the last shared put
};

struct HostWindow {
    HWND hwnd = 0;
    ::Window xwin = 0;
    IRect rect;             // what USER and we agree the rectangle is
    bool managed = false;   // the window manager decorates it; else override-redirect
    bool sizable = false;
    bool topmost = false;
    bool mapped = false;    // a MapNotify came and no UnmapNotify since
    bool wantMapped = false;
    bool iconic = false;    // asked the host to iconify it
    bool maximized = false;
    bool focusOnMap = false;
    unsigned long configSerial = 0;  // our last move/resize request
    HostImage img;
};

class X11Backend final : public Backend {
public:
    static X11Backend* open();
    ~X11Backend() override;

    const char* name() const override { return "x11"; }
    int32_t screenWidth() const override { return screenW_; }
    int32_t screenHeight() const override { return screenH_; }
    bool decoratesTopLevels() const override { return true; }

    HostWindow* createWindow(const HostWindowInfo& info) override;
    void destroyWindow(HostWindow* w) override;
    void setWindowRect(HostWindow* w, const IRect& rect) override;
    void showWindow(HostWindow* w, HostShow show) override;
    void raiseWindow(HostWindow* w) override;
    void setTitle(HostWindow* w, const char* title) override;
    void present(HostWindow* w, const Surface& surface, const IRect& dirty) override;

    void setCursor(const CursorShape& shape) override;
    void warpPointer(int32_t x, int32_t y) override;
    void grabPointer(HostWindow* w, bool grab) override;
    void beep() override;

    uint32_t now() override;
    bool advanceClock(uint32_t) override { return false; }
    void pollEvents() override;
    bool waitEvents(bool hasDeadline, uint32_t deadline) override;

    // Tests and diagnostics.
    Display* display() const { return dpy_; }
    ::Window xwindowOf(HWND h) const;
    void roundTrip();
    void setSharedMemory(bool on);
    bool sharedMemory() const { return useShm_; }
    const PixelFormat& pixelFormat() const { return format_; }

private:
    X11Backend() = default;
    bool init(Display* dpy);
    bool chooseVisual();

    // Windows (x11_window.cpp).
    void setSizeHints(HostWindow* w);
    void writeNetState(HostWindow* w);
    void requestNetState(HostWindow* w, Atom a, Atom b, bool on);
    void focusNow(HostWindow* w);

    // Presentation (x11_present.cpp).
    bool makeImage(HostImage& img, int32_t w, int32_t h);
    void freeImage(HostImage& img);
    void waitForPut(HostImage& img);

    // Events (x11_events.cpp).
    void handle(XEvent& ev);
    void handleKey(XKeyEvent& ev);
    void handleConfigure(HostWindow* w, const XConfigureEvent& ev);
    void handleFocus(HostWindow* w, const XFocusChangeEvent& ev);
    void handleClientMessage(HostWindow* w, const XClientMessageEvent& ev);
    void handleWmState(HostWindow* w);
    void releaseHeldKeys();
    void deliverExpose(HostWindow* w, IRect r);
    void deliverMove(int32_t x, int32_t y);
    HostWindow* find(::Window xwin) const;

    // Cursors (x11_cursor.cpp).
    Cursor cursorFor(const CursorShape& shape);
    Cursor imageCursor(const IconImage& image);
    void freeCursors();

    Display* dpy_ = nullptr;
    int screen_ = 0;
    ::Window root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    Colormap colormap_ = 0;
    bool ownColormap_ = false;
    GC gc_ = nullptr;
    PixelFormat format_;
    int32_t screenW_ = 0, screenH_ = 0;
    bool shmAvailable_ = false, useShm_ = false;

    struct Atoms {
        Atom wmProtocols, wmDeleteWindow, wmState, wmChangeState, netWmName, netWmState,
            netWmStateAbove, netWmStateMaxVert, netWmStateMaxHorz, netWmWindowType,
            netWmWindowTypeDialog, netWmWindowTypeNormal, netWmPid, utf8String;
    } atoms_{};

    std::unordered_map<::Window, HostWindow*> windows_;
    unsigned long focusSerial_ = 0;  // our last focus request
    int32_t lastX_ = INT32_MIN, lastY_ = INT32_MIN;  // last pointer position delivered
    std::array<int16_t, 256> keyDown_{};  // vk delivered for each key held, -1 char-only

    // The pointer's look: the current cursor, the system shapes made so far,
    // and the one picture cursor with a copy of its pixels to recognise it.
    Cursor current_ = 0;
    std::unordered_map<int, Cursor> systemCursors_;
    Cursor blank_ = 0;
    Cursor picture_ = 0;
    std::vector<uint32_t> pictureKey_;
};

// The backend in use when it is X11; nullptr otherwise.
X11Backend* x11Backend();
// Probing: on, errors are only noted; off, returns the last error code
// since on (0: none). Both wait for the server.
int x11TrapErrors(Display* dpy, bool on);

}  // namespace w16
