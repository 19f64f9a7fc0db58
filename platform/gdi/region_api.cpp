// Region objects: creation, combination and queries.
#include <cstdint>
#include <new>
#include <vector>

#include "gdi/objects.h"

using namespace w16;

namespace {

// Creation calls clamp and normalize their corners, or copy their points, and pass a builder to
// newRegion, which runs it, turns running out of memory into 0 and registers the result under a
// handle. The other calls look a handle up with regionObj and work on the rgn held inside the
// object, so changing a region leaves its handle valid. A handle that does not resolve gives
// RGN_ERROR or FALSE, and SetRectRgn then does nothing.
IRect rectFromCorners(int l, int t, int r, int b) {
    return normalizedRect(clampCoord(l), clampCoord(t), clampCoord(r), clampCoord(b));
}

IRect rectFrom(const RECT& rc) { return rectFromCorners(rc.left, rc.top, rc.right, rc.bottom); }

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t toShort(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// Builds the region with make() and wraps it in an object; 0 when memory
// runs out, so callers can tell.
template <typename Make>
HRGN newRegion(Make&& make) {
    auto* o = new (std::nothrow) RegionObj;
    if (!o) return 0;
    try {
        o->rgn = make();
    } catch (const std::bad_alloc&) {
        // The object is not registered yet, so nothing else would free it.
        delete o;
        return 0;
    }
    // Registration comes last, so a handle only ever refers to a finished region.
    return static_cast<HRGN>(gdiRegister(o, W16_OBJ_REGION));
}

bool validFillMode(int mode) { return mode == ALTERNATE || mode == WINDING; }

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return newRegion([&] { return Region(rectFromCorners(left, top, right, bottom)); });
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
    if (!rc) return 0;
    return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    IRect r = rectFromCorners(left, top, right, bottom);
    return newRegion([&] { return Region::fromEllipse(r); });
}

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
    if (!rc) return 0;
    return CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h) {
    return newRegion([&] {
        return Region::fromRoundRect(rectFromCorners(left, top, right, bottom), clampCoord(w),
                                     clampCoord(h));
    });
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    if (!pts || count < 0 || !validFillMode(fillMode)) return 0;
    return newRegion([&] {
        // The copy is made inside the builder so that a failed allocation here also ends as a 0
        // handle.
        std::vector<IPoint> ps(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) ps[i] = IPoint{pts[i].x, pts[i].y};
        return Region::fromPolygon(ps.data(), count, fillMode);
    });
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const int* counts, int polygons, int fillMode) {
    if (!pts || !counts || polygons < 0 || !validFillMode(fillMode)) return 0;
    // Summed in 64 bits so the limit test below sees the true total: two counts of 2000000000 give
    // 4000000000, which is refused, while a 32-bit sum would overflow.
    int64_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        // A negative count could hide in the sum: 5 and -2 would copy only 3 points, though the
        // first polygon needs 5.
        if (counts[i] < 0) return 0;
        total += counts[i];
    }
    if (total > INT32_MAX) return 0;
    return newRegion([&] {
        std::vector<IPoint> ps(static_cast<size_t>(total));
        for (size_t i = 0; i < ps.size(); ++i) ps[i] = IPoint{pts[i].x, pts[i].y};
        return Region::fromPolyPolygon(ps.data(), counts, polygons, fillMode);
    });
}

void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    if (RegionObj* o = regionObj(rgn)) o->rgn = Region(rectFromCorners(left, top, right, bottom));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    RegionObj* d = regionObj(dst);
    RegionObj* ra = regionObj(a);
    if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
    RegionObj* rb = nullptr;
    // RGN_COPY never looks at b, so any value, even 0, is accepted for it.
    if (mode != RGN_COPY && !(rb = regionObj(b))) return RGN_ERROR;
    try {
        // dst may be a or b: compute first, then assign.
        Region r;
        switch (mode) {
            case RGN_AND: r = ra->rgn.intersect(rb->rgn); break;
            case RGN_OR: r = ra->rgn.unite(rb->rgn); break;
            case RGN_XOR: r = ra->rgn.exclusiveOr(rb->rgn); break;
            case RGN_DIFF: r = ra->rgn.subtract(rb->rgn); break;
            default: r = ra->rgn; break;
        }
        // Reached only when the whole result was built, so running out of memory during the
        // combination leaves dst with its old region.
        d->rgn = std::move(r);
    } catch (const std::bad_alloc&) {
        return RGN_ERROR;
    }
    return d->rgn.complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObj* ra = regionObj(a);
    RegionObj* rb = regionObj(b);
    // Comparing rectangle lists is enough because the banded form is unique for a set of pixels.
    // Two handles that do not resolve are not equal.
    return ra && rb && ra->rgn == rb->rgn;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObj* o = regionObj(rgn);
    if (!o) return RGN_ERROR;
    o->rgn.offset(dx, dy);
    return o->rgn.complexity();
}

int GetRgnBox(HRGN rgn, RECT* rc) {
    RegionObj* o = regionObj(rgn);
    if (!o || !rc) return RGN_ERROR;
    const IRect& b = o->rgn.bounds();
    rc->left = toShort(b.left);
    rc->top = toShort(b.top);
    rc->right = toShort(b.right);
    rc->bottom = toShort(b.bottom);
    return o->rgn.complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObj* o = regionObj(rgn);
    return o && o->rgn.contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rc) {
    RegionObj* o = regionObj(rgn);
    // rectFrom puts swapped corners in order first, so a rectangle given bottom-right to top-left
    // tests the same area.
    return o && rc && o->rgn.intersects(rectFrom(*rc));
}
