/*
 * Draws polylines pixel by pixel with exact integer arithmetic. Both strokers settle coverage
 * before they paint, so a pixel crossed by several segments goes through the ROP2 once: strokeThin
 * gathers dash and gap marks for the whole path in a map and paints from it at the end, while
 * strokeWide stops at the first segment that covers the pixel. No state outlives a call; a caller
 * continues a dash pattern by passing the returned phase to the next strokeThin.
 */
#include "gdi/raster/reference.h"

#include <vector>

#include "gdi/raster/blitter.h"

namespace w16::ref {
namespace {

__extension__ typedef __int128 i128;

// Integer division truncates towards zero, so an inexact negative quotient is lowered by one: -5 /
// 2 gives q = -2, r = -1 and the result -3.
int64_t floorDivide(int64_t a, int64_t b) {
    int64_t q = a / b, r = a % b;
    return (r != 0 && ((r < 0) != (b < 0))) ? q - 1 : q;
}

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

IRect visible(const Canvas& c, const IRect& clip) {
    return clip.intersect(IRect{0, 0, c.width, c.height});
}

// Does no bounds check: callers pass only pixels inside the rectangle from visible().
void paint(Canvas& c, int32_t x, int32_t y, uint32_t pixel, int rop2) {
    uint32_t& d = c.pixels[static_cast<intptr_t>(y) * c.stride + x];
    d = applyRop2(rop2, pixel, d) & 0xFFFFFFu;
}

}  // namespace

// Ties round to the larger coordinate whichever way the line is drawn: (0,0) to (4,2) at i = 1
// gives y = (4 + 4) / 8 = 1, and the reverse line meets the same pixel at i = 3. Equal end points
// would divide by zero; strokeThin never asks for a pixel of such a segment.
IPoint linePixel(IPoint p0, IPoint p1, int64_t i) {
    int64_t dx = int64_t(p1.x) - p0.x, dy = int64_t(p1.y) - p0.y;
    if (magnitude(dx) >= magnitude(dy)) {
        int64_t n = magnitude(dx);
        return IPoint{static_cast<int32_t>(p0.x + (dx > 0 ? i : -i)),
                      static_cast<int32_t>(p0.y + floorDivide(2 * i * dy + n, 2 * n))};
    }
    int64_t n = magnitude(dy);
    return IPoint{static_cast<int32_t>(p0.x + floorDivide(2 * i * dx + n, 2 * n)),
                  static_cast<int32_t>(p0.y + (dy > 0 ? i : -i))};
}

bool dashAt(int style, int64_t step) {
    static const int dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                     dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const int* lengths;
    int count;
    switch (style) {
        case 1: lengths = dash, count = 2; break;
        case 2: lengths = dot, count = 2; break;
        case 3: lengths = dashDot, count = 4; break;
        case 4: lengths = dashDotDot, count = 6; break;
        default: return true;
    }
    int period = 0;
    for (int k = 0; k < count; ++k) period += lengths[k];
    // Walks the run lengths, where even entries are dashes and odd ones gaps. Style 3 at step 16:
    // 16 - 9 - 6 = 1 falls within the third run of 3, a dash.
    int64_t pos = step % period;
    for (int k = 0; k < count; ++k) {
        if (pos < lengths[k]) return k % 2 == 0;
        pos -= lengths[k];
    }
    return true;
}

int32_t strokeThin(Canvas& canvas, const IRect& clip, const ThinPen& pen, const IPoint* pts,
                   int count, bool closed, int32_t phase) {
    std::vector<IPoint> path(pts, pts + std::max(count, 0));
    if (closed && count > 1) path.push_back(pts[0]);
    // Every pixel of a line lies within the bounds of its end points.
    IRect r = visible(canvas, clip);
    if (!path.empty()) {
        int64_t l = path[0].x, t = path[0].y, rr = path[0].x, b = path[0].y;
        for (const IPoint& p : path) {
            l = std::min<int64_t>(l, p.x), t = std::min<int64_t>(t, p.y);
            rr = std::max<int64_t>(rr, p.x), b = std::max<int64_t>(b, p.y);
        }
        IRect box{int32_t(std::max<int64_t>(l, r.left)), int32_t(std::max<int64_t>(t, r.top)),
                  int32_t(std::min<int64_t>(rr + 1, r.right)),
                  int32_t(std::min<int64_t>(b + 1, r.bottom))};
        r = r.intersect(box);
    }
    // Separate bits, because one pixel can be a dash of one segment and a gap of another.
    enum : uint8_t { kDash = 1, kGap = 2 };
    std::vector<uint8_t> cls(static_cast<size_t>(r.width()) * std::max(r.height(), 0), 0);
    int64_t step = phase;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        IPoint a = path[k], b = path[k + 1];
        int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        int64_t n = std::max(magnitude(dx), magnitude(dy));
        // Only indices whose major coordinate lies in the clip can be inside.
        bool xMajor = magnitude(dx) >= magnitude(dy);
        int64_t start = xMajor ? a.x : a.y, delta = xMajor ? dx : dy;
        int64_t lo = xMajor ? r.left : r.top, hi = xMajor ? r.right : r.bottom;
        // Solves lo <= major < hi for i. Going left or up the coordinate is start - i: start 10,
        // lo 4, hi 8 gives i from 3 to below 7, pixels 7 down to 4.
        int64_t iLo = delta > 0 ? lo - start : start - hi + 1;
        int64_t iHi = delta > 0 ? hi - start : start - lo + 1;
        iLo = std::max<int64_t>(iLo, 0);
        iHi = std::min<int64_t>(iHi, n);
        for (int64_t i = iLo; i < iHi; ++i) {
            IPoint p = linePixel(a, b, i);
            if (!r.contains(p.x, p.y)) continue;
            cls[static_cast<size_t>(p.y - r.top) * r.width() + (p.x - r.left)] |=
                dashAt(pen.style, step + i) ? kDash : kGap;
        }
        // Clipped pixels count too, so the clip never shifts the pattern.
        step += n;
    }

    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            uint8_t c = cls[static_cast<size_t>(y - r.top) * r.width() + (x - r.left)];
            if (c & kDash) paint(canvas, x, y, pen.color, pen.rop2);
            else if ((c & kGap) && pen.opaque) paint(canvas, x, y, pen.bkColor, pen.rop2);
        }
    }
    // 120 is a multiple of the pattern periods 24 and 6, so reducing the phase leaves later dashes
    // unchanged.
    return static_cast<int32_t>(step % 120);
}

bool wideCovers(IPoint a, IPoint b, int32_t width, int32_t x, int32_t y) {
    // Half-pixel units: pixel centres are odd.
    int64_t odd = width & 1;
    int64_t ax = 2 * int64_t(a.x) + odd, ay = 2 * int64_t(a.y) + odd;
    int64_t bx = 2 * int64_t(b.x) + odd, by = 2 * int64_t(b.y) + odd;
    int64_t cx = 2 * int64_t(x) + 1, cy = 2 * int64_t(y) + 1;
    // Doubled coordinates turn the radius w/2 into w. A dot of width 3 accepts the diagonal
    // neighbour (4 + 4 <= 9) but not the pixel two columns away (16 > 9).
    int64_t r2 = int64_t(width) * width;
    int64_t dx = bx - ax, dy = by - ay, vx = cx - ax, vy = cy - ay;
    int64_t len2 = dx * dx + dy * dy, dot = vx * dx + vy * dy;
    if (len2 == 0 || dot <= 0) return vx * vx + vy * vy <= r2;
    if (dot >= len2) return (cx - bx) * (cx - bx) + (cy - by) * (cy - by) <= r2;
    // The distance to the line is |cross| / sqrt(len2). Comparing squares avoids the root and the
    // division, and 128 bits hold products that distant end points push past 64.
    i128 cross = i128(vx) * dy - i128(vy) * dx;
    return cross * cross <= i128(r2) * len2;
}

void strokeWide(Canvas& canvas, const IRect& clip, int32_t width, uint32_t color, int rop2,
                const IPoint* pts, int count, bool closed) {
    if (count < 1) return;
    std::vector<IPoint> path(pts, pts + count);
    // A lone point becomes a zero-length segment, which wideCovers treats as a disc.
    if (count == 1) path.push_back(pts[0]);
    if (closed && count > 2) path.push_back(pts[0]);
    // Only pixels near the points can be covered.
    int64_t l = path[0].x, t = path[0].y, rr = path[0].x, b = path[0].y;
    for (const IPoint& p : path) {
        l = std::min<int64_t>(l, p.x), t = std::min<int64_t>(t, p.y);
        rr = std::max<int64_t>(rr, p.x), b = std::max<int64_t>(b, p.y);
    }
    int64_t reach = width / 2 + 1;
    IRect r = visible(canvas, clip);
    int64_t x0 = std::max<int64_t>(l - reach, r.left);
    int64_t x1 = std::min<int64_t>(rr + reach + 1, r.right);
    int64_t y0 = std::max<int64_t>(t - reach, r.top);
    int64_t y1 = std::min<int64_t>(b + reach + 1, r.bottom);
    for (int64_t y = y0; y < y1; ++y) {
        for (int64_t x = x0; x < x1; ++x) {
            for (size_t k = 0; k + 1 < path.size(); ++k) {
                if (wideCovers(path[k], path[k + 1], width, int32_t(x), int32_t(y))) {
                    paint(canvas, int32_t(x), int32_t(y), color, rop2);
                    break;
                }
            }
        }
    }
}

}  // namespace w16::ref
