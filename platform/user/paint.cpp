// Painting: update regions, exposure after window changes, visible
// regions, window DCs, BeginPaint/EndPaint, UpdateWindow, presentation.
//
// Sections: update regions · exposure · visible regions and DCs · paint
// calls · pixels and presentation
//
// Windows keep their pixels in their top-level window's surface. An update
// region marks what the program must redraw; an exposure marks pixels that
// were lost (a window shown, moved, resized or uncovered) and is erased at
// once — WM_NCPAINT and WM_ERASEBKGND are sent before the call that caused
// it returns, WM_PAINT comes later from the queue.
#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "kernel/handles.h"
#include "user/internal.h"

namespace w16 {
namespace {

// One DC that has been handed out and not yet released. The record keeps what is needed to bind it
// again when its window moves or is covered; limit is kept so that a paint DC stays confined to
// its update region.
struct DcRec {
    HDC hdc = 0;
    HWND hwnd = 0;  // 0: a screen DC
    bool window = false;  // whole window rather than the client area
    std::optional<Region> limit;  // device coordinates (BeginPaint's update region)
};

std::vector<DcRec> g_dcs;
// Number of windows with inPaintList set. Only updatePaintFlag changes it.
int g_paintCount = 0;
// Windows waiting for flushPendingErase, held as handles because a window may be gone by the time
// its turn comes.
std::vector<HWND> g_eraseNow;

IRect clientLocal(const Window* w) { return IRect{0, 0, w->client.width(), w->client.height()}; }

RECT toRECT(const IRect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

// Clips the region to the client area and merges it into the update region. The erase flag is only
// ever raised here, so a later call without erase does not cancel an earlier request.
void addUpdate(Window* w, const Region& rgn, bool erase) {
    Region r = rgn.intersect(clientLocal(w));
    if (r.empty()) return;
    w->update = w->update.unite(r);
    if (erase) w->erasePending = true;
    updatePaintFlag(w);
}

void noteEraseNow(Window* w) {
    if (std::find(g_eraseNow.begin(), g_eraseNow.end(), w->hwnd) == g_eraseNow.end())
        g_eraseNow.push_back(w->hwnd);
}

// Points a DC at its place in the top-level window's surface and gives it a fresh visible region.
// Screen DCs and DCs of vanished windows are left as they are.
void bindDC(DcRec& r) {
    if (!r.hwnd) return;
    Window* w = wnd(r.hwnd);
    if (!w) return;
    Window* top = topLevelOf(w);
    Surface* s = top && top->surface ? top->surface.get() : nullptr;
    IRect area = r.window ? windowRectInSurface(w) : clientRectInSurface(w);
    Region vis = visibleRegion(w, !r.window);
    if (backingsExist()) {
        // A DC that could paint over a backed window ends its backing.
        if (r.window) backingDissolve(w);
        backingsDissolveUnder(w, vis);
    }
    int32_t ox = area.left, oy = area.top;
    if (!r.window) backingTarget(w, s, ox, oy);
    // The visible region comes in surface coordinates and must be moved to the DC's own origin
    // before it meets limit, which is already in device coordinates.
    vis.offset(-area.left, -area.top);
    if (r.limit) vis = vis.intersect(*r.limit);
    dcSetTarget(r.hdc, s, ox, oy, area.width(), area.height(), std::move(vis));
    if (DC* d = dcFromHandle(r.hdc)) d->hwnd = r.hwnd;
}

HDC makeWindowDC(Window* w, bool window, const Region* limit) {
    IRect area = window ? windowRectInSurface(w) : clientRectInSurface(w);
    HDC h = dcCreate(DCKind::Window, nullptr, area.width(), area.height());
    if (!h) return 0;
    DcRec r;
    r.hdc = h;
    r.hwnd = w->hwnd;
    r.window = window;
    if (limit) r.limit = *limit;
    bindDC(r);
    g_dcs.push_back(std::move(r));
    return h;
}

// Returns false for a handle that is not in the list, so releasing a foreign DC or the same one
// twice destroys nothing.
bool releaseRec(HDC dc) {
    for (size_t i = 0; i < g_dcs.size(); ++i) {
        if (g_dcs[i].hdc != dc) continue;
        g_dcs.erase(g_dcs.begin() + static_cast<ptrdiff_t>(i));
        dcDestroy(dc);
        return true;
    }
    return false;
}

// Lets the window erase its update region through a temporary DC limited to it. The region itself
// stays, because WM_PAINT still has to come.
LRESULT sendErase(Window* w) {
    // Lowered before the message goes out, so that an erase requested by the handler is kept and
    // not wiped out afterwards.
    w->erasePending = false;
    Region upd = w->update;
    HDC dc = makeWindowDC(w, false, &upd);
    WndRef ref(w);
    LRESULT r = sendTo(w, WM_ERASEBKGND, dc, 0);
    releaseRec(dc);
    return r;
}

}  // namespace

void ncPaintNow(Window* w) {
    // Cleared before sending for the same reason as in sendErase. The wParam of 1 stands for the
    // whole frame.
    w->ncPending = false;
    updatePaintFlag(w);
    sendTo(w, WM_NCPAINT, 1, 0);
}

namespace {

Window* findIn(Window* w) {
    // A hidden window, or one with redrawing off, blocks its entire subtree from being found.
    if (!w->isDesktop && (!(w->style & WS_VISIBLE) || w->redrawOff)) return nullptr;
    // A parent is found before its children, so that its painting cannot cover theirs.
    if (!w->isDesktop && w->inPaintList) return w;
    // Lower siblings first, so that upper ones paint over them.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* f = findIn(*it)) return f;
    return nullptr;
}

void clearPaintState(Window* w) {
    w->update = Region();
    w->erasePending = false;
    w->ncPending = false;
    updatePaintFlag(w);
    for (Window* c : w->children) clearPaintState(c);
}

}  // namespace

// ==== Update regions ==================================================================

void updatePaintFlag(Window* w) {
    // Has to be called after each change to update, ncPending or dead. The counter moves only when
    // the state flips, so extra calls do no harm. A pending erase alone does not make a window due
    // for painting.
    bool need = !w->dead && (!w->update.empty() || w->ncPending);
    if (need == w->inPaintList) return;
    w->inPaintList = need;
    g_paintCount += need ? 1 : -1;
}

int paintPendingCount() { return g_paintCount; }

void invalidateClient(Window* w, const Region& rgn, bool erase, bool children) {
    // The region is in w's client coordinates. Children are followed only if w lacks
    // WS_CLIPCHILDREN, because only then can its painting run over them.
    if (!isDrawable(w)) return;
    addUpdate(w, rgn, erase);
    if (!children || (w->style & WS_CLIPCHILDREN)) return;
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE) || !rgn.intersects(c->rect)) continue;
        // The parent will paint over the child's frame too.
        if (!rgn.intersect(c->rect).subtract(Region(c->client)).empty() && isDrawable(c)) {
            c->ncPending = true;
            updatePaintFlag(c);
        }
        Region cr = rgn.intersect(c->client);
        if (cr.empty()) continue;
        // Moves the region into the child's own client coordinates: with the child's client area
        // at (10, 20), the point (15, 25) becomes (5, 5).
        cr.offset(-c->client.left, -c->client.top);
        invalidateClient(c, cr, erase, true);
    }
}

void validateClient(Window* w, const Region* rgn) {
    w->update = rgn ? w->update.subtract(*rgn) : Region();
    // The erase request lapses only when nothing is left to paint; a partly validated window still
    // needs its erase. A pending frame is not touched.
    if (w->update.empty()) w->erasePending = false;
    updatePaintFlag(w);
}

void hiddenWindowState(Window* w) { clearPaintState(w); }

Window* findPaintWindow(Window* root) {
    // Spares the walk through the window tree when no window is waiting.
    if (g_paintCount == 0) return nullptr;
    return findIn(root ? root : desktop());
}

// ==== Exposure ==========================================================================

void exposeWindowArea(Window* w, const Region& area, bool erase) {
    // The area is in w's window coordinates, with the origin at the outer corner, while c is the
    // client rectangle in the same space.
    if (area.empty() || !isDrawable(w)) return;
    IRect c = w->client.offset(-w->rect.left, -w->rect.top);
    Region inClient = area.intersect(c);
    if (!inClient.empty()) {
        Region local = inClient;
        local.offset(-c.left, -c.top);
        addUpdate(w, local, erase);
    }
    // If any part of the area lies outside the client rectangle, the whole frame is painted again.
    if (!area.subtract(Region(c)).empty()) w->ncPending = true;
    updatePaintFlag(w);
    // A window joins the list before its children are visited, and flushPendingErase works through
    // the list in order.
    noteEraseNow(w);
    if (inClient.empty()) return;
    Region parentSpace = inClient;
    parentSpace.offset(-c.left, -c.top);  // w's client coordinates
    // Children are followed regardless of WS_CLIPCHILDREN, since their pixels in the shared
    // surface were lost as well.
    for (Window* ch : w->children) {
        if (!(ch->style & WS_VISIBLE) || !parentSpace.intersects(ch->rect)) continue;
        Region a = parentSpace.intersect(ch->rect);
        a.offset(-ch->rect.left, -ch->rect.top);
        exposeWindowArea(ch, a, erase);
    }
}

// The same for an area in p's client coordinates. The child given as skip is left out together
// with its subtree, and the desktop takes no part.
void exposeClientArea(Window* p, const Region& area, Window* skip) {
    if (!p || p->isDesktop || area.empty() || !isDrawable(p)) return;
    addUpdate(p, area, true);
    noteEraseNow(p);
    for (Window* ch : p->children) {
        if (ch == skip || !(ch->style & WS_VISIBLE) || !area.intersects(ch->rect)) continue;
        Region a = area.intersect(ch->rect);
        a.offset(-ch->rect.left, -ch->rect.top);
        exposeWindowArea(ch, a, true);
    }
}

namespace {
// An ancestor without WS_CLIPCHILDREN is about to paint over the window:
// erasing and framing it now would be undone, so they wait for its paint.
bool ancestorPaintsOver(const Window* w) {
    IRect r = w->rect;
    for (const Window* a = w; a->parent && !a->parent->isDesktop; a = a->parent) {
        const Window* p = a->parent;
        // From here up the parent's painting leaves the child out, so no higher ancestor is looked
        // at.
        if (p->style & WS_CLIPCHILDREN) return false;
        if (p->update.intersects(r)) return true;
        // Carries the rectangle one level up, into the client coordinates of the next parent.
        r = r.offset(p->client.left, p->client.top);
    }
    return false;
}
}  // namespace

void flushPendingErase() {
    while (!g_eraseNow.empty()) {
        std::vector<HWND> list;
        // Handlers run below may expose further windows. These land in the emptied list, and the
        // outer loop goes on until no more come.
        list.swap(g_eraseNow);
        for (HWND h : list) {
            Window* w = wnd(h);
            // A window skipped here keeps its flags, so BeginPaint or paintNow does the work
            // later.
            if (!w || !isDrawable(w) || ancestorPaintsOver(w)) continue;
            WndRef ref(w);
            if (w->ncPending) ncPaintNow(w);
            // The WM_NCPAINT handler may have destroyed the window, hence the check before
            // erasing.
            if (ref.alive() && w->erasePending && !w->update.empty()) sendErase(w);
        }
    }
}

// ==== Visible regions and DCs =============================================================

Region visibleRegion(Window* w, bool client, bool clipChildren) {
    // Computes, in surface coordinates, what may be drawn: the window's rectangle cut by the
    // client area of each ancestor and by the surface, minus upper siblings and, if asked,
    // children. It is empty for a window that cannot be drawn, so a DC bound to it draws nothing.
    if (!isDrawable(w)) return Region();
    Window* top = topLevelOf(w);
    if (!top || !top->surface) return Region();
    IRect r = client ? clientRectInSurface(w) : windowRectInSurface(w);
    for (Window* a = w; !a->isTopLevel(); a = a->parent) r = r.intersect(clientRectInSurface(a->parent));
    r = r.intersect(top->surface->bounds());
    if (r.empty()) return Region();
    Region rgn(r);
    // What covers the window is gathered first and taken away in one go.
    std::vector<IRect> covers;
    // Done on each level, because a sibling lying over an ancestor covers this window too.
    for (Window* a = w; !a->isTopLevel(); a = a->parent) {
        if (!(a->style & WS_CLIPSIBLINGS)) continue;
        IPoint o = parentOriginInSurface(a);
        for (Window* s : a->parent->children) {
            // The child list runs from top to bottom, so the siblings ahead of a are the ones
            // above it.
            if (s == a) break;
            if (!(s->style & WS_VISIBLE)) continue;
            IRect sr = s->rect.offset(o.x, o.y).intersect(r);
            if (!sr.empty()) covers.push_back(sr);
        }
    }
    if (clipChildren && (w->style & WS_CLIPCHILDREN)) {
        IRect cs = clientRectInSurface(w);  // children are placed in the client area
        for (Window* c : w->children) {
            if (!(c->style & WS_VISIBLE)) continue;
            IRect cr = c->rect.offset(cs.left, cs.top).intersect(r);
            if (!cr.empty()) covers.push_back(cr);
        }
    }
    if (covers.size() == 1) rgn = rgn.subtract(Region(covers[0]));
    else if (!covers.empty()) rgn = rgn.subtract(Region::fromRects(covers));
    return rgn;
}

void retargetDCs() {
    // Screen DCs are in the list as well; bindDC returns early for them.
    for (size_t i = 0; i < g_dcs.size(); ++i) bindDC(g_dcs[i]);
}

void rebindWindowDCs(Window* w) {
    for (size_t i = 0; i < g_dcs.size(); ++i)
        if (g_dcs[i].hwnd == w->hwnd) bindDC(g_dcs[i]);
}

void releaseWindowDCs(Window* w) {
    // The index advances only when nothing was removed, since erase moves the next record into the
    // same place.
    for (size_t i = 0; i < g_dcs.size();) {
        if (g_dcs[i].hwnd == w->hwnd) {
            HDC h = g_dcs[i].hdc;
            g_dcs.erase(g_dcs.begin() + static_cast<ptrdiff_t>(i));
            dcDestroy(h);
        } else {
            ++i;
        }
    }
}

HBRUSH classBackground(Window* w) { return w->cls ? resolveBackgroundBrush(w->cls->background) : 0; }

bool eraseWithClassBrush(Window* w, HDC dc) {
    HBRUSH b = classBackground(w);
    // False tells the caller that the class has no brush and nothing was drawn.
    if (!b) return false;
    RECT rc = toRECT(clientLocal(w));
    FillRect(dc, &rc, b);
    return true;
}

// ==== Paint calls =============================================================================

void paintNow(Window* w) {
    HWND h = w->hwnd;
    if (!isDrawable(w)) return;
    if (w->ncPending) ncPaintNow(w);
    // Looked up again by handle, because the frame handler may have destroyed the window.
    if ((w = wnd(h)) && !w->update.empty()) sendTo(w, WM_PAINT, 0, 0);
}

namespace {
void paintTree(HWND h) {
    Window* w = wnd(h);
    if (!w || !isDrawable(w)) return;
    paintNow(w);
    if (!(w = wnd(h))) return;
    // Handlers can create, destroy or reorder children, so the handles are collected first and
    // each is checked when its turn comes. The order is lowest sibling first, as in findIn.
    std::vector<HWND> kids;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) kids.push_back((*it)->hwnd);
    for (HWND k : kids) paintTree(k);
}

// Sends the pending frame and erase messages down the tree without any WM_PAINT, so the update
// regions remain.
void eraseTree(HWND h, bool children) {
    Window* w = wnd(h);
    if (!w || !isDrawable(w)) return;
    {
        WndRef ref(w);
        if (w->ncPending) ncPaintNow(w);
        if (ref.alive() && w->erasePending && !w->update.empty()) sendErase(w);
    }
    if (!children || !(w = wnd(h))) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) eraseTree(k, true);
}

Region areaOf(Window* w, const RECT* rc, HRGN rgn) {
    // A region takes precedence over a rectangle, and with neither the whole client area is meant.
    // A bad region handle gives an empty area, not the whole window.
    if (rgn) {
        RegionObj* r = regionObj(rgn);
        return r ? r->rgn : Region();
    }
    if (rc) return Region(normalizedRect(rc->left, rc->top, rc->right, rc->bottom));
    return Region(clientLocal(w));
}

void invalidateAll(bool erase) {
    for (Window* t : desktop()->children) invalidateClient(t, Region(clientLocal(t)), erase, true);
}
}  // namespace

void paletteChangedHook(HPALETTE) {
    // True-colour surfaces keep no palette indexes: everything repaints.
    std::vector<HWND> all;
    // Children are in the handle table themselves, which is why the invalidation below does not
    // descend into them.
    handleForEach(W16_OBJ_WINDOW, [&](HANDLE h, void* obj) {
        if (obj && !static_cast<Window*>(obj)->isDesktop) all.push_back(h);
    });
    for (HWND h : all)
        if (Window* w = wnd(h)) invalidateClient(w, Region(clientLocal(w)), true, false);
}

// ==== Pixels and presentation ====================================================================

void surfaceMoveRegion(Surface& s, const Region& dst, int32_t dx, int32_t dy) {
    // The region names where the pixels land; each is read from a place dx to the left and dy
    // above. Source and target may overlap, which makes the order of copying matter.
    const auto& rects = dst.rects();
    if (rects.empty() || (dx == 0 && dy == 0)) return;
    // Bands: runs of rectangles with the same rows.
    std::vector<std::pair<size_t, size_t>> bands;
    for (size_t i = 0; i < rects.size();) {
        size_t j = i + 1;
        while (j < rects.size() && rects[j].top == rects[i].top) ++j;
        bands.emplace_back(i, j);
        i = j;
    }
    // Rows are visited so that every source row is read before it is
    // overwritten: bottom up when moving down, top down otherwise; within a
    // row moving right, spans right to left.
    auto doBand = [&](size_t b) {
        auto [i0, i1] = bands[b];
        int32_t top = rects[i0].top, bottom = rects[i0].bottom;
        for (int32_t k = 0; k < bottom - top; ++k) {
            // Moving down by 2, row 5 is read from row 3. Going bottom up, row 3 has not been
            // overwritten yet at that moment.
            int32_t y = dy > 0 ? bottom - 1 - k : top + k;
            uint32_t* drow = s.row(y);
            const uint32_t* srow = s.row(y - dy);
            for (size_t n = 0; n < i1 - i0; ++n) {
                const IRect& r = rects[(dy == 0 && dx > 0) ? i1 - 1 - n : i0 + n];
                // The source and target of a single span can overlap in a sideways move, so memcpy
                // would not do.
                std::memmove(drow + r.left, srow + r.left - dx,
                             static_cast<size_t>(r.width()) * sizeof(uint32_t));
            }
        }
    };
    if (dy > 0)
        for (size_t b = bands.size(); b-- > 0;) doBand(b);
    else
        for (size_t b = 0; b < bands.size(); ++b) doBand(b);
    s.markDirty(dst.bounds());
}

void presentAll() {
    for (Window* t : desktop()->children) {
        if (!t->host || !t->surface) continue;
        if (backend().showsSurfaces()) t->surface->sync();
        if (t->surface->dirty.empty()) continue;
        IRect d = t->surface->dirty;
        // Emptied before the backend is called, so that anything marked dirty during the call is
        // kept for the next round.
        t->surface->dirty = IRect{};
        backend().present(t->host, *t->surface, d);
    }
}

}  // namespace w16

using namespace w16;

// ---- Invalidation ---------------------------------------------------------------------------------

void InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    // Without a window, every top-level window is invalidated in full and the rectangle is
    // ignored.
    if (!hwnd) {
        invalidateAll(erase != 0);
        return;
    }
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return;
    invalidateClient(w, areaOf(w, rc, 0), erase != 0, true);
}

void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return;
    if (rgn && !regionObj(rgn)) return;
    invalidateClient(w, areaOf(w, nullptr, rgn), erase != 0, true);
}

void ValidateRect(HWND hwnd, const RECT* rc) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return;
    if (!rc) {
        validateClient(w, nullptr);
        return;
    }
    Region r = areaOf(w, rc, 0);
    validateClient(w, &r);
}

void ValidateRgn(HWND hwnd, HRGN rgn) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return;
    if (!rgn) {
        validateClient(w, nullptr);
        return;
    }
    Region r = areaOf(w, nullptr, rgn);
    validateClient(w, &r);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rc, BOOL erase) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) {
        if (rc) *rc = RECT{};
        return FALSE;
    }
    // The rectangle is taken before WM_ERASEBKGND goes out, while the return value reflects the
    // state after it.
    if (rc) *rc = toRECT(w->update.bounds());
    if (erase && w->erasePending && !w->update.empty()) sendErase(w);
    if (!(w = wnd(hwnd))) return FALSE;
    return !w->update.empty();
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = wnd(hwnd);
    RegionObj* r = regionObj(rgn);
    if (!w || !r) return RGN_ERROR;
    // Overwrites the caller's region with a copy; the window's own update region is not used up.
    r->rgn = w->update;
    if (erase && w->erasePending && !w->update.empty()) sendErase(w);
    return r->rgn.complexity();
}

void UpdateWindow(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return;
    // Paints the window and its descendants right away instead of waiting for the queue.
    paintTree(hwnd);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags) {
    Window* w = hwnd ? wnd(hwnd) : nullptr;
    if (!w) {
        // A handle that names no window is an error, but a null handle means all top-level
        // windows, and then only RDW_INVALIDATE and RDW_ERASE count.
        if (hwnd) return FALSE;
        if (flags & RDW_INVALIDATE) invalidateAll((flags & RDW_ERASE) != 0);
        return TRUE;
    }
    if (w->isDesktop) return FALSE;
    Region area = areaOf(w, rc, rgn);
    if (flags & RDW_INVALIDATE) {
        bool erase = (flags & RDW_ERASE) != 0;
        if (flags & RDW_ALLCHILDREN) {
            // Children regardless of WS_CLIPCHILDREN.
            std::vector<std::pair<Window*, Region>> todo{{w, area}};
            while (!todo.empty()) {
                // Each entry pairs a window with an area in its own client coordinates. The loop
                // does the descending itself, so invalidateClient is told to leave the children
                // alone.
                auto [x, a] = todo.back();
                todo.pop_back();
                invalidateClient(x, a, erase, false);
                for (Window* c : x->children) {
                    if (!(c->style & WS_VISIBLE) || !a.intersects(c->client)) continue;
                    Region cr = a.intersect(c->client);
                    cr.offset(-c->client.left, -c->client.top);
                    todo.emplace_back(c, cr);
                }
            }
        } else {
            invalidateClient(w, area, erase, !(flags & RDW_NOCHILDREN));
        }
        if ((flags & RDW_FRAME) && isDrawable(w)) {
            w->ncPending = true;
            updatePaintFlag(w);
        }
    }
    if (flags & RDW_VALIDATE) {
        if (rc || rgn) validateClient(w, &area);
        else validateClient(w, nullptr);
        if (flags & RDW_NOFRAME) {
            w->ncPending = false;
            updatePaintFlag(w);
        }
    }
    // Comes after the invalidation and so also cancels an erase requested in the same call.
    if (flags & RDW_NOERASE) w->erasePending = false;
    if (flags & RDW_ERASENOW) eraseTree(hwnd, !(flags & RDW_NOCHILDREN));
    if (flags & RDW_UPDATENOW) {
        if (flags & RDW_NOCHILDREN) {
            // Erasing may have run handlers that destroyed the window, so the handle is looked up
            // again.
            if ((w = wnd(hwnd))) paintNow(w);
        } else {
            paintTree(hwnd);
        }
    }
    return TRUE;
}

// ---- BeginPaint / EndPaint -------------------------------------------------------------------------

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop || !ps) return 0;
    WndRef ref(w);
    std::memset(ps, 0, sizeof *ps);
    // The frame comes first, and its handler may destroy the window, which the next line catches.
    if (w->ncPending && isDrawable(w)) ncPaintNow(w);
    if (!ref.alive()) return 0;
    // The update region is copied before it is cleared, because the DC, rcPaint and the erase
    // below all depend on it. If it is empty, the DC is still created but has nothing visible to
    // draw on.
    Region upd = w->update.intersect(clientLocal(w));
    HDC dc = makeWindowDC(w, false, &upd);
    bool erase = w->erasePending;
    // The window counts as painted from here on, before any drawing. Whatever is invalidated
    // during WM_ERASEBKGND or the painting itself therefore leads to another WM_PAINT.
    w->update = Region();
    w->erasePending = false;
    updatePaintFlag(w);
    ps->hdc = dc;
    ps->rcPaint = toRECT(upd.bounds());
    ps->fErase = FALSE;
    // A handler that returns 0 has not erased; fErase then tells the program to do it itself.
    if (erase && !upd.empty()) ps->fErase = sendTo(w, WM_ERASEBKGND, dc, 0) == 0;
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* ps) {
    // Only the DC is left to release, since BeginPaint has already cleared the update region.
    if (ps && ps->hdc) releaseRec(ps->hdc);
}

// ---- Window DCs --------------------------------------------------------------------------------------

HDC GetDC(HWND hwnd) {
    userInit();
    if (!hwnd) {
        HDC h = dcCreate(DCKind::Screen, nullptr, backend().screenWidth(), backend().screenHeight());
        // Recorded with window 0 so that ReleaseDC finds it and WindowFromDC answers 0.
        if (h) g_dcs.push_back(DcRec{h, 0, false, std::nullopt});
        return h;
    }
    Window* w = wnd(hwnd);
    if (!w) return 0;
    if (w->isDesktop) return GetDC(0);
    return makeWindowDC(w, false, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!hwnd || (w && w->isDesktop)) return GetDC(0);
    if (!w) return 0;
    return makeWindowDC(w, true, nullptr);
}

// The window argument is ignored; the DC alone identifies the record.
int ReleaseDC(HWND, HDC dc) { return releaseRec(dc) ? 1 : 0; }

HWND WindowFromDC(HDC dc) {
    for (const DcRec& r : g_dcs)
        if (r.hdc == dc) return r.hwnd;
    return 0;
}
