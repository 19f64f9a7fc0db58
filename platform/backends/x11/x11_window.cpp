// Host windows on X: creation with the hints the window manager reads,
// placement, showing (normal, maximised, iconified), stacking, focus and
// titles.
//
// Captioned top-level windows are managed: the window manager decorates
// them, and their position is that of the window itself (static gravity),
// so a program moving a window by its own rectangle does not drift by the
// frame. Windows without caption (menus, frameless popups) are
// override-redirect: no decoration, placed exactly where USER says.
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <w16/user.h>

#include "backends/x11/x11_internal.h"

namespace w16 {
namespace {

int32_t extent(int32_t v) { return std::clamp<int32_t>(v, 1, 32767); }
int32_t coord(int32_t v) { return std::clamp<int32_t>(v, -32768, 32767); }

// A window manager that follows the conventions owns the WM_Sn selection.
bool windowManagerRuns(Display* dpy, int screen) {
    char name[32];
    std::snprintf(name, sizeof name, "WM_S%d", screen);
    return XGetSelectionOwner(dpy, XInternAtom(dpy, name, False)) != 0;
}

}  // namespace

HostWindow* X11Backend::createWindow(const HostWindowInfo& info) {
    auto* w = new HostWindow;
    w->hwnd = info.hwnd;
    w->rect = info.rect;
    w->managed = info.caption;
    w->sizable = info.sizable;
    w->topmost = info.topmost;

    XSetWindowAttributes a{};
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity |
                         CWOverrideRedirect;
    // No background: the server leaves exposed pixels alone until we
    // present them, which avoids a flash of colour.
    a.background_pixmap = 0;
    a.border_pixel = 0;
    a.colormap = colormap_;
    a.bit_gravity = NorthWestGravity;
    a.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                   ButtonReleaseMask | PointerMotionMask | EnterWindowMask | FocusChangeMask |
                   PropertyChangeMask;
    a.override_redirect = w->managed ? False : True;
    if (current_) {
        a.cursor = current_;
        mask |= CWCursor;
    }
    const IRect& r = info.rect;
    w->xwin = XCreateWindow(dpy_, root_, coord(r.left), coord(r.top), static_cast<unsigned>(extent(r.width())),
                            static_cast<unsigned>(extent(r.height())), 0, depth_, InputOutput, visual_, mask, &a);

    if (info.owner) XSetTransientForHint(dpy_, w->xwin, info.owner->xwin);
    XClassHint cls{const_cast<char*>("w16"), const_cast<char*>("W16")};
    XSetClassHint(dpy_, w->xwin, &cls);
    if (w->managed) {
        XSetWMProtocols(dpy_, w->xwin, &atoms_.wmDeleteWindow, 1);
        setSizeHints(w);
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = NormalState;
        XSetWMHints(dpy_, w->xwin, &hints);
        Atom type = info.owner ? atoms_.netWmWindowTypeDialog : atoms_.netWmWindowTypeNormal;
        XChangeProperty(dpy_, w->xwin, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&type), 1);
        long pid = static_cast<long>(getpid());
        XChangeProperty(dpy_, w->xwin, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        writeNetState(w);
    }
    setTitle(w, info.title ? info.title : "");
    windows_[w->xwin] = w;
    return w;
}

void X11Backend::destroyWindow(HostWindow* w) {
    if (!w) return;
    freeImage(w->img);
    XDestroyWindow(dpy_, w->xwin);
    windows_.erase(w->xwin);
    XFlush(dpy_);
    delete w;
}

void X11Backend::setSizeHints(HostWindow* w) {
    XSizeHints* h = XAllocSizeHints();
    if (!h) return;
    h->flags = PPosition | USPosition | PSize | PWinGravity;
    h->x = coord(w->rect.left);
    h->y = coord(w->rect.top);
    h->width = extent(w->rect.width());
    h->height = extent(w->rect.height());
    h->win_gravity = StaticGravity;
    if (!w->sizable) {
        h->flags |= PMinSize | PMaxSize;
        h->min_width = h->max_width = h->width;
        h->min_height = h->max_height = h->height;
    }
    XSetWMNormalHints(dpy_, w->xwin, h);
    XFree(h);
}

// Before the window is mapped the state is a property the window manager
// reads; afterwards it is a request to the window manager.
void X11Backend::writeNetState(HostWindow* w) {
    Atom states[3];
    int n = 0;
    if (w->topmost) states[n++] = atoms_.netWmStateAbove;
    if (w->maximized) {
        states[n++] = atoms_.netWmStateMaxVert;
        states[n++] = atoms_.netWmStateMaxHorz;
    }
    XChangeProperty(dpy_, w->xwin, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), n);
}

void X11Backend::requestNetState(HostWindow* w, Atom a, Atom b, bool on) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w->xwin;
    ev.xclient.message_type = atoms_.netWmState;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = on ? 1 : 0;  // add / remove
    ev.xclient.data.l[1] = static_cast<long>(a);
    ev.xclient.data.l[2] = static_cast<long>(b);
    ev.xclient.data.l[3] = 1;  // from an application
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

void X11Backend::setWindowRect(HostWindow* w, const IRect& rect) {
    // Also the answer to a Configure we delivered: nothing new then.
    if (w->rect == rect) return;
    bool sized = w->rect.width() != rect.width() || w->rect.height() != rect.height();
    w->rect = rect;
    // A minimised managed window is an icon of the window manager's; USER's
    // icon rectangle is not applied to it.
    if (w->managed && IsIconic(w->hwnd) && windowManagerRuns(dpy_, screen_)) return;
    if (w->managed && (sized || !w->sizable)) setSizeHints(w);
    w->configSerial = NextRequest(dpy_);
    XMoveResizeWindow(dpy_, w->xwin, coord(rect.left), coord(rect.top), static_cast<unsigned>(extent(rect.width())),
                      static_cast<unsigned>(extent(rect.height())));
}

void X11Backend::showWindow(HostWindow* w, HostShow show) {
    if (show == HostShow::Hidden) {
        if (!w->wantMapped) return;
        w->wantMapped = false;
        w->focusOnMap = false;
        if (w->managed && w->iconic) XWithdrawWindow(dpy_, w->xwin, screen_);
        else XUnmapWindow(dpy_, w->xwin);
        w->iconic = false;
        return;
    }
    if (show == HostShow::Minimized && w->managed && windowManagerRuns(dpy_, screen_)) {
        if (!w->wantMapped) {
            XWMHints hints{};
            hints.flags = InputHint | StateHint;
            hints.input = True;
            hints.initial_state = IconicState;
            XSetWMHints(dpy_, w->xwin, &hints);
            XMapWindow(dpy_, w->xwin);
        } else {
            XIconifyWindow(dpy_, w->xwin, screen_);
        }
        w->iconic = true;
        w->wantMapped = true;
        return;
    }
    if (w->managed) {
        bool max = show == HostShow::Maximized;
        if (max != w->maximized) {
            w->maximized = max;
            if (w->wantMapped) requestNetState(w, atoms_.netWmStateMaxVert, atoms_.netWmStateMaxHorz, max);
            else writeNetState(w);
        }
    }
    if (!w->wantMapped || w->iconic) {
        if (w->managed && w->iconic) {
            XWMHints hints{};
            hints.flags = InputHint | StateHint;
            hints.input = True;
            hints.initial_state = NormalState;
            XSetWMHints(dpy_, w->xwin, &hints);
        }
        w->wantMapped = true;
        w->iconic = false;
        XMapWindow(dpy_, w->xwin);
    }
}

void X11Backend::raiseWindow(HostWindow* w) {
    XRaiseWindow(dpy_, w->xwin);
    // Managed windows take the keyboard when USER activates them; the
    // server refuses the focus for a window not yet shown.
    if (!w->managed) return;
    if (w->mapped) focusNow(w);
    else w->focusOnMap = true;
}

void X11Backend::focusNow(HostWindow* w) {
    w->focusOnMap = false;
    // Only pass the focus on inside the program (or when nobody has it):
    // a window of ours does not take the keyboard from another program.
    ::Window f = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &f, &revert);
    bool ours = find(f) != nullptr;
    if (!ours && f != 0 && f != PointerRoot && f != root_) return;
    focusSerial_ = NextRequest(dpy_);
    XSetInputFocus(dpy_, w->xwin, RevertToParent, CurrentTime);
}

void X11Backend::setTitle(HostWindow* w, const char* title) {
    std::string utf8 = cp1252ToUtf8(title);
    XChangeProperty(dpy_, w->xwin, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    std::string latin1 = cp1252ToLatin1(title);
    XStoreName(dpy_, w->xwin, latin1.c_str());
    XSetIconName(dpy_, w->xwin, latin1.c_str());
}

HostWindow* X11Backend::find(::Window xwin) const {
    auto it = windows_.find(xwin);
    return it == windows_.end() ? nullptr : it->second;
}

}  // namespace w16
