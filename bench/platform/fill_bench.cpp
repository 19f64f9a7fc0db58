// Fills: rectangles (small and window-sized), ellipses, polygons, and the
// polygon scan against a per-pixel point-in-polygon reference on the same
// shape.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <w16.h>

#include "gdi/raster/scan.h"
#include "gdi/region.h"

namespace {

// A memory DC over a colour bitmap, as a window surface would be.
class Canvas {
public:
    // Brush and bitmap stay selected for the canvas's whole life, so shapes such as Rectangle and
    // Ellipse fill with this brush without further setup.
    Canvas(int w, int h) {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc_ = CreateCompatibleDC(screen);
        bmp_ = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        oldBmp_ = SelectObject(dc_, bmp_);
        brush_ = CreateSolidBrush(RGB(40, 90, 200));
        oldBrush_ = SelectObject(dc_, brush_);
    }
    ~Canvas() {
        // Both old objects go back before anything is deleted, since a GDI object must not be
        // deleted while a DC still has it selected.
        SelectObject(dc_, oldBrush_);
        SelectObject(dc_, oldBmp_);
        DeleteObject(brush_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    HBRUSH brush() const { return brush_; }

private:
    HDC dc_ = 0;
    HBITMAP bmp_ = 0;
    HBRUSH brush_ = 0;
    HGDIOBJ oldBmp_ = 0, oldBrush_ = 0;
};

void BM_FillRectSmall(benchmark::State& state) {
    Canvas c(640, 480);
    // Right and bottom edges are exclusive, so this is 16 × 16 pixels, matching the item count
    // below.
    RECT rc{100, 100, 116, 116};
    for (auto _ : state) FillRect(c.dc(), &rc, c.brush());
    state.SetItemsProcessed(state.iterations() * 16 * 16);
}
BENCHMARK(BM_FillRectSmall);

void BM_FillRectWindow(benchmark::State& state) {
    Canvas c(640, 480);
    RECT rc{0, 0, 640, 480};
    for (auto _ : state) FillRect(c.dc(), &rc, c.brush());
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillRectWindow);

void BM_FillRectHatched(benchmark::State& state) {
    Canvas c(640, 480);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
    RECT rc{0, 0, 640, 480};
    // FillRect takes the brush as an argument. The hatch is never selected here, so it can be
    // deleted straight after the loop.
    for (auto _ : state) FillRect(c.dc(), &rc, hatch);
    DeleteObject(hatch);
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillRectHatched);

// Symbol-sized squares and circles, as a plot paints them per sample.
void BM_SymbolSquares(benchmark::State& state) {
    Canvas c(640, 480);
    // Squares start every 6 pixels but are about 13 wide, so neighbours overlap. The last one (i =
    // 99) spans 604 to 617 and still fits the 640-pixel canvas.
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) Rectangle(c.dc(), 10 + 6 * i, 100, 23 + 6 * i, 113);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SymbolSquares);

void BM_SymbolCircles(benchmark::State& state) {
    Canvas c(640, 480);
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) Ellipse(c.dc(), 10 + 6 * i, 100, 23 + 6 * i, 113);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SymbolCircles);

// The argument is the pen width. Items count the 400 × 400 bounding box, not the pixels inside the
// circle.
void BM_EllipseLarge(benchmark::State& state) {
    Canvas c(640, 480);
    HPEN pen = CreatePen(PS_SOLID, static_cast<int>(state.range(0)), RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), pen);
    for (auto _ : state) Ellipse(c.dc(), 20, 20, 420, 420);
    SelectObject(c.dc(), old);
    DeleteObject(pen);
    state.SetItemsProcessed(state.iterations() * 400 * 400);
}
BENCHMARK(BM_EllipseLarge)->Arg(1)->Arg(8);

// Each step turns by (points / 2) / points of a circle, in integer division. With 51 points that
// is 25/51, just under half a turn, so edges pass close to the centre and cross many others. Use
// an odd count: with 50 the step is exactly half a turn and the vertices fall on just two spots.
std::vector<POINT> starPolygon(int points, int cx, int cy, int r) {
    std::vector<POINT> pts;
    for (int i = 0; i < points; ++i) {
        double a = 2 * 3.14159265358979 * i * (points / 2) / points;
        pts.push_back(POINT{static_cast<int16_t>(cx + r * std::cos(a)),
                            static_cast<int16_t>(cy + r * std::sin(a))});
    }
    return pts;
}

void BM_PolygonStar(benchmark::State& state) {
    Canvas c(640, 480);
    // Without an outline only the fill is measured. Stock objects need no deletion.
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SetPolyFillMode(c.dc(), static_cast<int>(state.range(0)));
    std::vector<POINT> star = starPolygon(51, 240, 240, 220);
    for (auto _ : state) Polygon(c.dc(), star.data(), static_cast<int>(star.size()));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
}
BENCHMARK(BM_PolygonStar)->Arg(ALTERNATE)->Arg(WINDING);

// The scan converter alone and the per-pixel reference over the same
// 440 × 440 box: what the edge list saves.
class CountSink : public w16::SpanSink {
public:
    // Adds up span widths only, so the scan is timed without any pixel writes.
    void row(int32_t, const w16::Span* s, int n) override {
        for (int i = 0; i < n; ++i) pixels += s[i].x1 - s[i].x0;
    }
    int64_t pixels = 0;
};

std::vector<w16::IPoint> starPoints() {
    std::vector<w16::IPoint> pts;
    for (const POINT& p : starPolygon(51, 240, 240, 220)) pts.push_back({p.x, p.y});
    return pts;
}

void BM_PolygonScanOnly(benchmark::State& state) {
    std::vector<w16::IPoint> pts = starPoints();
    for (auto _ : state) {
        // Built inside the loop, so preparing the edges is timed along with the scan.
        w16::PolygonScan scan(pts.data(), static_cast<int>(pts.size()), ALTERNATE);
        CountSink sink;
        scan.scan(0, 480, sink);
        benchmark::DoNotOptimize(sink.pixels);
    }
}
BENCHMARK(BM_PolygonScanOnly);

void BM_PolygonPerPixelReference(benchmark::State& state) {
    std::vector<w16::IPoint> pts = starPoints();
    const size_t n = pts.size();
    for (auto _ : state) {
        int64_t pixels = 0;
        // The star's centre 240 and radius 220 give the box 20 to 460, so no pixel outside it
        // needs testing.
        for (int y = 20; y < 460; ++y)
            for (int x = 20; x < 460; ++x) {
                bool in = false;
                for (size_t i = 0; i < n; ++i) {
                    w16::IPoint a = pts[i], b = pts[(i + 1) % n];
                    // An edge counts only if exactly one end has y at or above this row. A vertex
                    // shared by two edges is then not counted twice, and horizontal edges drop out
                    // before the division by b.y - a.y.
                    if ((a.y <= y) == (b.y <= y)) continue;
                    // Where the edge meets the row's centre line. From (10, 0) to (20, 10) at y =
                    // 4, cx = 10 + 4.5 × 10 / 10 = 14.5. Pixel 14 has its centre at 14.5, so it
                    // toggles; pixel 13 does not.
                    double cx = a.x + (y + 0.5 - a.y) * (b.x - a.x) / double(b.y - a.y);
                    // Each crossing at or left of the pixel centre flips the state, which gives
                    // the even-odd rule that ALTERNATE asks for.
                    if (cx <= x + 0.5) in = !in;
                }
                pixels += in;
            }
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_PolygonPerPixelReference);

void BM_RegionFromEllipse(benchmark::State& state) {
    for (auto _ : state) {
        w16::Region r = w16::Region::fromEllipse(w16::IRect{0, 0, 400, 300});
        // Handing over the rectangle pointer keeps the compiler from dropping the construction as
        // unused.
        benchmark::DoNotOptimize(r.rects().data());
    }
}
BENCHMARK(BM_RegionFromEllipse);

}  // namespace
