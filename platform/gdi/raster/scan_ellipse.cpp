// Ellipse, round-rectangle and sector scan conversion.
//
// With W × H the box size, a pixel's centre relative to the box centre is
// (dx/2, dy/2) for the integers dx = 2x + 1 − (left + right) and
// dy = 2y + 1 − (top + bottom), and the centre is inside the ellipse when
// dx²·H² + dy²·W² ≤ W²·H². The test is done in 128-bit integers, so even
// boxes at the coordinate limit are exact.
#include <algorithm>
#include <cmath>

#include "gdi/raster/scan.h"

namespace w16 {

using i128 = __int128;

Span EllipseScan::row(int32_t y) const {
    const int64_t w = box_.width(), h = box_.height();
    if (w <= 0 || h <= 0 || y < box_.top || y >= box_.bottom) return Span{};
    const int64_t dy = 2 * int64_t(y) + 1 - (int64_t(box_.top) + box_.bottom);
    // Largest |dx| with dx² ≤ limit / H²; dx has the parity of W + 1.
    const i128 h2 = i128(h) * h;
    const i128 limit = i128(w) * w * (h2 - i128(dy) * dy);
    if (limit < 0) return Span{};
    const int64_t parity = (w + 1) & 1;
    int64_t k = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)) / double(h));
    if ((k & 1) != parity) --k;
    auto fits = [&](int64_t v) { return i128(v) * v * h2 <= limit; };
    while (fits(k + 2)) k += 2;
    while (k >= 0 && !fits(k)) k -= 2;
    if (k < 0) return Span{};
    // dx = −k and dx = +k give the first and the last pixel.
    const int64_t sum = int64_t(box_.left) + box_.right;
    return Span{static_cast<int32_t>((sum - 1 - k) / 2), static_cast<int32_t>((sum + 1 + k) / 2)};
}

RoundRectScan::RoundRectScan(const IRect& box, int32_t ellipseW, int32_t ellipseH)
    : box_(box),
      corner_(IRect{}),
      ew_(std::clamp(ellipseW, 0, std::max(box.width(), 0))),
      eh_(std::clamp(ellipseH, 0, std::max(box.height(), 0))) {
    corner_ = EllipseScan(IRect{0, 0, ew_, eh_});
}

Span RoundRectScan::row(int32_t y) const {
    if (box_.empty() || y < box_.top || y >= box_.bottom) return Span{};
    if (ew_ == 0 || eh_ == 0) return Span{box_.left, box_.right};
    // Rows of the upper half of the corner ellipse shape both the top and
    // (mirrored) the bottom corners; the rows between are whole.
    int32_t dist = std::min(y - box_.top, box_.bottom - 1 - y);
    if (dist >= (eh_ + 1) / 2) return Span{box_.left, box_.right};
    Span c = corner_.row(dist);
    // A flat corner ellipse may miss its top rows; the straight edge
    // between the corners' centres remains.
    int32_t inset = c.empty() ? ew_ / 2 : c.x0;
    return Span{box_.left + inset, box_.right - inset};
}

Sector::Sector(int64_t cx2, int64_t cy2, int64_t sx2, int64_t sy2, int64_t ex2, int64_t ey2)
    : cx2_(cx2), cy2_(cy2) {
    sx_ = sx2 - cx2;
    sy_ = cy2 - sy2;
    ex_ = ex2 - cx2;
    ey_ = cy2 - ey2;
    if (sx_ == 0 && sy_ == 0) sx_ = 1;
    if (ex_ == 0 && ey_ == 0) ex_ = 1;
    int64_t cross = sx_ * ey_ - sy_ * ex_, dot = sx_ * ex_ + sy_ * ey_;
    full_ = cross == 0 && dot > 0;
    endHalf_ = half(ex_, ey_);
}

bool Sector::half(int64_t vx, int64_t vy) const {
    int64_t cross = sx_ * vy - sy_ * vx;
    if (cross > 0) return false;
    if (cross < 0) return true;
    return sx_ * vx + sy_ * vy < 0;
}

bool Sector::contains(int32_t x, int32_t y) const {
    if (full_) return true;
    int64_t vx = 2 * int64_t(x) + 1 - cx2_, vy = cy2_ - (2 * int64_t(y) + 1);
    if (vx == 0 && vy == 0) return true;
    bool h = half(vx, vy);
    if (h != endHalf_) return !h;
    // Same half turn: v comes first when e lies counter-clockwise of it.
    return vx * ey_ - vy * ex_ > 0;
}

}  // namespace w16
