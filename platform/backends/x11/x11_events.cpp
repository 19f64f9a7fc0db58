// X events to host events: pointer and keys (screen coordinates, routed by
// USER), exposure, moves and resizes by the host, focus, the close box and
// the window manager's iconify/restore.
//
// Stale notifications are recognised by request serial: an event the
// server made before it handled our latest move (or focus change) of the
// window describes a state that is already on its way out, and is dropped.
#include <w16/user.h>

#include "backends/x11/x11_internal.h"

namespace w16 {
namespace {

void deliverKey(int vk, bool down, bool repeat) {
    HostEvent e;
    e.type = HostEvent::Type::Key;
    e.vk = vk;
    e.down = down;
    e.repeat = repeat;
    userDeliver(e);
}

void deliverWindowEvent(HostEvent::Type type, HWND hwnd) {
    HostEvent e;
    e.type = type;
    e.hwnd = hwnd;
    userDeliver(e);
}

// X numbers the middle button 2, we number the right one 2.
int hostButton(unsigned xbutton) {
    switch (xbutton) {
        case Button1: return 1;
        case Button2: return 3;
        case Button3: return 2;
        default: return 0;  // the wheel and extra buttons
    }
}

}  // namespace

void X11Backend::deliverExpose(HostWindow* w, IRect r) {
    HostEvent e;
    e.type = HostEvent::Type::Expose;
    e.hwnd = w->hwnd;
    e.rect = r;
    userDeliver(e);
}

void X11Backend::deliverMove(int32_t x, int32_t y) {
    if (x == lastX_ && y == lastY_) return;
    lastX_ = x;
    lastY_ = y;
    HostEvent e;
    e.type = HostEvent::Type::MouseMove;
    e.x = x;
    e.y = y;
    userDeliver(e);
}

void X11Backend::handle(XEvent& ev) {
    HostWindow* w = find(ev.xany.window);
    switch (ev.type) {
        case MotionNotify: {
            // Only the latest of a run of moves matters.
            while (XEventsQueued(dpy_, QueuedAlready) > 0) {
                XEvent next;
                XPeekEvent(dpy_, &next);
                if (next.type != MotionNotify || next.xmotion.window != ev.xmotion.window) break;
                XNextEvent(dpy_, &ev);
            }
            if (w) deliverMove(ev.xmotion.x_root, ev.xmotion.y_root);
            break;
        }
        case EnterNotify:
            if (w && ev.xcrossing.mode == NotifyNormal) deliverMove(ev.xcrossing.x_root, ev.xcrossing.y_root);
            break;
        case ButtonPress:
        case ButtonRelease: {
            int b = hostButton(ev.xbutton.button);
            if (!w || !b) break;
            lastX_ = ev.xbutton.x_root;
            lastY_ = ev.xbutton.y_root;
            HostEvent e;
            e.type = HostEvent::Type::MouseButton;
            e.x = ev.xbutton.x_root;
            e.y = ev.xbutton.y_root;
            e.button = b;
            e.down = ev.type == ButtonPress;
            userDeliver(e);
            break;
        }
        case KeyPress:
        case KeyRelease: handleKey(ev.xkey); break;
        case kXExpose: {
            if (!w) break;
            const XExposeEvent& x = ev.xexpose;
            IRect r{x.x, x.y, x.x + x.width, x.y + x.height};
            XEvent more;
            while (XCheckTypedWindowEvent(dpy_, w->xwin, kXExpose, &more))
                r = r.unite(IRect{more.xexpose.x, more.xexpose.y, more.xexpose.x + more.xexpose.width,
                                  more.xexpose.y + more.xexpose.height});
            deliverExpose(w, r);
            break;
        }
        case ConfigureNotify: {
            if (!w) break;
            while (XCheckTypedWindowEvent(dpy_, w->xwin, ConfigureNotify, &ev)) {}
            handleConfigure(w, ev.xconfigure);
            break;
        }
        case MapNotify:
            if (!w) break;
            w->mapped = true;
            if (w->focusOnMap) focusNow(w);
            // What was presented while the window was unmapped never showed.
            deliverExpose(w, IRect{0, 0, w->rect.width(), w->rect.height()});
            break;
        case UnmapNotify:
            if (w) w->mapped = false;
            break;
        case FocusIn:
        case FocusOut:
            if (w) handleFocus(w, ev.xfocus);
            break;
        case ClientMessage:
            if (w) handleClientMessage(w, ev.xclient);
            break;
        case PropertyNotify:
            if (w && ev.xproperty.atom == atoms_.wmState) handleWmState(w);
            break;
        case MappingNotify:
            if (ev.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&ev.xmapping);
            break;
        default: break;
    }
}

void X11Backend::handleKey(XKeyEvent& ev) {
    unsigned kc = ev.keycode & 0xFF;
    char buf[16];
    KeySym ksMod = 0;
    XLookupString(&ev, buf, sizeof buf, &ksMod, nullptr);
    KeySym ks0 = XLookupKeysym(&ev, 0);
    if (ev.type == KeyRelease) {
        int16_t held = keyDown_[kc];
        keyDown_[kc] = 0;
        int vk = held > 0 ? held : held < 0 ? 0 : vkFromKeysym(ks0, ksMod);
        if (vk) deliverKey(vk, false, false);
        return;
    }
    bool repeat = keyDown_[kc] != 0;
    KeyOutcome o = keyOutcome(ks0, ksMod, (ev.state & ShiftMask) != 0, (ev.state & ControlMask) != 0);
    if (repeat && keyDown_[kc] > 0) o = KeyOutcome{keyDown_[kc], 0};
    if (o.vk) {
        keyDown_[kc] = static_cast<int16_t>(o.vk);
        deliverKey(o.vk, true, repeat);
    } else if (o.ch) {
        keyDown_[kc] = -1;
        HostEvent e;
        e.type = HostEvent::Type::Char;
        e.ch = o.ch;
        userDeliver(e);
    }
}

// Keys released while another client has the keyboard never reach us;
// USER must not believe them held (a stuck Alt turns every key into a
// system key).
void X11Backend::releaseHeldKeys() {
    for (size_t kc = 0; kc < keyDown_.size(); ++kc) {
        int16_t vk = keyDown_[kc];
        keyDown_[kc] = 0;
        if (vk > 0) deliverKey(vk, false, false);
    }
}

void X11Backend::handleConfigure(HostWindow* w, const XConfigureEvent& ev) {
    if (ev.serial < w->configSerial) return;
    if (w->managed && IsIconic(w->hwnd)) return;
    int x = ev.x, y = ev.y;
    // A managed window may sit inside a frame: real events are relative to
    // the frame, the window manager's own ones to the screen.
    if (w->managed && !ev.send_event) {
        ::Window child = 0;
        XTranslateCoordinates(dpy_, w->xwin, root_, 0, 0, &x, &y, &child);
    }
    IRect r{x, y, x + ev.width, y + ev.height};
    if (r == w->rect) return;
    // USER answers with setWindowRect(r), which then has nothing to do.
    w->rect = r;
    HostEvent e;
    e.type = HostEvent::Type::Configure;
    e.hwnd = w->hwnd;
    e.rect = r;
    userDeliver(e);
}

void X11Backend::handleFocus(HostWindow* w, const XFocusChangeEvent& ev) {
    // The pointer's window under a focus that follows the pointer, and
    // focus of windows inside ours, are not the program's activation.
    if (ev.detail == NotifyPointer || ev.detail == NotifyInferior) return;
    if (ev.serial < focusSerial_) return;
    if (ev.type == FocusIn) {
        if (ev.mode == NotifyGrab) return;
        // A window disabled under a modal one hands the focus on to the
        // window that is active.
        if (!IsWindowEnabled(w->hwnd)) {
            HWND active = GetActiveWindow();
            for (auto& [xwin, other] : windows_)
                if (other->hwnd == active && other != w) {
                    raiseWindow(other);
                    return;
                }
        }
        deliverWindowEvent(HostEvent::Type::Activate, w->hwnd);
        return;
    }
    releaseHeldKeys();
    // A grab (a window manager's shortcut) borrows the keyboard briefly.
    if (ev.mode == NotifyGrab) return;
    // Focus moving to another window of ours: its FocusIn activates it.
    if (XEventsQueued(dpy_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type == FocusIn && find(next.xfocus.window) && next.xfocus.detail != NotifyPointer &&
            next.xfocus.detail != NotifyInferior)
            return;
    }
    // The program lost the keyboard: whichever of its windows is active
    // stops being so (it may be a popup that never had the host focus).
    HWND active = GetActiveWindow();
    deliverWindowEvent(HostEvent::Type::Deactivate, active ? active : w->hwnd);
}

void X11Backend::handleClientMessage(HostWindow* w, const XClientMessageEvent& ev) {
    if (ev.message_type == atoms_.wmProtocols && ev.format == 32 &&
        static_cast<Atom>(ev.data.l[0]) == atoms_.wmDeleteWindow)
        deliverWindowEvent(HostEvent::Type::Close, w->hwnd);
}

// The window manager iconified or restored the window on its own (its
// title-bar button, a task bar): USER follows, as if the system menu had
// been used.
void X11Backend::handleWmState(HostWindow* w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w->xwin, atoms_.wmState, 0, 2, False, atoms_.wmState, &type, &format, &count,
                           &after, &data) != Success)
        return;
    long state = (data && format == 32 && count >= 1) ? reinterpret_cast<long*>(data)[0] : -1;
    if (data) XFree(data);
    if (!w->wantMapped) return;
    bool iconic = IsIconic(w->hwnd) != 0;
    if (state == IconicState) {
        w->iconic = true;
        if (!iconic) PostMessage(w->hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (state == NormalState) {
        w->iconic = false;
        if (iconic) PostMessage(w->hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
}

}  // namespace w16
