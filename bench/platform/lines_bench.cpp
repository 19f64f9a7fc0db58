// 1-pixel polylines: the stroker beside the reference stroker on the same
// work. Items are polyline points.
//
//   Dense    60000 samples across 1600 columns (a real-time graph's curve),
//            painted with Polyline in chunks of 1024 points as the graph does
//   Long     2000 points anywhere on the surface: long segments
//   Clipped  the dense curve with a clip rectangle holding half of it
//   Dotted   the dense curve with a dotted pen, opaque gaps
//   Wide     the dense curve with a 3-pixel pen (no reference: too slow)
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <w16.h>

#include "gdi/dc.h"
#include "gdi/raster/reference.h"

namespace {

constexpr int kWidth = 1600, kHeight = 400, kChunk = 1024;

std::vector<POINT> denseCurve() {
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0.0, 6.0);
    std::vector<POINT> pts(60000);
    for (size_t i = 0; i < pts.size(); ++i) {
        double t = double(i) / double(pts.size());
        double y = 200 + 120 * std::sin(t * 17.0) + 40 * std::sin(t * 131.0) + noise(rng);
        pts[i] = POINT{static_cast<int16_t>(t * kWidth), static_cast<int16_t>(y)};
    }
    return pts;
}

std::vector<POINT> longSegments() {
    std::mt19937 rng(7);
    std::vector<POINT> pts(2000);
    for (POINT& p : pts)
        p = POINT{static_cast<int16_t>(rng() % kWidth), static_cast<int16_t>(rng() % kHeight)};
    return pts;
}

// A memory DC over a kWidth × kHeight bitmap with a pen selected.
class Target {
public:
    Target(int style, int width) {
        dc_ = CreateCompatibleDC(0);
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        bmp_ = CreateCompatibleBitmap(screen, kWidth, kHeight);
        DeleteDC(screen);
        oldBmp_ = SelectObject(dc_, bmp_);
        pen_ = CreatePen(style, width, RGB(0, 0, 160));
        oldPen_ = SelectObject(dc_, pen_);
        SetBkColor(dc_, RGB(255, 255, 255));
    }
    ~Target() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBmp_);
        DeleteObject(pen_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

    // Consecutive chunks share their joining point, as the graph paints.
    void polyline(const std::vector<POINT>& pts) {
        for (size_t at = 0; at + 1 < pts.size(); at += kChunk - 1) {
            int n = static_cast<int>(std::min<size_t>(kChunk, pts.size() - at));
            Polyline(dc_, pts.data() + at, n);
        }
    }

private:
    HDC dc_;
    HBITMAP bmp_;
    HPEN pen_;
    HGDIOBJ oldBmp_, oldPen_;
};

// The same work through the reference stroker.
class ReferenceTarget {
public:
    ReferenceTarget() : pixels_(size_t(kWidth) * kHeight, 0xFFFFFFu) {}

    void polyline(const std::vector<POINT>& pts, const w16::IRect& clip,
                  const w16::ref::ThinPen& pen) {
        w16::ref::Canvas canvas{pixels_.data(), kWidth, kHeight, kWidth};
        std::vector<w16::IPoint> chunk;
        for (size_t at = 0; at + 1 < pts.size(); at += kChunk - 1) {
            size_t n = std::min<size_t>(kChunk, pts.size() - at);
            chunk.clear();
            for (size_t k = 0; k < n; ++k) chunk.push_back({pts[at + k].x, pts[at + k].y});
            w16::ref::strokeThin(canvas, clip, pen, chunk.data(), int(n), false, 0);
        }
    }

private:
    std::vector<uint32_t> pixels_;
};

const w16::IRect kAll{0, 0, kWidth, kHeight};
const w16::IRect kLeftHalf{0, 0, kWidth / 2, kHeight};

void run(benchmark::State& state, const std::vector<POINT>& pts, int style, int width, bool clip) {
    Target t(style, width);
    if (clip)
        IntersectClipRect(t.dc(), kLeftHalf.left, kLeftHalf.top, kLeftHalf.right, kLeftHalf.bottom);
    for (auto _ : state) t.polyline(pts);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pts.size()));
}

void runReference(benchmark::State& state, const std::vector<POINT>& pts, int style, bool clip) {
    ReferenceTarget t;
    w16::ref::ThinPen pen;
    pen.style = style;
    pen.color = 0x0000A0u;  // RGB(0, 0, 160) as a pixel
    for (auto _ : state) t.polyline(pts, clip ? kLeftHalf : kAll, pen);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pts.size()));
}

void BM_LinesDense(benchmark::State& s) { run(s, denseCurve(), PS_SOLID, 1, false); }
void BM_LinesDenseReference(benchmark::State& s) { runReference(s, denseCurve(), PS_SOLID, false); }
void BM_LinesLong(benchmark::State& s) { run(s, longSegments(), PS_SOLID, 1, false); }
void BM_LinesLongReference(benchmark::State& s) {
    runReference(s, longSegments(), PS_SOLID, false);
}
void BM_LinesClipped(benchmark::State& s) { run(s, denseCurve(), PS_SOLID, 1, true); }
void BM_LinesClippedReference(benchmark::State& s) {
    runReference(s, denseCurve(), PS_SOLID, true);
}
void BM_LinesDotted(benchmark::State& s) { run(s, denseCurve(), PS_DOT, 1, false); }
void BM_LinesDottedReference(benchmark::State& s) { runReference(s, denseCurve(), PS_DOT, false); }
void BM_LinesWide(benchmark::State& s) { run(s, denseCurve(), PS_SOLID, 3, false); }

BENCHMARK(BM_LinesDense);
BENCHMARK(BM_LinesDenseReference);
BENCHMARK(BM_LinesLong);
BENCHMARK(BM_LinesLongReference);
BENCHMARK(BM_LinesClipped);
BENCHMARK(BM_LinesClippedReference);
BENCHMARK(BM_LinesDotted);
BENCHMARK(BM_LinesDottedReference);
BENCHMARK(BM_LinesWide);

}  // namespace
