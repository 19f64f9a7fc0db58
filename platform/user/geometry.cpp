// Window geometry: coordinate spaces, z-order lists, rectangle queries,
// point mapping and hit searching.
#include <algorithm>

#include "user/internal.h"

namespace w16 {

// Converts between window, surface and screen coordinates and keeps the z-order that hit searches
// rely on. A window's rect and client are both in its parent's client coordinates, so origins are
// summed up the parent chain. Screen sums end at the desktop; surface sums end at the top-level
// window, whose own corner is (0, 0): with rect at (100, 50) and client at (104, 70), its client
// area starts at (4, 20) in the surface. Children are listed front to back, so the first match of
// a search is the frontmost.
IPoint parentOriginInSurface(const Window* w) {
    const Window* p = w->parent;
    if (!p || p->isDesktop) return IPoint{-w->rect.left, -w->rect.top};
    IPoint o = parentOriginInSurface(p);
    return IPoint{o.x + p->client.left, o.y + p->client.top};
}

IRect windowRectInSurface(const Window* w) {
    IPoint o = parentOriginInSurface(w);
    return w->rect.offset(o.x, o.y);
}

IRect clientRectInSurface(const Window* w) {
    IPoint o = parentOriginInSurface(w);
    return w->client.offset(o.x, o.y);
}

IPoint clientOriginOnScreen(const Window* w) {
    // The desktop's client origin is (0, 0), which ends the recursion.
    if (!w || w->isDesktop) return IPoint{};
    IPoint o = clientOriginOnScreen(w->parent);
    return IPoint{o.x + w->client.left, o.y + w->client.top};
}

IRect windowRectOnScreen(const Window* w) {
    if (!w || w->isDesktop) return w ? w->rect : IRect{};
    IPoint o = clientOriginOnScreen(w->parent);
    return w->rect.offset(o.x, o.y);
}

// ---- Z-order -----------------------------------------------------------------------
namespace {
// Counts the leading run of topmost children, which is also the index where ordinary windows
// begin. This holds because zInsert never lets the two groups mix.
size_t topmostCount(const Window* p) {
    size_t n = 0;
    while (n < p->children.size() && (p->children[n]->exStyle & WS_EX_TOPMOST)) ++n;
    return n;
}
}  // namespace

// Only the list entry goes; w->parent keeps its value.
void zRemove(Window* w) {
    if (!w->parent) return;
    auto& v = w->parent->children;
    auto it = std::find(v.begin(), v.end(), w);
    if (it != v.end()) v.erase(it);
}

// Topmost windows stay in front of their other siblings.
void zInsert(Window* parent, Window* w, HWND after) {
    // w leaves the list first, so it is not counted in n and does not shift the position found for
    // its neighbour.
    zRemove(w);
    w->parent = parent;
    auto& v = parent->children;
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    bool top = (w->exStyle & WS_EX_TOPMOST) != 0;
    size_t n = topmostCount(parent);
    size_t idx;
    if (after == HWND_TOP || after == HWND_TOPMOST) {
        idx = top ? 0 : n;
    } else if (after == HWND_BOTTOM) {
        idx = top ? n : v.size();
    } else if (after == HWND_NOTOPMOST) {
        idx = n;
    } else {
        Window* a = wnd(after);
        auto it = a ? std::find(v.begin(), v.end(), a) : v.end();
        // The window goes directly behind the given sibling. A handle that is not a sibling falls
        // back to the front of the window's own group.
        idx = it == v.end() ? (top ? 0 : n) : static_cast<size_t>(it - v.begin()) + 1;
        // Keeps the groups apart. With two topmost windows, an ordinary window placed behind the
        // first gets 1, raised to 2; a topmost one placed behind index 4 gets 5, lowered to 2.
        idx = top ? std::min(idx, n) : std::max(idx, n);
    }
    v.insert(v.begin() + static_cast<ptrdiff_t>(std::min(idx, v.size())), w);
    layoutChanged();
}

}  // namespace w16

using namespace w16;

void GetWindowRect(HWND hwnd, RECT* rc) {
    Window* w = wnd(hwnd);
    if (!rc) return;
    // An unknown window gives an empty rectangle, so the caller's RECT is still written.
    IRect r = w ? windowRectOnScreen(w) : IRect{};
    *rc = RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
               static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

void GetClientRect(HWND hwnd, RECT* rc) {
    Window* w = wnd(hwnd);
    if (!rc) return;
    *rc = RECT{0, 0, static_cast<int16_t>(w ? w->client.width() : 0),
               static_cast<int16_t>(w ? w->client.height() : 0)};
}

void ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = wnd(hwnd);
    if (!w || !pt) return;
    IPoint o = clientOriginOnScreen(w);
    pt->x = static_cast<int16_t>(pt->x + o.x);
    pt->y = static_cast<int16_t>(pt->y + o.y);
}

void ScreenToClient(HWND hwnd, POINT* pt) {
    Window* w = wnd(hwnd);
    if (!w || !pt) return;
    IPoint o = clientOriginOnScreen(w);
    pt->x = static_cast<int16_t>(pt->x - o.x);
    pt->y = static_cast<int16_t>(pt->y - o.y);
}

void MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
    if (!pts) return;
    Window* f = from ? wnd(from) : nullptr;
    Window* t = to ? wnd(to) : nullptr;
    // A null or unknown window stands for the screen, with origin (0, 0). From a window with
    // client origin (104, 70) to one at (200, 100), the point (10, 10) becomes (-86, -20).
    IPoint a = f ? clientOriginOnScreen(f) : IPoint{};
    IPoint b = t ? clientOriginOnScreen(t) : IPoint{};
    for (UINT i = 0; i < count; ++i) {
        pts[i].x = static_cast<int16_t>(pts[i].x + a.x - b.x);
        pts[i].y = static_cast<int16_t>(pts[i].y + a.y - b.y);
    }
}

namespace {
// Deepest visible window under a point given in p's client coordinates.
Window* deepestAt(Window* p, int32_t x, int32_t y, bool skipDisabled) {
    for (Window* c : p->children) {
        if (!(c->style & WS_VISIBLE) || !c->rect.contains(x, y)) continue;
        // A disabled window is passed over, and siblings behind it can still be found.
        if (skipDisabled && (c->style & WS_DISABLED)) continue;
        if (c->client.contains(x, y)) {
            Window* d = deepestAt(c, x - c->client.left, y - c->client.top, skipDisabled);
            if (d) return d;
        }
        // The point is on the child's frame, or in its client area with nothing deeper there. The
        // child itself is the answer, and siblings behind it are not tried.
        return c;
    }
    return nullptr;
}
}  // namespace

HWND WindowFromPoint(POINT pt) {
    userInit();
    Window* w = deepestAt(desktop(), pt.x, pt.y, true);
    return w ? w->hwnd : 0;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = wnd(parent);
    if (!p) return 0;
    if (!p->isDesktop && !IRect{0, 0, p->client.width(), p->client.height()}.contains(pt.x, pt.y))
        return 0;
    // Looks at direct children only, and hidden or disabled ones count as well.
    for (Window* c : p->children)
        if (c->rect.contains(pt.x, pt.y)) return c->hwnd;
    return parent;
}

void AdjustWindowRectEx(RECT* rc, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rc) return;
    // The platform leaves scroll bars out of this computation.
    Window probe;
    probe.style = style & ~(WS_VSCROLL | WS_HSCROLL);
    probe.exStyle = exStyle;
    probe.menu = menu ? 1 : 0;
    probe.parent = (style & WS_CHILD) ? nullptr : desktop();
    NcMetrics m = ncMetrics(&probe, rc->right - rc->left);
    // The probe's menu is a mere flag and not a real menu, so if the metrics hold no menu height,
    // one standard menu line is added here.
    if (menu && !m.menu) m.top += GetSystemMetrics(SM_CYMENU);
    rc->left = static_cast<int16_t>(rc->left - m.left);
    rc->top = static_cast<int16_t>(rc->top - m.top);
    rc->right = static_cast<int16_t>(rc->right + m.right);
    rc->bottom = static_cast<int16_t>(rc->bottom + m.bottom);
}

void AdjustWindowRect(RECT* rc, DWORD style, BOOL menu) { AdjustWindowRectEx(rc, style, menu, 0); }
