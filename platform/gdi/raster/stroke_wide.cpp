// Wide pens: round caps and round joins, centred on the path.
//
// Coverage rule. The stroke of one call is the union of one capsule per
// segment: the points within w/2 of the segment, boundary included. A pixel
// belongs to it when its centre does. The segment runs between the centres
// of its end pixels for odd widths, and between their top-left corners for
// even widths, so that a horizontal or vertical stroke is exactly w pixels
// across either way.
//
// Everything is computed exactly in integers, in half-pixel units (pixel
// centres are odd, spine points odd or even): per row, each capsule gives
// one interval, the union of its two end discs and its middle band.
#include <cmath>

#include "gdi/raster/line.h"
#include "gdi/raster/line_spans.h"

namespace w16 {
namespace {

__extension__ typedef unsigned __int128 u128;

int64_t isqrt64(int64_t v) {
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

int64_t isqrt128(u128 v) {
    if (v < (u128(1) << 62)) return isqrt64(static_cast<int64_t>(v));
    u128 r = static_cast<u128>(std::sqrt(static_cast<long double>(v)));
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return static_cast<int64_t>(r);
}

// floor(v / k) for k ≠ 0, given inv ≈ 1 / k. Below 2^50 the estimate is
// off by one at most, and one exact test each way settles it; the rows of a
// stroke are computed with these instead of hardware divisions.
inline int64_t floorDivBy(int64_t v, int64_t k, double inv) {
    constexpr int64_t kEstimable = int64_t(1) << 50;
    if (v >= kEstimable || v <= -kEstimable) return floorDiv(v, k);
    int64_t q = static_cast<int64_t>(static_cast<double>(v) * inv);
    if (k > 0) {
        if (q * k > v) --q;
        else if ((q + 1) * k <= v) ++q;
    } else {
        if (q * k < v) --q;
        else if ((q + 1) * k >= v) ++q;
    }
    return q;
}
inline int64_t ceilDivBy(int64_t v, int64_t k, double inv) { return -floorDivBy(-v, k, inv); }

constexpr int64_t kFar = int64_t(1) << 62;

struct Capsule {
    int64_t ax, ay, bx, by;  // spine ends, half-pixel units
    int64_t dx, dy, len2;    // b − a and its squared length
    int64_t band;            // floor(R·|b − a|): the middle band's half width times |b − a|
    double invDx, invDy;     // 1 / dx, 1 / dy (0 when zero)
};

class CapsuleRows {
public:
    explicit CapsuleRows(int64_t radius) : r_(radius), r2_(radius * radius) {
        if (r_ < kTable)
            for (int64_t d = 0; d <= r_; ++d) disc_[d] = isqrt64(r2_ - d * d);
    }

    Capsule make(int64_t ax, int64_t ay, int64_t bx, int64_t by) const {
        Capsule c{ax, ay, bx, by, bx - ax, by - ay, 0, 0, 0.0, 0.0};
        c.len2 = c.dx * c.dx + c.dy * c.dy;
        c.band = isqrt128(static_cast<u128>(r2_) * static_cast<u128>(c.len2));
        if (c.dx) c.invDx = 1.0 / static_cast<double>(c.dx);
        if (c.dy) c.invDy = 1.0 / static_cast<double>(c.dy);
        return c;
    }

    // Pixel columns [lo, hi] of row y inside the capsule; false when none.
    bool row(const Capsule& c, int32_t y, int64_t& lo, int64_t& hi) const {
        const int64_t Y = 2 * int64_t(y) + 1;
        if (c.dx == 0 || c.dy == 0) {
            // Upright capsules (most of a dense series): a row meets the
            // band as wide as the pen, or the nearer end disc alone;
            // level ones: the band joins both end discs.
            int64_t d, x0 = c.ax, x1 = c.bx;
            if (c.dx == 0) {
                int64_t top = std::min(c.ay, c.by), bottom = std::max(c.ay, c.by);
                d = Y < top ? top - Y : Y > bottom ? Y - bottom : 0;
            } else {
                d = Y > c.ay ? Y - c.ay : c.ay - Y;
                if (x0 > x1) std::swap(x0, x1);
            }
            if (d > r_) return false;
            int64_t s = halfWidth(d);
            lo = ceilDiv(x0 - s - 1, 2);
            hi = floorDiv(x1 + s - 1, 2);
            return lo <= hi;
        }
        lo = kFar;
        hi = -kFar;
        disc(c.ax, c.ay, Y, lo, hi);
        disc(c.bx, c.by, Y, lo, hi);
        band(c, Y, lo, hi);
        return lo <= hi;
    }

private:
    // floor(√(R² − d²)) for 0 ≤ d ≤ R.
    int64_t halfWidth(int64_t d) const { return r_ < kTable ? disc_[d] : isqrt64(r2_ - d * d); }

    // Centres X (odd) with (X − sx)² ≤ R² − (Y − sy)².
    void disc(int64_t sx, int64_t sy, int64_t Y, int64_t& lo, int64_t& hi) const {
        int64_t d = Y - sy;
        if (d > r_ || d < -r_) return;
        int64_t s = halfWidth(d < 0 ? -d : d);
        int64_t a = ceilDiv(sx - s - 1, 2), b = floorDiv(sx + s - 1, 2);
        if (a > b) return;
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }

    // Centres whose projection falls on the segment and whose distance from
    // its line is at most R. With u = X − ax, e = Y − ay:
    //   0 ≤ u·dx + e·dy ≤ |d|²   and   |u·dy − e·dx| ≤ band.
    void band(const Capsule& c, int64_t Y, int64_t& lo, int64_t& hi) const {
        const int64_t e = Y - c.ay;
        int64_t uLo = -kFar, uHi = kFar;
        if (!atLeast(c.dx, c.invDx, -e * c.dy, uLo, uHi) ||
            !atMost(c.dx, c.invDx, c.len2 - e * c.dy, uLo, uHi) ||
            !atLeast(c.dy, c.invDy, e * c.dx - c.band, uLo, uHi) ||
            !atMost(c.dy, c.invDy, e * c.dx + c.band, uLo, uHi) || uLo > uHi)
            return;
        int64_t a = ceilDiv(c.ax + uLo - 1, 2), b = floorDiv(c.ax + uHi - 1, 2);
        if (a > b) return;
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }

    // Narrows [uLo, uHi] to u·k ≥ v (inv ≈ 1 / k); false when no u qualifies.
    static bool atLeast(int64_t k, double inv, int64_t v, int64_t& uLo, int64_t& uHi) {
        if (k > 0) uLo = std::max(uLo, ceilDivBy(v, k, inv));
        else if (k < 0) uHi = std::min(uHi, floorDivBy(v, k, inv));
        else return v <= 0;
        return true;
    }
    // Narrows [uLo, uHi] to u·k ≤ v.
    static bool atMost(int64_t k, double inv, int64_t v, int64_t& uLo, int64_t& uHi) {
        if (k > 0) uHi = std::min(uHi, floorDivBy(v, k, inv));
        else if (k < 0) uLo = std::max(uLo, ceilDivBy(v, k, inv));
        else return v >= 0;
        return true;
    }

    // Half widths of the end discs by row distance, for pens below 64 px.
    static constexpr int64_t kTable = 64;
    int64_t r_, r2_;
    int64_t disc_[kTable]{};
};

}  // namespace

void strokeWide(Blitter& blit, const IPoint* pts, int count, bool closed, int32_t width) {
    const IRect clip = blit.clipBounds();
    if (clip.empty() || count < 1) return;
    const int64_t R = width;
    const int64_t odd = width & 1;
    // Rows the stroke can reach.
    int64_t top = pts[0].y, bottom = pts[0].y;
    for (int k = 1; k < count; ++k) {
        top = std::min<int64_t>(top, pts[k].y);
        bottom = std::max<int64_t>(bottom, pts[k].y);
    }
    const int64_t reach = R / 2 + 1;
    int32_t rowTop = static_cast<int32_t>(std::max<int64_t>(top - reach, clip.top));
    int32_t rowBottom = static_cast<int32_t>(std::min<int64_t>(bottom + reach + 1, clip.bottom));
    if (rowTop >= rowBottom) return;

    SpanBuffer& buf = SpanBuffer::scratch();
    buf.reset(rowTop, rowBottom);
    CapsuleRows rows(R);

    auto addSegment = [&](IPoint p, IPoint q) {
        int64_t ax = 2 * int64_t(p.x) + odd, ay = 2 * int64_t(p.y) + odd;
        int64_t bx = 2 * int64_t(q.x) + odd, by = 2 * int64_t(q.y) + odd;
        // Pixel bounds of the capsule, culled against the clip first.
        int64_t x0 = ceilDiv(std::min(ax, bx) - R - 1, 2);
        int64_t x1 = floorDiv(std::max(ax, bx) + R - 1, 2);
        int64_t y0 = ceilDiv(std::min(ay, by) - R - 1, 2);
        int64_t y1 = floorDiv(std::max(ay, by) + R - 1, 2);
        x0 = std::max<int64_t>(x0, clip.left);
        x1 = std::min<int64_t>(x1, clip.right - 1);
        y0 = std::max<int64_t>(y0, rowTop);
        y1 = std::min<int64_t>(y1, rowBottom - 1);
        if (x0 > x1 || y0 > y1) return;
        Capsule c = rows.make(ax, ay, bx, by);
        for (int64_t y = y0; y <= y1; ++y) {
            int64_t lo, hi;
            if (!rows.row(c, static_cast<int32_t>(y), lo, hi)) continue;
            lo = std::max(lo, x0);
            hi = std::min(hi, x1);
            if (lo <= hi)
                buf.add(static_cast<int32_t>(y), static_cast<int32_t>(lo),
                        static_cast<int32_t>(hi + 1), kDash);
        }
    };

    // Consecutive segments on one vertical or horizontal line cover
    // exactly the capsule of the segment spanning them, so they are joined
    // first: a dense series is mostly runs of samples in one column.
    bool pending = false, vertical = false;
    IPoint lo{}, hi{};
    auto flush = [&] {
        if (pending) addSegment(lo, hi);
        pending = false;
    };
    auto add = [&](IPoint p, IPoint q) {
        if (pending && vertical && p.x == lo.x && q.x == lo.x) {
            lo.y = std::min({lo.y, p.y, q.y});
            hi.y = std::max({hi.y, p.y, q.y});
            return;
        }
        if (pending && !vertical && p.y == lo.y && q.y == lo.y) {
            lo.x = std::min({lo.x, p.x, q.x});
            hi.x = std::max({hi.x, p.x, q.x});
            return;
        }
        flush();
        if (p.x == q.x || p.y == q.y) {
            pending = true;
            vertical = p.x == q.x;
            lo = IPoint{std::min(p.x, q.x), std::min(p.y, q.y)};
            hi = IPoint{std::max(p.x, q.x), std::max(p.y, q.y)};
        } else {
            addSegment(p, q);
        }
    };
    if (count == 1) add(pts[0], pts[0]);
    for (int k = 0; k + 1 < count; ++k) add(pts[k], pts[k + 1]);
    if (closed && count > 2) add(pts[count - 1], pts[0]);
    flush();

    buf.resolve([&](int32_t y, int32_t x0, int32_t x1, uint8_t) { blit.hspan(y, x0, x1); });
}

}  // namespace w16
