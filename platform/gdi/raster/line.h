// The 1-pixel line rule and the building blocks of the stroke code.
//
// Pixel rule. A line from p0 to p1 covers n = max(|dx|, |dy|) pixels,
// i = 0 … n−1; the end point is never one of them. Along the major axis (x
// when |dx| ≥ |dy|, so exact diagonals count as x-major) pixel i lies i steps
// from p0; across it, its offset from p0 is
//     floor((2·i·d + n) / (2·n))        d = the signed minor delta,
// which is i·d/n rounded to nearest with exact halves going towards +∞:
// down for x-major lines, right for y-major ones, whatever the direction.
//
// Style phase. Styled pens advance their pattern one step per pixel along
// the major axis; the phase is counted modulo kPhasePeriod, which every
// pattern period divides.
//
// Sections: dash patterns · integer helpers · the segment walker · entry points
#pragma once

#include <cstdint>

#include "gdi/dc.h"
#include "gdi/geometry.h"

namespace w16 {

// ==== Dash patterns ===================================================================

inline constexpr int32_t kPhasePeriod = 120;

// Piece classes: a dash pixel takes the pen colour, a gap pixel the
// background colour (OPAQUE mode only).
enum : uint8_t { kDash = 1, kGap = 2 };

struct DashPattern {
    int32_t period = 0;
    uint8_t cls[24]{};     // kDash or kGap for each step of the period
    uint8_t remain[24]{};  // steps left in the dash or gap holding that step
};

// nullptr for solid pens (and PS_INSIDEFRAME, which strokes lines solid).
const DashPattern* dashPattern(int style);

// ==== Integer helpers =================================================================

inline int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }
inline int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

// (pos + steps) mod period for pos in [0, period), without a division for
// the short steps of dense series.
inline int32_t advance(int32_t pos, int64_t steps, int32_t period) {
    if (steps >= 8 * period) return static_cast<int32_t>((pos + steps) % period);
    int32_t v = pos + static_cast<int32_t>(steps);
    while (v >= period) v -= period;
    return v;
}

inline int64_t lineSteps(IPoint p0, IPoint p1) {
    return std::max(abs64(int64_t(p1.x) - p0.x), abs64(int64_t(p1.y) - p0.y));
}

// ==== The segment walker ==============================================================
//
// Produces the pixels of one line inside `clip` as runs: horizontal runs for
// x-major lines, vertical runs for y-major ones, split where a styled pen
// changes between dash and gap. The sink receives
//     hrun(y, x0, x1, cls)   pixels [x0, x1) of row y
//     vrun(x, y0, y1, cls)   pixels [y0, y1) of column x
// A sink that declares `static constexpr bool kStyledRuns = true` takes the
// runs of a styled pen whole instead, with their pattern position:
//     styledRun(horizontal, minor, first, dir, len, phase)
// len pixels from `first` along the major axis in direction dir (±1).
// Only the part inside the clip is visited: the index range is found
// analytically and the stepping starts from the exact error term of the
// first visible pixel, so clipping never moves a pixel and far-away
// coordinates cost nothing.

template <typename Sink>
class LineWalker {
public:
    LineWalker(Sink& sink, const DashPattern* dash) : sink_(sink), dash_(dash) {}

    // phase: pattern position of p0, in [0, period) for styled pens.
    void walk(IPoint p0, IPoint p1, const IRect& clip, int64_t phase) {
        const int64_t dx = int64_t(p1.x) - p0.x, dy = int64_t(p1.y) - p0.y;
        xMajor_ = abs64(dx) >= abs64(dy);
        const int64_t n = xMajor_ ? abs64(dx) : abs64(dy);
        if (n == 0 || clip.empty()) return;
        m0_ = xMajor_ ? p0.x : p0.y;
        const int64_t n0 = xMajor_ ? p0.y : p0.x;
        forward_ = (xMajor_ ? dx : dy) > 0;
        const int64_t b = xMajor_ ? dy : dx;

        int64_t iBeg = 0, iEnd = n;
        // A line lies within the bounds of its end points: when both are
        // inside, there is nothing to clip.
        const bool inside = clip.contains(p0.x, p0.y) && clip.contains(p1.x, p1.y);
        if (!inside && !narrow(clip, n, n0, b, iBeg, iEnd)) return;

        const int64_t twoN = 2 * n, twoB = 2 * b;
        int64_t q = 0, e = n;  // error term in [0, 2n)
        if (iBeg > 0) {
            const int64_t num = twoB * iBeg + n;
            q = floorDiv(num, twoN);
            e = num - twoN * q;
        }
        int64_t i = iBeg;
        int32_t minor = static_cast<int32_t>(n0 + q);
        if (dash_) ph_ = static_cast<int32_t>(iBeg == 0 ? phase : (phase + iBeg) % dash_->period);

        if (b == 0) {
            run(iBeg, iEnd, minor);
        } else if (4 * abs64(b) <= n) {
            // Long runs. The first may be cut by the clip and takes a
            // division; after it the error term is back in its narrow range
            // and every run is q or q + 1 pixels, q = n / |b|.
            const int64_t q = n / abs64(b);
            if (b > 0) {
                int64_t t = (twoN - e + twoB - 1) / twoB;
                for (;;) {
                    e += t * twoB - twoN;
                    int64_t j = std::min(i + t, iEnd);
                    run(i, j, minor++);
                    i = j;
                    if (i >= iEnd) break;
                    t = e + q * twoB >= twoN ? q : q + 1;
                }
            } else {
                int64_t t = e / -twoB + 1;
                for (;;) {
                    e += t * twoB + twoN;
                    int64_t j = std::min(i + t, iEnd);
                    run(i, j, minor--);
                    i = j;
                    if (i >= iEnd) break;
                    t = e >= q * -twoB ? q + 1 : q;
                }
            }
        } else {
            // Short runs: plain stepping.
            int64_t s = i;
            if (b > 0) {
                for (++i; i < iEnd; ++i) {
                    e += twoB;
                    if (e >= twoN) {
                        e -= twoN;
                        run(s, i, minor++);
                        s = i;
                    }
                }
            } else {
                for (++i; i < iEnd; ++i) {
                    e += twoB;
                    if (e < 0) {
                        e += twoN;
                        run(s, i, minor--);
                        s = i;
                    }
                }
            }
            run(s, iEnd, minor);
        }
    }

private:
    // Limits [iBeg, iEnd) to the pixels inside the clip; false when none.
    bool narrow(const IRect& clip, int64_t n, int64_t n0, int64_t b, int64_t& iBeg,
                int64_t& iEnd) const {
        const int64_t mLo = xMajor_ ? clip.left : clip.top;
        const int64_t mHi = xMajor_ ? clip.right : clip.bottom;
        const int64_t nLo = xMajor_ ? clip.top : clip.left;
        const int64_t nHi = xMajor_ ? clip.bottom : clip.right;
        // The major coordinate of pixel i is m0 ± i.
        if (forward_) {
            iBeg = std::max(iBeg, mLo - m0_);
            iEnd = std::min(iEnd, mHi - m0_);
        } else {
            iBeg = std::max(iBeg, m0_ - mHi + 1);
            iEnd = std::min(iEnd, m0_ - mLo + 1);
        }
        // The minor offset q(i) must lie in [k, K] = [nLo − n0, nHi − 1 − n0]:
        // q ≥ k ⇔ 2ib ≥ n(2k − 1) and q ≤ K ⇔ 2ib < n(2K + 1).
        if (b == 0) {
            if (n0 < nLo || n0 >= nHi) return false;
        } else {
            const int64_t cLo = n * (2 * (nLo - n0) - 1), cHi = n * (2 * (nHi - 1 - n0) + 1);
            if (b > 0) {
                iBeg = std::max(iBeg, ceilDiv(cLo, 2 * b));
                iEnd = std::min(iEnd, ceilDiv(cHi, 2 * b));
            } else {
                iEnd = std::min(iEnd, floorDiv(cLo, 2 * b) + 1);
                iBeg = std::max(iBeg, floorDiv(cHi, 2 * b) + 1);
            }
        }
        return iBeg < iEnd;
    }

    // Indices [s, t) share one minor coordinate. Runs come in index order,
    // each starting where the last ended, so the pattern position follows.
    [[gnu::always_inline]] void run(int64_t s, int64_t t, int32_t minor) {
        if (!dash_) {
            emit(s, t, minor, kDash);
            return;
        }
        const int32_t period = dash_->period;
        if constexpr (requires { Sink::kStyledRuns; }) {
            const int32_t first = static_cast<int32_t>(forward_ ? m0_ + s : m0_ - s);
            sink_.styledRun(xMajor_, minor, first, forward_ ? 1 : -1, t - s, ph_);
            ph_ = advance(ph_, t - s, period);
            return;
        }
        while (s < t) {
            int32_t len = dash_->remain[ph_];
            if (t - s < len) {
                emit(s, t, minor, dash_->cls[ph_]);
                ph_ += static_cast<int32_t>(t - s);
                break;
            }
            emit(s, s + len, minor, dash_->cls[ph_]);
            s += len;
            ph_ += len;
            if (ph_ >= period) ph_ -= period;
        }
    }

    [[gnu::always_inline]] void emit(int64_t s, int64_t t, int32_t minor, uint8_t cls) {
        int32_t a, b;
        if (forward_) {
            a = static_cast<int32_t>(m0_ + s);
            b = static_cast<int32_t>(m0_ + t);
        } else {
            a = static_cast<int32_t>(m0_ - t + 1);
            b = static_cast<int32_t>(m0_ - s + 1);
        }
        if (xMajor_) sink_.hrun(minor, a, b, cls);
        else sink_.vrun(minor, a, b, cls);
    }

    Sink& sink_;
    const DashPattern* dash_;
    bool xMajor_ = true, forward_ = true;
    int64_t m0_ = 0;
    int32_t ph_ = 0;  // pattern position of the next run's first pixel
};

// ==== Entry points ====================================================================

// strokePolyline with the style phase in and out: *phase is the pattern
// position of the first point and receives the one after the last pixel
// (LineTo carries it to the next LineTo). nullptr: start at 0, report nothing.
void strokePolylinePhased(DC& dc, const IPoint* pts, int count, bool closed, int32_t* phase);

// The two stroke families behind it. Both paint through `blit`, whose pixel
// is the pen colour.
void strokeThin(DC& dc, Blitter& blit, const IPoint* pts, int count, bool closed,
                const DashPattern* dash, int32_t* phase);
void strokeWide(Blitter& blit, const IPoint* pts, int count, bool closed, int32_t width);

}  // namespace w16
