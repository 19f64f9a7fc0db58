// Polygon scan conversion with an active edge list. Crossings are kept as
// exact rationals, so the result equals a per-pixel point-in-polygon test
// at the pixel centres for any input inside the coordinate limit.
#include <algorithm>

#include "gdi/raster/scan.h"

namespace w16 {
namespace {

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

PolygonScan::PolygonScan(const IPoint* pts, const int* counts, int polygons, int fillMode)
    : winding_(fillMode == 2) {
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    const IPoint* p = pts;
    for (int k = 0; k < polygons && pts && counts; ++k) {
        int n = std::max(counts[k], 0);
        for (int i = 0; i < n && n >= 2; ++i) {
            IPoint a = p[i], b = p[(i + 1) % n];
            a = IPoint{clampCoord(a.x), clampCoord(a.y)};
            b = IPoint{clampCoord(b.x), clampCoord(b.y)};
            if (!any) {
                minX = maxX = a.x;
                minY = maxY = a.y;
                any = true;
            }
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            if (a.y == b.y) continue;  // a horizontal edge crosses no row centre
            int dir = a.y < b.y ? 1 : -1;
            if (dir < 0) std::swap(a, b);
            edges_.push_back(Edge{a.y, b.y, a.x, a.y, int64_t(b.x) - a.x, int64_t(b.y) - a.y, dir});
        }
        p += n;
    }
    // Pixel centres strictly inside the vertices' hull: columns and rows
    // [min, max).
    if (any && minX < maxX && minY < maxY) bounds_ = IRect{minX, minY, maxX, maxY};
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.top < b.top; });
    active_.reserve(edges_.size());
    spans_.reserve(edges_.size() / 2 + 1);
}

void PolygonScan::activate(const Edge& e, int32_t y) {
    // Crossing at row centre y + 0.5: c = x0 + (y + 0.5 − y0)·dx/dy; the
    // first pixel whose centre is at or right of it is ceil(c − 0.5)
    // = ceil(num / den) with den = 2·dy.
    Active a;
    a.den = 2 * e.dy;
    int64_t num = 2 * int64_t(e.x0) * e.dy + (2 * (int64_t(y) - e.y0) + 1) * e.dx - e.dy;
    a.q = floorDiv(num, a.den);
    a.rem = num - a.q * a.den;
    a.stepQ = floorDiv(2 * e.dx, a.den);
    a.stepR = 2 * e.dx - a.stepQ * a.den;
    a.bottom = e.bottom;
    a.dir = e.dir;
    active_.push_back(a);
}

void PolygonScan::scan(int32_t y0, int32_t y1, SpanSink& sink) {
    if (bounds_.empty()) return;
    y0 = std::max(y0, bounds_.top);
    y1 = std::min(y1, bounds_.bottom);
    active_.clear();
    size_t next = 0;
    int32_t y = y0;
    while (y < y1) {
        if (active_.empty()) {
            // Skip rows that no edge crosses.
            while (next < edges_.size() && edges_[next].bottom <= y) ++next;
            if (next == edges_.size()) break;
            y = std::max(y, edges_[next].top);
            if (y >= y1) break;
        }
        for (; next < edges_.size() && edges_[next].top <= y; ++next)
            if (edges_[next].bottom > y) activate(edges_[next], y);

        // Crossings change order only where edges intersect, so the list is
        // nearly sorted from the row before.
        for (size_t i = 1; i < active_.size(); ++i) {
            Active a = active_[i];
            int32_t ax = a.x();
            size_t j = i;
            for (; j > 0 && active_[j - 1].x() > ax; --j) active_[j] = active_[j - 1];
            active_[j] = a;
        }

        spans_.clear();
        auto emit = [&](int32_t x0, int32_t x1) {
            if (x0 >= x1) return;
            if (!spans_.empty() && spans_.back().x1 >= x0)
                spans_.back().x1 = std::max(spans_.back().x1, x1);
            else
                spans_.push_back(Span{x0, x1});
        };
        if (winding_) {
            int w = 0;
            int32_t start = 0;
            for (const Active& a : active_) {
                int before = w;
                w += a.dir;
                if (before == 0 && w != 0) start = a.x();
                else if (before != 0 && w == 0) emit(start, a.x());
            }
        } else {
            for (size_t i = 0; i + 1 < active_.size(); i += 2) emit(active_[i].x(), active_[i + 1].x());
        }
        if (!spans_.empty()) sink.row(y, spans_.data(), static_cast<int>(spans_.size()));

        ++y;
        size_t keep = 0;
        for (Active& a : active_) {
            if (a.bottom <= y) continue;
            a.q += a.stepQ;
            a.rem += a.stepR;
            if (a.rem >= a.den) {
                a.rem -= a.den;
                ++a.q;
            }
            active_[keep++] = a;
        }
        active_.resize(keep);
    }
}

}  // namespace w16
