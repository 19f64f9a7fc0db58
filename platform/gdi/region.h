// Regions as y-x banded rectangle lists: rectangles sorted by top, then
// left; the rectangles of one band share top and bottom, do not overlap or
// touch, and vertically adjacent bands with identical spans are merged. The
// empty region has no rectangles.
#pragma once

#include <vector>

#include "gdi/geometry.h"

namespace w16 {

class Region {
public:
    Region() = default;
    explicit Region(const IRect& r);

    static Region fromRect(const IRect& r) { return Region(r); }
    // Pixels whose centres lie inside the ellipse inscribed in r (right and
    // bottom excluded), the same set Ellipse fills.
    static Region fromEllipse(const IRect& r);
    static Region fromRoundRect(const IRect& r, int32_t ellipseW, int32_t ellipseH);
    // fillMode: ALTERNATE (1) or WINDING (2); same pixels as Polygon's interior.
    static Region fromPolygon(const IPoint* pts, int count, int fillMode);
    static Region fromPolyPolygon(const IPoint* pts, const int* counts, int polygons, int fillMode);
    // Builds a region from arbitrary (possibly overlapping) rectangles.
    static Region fromRects(const std::vector<IRect>& rects);

    bool empty() const { return rects_.empty(); }
    const std::vector<IRect>& rects() const { return rects_; }
    const IRect& bounds() const { return bounds_; }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;

    Region intersect(const Region& o) const;
    Region unite(const Region& o) const;
    Region subtract(const Region& o) const;
    Region exclusiveOr(const Region& o) const;
    Region intersect(const IRect& r) const;
    void offset(int32_t dx, int32_t dy);

    bool contains(int32_t x, int32_t y) const;
    bool intersects(const IRect& r) const;
    bool operator==(const Region& o) const { return rects_ == o.rects_; }

    // Index of the first rectangle of the band that holds row y, or of the
    // first band below it; rects().size() when none. Lets the blitter walk a
    // row's spans without scanning the whole list.
    size_t firstBandAtOrBelow(int32_t y) const;

private:
    std::vector<IRect> rects_;
    IRect bounds_;
    friend class RegionBuilder;
};

}  // namespace w16
