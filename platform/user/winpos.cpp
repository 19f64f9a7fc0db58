// Placing windows: SetWindowPos and the calls built on it (MoveWindow,
// ShowWindow, BringWindowToTop), minimizing and maximizing, enabling.
//
// SetWindowPos sends WM_WINDOWPOSCHANGING, WM_NCCALCSIZE (size or frame
// changes), then applies the change, erases what it exposed (WM_NCPAINT,
// WM_ERASEBKGND to the windows concerned) and sends WM_WINDOWPOSCHANGED,
// whose default processing sends WM_SIZE and then WM_MOVE.
//
// What is exposed, unless SWP_NOREDRAW: a window shown, moved (relative to
// its top-level surface) or resized with CS_HREDRAW/CS_VREDRAW is exposed
// whole; a window merely resized keeps the client pixels that stay in
// place; the parent area a child leaves is exposed in the parent and the
// siblings there; a change of z-order exposes the overlaps whose order
// changed.
#include <algorithm>

#include "user/internal.h"

namespace w16 {
namespace {

// Regions given to exposeWindowArea are relative to the window's own corner, so {10, 20, 110, 70}
// becomes {0, 0, 100, 50}.
IRect local(const IRect& r) { return IRect{0, 0, r.width(), r.height()}; }

// Copies the top-left area common to both sizes into a new surface, which then replaces the old
// contents. Growing from 100 to 120 columns copies 100 pixels per row; negative sizes count as 0.
void resizeSurface(Surface& s, int32_t w, int32_t h) {
    if (s.width == w && s.height == h) return;
    Surface fresh(std::max(w, 0), std::max(h, 0), 0xFFFFFFu);
    int32_t cw = std::min(s.width, fresh.width), ch = std::min(s.height, fresh.height);
    for (int32_t y = 0; y < ch; ++y) std::copy(s.row(y), s.row(y) + cw, fresh.row(y));
    // The new surface is made without this flag, so it is carried across takeFrom by hand.
    const bool mono = s.monochrome;
    s.takeFrom(fresh);
    s.monochrome = mono;
    s.dirty = s.bounds();
}

// The window area whose pixels survive a resize in place: the client
// pixels common to both sizes when the client origin did not move.
Region keptArea(const Window* w, const IRect& oldRect, const IRect& oldClient, bool frameChanged) {
    // Both client areas are taken relative to their own window's corner, so a move alone does not
    // count as a shifted client origin.
    IRect oc = oldClient.offset(-oldRect.left, -oldRect.top);
    IRect nc = w->client.offset(-w->rect.left, -w->rect.top);
    if (frameChanged || oc.left != nc.left || oc.top != nc.top) return Region();
    UINT cs = w->cls ? w->cls->style : 0;
    if ((cs & CS_HREDRAW) && oldRect.width() != w->rect.width()) return Region();
    if ((cs & CS_VREDRAW) && oldRect.height() != w->rect.height()) return Region();
    // A client area of 100x50 that becomes 120x40 keeps 100x40.
    return Region(oc.intersect(nc));
}

// Visibility is tested first: a hidden window reports Hidden even while it is minimized or
// maximized.
HostShow hostState(const Window* w) {
    if (!(w->style & WS_VISIBLE)) return HostShow::Hidden;
    if (w->minimized) return HostShow::Minimized;
    if (w->maximized) return HostShow::Maximized;
    return HostShow::Normal;
}

// Moves the focus only when it is on w or one of its descendants. A child hands it to its parent;
// for other windows nobody has it afterwards.
void focusLeaves(Window* w) {
    HWND f = GetFocus();
    if (!f || (f != w->hwnd && !IsChild(w->hwnd, f))) return;
    if (w->isChild()) SetFocus(w->parent->hwnd);
    else SetFocus(0);
}

}  // namespace
}  // namespace w16

using namespace w16;

// Returns FALSE when the window is refused or dies before the change is applied. Once the change
// has been made the result is TRUE, even if a later message destroys the window.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return FALSE;
    // Messages sent below run window procedures that may destroy the window, so w may be used
    // after them only while ref.alive() holds.
    WndRef ref(w);
    if (flags & SWP_NOMOVE) {
        x = w->rect.left;
        y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = w->rect.width();
        cy = w->rect.height();
    }
    // A request that changes nothing is turned into the matching SWP_NO flag before the window is
    // told. A handler that wants another position or size must therefore clear that flag too,
    // since wp.x or wp.cx is ignored while it is set.
    if (x == w->rect.left && y == w->rect.top) flags |= SWP_NOMOVE;
    if (cx == w->rect.width() && cy == w->rect.height()) flags |= SWP_NOSIZE;
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) flags &= ~SWP_HIDEWINDOW;

    WINDOWPOS wp{hwnd, insertAfter, static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<uint16_t>(flags)};
    sendTo(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!ref.alive()) return FALSE;
    // From here on the flags are those the WM_WINDOWPOSCHANGING handler left in wp. The old
    // rectangles are read only now, because the handler may itself have moved the window.
    flags = wp.flags;
    IRect oldRect = w->rect, oldClient = w->client;
    IRect newRect = (flags & SWP_NOMOVE) ? IRect{oldRect.left, oldRect.top, 0, 0} : IRect{wp.x, wp.y, 0, 0};
    int32_t ncx = (flags & SWP_NOSIZE) ? oldRect.width() : std::max<int32_t>(wp.cx, 0);
    int32_t ncy = (flags & SWP_NOSIZE) ? oldRect.height() : std::max<int32_t>(wp.cy, 0);
    newRect.right = newRect.left + ncx;
    newRect.bottom = newRect.top + ncy;
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    bool sized = newRect.width() != oldRect.width() || newRect.height() != oldRect.height();
    bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;

    IRect newClient;
    if (sized || frameChanged) {
        RECT r{static_cast<int16_t>(newRect.left), static_cast<int16_t>(newRect.top),
               static_cast<int16_t>(newRect.right), static_cast<int16_t>(newRect.bottom)};
        // The rectangle goes in as the new window rectangle and comes back as the client
        // rectangle. It is then clipped to the window, and an empty result becomes a zero-sized
        // client at the window's corner.
        sendTo(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
        if (!ref.alive()) return FALSE;
        newClient = IRect{r.left, r.top, r.right, r.bottom}.intersect(newRect);
        if (newClient.empty()) newClient = IRect{newRect.left, newRect.top, newRect.left, newRect.top};
    } else {
        // The client area moves by the same distance as the window: from (10, 10) to (30, 15)
        // shifts it by 20 and 5.
        newClient = oldClient.offset(newRect.left - oldRect.left, newRect.top - oldRect.top);
    }

    Window* parent = w->parent;
    bool child = !w->isTopLevel();
    bool show = (flags & SWP_SHOWWINDOW) != 0, hide = (flags & SWP_HIDEWINDOW) != 0;
    bool redraw = !(flags & SWP_NOREDRAW);
    // Must be read before the rectangle and style change: the parent only has an area to repaint
    // if the window was really showing there.
    bool wasDrawable = isDrawable(w);
    // The sibling order before zInsert, compared with the new order further down.
    std::vector<Window*> before = parent->children;

    // A backed window's pixels go home before it or an ancestor changes.
    if (backingsExist()) backingsDissolveAround(w);
    w->rect = newRect;
    w->client = newClient;
    if (!(flags & SWP_NOZORDER)) zInsert(parent, w, insertAfter);
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~WS_VISIBLE;
    layoutChanged();

    if (!child) {
        if ((sized || frameChanged) && w->surface) resizeSurface(*w->surface, newRect.width(), newRect.height());
        if (w->host) {
            if (moved || sized) backend().setWindowRect(w->host, newRect);
            // hostState reads WS_VISIBLE, so this has to follow the style update above.
            if (show || hide) backend().showWindow(w->host, hostState(w));
            if (!(flags & SWP_NOZORDER) && (w->style & WS_VISIBLE)) backend().raiseWindow(w->host);
        }
    }
    retargetDCs();

    if (hide) {
        if (child && redraw && wasDrawable) exposeClientArea(parent, Region(oldRect), w);
        hiddenWindowState(w);
    } else if (isDrawable(w)) {
        // Parents are erased before the children over them.
        if (child && redraw && (moved || sized) && wasDrawable)
            exposeClientArea(parent, Region(oldRect).subtract(Region(newRect)), w);
        if (show) {
            exposeWindowArea(w, Region(local(newRect)), true);
        } else if (redraw && ((child && moved) || sized || frameChanged)) {
            // A moved child lands elsewhere on its top-level window's surface, so none of its old
            // pixels are in place. A top-level window has its own surface, and moving it alone
            // exposes nothing.
            Region kept = (child && moved) ? Region() : keptArea(w, oldRect, oldClient, frameChanged);
            exposeWindowArea(w, Region(local(newRect)).subtract(kept), true);
        }
        if (child && redraw && !(flags & SWP_NOZORDER)) {
            // Overlaps whose order changed.
            auto rank = [](const std::vector<Window*>& v, Window* x) {
                // A lower index is nearer the top.
                return std::find(v.begin(), v.end(), x) - v.begin();
            };
            for (Window* s : parent->children) {
                if (s == w || !(s->style & WS_VISIBLE) || s->rect.intersect(newRect).empty()) continue;
                bool wasAbove = rank(before, s) < rank(before, w);
                bool isAbove = rank(parent->children, s) < rank(parent->children, w);
                // With the order A, w, B changed to w, A, B, only A passes this test: it was above
                // w and is now below, so the overlap is exposed in w. B stays below and is
                // skipped.
                if (wasAbove == isAbove) continue;
                Window* upper = isAbove ? s : w;
                Window* lower = isAbove ? w : s;
                IRect overlap = upper->rect.intersect(lower->rect);
                // Sibling rectangles share the parent's coordinates; the overlap is shifted to the
                // upper window's own corner.
                exposeWindowArea(upper, Region(overlap.offset(-upper->rect.left, -upper->rect.top)), true);
            }
        }
    }
    flushPendingErase();
    if (!ref.alive()) return TRUE;

    // Only top-level windows take part in activation: showing activates, hiding the active window
    // passes activation on, and a z-order change activates a visible window. SWP_NOACTIVATE stops
    // the first and the last.
    if (!child) {
        if (show && !(flags & SWP_NOACTIVATE)) setActive(w, WA_ACTIVE);
        else if (hide && GetActiveWindow() == hwnd) activateNext(w);
        else if (!(flags & (SWP_NOZORDER | SWP_NOACTIVATE)) && (w->style & WS_VISIBLE))
            setActive(w, WA_ACTIVE);
    }
    if (hide && ref.alive()) focusLeaves(w);
    if (!ref.alive()) return TRUE;

    // Reports where the window is now rather than what was asked for, as the messages since may
    // have moved it again.
    wp.flags = static_cast<uint16_t>(flags);
    wp.x = static_cast<int16_t>(w->rect.left);
    wp.y = static_cast<int16_t>(w->rect.top);
    wp.cx = static_cast<int16_t>(w->rect.width());
    wp.cy = static_cast<int16_t>(w->rect.height());
    sendTo(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is not set, so a visible top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// Minimized windows sit as a small box along the bottom of their parent.
IRect iconRect(Window* w) {
    // With a parent height of 480 and an icon width of 32, s is 36 and the box is {0, 444, 36,
    // 480}.
    int32_t ph = w->isTopLevel() ? backend().screenHeight() : w->parent->client.height();
    int s = GetSystemMetrics(SM_CXICON) + 4;
    return IRect{0, ph - s, s, ph};
}

// A child fills its parent's client area without being asked. A top-level window overhangs the
// screen by its frame: 640x480 with a frame of 4 gives {-4, -4, 644, 484}, unless its
// WM_GETMINMAXINFO handler changes the size or position. That message may destroy w, so the caller
// must check.
IRect maxRect(Window* w) {
    if (!w->isTopLevel()) return IRect{0, 0, w->parent->client.width(), w->parent->client.height()};
    MINMAXINFO mmi{};
    int32_t sw = backend().screenWidth(), sh = backend().screenHeight();
    NcMetrics m = ncMetrics(w, sw);
    mmi.ptMaxSize = POINT{static_cast<int16_t>(sw + 2 * m.frame), static_cast<int16_t>(sh + 2 * m.frame)};
    mmi.ptMaxPosition = POINT{static_cast<int16_t>(-m.frame), static_cast<int16_t>(-m.frame)};
    mmi.ptMaxTrackSize = POINT{32767, 32767};
    sendTo(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return IRect{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                 mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// SWP_FRAMECHANGED has the client area computed again and the window repainted even if the
// rectangle stays the same, since the style bits have changed. With SWP_NOZORDER set, placing a
// window does not activate it.
void place(Window* w, const IRect& r, UINT extra) {
    SetWindowPos(w->hwnd, 0, r.left, r.top, r.width(), r.height(),
                 SWP_NOZORDER | SWP_FRAMECHANGED | extra);
}

// cmd: SW_MINIMIZE, SW_MAXIMIZE or SW_RESTORE.
void changeState(Window* w, int cmd, UINT extra) {
    WndRef ref(w);
    bool normal = !w->minimized && !w->maximized;
    if (cmd == SW_MINIMIZE) {
        if (w->minimized) return;
        // Saved only when leaving the normal state. A window that is maximized, then minimized,
        // then restored returns to its normal rectangle, not to the maximized one.
        if (normal) w->restoreRect = w->rect;
        w->minimized = true;
        w->maximized = false;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        place(w, iconRect(w), extra);
    } else if (cmd == SW_MAXIMIZE) {
        if (w->maximized) return;
        if (normal) w->restoreRect = w->rect;
        // Asked before any state is changed, so a window destroyed by the message is left
        // untouched.
        IRect r = maxRect(w);
        if (!ref.alive()) return;
        w->minimized = false;
        w->maximized = true;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        place(w, r, extra);
    } else {
        if (normal) return;
        w->minimized = w->maximized = false;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        place(w, w->restoreRect, extra);
    }
    // place does not show or hide, so the host window has to be told of the new state here. A
    // hidden window's host learns it when SetWindowPos shows it.
    if (ref.alive() && w->host && (w->style & WS_VISIBLE)) backend().showWindow(w->host, hostState(w));
}

}  // namespace

// Returns whether the window was visible before. The minimized or maximized state is changed first
// and the window shown afterwards, so it appears at its final place.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return FALSE;
    WndRef ref(w);
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool child = !w->isTopLevel();
    bool activate = !child;
    // -1 leaves the minimized or maximized state as it is.
    int state = -1;
    switch (cmd) {
        case SW_HIDE:
            if (!wasVisible) return FALSE;
            sendTo(w, WM_SHOWWINDOW, FALSE, 0);
            if (!ref.alive()) return wasVisible;
            SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                             (child ? SWP_NOACTIVATE : 0));
            return wasVisible;
        case SW_SHOWMINIMIZED: state = SW_MINIMIZE; break;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE: state = SW_MINIMIZE; activate = false; break;
        case SW_SHOWMAXIMIZED: state = SW_MAXIMIZE; break;
        case SW_SHOWNORMAL:
        case SW_RESTORE: state = SW_RESTORE; break;
        case SW_SHOWNOACTIVATE: state = SW_RESTORE; activate = false; break;
        case SW_SHOWNA: activate = false; break;
        case SW_SHOW: default: break;
    }
    if (!wasVisible) {
        sendTo(w, WM_SHOWWINDOW, TRUE, 0);
        if (!ref.alive()) return wasVisible;
    }
    if (state >= 0) changeState(w, state, 0);
    if (!ref.alive()) return wasVisible;
    // The style is tested again instead of wasVisible, because a handler may have shown or hidden
    // the window meanwhile.
    if (!(w->style & WS_VISIBLE)) {
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         (activate ? 0 : SWP_NOACTIVATE));
    } else if (activate && cmd != SW_SHOWNA) {
        setActive(w, WA_ACTIVE);
    }
    // Only SW_MINIMIZE passes activation on; SW_SHOWMINNOACTIVE leaves the active window as it is.
    if (ref.alive() && cmd == SW_MINIMIZE && GetActiveWindow() == hwnd) activateNext(w);
    return wasVisible;
}

// Returns whether the window was disabled before. WM_ENABLE is sent only when the state really
// changes.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return FALSE;
    WndRef ref(w);
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        sendTo(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        HWND f = GetFocus();
        // A disabled window must not keep the keyboard through itself or a descendant. Focus and
        // capture are given up before WM_ENABLE goes out, with ref checked between the steps.
        if (f && (f == hwnd || IsChild(hwnd, f))) SetFocus(0);
        if (ref.alive() && GetCapture() == hwnd) ReleaseCapture();
        if (ref.alive()) sendTo(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

void w16::setWindowMenu(HWND hwnd, HMENU menu) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop || w->isChild()) return;
    w->menu = menu;
    // Nothing moves; SWP_FRAMECHANGED alone makes the window compute its client area again with
    // the new menu. The previous menu is not destroyed here.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
