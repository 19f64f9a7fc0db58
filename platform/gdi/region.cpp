// Region algebra over the y-x banded form.
//
//   BandWriter      appends bands and keeps the form canonical as it goes
//   combine()       the band sweep behind intersect, unite, subtract, exclusiveOr
//   Region members  construction, queries, rectangle clip, offset
//
// The shape constructors (ellipse, round rectangle, polygons) live in
// region_shapes.cpp.
#include "gdi/region.h"

#include <algorithm>
#include <climits>

#include <w16/gdi.h>

namespace w16 {
namespace {

// Set operations on pixel regions held as a list of half-open rectangles, sorted by top and then
// left, where the rectangles of one band share top and bottom. Two-region operations first try
// answers that follow from emptiness or the bounds, then run combine(), which cuts both lists into
// common row ranges and passes each range through BandWriter. Joining touching spans and equal
// stacked bands there gives an area one representation, which the single-rectangle tests and the
// binary search in the queries build on. Results assembled from rectangles get their bounds from
// boundsOf() afterwards, so the list and the cached bounds must change together.
enum class Op { And, Or, Diff, Xor };

// With both inputs false every operation answers false, so nothing is written outside the two
// regions and a span is closed once both lists run out.
inline bool keep(Op op, bool a, bool b) {
    switch (op) {
        case Op::And: return a && b;
        case Op::Or: return a || b;
        case Op::Diff: return a && !b;
        case Op::Xor: return a != b;
    }
    return false;
}

// Top and bottom come straight from the first and last rectangle because the list is in band
// order; left and right need the scan, as any band may be the widest.
IRect boundsOf(const std::vector<IRect>& rs) {
    if (rs.empty()) return IRect{};
    IRect b{rs.front().left, rs.front().top, rs.front().right, rs.back().bottom};
    for (const IRect& r : rs) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
    }
    return b;
}

// Collects bands from top to bottom. Spans must arrive left to right; spans
// that touch are joined, empty bands vanish, and a band that continues the
// previous one with the same spans just extends it downwards.
class BandWriter {
public:
    explicit BandWriter(std::vector<IRect>& out) : out_(out) {}

    void begin(int32_t top, int32_t bottom) {
        top_ = top;
        bottom_ = bottom;
        start_ = out_.size();
    }
    void span(int32_t left, int32_t right) {
        if (left >= right) return;
        // The test against start_ limits joining to the band being written; without it a span
        // could merge into the last rectangle of the band above.
        if (out_.size() > start_ && out_.back().right >= left) {
            out_.back().right = std::max(out_.back().right, right);
            return;
        }
        out_.push_back(IRect{left, top_, right, bottom_});
    }
    // Rows 0 to 10 with span 5..8, followed by rows 10 to 20 with the same span, end up as one
    // rectangle over rows 0 to 20. An empty band leaves prev_ alone, and the bottom == top_ test
    // then stops a join across the gap.
    void end() {
        size_t n = out_.size() - start_;
        if (n == 0) return;
        // The previous band occupies prev_ up to start_, so that difference is its span count, and
        // sameSpans() may index both bands up to n.
        if (hasPrev_ && start_ - prev_ == n && out_[prev_].bottom == top_ && sameSpans(n)) {
            for (size_t i = prev_; i < start_; ++i) out_[i].bottom = bottom_;
            out_.resize(start_);
            return;
        }
        prev_ = start_;
        hasPrev_ = true;
    }
    void copyBand(const IRect* b, const IRect* e, int32_t top, int32_t bottom) {
        begin(top, bottom);
        for (; b != e; ++b) span(b->left, b->right);
        end();
    }

private:
    bool sameSpans(size_t n) const {
        for (size_t i = 0; i < n; ++i) {
            const IRect& p = out_[prev_ + i];
            const IRect& c = out_[start_ + i];
            if (p.left != c.left || p.right != c.right) return false;
        }
        return true;
    }

    std::vector<IRect>& out_;
    // Positions are kept as indices because push_back may reallocate the vector.
    size_t start_ = 0, prev_ = 0;
    bool hasPrev_ = false;
    int32_t top_ = 0, bottom_ = 0;
};

const IRect* bandEnd(const IRect* p, const IRect* e) {
    if (p == e) return e;
    int32_t top = p->top;
    while (p != e && p->top == top) ++p;
    return p;
}

// One band's spans of a against b: walk the edges left to right and write a
// span wherever the operation's answer turns on and off.
void combineSpans(Op op, const IRect* a, const IRect* ae, const IRect* b, const IRect* be,
                  BandWriter& w) {
    // inA and inB tell whether the next edge of each list is a right or a left one. For 0..10
    // against 5..15, Xor turns on at 0, off at 5, on at 10 and off at 15, giving 0..5 and 10..15;
    // And gives 5..10.
    bool inA = false, inB = false, on = false;
    int32_t start = 0;
    while (a != ae || b != be) {
        int32_t xa = a != ae ? (inA ? a->right : a->left) : INT32_MAX;
        int32_t xb = b != be ? (inB ? b->right : b->left) : INT32_MAX;
        int32_t x = std::min(xa, xb);
        // Consume every edge at x before deciding, so touching spans join.
        while (a != ae && (inA ? a->right : a->left) == x) {
            if (inA) ++a;
            inA = !inA;
        }
        while (b != be && (inB ? b->right : b->left) == x) {
            if (inB) ++b;
            inB = !inB;
        }
        bool now = keep(op, inA, inB);
        if (now != on) {
            if (now) start = x;
            else w.span(start, x);
            on = now;
        }
    }
}

std::vector<IRect> combine(const std::vector<IRect>& ra, const std::vector<IRect>& rb, Op op) {
    std::vector<IRect> out;
    // Only a starting guess: crossing stripes can produce more rectangles than both inputs
    // together.
    out.reserve(ra.size() + rb.size());
    BandWriter w(out);
    // These say whether rows covered by one region alone survive, so such rows can be copied or
    // skipped without an edge walk.
    const bool keepA = keep(op, true, false), keepB = keep(op, false, true);
    const IRect *a = ra.data(), *ae = a + ra.size();
    const IRect *b = rb.data(), *be = b + rb.size();
    const IRect* aEnd = bandEnd(a, ae);
    const IRect* bEnd = bandEnd(b, be);
    // Starting below all bands makes the first pass merely move y to the first top. Uniting rows
    // 0..10 with rows 5..20 then steps through 0, 5, 10 and 20, writing 0..5 from a, 5..10 from
    // both and 10..20 from b.
    int32_t y = INT32_MIN;
    while (a != ae || b != be) {
        // Intersect can stop when either list ends and subtract when a ends, since no later row
        // could be kept.
        if ((!keepA && b == be) || (!keepB && a == ae)) break;
        // Finished bands are dropped before y1 is chosen, so each remaining edge lies below y and
        // the sweep always advances. The continue rechecks the end of the list before the new band
        // is read.
        if (a != ae && a->bottom <= y) {
            a = aEnd;
            aEnd = bandEnd(a, ae);
            continue;
        }
        if (b != be && b->bottom <= y) {
            b = bEnd;
            bEnd = bandEnd(b, be);
            continue;
        }
        bool aOn = a != ae && a->top <= y;
        bool bOn = b != be && b->top <= y;
        int32_t aNext = a == ae ? INT32_MAX : aOn ? a->bottom : a->top;
        int32_t bNext = b == be ? INT32_MAX : bOn ? b->bottom : b->top;
        int32_t y1 = std::min(aNext, bNext);
        if (aOn && bOn) {
            w.begin(y, y1);
            combineSpans(op, a, aEnd, b, bEnd, w);
            w.end();
        } else if (aOn && keepA) {
            w.copyBand(a, aEnd, y, y1);
        } else if (bOn && keepB) {
            w.copyBand(b, bEnd, y, y1);
        }
        y = y1;
    }
    out.shrink_to_fit();
    return out;
}

bool isRect(const std::vector<IRect>& rs) { return rs.size() == 1; }

bool covers(const IRect& outer, const IRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Edges are half-open, so rectangles that merely touch, one ending at 10 and the other starting at
// 10, share no pixel.
bool disjoint(const IRect& a, const IRect& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

}  // namespace

Region::Region(const IRect& r) {
    if (r.empty()) return;
    rects_.push_back(r);
    bounds_ = r;
}

int Region::complexity() const {
    if (rects_.empty()) return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts rectangles in any order, overlapping or empty. Five of them are reduced to 3, then 2,
// then 1 region.
Region Region::fromRects(const std::vector<IRect>& rects) {
    std::vector<IRect> rs;
    rs.reserve(rects.size());
    for (const IRect& r : rects)
        if (!r.empty()) rs.push_back(r);
    if (rs.empty()) return Region();
    if (rs.size() == 1) return Region(rs.front());
    // Sorted by top, neighbours in the list are mostly neighbours on the
    // page, so the pairwise unions stay small.
    std::sort(rs.begin(), rs.end(), [](const IRect& p, const IRect& q) {
        return p.top != q.top ? p.top < q.top : p.left < q.left;
    });
    std::vector<Region> level;
    level.reserve(rs.size());
    for (const IRect& r : rs) level.emplace_back(r);
    while (level.size() > 1) {
        size_t n = 0;
        // n never passes i, so a result overwrites only regions already consumed, and unite()
        // finishes its result before the assignment.
        for (size_t i = 0; i + 1 < level.size(); i += 2) level[n++] = level[i].unite(level[i + 1]);
        if (level.size() % 2) level[n++] = std::move(level.back());
        level.resize(n);
    }
    return std::move(level.front());
}

Region Region::intersect(const Region& o) const {
    if (empty() || o.empty() || disjoint(bounds_, o.bounds_)) return Region();
    // A single rectangle that covers the other's bounds cannot cut anything from it, so the sweep
    // is skipped.
    if (isRect(rects_) && covers(bounds_, o.bounds_)) return o;
    if (isRect(o.rects_) && covers(o.bounds_, bounds_)) return *this;
    Region r;
    r.rects_ = combine(rects_, o.rects_, Op::And);
    r.bounds_ = boundsOf(r.rects_);
    return r;
}

Region Region::unite(const Region& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    // Disjoint bounds give no shortcut here: the two lists still have to be interleaved into
    // bands.
    if (isRect(rects_) && covers(bounds_, o.bounds_)) return *this;
    if (isRect(o.rects_) && covers(o.bounds_, bounds_)) return o;
    Region r;
    r.rects_ = combine(rects_, o.rects_, Op::Or);
    r.bounds_ = boundsOf(r.rects_);
    return r;
}

Region Region::subtract(const Region& o) const {
    if (empty() || o.empty() || disjoint(bounds_, o.bounds_)) return *this;
    if (isRect(o.rects_) && covers(o.bounds_, bounds_)) return Region();
    Region r;
    r.rects_ = combine(rects_, o.rects_, Op::Diff);
    r.bounds_ = boundsOf(r.rects_);
    return r;
}

Region Region::exclusiveOr(const Region& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    // Covering bounds don't settle this case, because the inner region has to be cut out of the
    // outer one.
    Region r;
    r.rects_ = combine(rects_, o.rects_, Op::Xor);
    r.bounds_ = boundsOf(r.rects_);
    return r;
}

Region Region::intersect(const IRect& clip) const {
    if (empty() || clip.empty() || disjoint(bounds_, clip)) return Region();
    if (covers(clip, bounds_)) return *this;
    Region r;
    BandWriter w(r.rects_);
    const IRect* e = rects_.data() + rects_.size();
    const IRect* p = rects_.data() + firstBandAtOrBelow(clip.top);
    while (p != e && p->top < clip.bottom) {
        const IRect* pe = bandEnd(p, e);
        w.begin(std::max(p->top, clip.top), std::min(p->bottom, clip.bottom));
        // Spans outside the clip come out reversed or empty and span() drops them: 30..40 against
        // a clip of 10..20 becomes 30..20. Bands that differed only outside the clip become equal
        // and are joined by end().
        for (; p != pe; ++p) w.span(std::max(p->left, clip.left), std::min(p->right, clip.right));
        w.end();
    }
    r.bounds_ = boundsOf(r.rects_);
    return r;
}

void Region::offset(int32_t dx, int32_t dy) {
    if (empty() || (dx == 0 && dy == 0)) return;
    auto inRange = [](int64_t v) { return v >= -kCoordLimit && v <= kCoordLimit; };
    // Checking the bounds covers every rectangle inside them, and the 64-bit sums cannot overflow.
    // A plain shift keeps order and gaps, so no rebuild is needed.
    if (inRange(int64_t(bounds_.left) + dx) && inRange(int64_t(bounds_.right) + dx) &&
        inRange(int64_t(bounds_.top) + dy) && inRange(int64_t(bounds_.bottom) + dy)) {
        for (IRect& r : rects_) r = r.offset(dx, dy);
        bounds_ = bounds_.offset(dx, dy);
        return;
    }
    // Pushed past the coordinate range: pin at the limit, where rectangles may
    // flatten away or meet, so rebuild.
    std::vector<IRect> moved;
    moved.reserve(rects_.size());
    for (const IRect& r : rects_) {
        moved.push_back(IRect{clampCoord(int64_t(r.left) + dx), clampCoord(int64_t(r.top) + dy),
                              clampCoord(int64_t(r.right) + dx),
                              clampCoord(int64_t(r.bottom) + dy)});
    }
    *this = fromRects(moved);
}

// With bands at rows 0..10 and 10..20, y = 10 finds the second. The band found may start below y
// when y falls in a gap, so callers must test its top; the list size is returned when no band is
// left.
size_t Region::firstBandAtOrBelow(int32_t y) const {
    // Bottoms never decrease along the list, and all rectangles of a band
    // share one, so the first bottom below y starts that band.
    auto it = std::upper_bound(rects_.begin(), rects_.end(), y,
                               [](int32_t v, const IRect& r) { return v < r.bottom; });
    return static_cast<size_t>(it - rects_.begin());
}

bool Region::contains(int32_t x, int32_t y) const {
    if (!bounds_.contains(x, y)) return false;
    for (size_t i = firstBandAtOrBelow(y); i < rects_.size(); ++i) {
        const IRect& r = rects_[i];
        // The search guarantees bottom > y for all that follows. A top below y means a gap or the
        // end of y's band, and a left beyond x means the remaining spans of the band lie further
        // right.
        if (r.top > y || r.left > x) return false;
        if (x < r.right) return true;
    }
    return false;
}

bool Region::intersects(const IRect& q) const {
    if (empty() || q.empty() || disjoint(bounds_, q)) return false;
    // Every rectangle from here on ends below q.top, so a top above q.bottom and a horizontal
    // overlap are enough for a hit. Unlike contains(), the walk may cross several bands.
    for (size_t i = firstBandAtOrBelow(q.top); i < rects_.size(); ++i) {
        const IRect& r = rects_[i];
        if (r.top >= q.bottom) return false;
        if (r.left < q.right && r.right > q.left) return true;
    }
    return false;
}

}  // namespace w16
