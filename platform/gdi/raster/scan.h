// Scan converters for filled shapes: polygons, ellipses and round
// rectangles, in device or surface pixels. They only compute which pixels
// belong to a shape, row by row; painting and clipping are the callers'.
//
// Sampling rule: a pixel (x, y) belongs to a shape when its centre
// (x + 0.5, y + 0.5) does.
// - Polygons: a centre exactly on an edge belongs to the shape when the
//   shape lies to its right or below it (left and top edges in, right and
//   bottom edges out), so polygons that share an edge never share a pixel.
// - Ellipses: a centre exactly on the curve belongs to the shape, which
//   keeps ellipses symmetric about both axes.
//
// Sections: spans · polygons · ellipses and round rectangles · sectors
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/geometry.h"

namespace w16 {

// ==== Spans =======================================================================

// Pixels [x0, x1) of one row; empty when x0 >= x1.
struct Span {
    int32_t x0 = 0, x1 = 0;
    bool empty() const { return x1 <= x0; }
};

// Receives a shape's rows from top to bottom. The spans of a row are sorted,
// disjoint, not touching and not empty; rows without pixels are skipped.
class SpanSink {
public:
    virtual void row(int32_t y, const Span* spans, int count) = 0;

protected:
    ~SpanSink() = default;
};

// ==== Polygons ====================================================================

// One or more closed polygons filled together, ALTERNATE (1: a centre is
// inside when a ray from it crosses the edges an odd number of times) or
// WINDING (2: when the edges wind around it a nonzero number of times).
// Coordinates must lie within ±kCoordLimit; any input, self-intersecting
// or degenerate, is accepted.
class PolygonScan {
public:
    // counts[i] vertices of polygon i follow one another in pts; each
    // polygon closes back to its first vertex.
    PolygonScan(const IPoint* pts, const int* counts, int polygons, int fillMode);
    PolygonScan(const IPoint* pts, int count, int fillMode) : PolygonScan(pts, &count, 1, fillMode) {}

    // Rows and columns that may hold pixels.
    const IRect& bounds() const { return bounds_; }
    // Produces the rows of [y0, y1) that hold pixels.
    void scan(int32_t y0, int32_t y1, SpanSink& sink);

private:
    struct Edge {
        int32_t top, bottom;  // rows top ≤ y < bottom cross the edge
        int32_t x0, y0;       // upper vertex
        int64_t dx, dy;       // towards the lower vertex, dy > 0
        int dir;              // +1 drawn downwards, −1 upwards
    };
    // An edge crossing the current row. Its first pixel to the right of the
    // crossing is ceil(num / den), kept as quotient and remainder so that
    // stepping a row stays exact without a division.
    struct Active {
        int64_t q, rem;  // num = q·den + rem, 0 ≤ rem < den
        int64_t stepQ, stepR, den;
        int32_t bottom;
        int dir;
        int32_t x() const { return static_cast<int32_t>(q + (rem != 0)); }
    };
    void activate(const Edge& e, int32_t y);

    std::vector<Edge> edges_;  // sorted by top
    std::vector<Active> active_;
    std::vector<Span> spans_;
    IRect bounds_;
    bool winding_;
};

// ==== Ellipses and round rectangles ===================================================

// The ellipse inscribed in a box [left, right) × [top, bottom). Every row of
// an ellipse is one span.
class EllipseScan {
public:
    explicit EllipseScan(const IRect& box) : box_(box) {}
    const IRect& bounds() const { return box_; }
    Span row(int32_t y) const;

private:
    IRect box_;
};

// A rectangle whose corners are quarters of an ellipse of ellipseW ×
// ellipseH pixels (clamped to the box). With the ellipse as large as the
// box it is that box's ellipse; with a zero size, the box itself.
class RoundRectScan {
public:
    RoundRectScan(const IRect& box, int32_t ellipseW, int32_t ellipseH);
    const IRect& bounds() const { return box_; }
    Span row(int32_t y) const;

private:
    IRect box_;
    EllipseScan corner_;
    int32_t ew_, eh_;
};

// ==== Sectors =====================================================================

// The directions swept counter-clockwise (as seen on the screen, y down)
// from one ray to another around a centre. Rays and points are given in
// doubled coordinates (2·x, 2·y) so that centres between pixels stay
// exact; the sweep is half-open: the start ray is in, the end ray out.
// Equal start and end directions sweep the full turn.
class Sector {
public:
    // cx2, cy2: doubled centre; (sx, sy), (ex, ey): doubled points on the
    // start and end rays (a point at the centre reads as pointing right).
    Sector(int64_t cx2, int64_t cy2, int64_t sx2, int64_t sy2, int64_t ex2, int64_t ey2);
    bool full() const { return full_; }
    // Whether the centre of pixel (x, y) lies in the sweep (the pixel at the
    // centre itself always does).
    bool contains(int32_t x, int32_t y) const;

private:
    bool half(int64_t vx, int64_t vy) const;  // false: first 180° from the start
    int64_t cx2_, cy2_;
    int64_t sx_, sy_, ex_, ey_;  // directions, y pointing up
    bool full_ = false;
    bool endHalf_ = false;
};

}  // namespace w16
