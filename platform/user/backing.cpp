// Scroll backings. A child window that scrolls its whole client sideways
// (a strip chart) keeps its client pixels in a surface of its own, twice as
// wide as the client: client column x lies at column x + offset, and a
// scroll moves the offset instead of every pixel. Only when the offset runs
// off the slack are the pixels moved, once for half a backing of scrolling.
//
// The window surface gets the pixels when somebody looks at them (the
// presenter, a read through a DC, a saved picture), and for good when the
// window, an ancestor, or a DC that could paint over it changes things
// (the backing is dissolved; the next scroll makes a new one).
#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "user/internal.h"

namespace w16 {
namespace {

std::vector<Window*> g_backed;

// Narrower clients gain nothing from it.
constexpr int32_t kMinWidth = 64;

bool isAncestor(const Window* a, const Window* w) {
    for (const Window* p = w->parent; p; p = p->parent)
        if (p == a) return true;
    return false;
}

// The pixels of an area (window-surface coordinates) between the window
// surface and a backing of the client at cs.
void copyArea(Surface& s, ScrollBacking& b, const IRect& cs, const Region& area, bool toBacking) {
    for (const IRect& r : area.rects()) {
        const size_t bytes = static_cast<size_t>(r.width()) * sizeof(uint32_t);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            uint32_t* shown = s.row(y) + r.left;
            uint32_t* kept = b.pixels.row(y - cs.top) + (r.left - cs.left + b.offset);
            if (toBacking) std::memcpy(kept, shown, bytes);
            else std::memcpy(shown, kept, bytes);
        }
    }
}

// Copies what the window surface lacks: everything visible after a scroll,
// else what was drawn since the last time.
void compose(Window* w) {
    ScrollBacking& b = *w->backing;
    Window* top = topLevelOf(w);
    if (!top || !top->surface) return;
    if (!b.moved && b.pixels.dirty.empty()) return;
    Surface& s = *top->surface;
    const IRect cs = clientRectInSurface(w);
    Region area = visibleRegion(w, true);
    if (!b.moved) area = area.intersect(b.pixels.dirty.offset(cs.left - b.offset, cs.top));
    copyArea(s, b, cs, area, false);
    if (!area.empty()) s.markDirty(area.bounds());
    b.pixels.dirty = IRect{};
    b.moved = false;
}

void syncSurface(Surface* s) {
    for (Window* w : g_backed) {
        Window* top = topLevelOf(w);
        if (top && top->surface.get() == s) compose(w);
    }
}

void notePending(Window* top) {
    if (!top || !top->surface) return;
    bool any = std::any_of(g_backed.begin(), g_backed.end(),
                           [&](Window* w) { return topLevelOf(w) == top; });
    top->surface->syncHook = syncSurface;
    top->surface->syncPending = any;
}

void forget(Window* w) {
    Window* top = topLevelOf(w);
    w->backing.reset();
    g_backed.erase(std::remove(g_backed.begin(), g_backed.end(), w), g_backed.end());
    notePending(top);
}

}  // namespace

bool backingsExist() { return !g_backed.empty(); }

void backingDissolve(Window* w) {
    if (!w->backing) return;
    compose(w);
    forget(w);
    rebindWindowDCs(w);
}

void backingDrop(Window* w) {
    if (w->backing) forget(w);
}

void backingsDissolveAround(Window* changed) {
    std::vector<Window*> list = g_backed;
    for (Window* w : list)
        if (w == changed || isAncestor(changed, w)) backingDissolve(w);
}

void backingsDissolveIn(Window* top) {
    std::vector<Window*> list = g_backed;
    for (Window* w : list)
        if (!top || topLevelOf(w) == top) backingDissolve(w);
}

void backingsDissolveUnder(Window* owner, const Region& vis) {
    std::vector<Window*> list = g_backed;
    Window* top = topLevelOf(owner);
    for (Window* w : list) {
        if (w == owner || topLevelOf(w) != top) continue;
        // The rectangle first: most DCs are nowhere near. A sibling over
        // the window overlaps its rectangle but not what it shows.
        if (!vis.intersects(clientRectInSurface(w))) continue;
        if (!vis.intersect(visibleRegion(w, true)).empty()) backingDissolve(w);
    }
}

bool backingTarget(Window* w, Surface*& surface, int32_t& originX, int32_t& originY) {
    if (!w->backing) return false;
    surface = &w->backing->pixels;
    originX = w->backing->offset;
    originY = 0;
    return true;
}

bool backingScroll(Window* w, int32_t dx) {
    if (w->isTopLevel() || !w->children.empty() || !isDrawable(w)) return false;
    Window* top = topLevelOf(w);
    if (!top || !top->surface) return false;
    const int32_t width = w->client.width(), height = w->client.height();
    if (width < kMinWidth || height <= 0 || dx == 0 || dx >= width || -dx >= width) return false;
    if (!w->backing) {
        auto b = std::make_unique<ScrollBacking>();
        if (!b->pixels.resize(2 * width, height)) return false;
        b->offset = width / 2;
        // What the window shows now; the rest is painted before it shows.
        top->surface->sync();
        copyArea(*top->surface, *b, clientRectInSurface(w), visibleRegion(w, true), true);
        b->pixels.dirty = IRect{};
        w->backing = std::move(b);
        g_backed.push_back(w);
        notePending(top);
    }
    ScrollBacking& b = *w->backing;
    const int32_t slack = b.pixels.width - width;
    if (b.offset - dx < 0 || b.offset - dx > slack) {
        // Out of slack: the client's columns go to the far end, once.
        const int32_t base = dx < 0 ? 0 : slack;
        const size_t bytes = static_cast<size_t>(width) * sizeof(uint32_t);
        for (int32_t y = 0; y < height; ++y)
            std::memmove(b.pixels.row(y) + base, b.pixels.row(y) + b.offset, bytes);
        b.offset = base;
    }
    b.offset -= dx;
    b.moved = true;
    rebindWindowDCs(w);
    return true;
}

}  // namespace w16
