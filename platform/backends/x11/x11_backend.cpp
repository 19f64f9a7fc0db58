// The X11 backend: opening the display, error handling, the visual, the
// clock and the event wait, and the factory USER calls.
//
// Sections: errors · opening · clock and waiting · factory and hooks for tests
#include <poll.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "backends/x11/x11.h"
#include "backends/x11/x11_internal.h"

#include <X11/XKBlib.h>

namespace w16 {
namespace {

X11Backend* g_x11 = nullptr;

// ---- Errors ---------------------------------------------------------------------------

unsigned long g_errorCount = 0;
// While set, errors are counted here instead of being reported (probing).
int* g_trap = nullptr;

int onXError(Display* dpy, XErrorEvent* e) {
    ++g_errorCount;
    if (g_trap) {
        *g_trap = e->error_code;
        return 0;
    }
    char text[128] = "";
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "w16: X error: %s (request %d.%d, resource 0x%lx)\n", text, e->request_code,
                 e->minor_code, e->resourceid);
    return 0;
}

// Without the server there is nothing left to show or read; Xlib ends the
// program when this returns.
int onXIOError(Display*) {
    std::fprintf(stderr, "w16: the connection to the X server was lost\n");
    return 0;
}

}  // namespace

int x11TrapErrors(Display* dpy, bool on) {
    static int code = 0;
    if (on) {
        XSync(dpy, False);
        code = 0;
        g_trap = &code;
        return 0;
    }
    XSync(dpy, False);
    g_trap = nullptr;
    return code;
}

// ---- Opening --------------------------------------------------------------------------

X11Backend* X11Backend::open() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return nullptr;
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXIOError);
    auto* b = new X11Backend;
    if (!b->init(dpy)) {
        delete b;
        return nullptr;
    }
    return b;
}

bool X11Backend::chooseVisual() {
    Visual* def = DefaultVisual(dpy_, screen_);
    int defDepth = DefaultDepth(dpy_, screen_);
    if (def->c_class == TrueColor && defDepth >= 15) {
        visual_ = def;
        depth_ = defDepth;
        colormap_ = DefaultColormap(dpy_, screen_);
    } else {
        XVisualInfo vi;
        if (!XMatchVisualInfo(dpy_, screen_, 24, TrueColor, &vi) &&
            !XMatchVisualInfo(dpy_, screen_, 32, TrueColor, &vi))
            return false;
        visual_ = vi.visual;
        depth_ = vi.depth;
        colormap_ = XCreateColormap(dpy_, root_, visual_, AllocNone);
        ownColormap_ = true;
    }
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(dpy_, &count);
    format_.bitsPerPixel = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth_) format_.bitsPerPixel = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    if (format_.bitsPerPixel != 16 && format_.bitsPerPixel != 24 && format_.bitsPerPixel != 32) return false;
    format_.msbFirst = ImageByteOrder(dpy_) == MSBFirst;
    format_.red = static_cast<uint32_t>(visual_->red_mask);
    format_.green = static_cast<uint32_t>(visual_->green_mask);
    format_.blue = static_cast<uint32_t>(visual_->blue_mask);
    // Bits of the depth outside the colour masks are alpha: opaque.
    uint32_t depthBits = depth_ >= 32 ? 0xFFFFFFFFu : ((1u << depth_) - 1);
    format_.fill = depthBits & ~(format_.red | format_.green | format_.blue);
    return true;
}

bool X11Backend::init(Display* dpy) {
    dpy_ = dpy;
    screen_ = DefaultScreen(dpy);
    root_ = RootWindow(dpy, screen_);
    screenW_ = DisplayWidth(dpy, screen_);
    screenH_ = DisplayHeight(dpy, screen_);
    if (!chooseVisual()) {
        std::fprintf(stderr, "w16: the X display has no true-colour visual of 15 to 32 bits\n");
        XCloseDisplay(dpy_);
        dpy_ = nullptr;
        return false;
    }
    // A pixmap of our depth gives a GC usable on all our windows.
    Pixmap pm = XCreatePixmap(dpy_, root_, 1, 1, static_cast<unsigned>(depth_));
    gc_ = XCreateGC(dpy_, pm, 0, nullptr);
    XFreePixmap(dpy_, pm);
    XSetGraphicsExposures(dpy_, gc_, False);

    int major = 0, minor = 0;
    Bool pixmaps = False;
    shmAvailable_ = XShmQueryVersion(dpy_, &major, &minor, &pixmaps) == True;
    useShm_ = shmAvailable_;

    // Held keys repeat as presses alone, so a repeat can be told apart.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(dpy_, True, &supported);

    const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE",
                           "_NET_WM_NAME", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_PID", "UTF8_STRING"};
    constexpr int n = sizeof names / sizeof names[0];
    static_assert(sizeof(Atoms) == n * sizeof(Atom));
    Atom got[n];
    XInternAtoms(dpy_, const_cast<char**>(names), n, False, got);
    std::memcpy(&atoms_, got, sizeof got);
    keyDown_.fill(0);
    // USER starts with the arrow without saying so.
    current_ = cursorFor(CursorShape{});
    return true;
}

X11Backend::~X11Backend() {
    if (g_x11 == this) g_x11 = nullptr;
    if (!dpy_) return;
    for (auto& [xwin, w] : windows_) {
        freeImage(w->img);
        XDestroyWindow(dpy_, xwin);
        delete w;
    }
    windows_.clear();
    freeCursors();
    if (gc_) XFreeGC(dpy_, gc_);
    if (ownColormap_) XFreeColormap(dpy_, colormap_);
    XCloseDisplay(dpy_);
}

X11Backend* x11Backend() { return g_x11; }

// ---- Clock and waiting ----------------------------------------------------------------

uint32_t X11Backend::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void X11Backend::pollEvents() {
    // Handlers may call back into USER, which may poll again; each pass
    // takes one event off the shared queue, so nesting is harmless.
    while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        handle(ev);
    }
}

bool X11Backend::waitEvents(bool hasDeadline, uint32_t deadline) {
    XFlush(dpy_);
    if (XEventsQueued(dpy_, QueuedAfterReading) == 0) {
        int timeout = -1;
        if (hasDeadline) {
            int32_t left = static_cast<int32_t>(deadline - now());
            timeout = left > 0 ? left : 0;
        }
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        // A signal ends the wait early; USER simply looks again.
        if (poll(&p, 1, timeout) < 0 && errno != EINTR) return false;
    }
    pollEvents();
    return true;
}

// ---- Factory and hooks for tests ------------------------------------------------------

Backend* createX11Backend() {
    X11Backend* b = X11Backend::open();
    if (b) g_x11 = b;
    return b;
}

unsigned long x11WindowOf(HWND hwnd) {
    return g_x11 ? g_x11->xwindowOf(hwnd) : 0;
}

bool x11RoundTrip() {
    if (!g_x11) return false;
    g_x11->roundTrip();
    return true;
}

bool x11SetSharedMemory(bool on) {
    if (!g_x11) return false;
    g_x11->setSharedMemory(on);
    return g_x11->sharedMemory();
}

bool x11SharedMemory() { return g_x11 && g_x11->sharedMemory(); }

unsigned long x11ErrorCount() { return g_errorCount; }

::Window X11Backend::xwindowOf(HWND h) const {
    for (const auto& [xwin, w] : windows_)
        if (w->hwnd == h) return xwin;
    return 0;
}

void X11Backend::roundTrip() { XSync(dpy_, False); }

}  // namespace w16
