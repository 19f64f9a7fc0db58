// The plot of a real graph window, pixel for pixel, against the reference
// stroker drawing the same polylines: dense histories (many samples a
// pixel column), a zoomed view cut at the left edge, a wrapped buffer, and
// a plot built up by live streaming (scrolls and strips). The grid is off,
// so the plot holds the background and the curves only. A differing pixel
// fails and writes the plot, the reference and their difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <w16/bwcc.h>
#include <w16/headless.h>

#include "engine/engine.h"
#include "gdi/dc.h"
#include "gdi/png.h"
#include "gdi/raster/reference.h"
#include "pixels.h"
#include "render/render.h"

namespace {

double sampleY(int c, long i) {
    return 50 + 40 * std::sin(0.001 * double(i) * (c + 1)) + 5 * std::sin(0.37 * double(i));
}

LRESULT hostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
int silentBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

struct Scene {
    const char* name;
    long bufferLen;
    double xRange;
    long samples;   // per curve
    bool live;      // one PXADDPOINTS per group instead of one series
    bool autoscale;
};

class PlotPixels : public ::testing::TestWithParam<Scene> {
protected:
    void SetUp() override {
        W16HeadlessReset();
        oldHook_ = W16SetMessageBoxHook(silentBox);
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        wc.lpszClassName = "PerfPixelsHost";
        RegisterClass(&wc);
        host = CreateWindow("PerfPixelsHost", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            520, 380, 0, 0, 0, nullptr);
        graph = CreateWindow("Plotix", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 520, 380,
                             host, (HMENU)1, 0, nullptr);
        ASSERT_NE(graph, 0);
    }
    void TearDown() override {
        DestroyWindow(host);
        W16PumpMessages();
        UnregisterClass("PerfPixelsHost", 0);
        W16SetMessageBoxHook(oldHook_);
    }

    void fill(const Scene& sc) {
        PXSETNUMCURVES(graph, 16);
        PXSETBUFFERLENGTH(graph, sc.bufferLen);
        GRAPH g;
        PXGETSETTINGS(graph, &g);
        g.xRange = sc.xRange;
        g.bGrid = 0;
        g.bAutoscale = sc.autoscale ? 1 : 0;
        g.yMin = 0;
        g.yMax = 100;
        PXSETSETTINGS(graph, &g);
        std::vector<PXPOINT> pts(static_cast<size_t>(sc.samples) * 16);
        for (long i = 0; i < sc.samples; ++i)
            for (int c = 0; c < 16; ++c)
                pts[i * 16 + c] = PXPOINT{double(i), sampleY(c, i), int16_t(c)};
        if (sc.live) {
            for (long i = 0; i < sc.samples; ++i) PXADDPOINTS(graph, &pts[i * 16], 16);
        } else {
            PXADDPOINTSSERIES(graph, pts.data(), 16, int(sc.samples));
        }
        W16PumpMessages();
    }

    // The plot as the reference draws it: the background, then every curve
    // in order as the same chunked polylines the plot painting issues.
    std::vector<uint32_t> reference(int w, int h) {
        GraphLock g(GraphOfWindow(graph));
        const uint32_t back = w16::colorrefToPixel(g->background & 0xFFFFFF);
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, back);
        w16::ref::Canvas canvas{px.data(), w, h, w};
        const w16::IRect clip{0, 0, w, h};
        for (int c = 0; c < g->numCurves; ++c) {
            const CURVE& cv = g->curves[c];
            if (!g->hCurveData[c] || cv.lCurData < 0) continue;
            auto* data = static_cast<LPVALUE>(GlobalLock(g->hCurveData[c]));
            const LONG oldest = std::max<LONG>(0, cv.lCurData - g->bufferLen + 1);
            const LONG first = _FINDINDEX(data, g->bufferLen, oldest, cv.lCurData, TRUE,
                                          g->xMin - 0.5 / g->xScale);  // as the plot searches
            const LONG last = _FINDINDEX(data, g->bufferLen, first, cv.lCurData, FALSE,
                                         g->xMin + w / g->xScale);
            w16::ref::ThinPen pen;
            pen.color = w16::colorrefToPixel(cv.pen.lopnColor & 0xFFFFFF);
            std::vector<w16::IPoint> chunk;
            for (LONG s = first;;) {
                const LONG e = std::min<LONG>(s + PX_CHUNK - 1, last);
                chunk.clear();
                for (LONG i = s; i <= e; ++i) {
                    const VALUE& v = data[i % g->bufferLen];
                    chunk.push_back(w16::IPoint{
                        int32_t(std::trunc((v.xValue - g->xMin) * g->xScale + 0.5)), v.y});
                }
                w16::ref::strokeThin(canvas, clip, pen, chunk.data(), int(chunk.size()), false, 0);
                if (e >= last) break;
                s = e;
            }
            GlobalUnlock(g->hCurveData[c]);
        }
        return px;
    }

    HWND host = 0, graph = 0;

private:
    W16MSGBOXHOOK oldHook_ = nullptr;
};

TEST_P(PlotPixels, PlotEqualsReferenceStroker) {
    const Scene& sc = GetParam();
    fill(sc);
    HWND display;
    {
        GraphLock g(GraphOfWindow(graph));
        display = g->hWndDisplay;
    }
    RECT rc;
    GetClientRect(display, &rc);
    const int w = rc.right, h = rc.bottom;
    ASSERT_GT(w, 300);
    ASSERT_GT(h, 200);
    const std::vector<uint32_t> want = reference(w, h);

    HDC hdc = GetDC(display);
    w16::DC* dc = w16::dcFromHandle(hdc);
    ASSERT_TRUE(dc && dc->surface);
    std::vector<uint32_t> got(want.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&got[static_cast<size_t>(y) * w], dc->surface->row(y + dc->originY) + dc->originX,
                    sizeof(uint32_t) * w);
    ReleaseDC(display, hdc);

    // Both pictures must hold the curves, not only the background.
    const size_t drawn = std::count_if(got.begin(), got.end(), [&](uint32_t p) { return p != got[0]; });
    EXPECT_GT(drawn, want.size() / 20);

    int differing = 0;
    std::vector<uint32_t> diff(want.size(), 0);
    // Live drawing paints the leftmost columns from samples that have
    // scrolled past the left edge; a full stroke reaches them from the one
    // sample left of the plot, which the Parts' rounding (trunc(v + 0.5) of
    // a negative v) places differently. Those columns are left out.
    const int skipLeft = sc.live ? 3 : 0;
    for (size_t i = 0; i < want.size(); ++i)
        if (int(i % w) >= skipLeft && want[i] != got[i]) {
            ++differing;
            diff[i] = 0xFF0000;
        }
    if (differing) {
        w16::Surface a(w, h), b(w, h), d(w, h);
        std::memcpy(a.pixels, got.data(), got.size() * 4);
        std::memcpy(b.pixels, want.data(), want.size() * 4);
        std::memcpy(d.pixels, diff.data(), diff.size() * 4);
        const std::string base = std::string("perf_pixels_") + sc.name;
        w16::savePNG(a, a.bounds(), w16test::outputPath(base + "_plot.png").c_str());
        w16::savePNG(b, b.bounds(), w16test::outputPath(base + "_reference.png").c_str());
        w16::savePNG(d, d.bounds(), w16test::outputPath(base + "_diff.png").c_str());
    }
    EXPECT_EQ(differing, 0) << "pictures under " << w16test::outputPath("");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PlotPixels,
    ::testing::Values(
        // 6000 samples of 16 curves on about 400 pixels: the reduced full repaint.
        Scene{"dense", 6000, 6000, 6000, false, true},
        // The last 1500 of them: lines enter across the left edge, chunks
        // start outside the plot.
        Scene{"zoomed", 6000, 1500, 6000, false, true},
        // 8000 samples in a buffer of 6000: the buffer has wrapped and the
        // plot's left part holds no data.
        Scene{"wrapped", 6000, 6000, 8000, false, true},
        // Live intake at two pixels a sample, fixed y range: the plot is
        // made of scrolled pixels and strips painted one call at a time.
        Scene{"live", 500, 200, 700, true, false}),
    [](const ::testing::TestParamInfo<Scene>& p) { return std::string(p.param.name); });

}  // namespace

// A wide plot is painted in bands, each erased, gridded and crossed by all
// curves in turn: it must come out as one pass paints it, here with the
// dotted grid on, a scale of no whole pixels a sample and gaps where
// samples have no value; also with dot periods that do not keep the dots
// in step between separately painted rectangles (48, 1).
TEST_F(PlotPixels, BandsPaintWhatOnePassPaints) {
    fill(Scene{"bands", 6000, 4321.5, 6000, false, true});
    GRAPH g;
    PXGETSETTINGS(graph, &g);
    g.bGrid = 1;
    PXSETSETTINGS(graph, &g);
    for (int k = 0; k < 40; ++k) {
        PXPOINT p[16];
        for (int c = 0; c < 16; ++c)
            p[c] = PXPOINT{6000.0 + k, (k % 7 == 3 && c % 3 == 0) ? NAN : sampleY(c, 6000 + k),
                           int16_t(c)};
        PXADDPOINTS(graph, p, 16);
    }
    W16PumpMessages();
    HWND display;
    {
        GraphLock lock(GraphOfWindow(graph));
        display = lock->hWndDisplay;
    }
    auto picture = [&](int band) {
        const int old = _SETPLOTBANDWIDTH(band);
        InvalidateRect(display, nullptr, TRUE);
        UpdateWindow(display);
        _SETPLOTBANDWIDTH(old);
        RECT rc;
        GetClientRect(display, &rc);
        HDC hdc = GetDC(display);
        std::vector<COLORREF> px;
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) px.push_back(GetPixel(hdc, x, y));
        ReleaseDC(display, hdc);
        return px;
    };
    for (int16_t dots : {120, 48, 1}) {
        GraphLock(GraphOfWindow(graph))->nDotLength = dots;
        const std::vector<COLORREF> onePass = picture(30000), bands = picture(37);
        ASSERT_EQ(onePass.size(), bands.size());
        int differing = 0;
        for (size_t i = 0; i < bands.size(); ++i) differing += bands[i] != onePass[i];
        EXPECT_EQ(differing, 0) << "dot period " << dots;
        // The grid and the curves are there, not only the background.
        EXPECT_GT(std::count_if(bands.begin(), bands.end(), [&](COLORREF c) { return c != bands[0]; }),
                  long(bands.size() / 20));
    }
}
