// Scrolling: ScrollWindow and ScrollDC move pixels already on the surface
// by whole pixels; window scroll bars keep range and position.
#include <algorithm>

#include "gdi/dc.h"
#include "user/internal.h"

namespace w16 {
namespace {

// Moves pixels by region arithmetic: the visible source area is shifted, clipped again to give the
// destination, and whatever part of the area the destination misses counts as uncovered.
// ScrollWindow does this in client coordinates, adds the uncovered part to the update region and
// then moves the children. ScrollDC does it in device coordinates and only reports the uncovered
// part to its caller. The scroll bar functions find their state through barOf, keep the position
// inside the range, and redraw through ncPaint or frameChanged.
IRect clientLocal(const Window* w) { return IRect{0, 0, w->client.width(), w->client.height()}; }

IRect rectOr(const RECT* rc, const IRect& whole) {
    if (!rc) return whole;
    return normalizedRect(rc->left, rc->top, rc->right, rc->bottom).intersect(whole);
}

// Null for values other than the two window bars, SB_BOTH included; ShowScrollBar therefore splits
// SB_BOTH itself.
ScrollBarInfo* barOf(Window* w, int bar) {
    if (bar == SB_HORZ) return &w->hscroll;
    if (bar == SB_VERT) return &w->vscroll;
    return nullptr;
}

// Any value but SB_HORZ is tested as vertical, so callers check bar with barOf first.
bool hasBarStyle(const Window* w, int bar) {
    return (w->style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// The zeros are ignored because of the NOMOVE, NOSIZE and NOZORDER flags; only the frame is worked
// out again.
void frameChanged(Window* w) {
    SetWindowPos(w->hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

}  // namespace w16

using namespace w16;

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop || (dx == 0 && dy == 0)) return;
    // Moving children can run window procedures that destroy w; ref lets the loop below notice.
    WndRef ref(w);
    IRect cl = clientLocal(w);
    IRect area = rectOr(scroll, cl), clipR = rectOr(clip, cl);
    bool moveChildren = scroll == nullptr;
    Region inv;
    if (isDrawable(w)) {
        Window* top = topLevelOf(w);
        IRect cs = clientRectInSurface(w);
        // Children move with the picture when the whole client scrolls, so
        // their pixels go along.
        Region vis = visibleRegion(w, true, !moveChildren);
        // From surface to client coordinates, to match area and clipR.
        vis.offset(-cs.left, -cs.top);
        Region src = vis.intersect(area);
        Region dst = src;
        dst.offset(dx, dy);
        // With a fully visible client 100 high and dy -10, rows 0 to 100 move to -10 to 90 and are
        // cut to 0 to 90, so rows 90 to 100 are uncovered. The second cut with vis keeps pixels
        // from landing on covered parts.
        dst = dst.intersect(clipR).intersect(vis);
        Region surf = dst;
        surf.offset(cs.left, cs.top);
        // A whole client scrolled sideways moves an offset, not its pixels.
        if (dy != 0 || scroll || clip || !backingScroll(w, dx)) {
            if (backingsExist()) backingsDissolveIn(top);
            // surf is where the pixels land, not where they come from.
            if (top->surface) surfaceMoveRegion(*top->surface, surf, dx, dy);
        }
        inv = Region(area.intersect(clipR)).subtract(dst);
        // The update region travels with the pixels.
        Region moved = w->update;
        moved.offset(dx, dy);
        // Inside dst the old pending area is replaced by what moved in; outside it stays. With dy
        // -10, a pending band at rows 50 to 60 becomes 40 to 50.
        w->update = w->update.subtract(dst).unite(moved.intersect(dst));
        updatePaintFlag(w);
        invalidateClient(w, inv, true, !moveChildren);
    }
    if (moveChildren) {
        // Handles are collected first because SetWindowPos may change w->children; each is looked
        // up again and must still belong to w.
        std::vector<HWND> kids;
        for (Window* c : w->children) kids.push_back(c->hwnd);
        for (HWND k : kids) {
            Window* c = wnd(k);
            if (!c || c->parent != w) continue;
            SetWindowPos(k, 0, c->rect.left + dx, c->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            // w must not be touched once it has been destroyed.
            if (!ref.alive()) return;
            // What came from invisible parts is invalid in the children too.
            if ((c = wnd(k)) && (c->style & WS_VISIBLE) && inv.intersects(c->rect)) {
                Region a = inv.intersect(c->rect);
                // From the parent's client coordinates to the child's own.
                a.offset(-c->rect.left, -c->rect.top);
                exposeWindowArea(c, a, true);
            }
        }
        flushPendingErase();
    }
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              RECT* updateRect) {
    DC* d = dcFromHandle(hdc);
    if (!d) return FALSE;
    auto toDev = [&](const RECT& rc) {
        // Both corners are mapped and then put in order, since a mapping may flip an axis.
        IPoint a = d->toDevice(rc.left, rc.top), b = d->toDevice(rc.right, rc.bottom);
        return normalizedRect(a.x, a.y, b.x, b.y);
    };
    // Subtracting the mapped origin leaves a pure distance. At two pixels per unit with origin 30,
    // dx 5 gives 40 - 30 = 10.
    IPoint o = d->toDevice(0, 0), p = d->toDevice(dx, dy);
    int32_t ddx = p.x - o.x, ddy = p.y - o.y;
    IRect dev{0, 0, d->devWidth, d->devHeight};
    IRect area = scroll ? toDev(*scroll).intersect(dev) : dev;
    IRect clipR = clip ? toDev(*clip).intersect(dev) : dev;
    Region vis = d->effectiveClip();
    // From surface to device coordinates; the offset is added back before the surface is touched.
    vis.offset(-d->originX, -d->originY);
    Region dst = vis.intersect(area);
    dst.offset(ddx, ddy);
    dst = dst.intersect(clipR).intersect(vis);
    if (d->surface && (ddx || ddy)) {
        Region surf = dst;
        surf.offset(d->originX, d->originY);
        surfaceMoveRegion(*d->surface, surf, ddx, ddy);
    }
    Region uncovered = Region(area.intersect(clipR)).intersect(vis).subtract(dst);
    // The region stays in device coordinates, while updateRect is converted back to logical ones.
    if (RegionObj* r = regionObj(update)) r->rgn = uncovered;
    if (updateRect) {
        IRect b = uncovered.bounds();
        IPoint a = d->toLogical(b.left, b.top), c = d->toLogical(b.right, b.bottom);
        // An empty result is set to zeros directly, because mapping device 0 back could give a
        // nonzero point.
        IRect l = uncovered.empty() ? IRect{} : normalizedRect(a.x, a.y, c.x, c.y);
        *updateRect = RECT{static_cast<int16_t>(l.left), static_cast<int16_t>(l.top),
                           static_cast<int16_t>(l.right), static_cast<int16_t>(l.bottom)};
    }
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    Window* w = wnd(hwnd);
    ScrollBarInfo* s = w ? barOf(w, bar) : nullptr;
    if (!s) return 0;
    int old = s->pos;
    // The range may be given backwards, and std::clamp needs low before high: with range 100 to 0,
    // position 150 becomes 100.
    s->pos = std::clamp(pos, std::min(s->minPos, s->maxPos), std::max(s->minPos, s->maxPos));
    if (redraw && s->pos != old && hasBarStyle(w, bar)) ncPaint(w);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = wnd(hwnd);
    ScrollBarInfo* s = w ? barOf(w, bar) : nullptr;
    return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    Window* w = wnd(hwnd);
    ScrollBarInfo* s = w ? barOf(w, bar) : nullptr;
    if (!s) return;
    s->minPos = minPos;
    s->maxPos = maxPos;
    // A narrower range pulls the position in: 80 becomes 50 when the range shrinks to 0 to 50.
    s->pos = std::clamp(s->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    // An empty range takes the bar away, as the platform does.
    bool shown = minPos != maxPos;
    // Showing or hiding the bar changes the frame, so this happens even when redraw is false.
    if (shown != s->shown && hasBarStyle(w, bar)) {
        s->shown = shown;
        frameChanged(w);
    } else if (redraw && hasBarStyle(w, bar)) {
        ncPaint(w);
    }
}

void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    Window* w = wnd(hwnd);
    ScrollBarInfo* s = w ? barOf(w, bar) : nullptr;
    // Without a window or bar both outputs become 0; either pointer may be null.
    if (minPos) *minPos = s ? s->minPos : 0;
    if (maxPos) *maxPos = s ? s->maxPos : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return;
    bool changed = false;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar != b && bar != SB_BOTH) continue;
        ScrollBarInfo* s = barOf(w, b);
        DWORD style = b == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        // Showing adds a missing style bit, but hiding leaves the bit set and clears only shown.
        if (show && !(w->style & style)) {
            w->style |= style;
            changed = true;
        }
        if (s->shown != (show != 0)) {
            s->shown = show != 0;
            changed = true;
        }
    }
    // One frame change serves both bars.
    if (changed) frameChanged(w);
}
