/*
 * Builds headless Plotix windows whose plot area has an exact pixel size, fills them with
 * deterministic samples, and runs plain loops over such samples as references for timing. A
 * GraphScene is filled by addSeries and then needs fitPlot again, since new data can move the
 * plot's left edge. copySamples takes the held samples out of the window's buffers. The refW1 and
 * refW2 functions work on copies kept in function statics, so the first call of each scene also
 * pays for building its window.
 */
#include "scene.h"

#include <algorithm>
#include <cstring>

namespace pxbench {

// ==== Samples ==========================================================================

std::vector<PXPOINT> seriesPoints(long i0, long groups, int curves) {
    std::vector<PXPOINT> pts(static_cast<size_t>(groups) * curves);
    for (long k = 0; k < groups; ++k)
        for (int c = 0; c < curves; ++c) {
            // Points of one group lie side by side: with 16 curves, curve 3 of group 1 is at 1 *
            // 16 + 3 = 19. The cast widens k before the multiplication.
            PXPOINT& p = pts[static_cast<size_t>(k) * curves + c];
            p.x = double(i0 + k);
            p.y = sampleY(c, i0 + k);
            p.curve = static_cast<int16_t>(c);
        }
    return pts;
}

// ==== Graph window =====================================================================

namespace {

LRESULT hostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Sets the environment before this file's first window exists. A failed registration leaves the
// flag false, so the next call tries again.
const char* hostClass() {
    static bool registered = false;
    if (!registered) {
        // The benchmarks never need a display, and their windows are larger
        // than the default screen.
        setenv("W16_BACKEND", "headless", 1);
        // The last argument 0 keeps a screen size the caller has already set; the backend above is
        // overwritten regardless.
        setenv("W16_SCREEN", "2400x1600", 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        wc.lpszClassName = "PxBenchHost";
        registered = RegisterClass(&wc) != 0;
    }
    return "PxBenchHost";
}

// Returns at once, so a message box routed to this hook cannot hold up a run waiting for a click.
int silentBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

}  // namespace

GraphScene::GraphScene(const SceneSpec& s) : spec(s) {
    hostClass();
    W16SetMessageBoxHook(silentBox);
    // A first guess at the frame around the plot; fitPlot corrects it.
    const int w = spec.plotWidth + 80, h = spec.plotHeight + 140;
    // A popup without caption or border has a client area as large as the window, so the graph can
    // take the same w and h and cover it.
    host = CreateWindow("PxBenchHost", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, w, h, 0,
                        0, 0, nullptr);
    graph = CreateWindow("Plotix", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, w, h, host,
                         (HMENU)1, 0, nullptr);
    PXSETNUMCURVES(graph, spec.curves);
    PXSETBUFFERLENGTH(graph, spec.bufferLen);
    // Read after the curve count and buffer length are set, because the whole structure is written
    // back below.
    GRAPH g = settings();
    g.xRange = spec.xRange;
    g.bGrid = 1;
    g.bTics = 1;
    PXSETSETTINGS(graph, &g);
    W16PumpMessages();
    fitPlot();
}

// Destroying the host destroys its child, the graph, as well.
GraphScene::~GraphScene() {
    DestroyWindow(host);
    W16PumpMessages();
}

void GraphScene::addSeries(long i0, long n) {
    std::vector<PXPOINT> pts = seriesPoints(i0, n, spec.curves);
    PXADDPOINTSSERIES(graph, pts.data(), spec.curves, static_cast<int>(n));
    W16PumpMessages();
}

// Adds the missing pixels to the window size, taking the frame around the plot as constant: a plot
// 1580 wide with 1600 asked for widens the window by 20. The labels may change width as a result,
// so it measures again, for up to six rounds.
bool GraphScene::fitPlot() {
    for (int k = 0; k < 6; ++k) {
        const int dw = spec.plotWidth - plotWidth(), dh = spec.plotHeight - plotHeight();
        if (dw == 0 && dh == 0) return true;
        RECT rc;
        GetWindowRect(host, &rc);
        const int w = rc.right - rc.left + dw, h = rc.bottom - rc.top + dh;
        MoveWindow(host, 0, 0, w, h, TRUE);
        MoveWindow(graph, 0, 0, w, h, TRUE);
        W16PumpMessages();
    }
    // The sixth resize has not been measured inside the loop, so the result is decided here.
    return plotWidth() == spec.plotWidth && plotHeight() == spec.plotHeight;
}

GRAPH GraphScene::settings() const {
    GRAPH g;
    // Zeroed first so that the size getters work on defined values even if nothing is filled in.
    std::memset(&g, 0, sizeof g);
    PXGETSETTINGS(graph, &g);
    return g;
}

HWND GraphScene::display() const {
    GraphLock g(GraphOfWindow(graph));
    return g ? g->hWndDisplay : 0;
}

int GraphScene::plotWidth() const {
    GRAPH g = settings();
    return g.xRight - g.xLeft;
}

int GraphScene::plotHeight() const {
    GRAPH g = settings();
    return g.yBottom - g.yTop;
}

// ==== Reference loops ==================================================================

SampleCopy copySamples(const GraphScene& scene) {
    SampleCopy s;
    // Held until the function returns, so it covers both the curve state and the buffer reads.
    GraphLock g(GraphOfWindow(scene.graph));
    if (!g) return s;
    s.xMin = g->xMin;
    s.xScale = g->xScale;
    s.width = g->xRight - g->xLeft;
    s.height = g->yBottom - g->yTop;
    for (int c = 0; c < g->numCurves && c < 16; ++c) {
        // Curves without a buffer or samples are skipped, so an index into s.curves need not be
        // the curve's number.
        if (!g->hCurveData[c] || g->curves[c].lCurData < 0) continue;
        const LONG last = g->curves[c].lCurData;
        // The buffer is a ring indexed by serial number modulo its length. With last = 599 and a
        // length of 500, first is 100, and the loop reads slots 100 to 499, then 0 to 99.
        const LONG first = std::max<LONG>(0, last - g->bufferLen + 1);
        auto* v = static_cast<const VALUE*>(GlobalLock(g->hCurveData[c]));
        std::vector<VALUE> out;
        out.reserve(static_cast<size_t>(last - first + 1));
        for (LONG i = first; i <= last; ++i) out.push_back(v[i % g->bufferLen]);
        GlobalUnlock(g->hCurveData[c]);
        s.curves.push_back(std::move(out));
    }
    return s;
}

// Bresenham's walk with one error term for both axes; dy is kept negative. From (0,0) to (3,1) it
// starts with err = 2 and writes (0,0), (1,0) and (2,1).
void plainLine(uint32_t* buf, int w, int h, int x0, int y0, int x1, int y1, uint32_t color) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        // A negative coordinate turns into a huge unsigned value, so one comparison per axis
        // rejects both sides. Pixels outside are still walked, just not written.
        if (unsigned(x0) < unsigned(w) && unsigned(y0) < unsigned(h))
            buf[static_cast<size_t>(y0) * w + x0] = color;
        // Taken before either update so that both tests see the same error; when both pass, the
        // step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void plainPolylines(const SampleCopy& s, uint32_t* buf) {
    for (size_t c = 0; c < s.curves.size(); ++c) {
        const std::vector<VALUE>& v = s.curves[c];
        if (v.empty()) continue;
        const uint32_t color = 0x101010u * uint32_t(c + 1);
        // Only x needs mapping, as y is already a pixel row. Adding 0.5 before truncation rounds
        // non-negative positions to the nearest pixel: 300.6 becomes 301.
        int px = int((v[0].xValue - s.xMin) * s.xScale + 0.5), py = v[0].y;
        // Each line leaves out its end point and the next one starts there, so joints are not
        // written twice. A curve with a single sample draws nothing.
        for (size_t i = 1; i < v.size(); ++i) {
            const int x = int((v[i].xValue - s.xMin) * s.xScale + 0.5), y = v[i].y;
            plainLine(buf, s.width, s.height, px, py, x, y, color);
            px = x;
            py = y;
        }
    }
}

double sequentialRead(const SampleCopy& s) {
    double sum = 0;
    for (const std::vector<VALUE>& v : s.curves)
        for (const VALUE& x : v) sum += x.xValue + x.y + x.value;
    return sum;
}

// ==== Shared figures ===================================================================

SceneSpec w2Spec(long bufferLen) {
    SceneSpec s;
    s.plotWidth = 1000;
    s.plotHeight = 600;
    s.bufferLen = bufferLen;
    s.xRange = 500;
    return s;
}

GraphScene& w1Scene() {
    // Held by pointer and not deleted, so the window stays for the whole process and no destructor
    // runs at exit.
    static GraphScene* scene = [] {
        auto* s = new GraphScene(SceneSpec{});
        s->addSeries(0, 60000);
        s->fitPlot();
        return s;
    }();
    return *scene;
}

namespace {

const SampleCopy& w1Copy() {
    static SampleCopy copy = copySamples(w1Scene());
    return copy;
}

// The W2 plot as the streaming benchmark starts from: a W2 window after
// its buffers filled, copied out.
const SampleCopy& w2Copy() {
    // The window lives only inside this lambda. Adding 600 groups to buffers of 500 makes them
    // wrap, leaving the newest 500 samples per curve.
    static SampleCopy copy = [] {
        GraphScene scene(w2Spec(500));
        scene.addSeries(0, 600);
        scene.fitPlot();
        return copySamples(scene);
    }();
    return copy;
}

// Pixel buffers of the reference loops, one per plot size.
std::vector<uint32_t>& bufferFor(const SampleCopy& s) {
    static std::vector<uint32_t> w1, w2;
    // The plot width tells the scenes apart: 1000 for W2, 1600 for W1. After the first call the
    // resize finds the size unchanged and keeps the old pixels.
    std::vector<uint32_t>& b = s.width == 1000 ? w2 : w1;
    b.resize(static_cast<size_t>(s.width) * s.height);
    return b;
}

}  // namespace

void refW1Lines() {
    const SampleCopy& s = w1Copy();
    std::vector<uint32_t>& buf = bufferFor(s);
    plainPolylines(s, buf.data());
    benchmark::DoNotOptimize(buf.data());
}

void refW1Read() { benchmark::DoNotOptimize(sequentialRead(w1Copy())); }

void refW2Lines() {
    const SampleCopy& s = w2Copy();
    std::vector<uint32_t>& buf = bufferFor(s);
    plainPolylines(s, buf.data());
    benchmark::DoNotOptimize(buf.data());
}

void refW2Redraw() {
    const SampleCopy& s = w2Copy();
    std::vector<uint32_t>& buf = bufferFor(s);
    // Clearing is the only work this adds to refW2Lines.
    std::fill(buf.begin(), buf.end(), 0u);
    plainPolylines(s, buf.data());
    benchmark::DoNotOptimize(buf.data());
}

void refStore() {
    const long n = 60000;
    // Static, so generating the samples and allocating the arrays burden the first run only.
    static std::vector<PXPOINT> pts = seriesPoints(0, n);
    static std::vector<std::vector<VALUE>> bufs(kCurves, std::vector<VALUE>(n));
    // The plot's mapping: rows of a 900-pixel plot for values 0 … 100.
    const double yMin = 0, yScale = 9.0;
    for (long k = 0; k < n; ++k)
        for (int c = 0; c < kCurves; ++c) {
            const PXPOINT& p = pts[static_cast<size_t>(k) * kCurves + c];
            VALUE& v = bufs[p.curve][k % n];
            v.value = float(p.y);
            v.xValue = p.x;
            // Larger values lie higher: 0 gives row 900, 50 gives 450 and 100 gives 0.
            v.y = int32_t(900 - (p.y - yMin) * yScale);
        }
    benchmark::DoNotOptimize(bufs.data());
    benchmark::ClobberMemory();
}

}  // namespace pxbench
