// Regions of ellipses, round rectangles and polygons, built in banded form
// straight from the scan converters, so they hold exactly the pixels that
// the filled shapes paint.
#include "gdi/raster/scan.h"
#include "gdi/region.h"

namespace w16 {

// Rows arrive top to bottom with sorted, disjoint, non-touching spans; a
// row that continues the band above with the same spans extends it.
class RegionBuilder final : public SpanSink {
public:
    void row(int32_t y, const Span* spans, int count) override;
    Region finish();

private:
    std::vector<IRect> rects_;
    size_t bandStart_ = 0;
    bool hasBand_ = false;
    IRect bounds_;
};

void RegionBuilder::row(int32_t y, const Span* spans, int count) {
    if (count <= 0) return;
    if (hasBand_ && rects_.back().bottom == y && rects_.size() - bandStart_ == size_t(count)) {
        bool same = true;
        for (int i = 0; i < count && same; ++i) {
            const IRect& r = rects_[bandStart_ + i];
            same = r.left == spans[i].x0 && r.right == spans[i].x1;
        }
        if (same) {
            for (size_t i = bandStart_; i < rects_.size(); ++i) rects_[i].bottom = y + 1;
            bounds_.bottom = y + 1;
            return;
        }
    }
    bandStart_ = rects_.size();
    hasBand_ = true;
    for (int i = 0; i < count; ++i) rects_.push_back(IRect{spans[i].x0, y, spans[i].x1, y + 1});
    bounds_ = bounds_.unite(IRect{spans[0].x0, y, spans[count - 1].x1, y + 1});
}

Region RegionBuilder::finish() {
    Region r;
    r.rects_ = std::move(rects_);
    r.bounds_ = r.rects_.empty() ? IRect{} : bounds_;
    rects_.clear();
    hasBand_ = false;
    bounds_ = IRect{};
    return r;
}

namespace {

template <typename Shape>
Region fromRowShape(const Shape& shape) {
    RegionBuilder b;
    const IRect& box = shape.bounds();
    for (int32_t y = box.top; y < box.bottom; ++y) {
        Span s = shape.row(y);
        if (!s.empty()) b.row(y, &s, 1);
    }
    return b.finish();
}

}  // namespace

Region Region::fromEllipse(const IRect& r) { return fromRowShape(EllipseScan(r)); }

Region Region::fromRoundRect(const IRect& r, int32_t ellipseW, int32_t ellipseH) {
    return fromRowShape(RoundRectScan(r, ellipseW, ellipseH));
}

Region Region::fromPolygon(const IPoint* pts, int count, int fillMode) {
    return fromPolyPolygon(pts, &count, 1, fillMode);
}

Region Region::fromPolyPolygon(const IPoint* pts, const int* counts, int polygons, int fillMode) {
    PolygonScan scan(pts, counts, polygons, fillMode);
    RegionBuilder b;
    scan.scan(scan.bounds().top, scan.bounds().bottom, b);
    return b.finish();
}

}  // namespace w16
