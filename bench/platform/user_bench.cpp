// The window manager on the graph's streaming road: scroll the plot by a
// few pixels, invalidate the new strip, paint it at once — against the
// simple way of repainting the whole plot each time. Also the cost of a
// GetDC/ReleaseDC pair and of one message round trip.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <w16.h>
#include <w16/headless.h>

namespace {

LRESULT plotProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // A trace through the update area.
        MoveTo(dc, ps.rcPaint.left, 50);
        LineTo(dc, ps.rcPaint.right, 150);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class Plot {
public:
    Plot() {
        setenv("W16_BACKEND", "headless", 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = plotProc;
        wc.lpszClassName = "BenchPlot";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClass(&wc);
        top = CreateWindow("BenchPlot", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 500, 0, 0, 0, nullptr);
        plot = CreateWindow("BenchPlot", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20, 800, 400, top, 0, 0, nullptr);
        legend = CreateWindowEx(WS_EX_TOPMOST, "BenchPlot", "", WS_CHILD | WS_VISIBLE, 600, 30, 100, 60, top, 0, 0, nullptr);
        W16PumpMessages();
    }
    ~Plot() {
        DestroyWindow(top);
        UnregisterClass("BenchPlot", 0);
    }
    HWND top = 0, plot = 0, legend = 0;
};

void BM_ScrollAndPaintStrip(benchmark::State& state) {
    Plot p;
    const int dx = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ScrollWindow(p.plot, -dx, 0, nullptr, nullptr);
        RECT strip{static_cast<int16_t>(800 - dx - 1), 0, 800, 400};
        InvalidateRect(p.plot, &strip, FALSE);
        UpdateWindow(p.plot);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollAndPaintStrip)->Arg(1)->Arg(8);

// The reference: the whole plot repainted for every step.
void BM_RepaintWholePlot(benchmark::State& state) {
    Plot p;
    for (auto _ : state) {
        InvalidateRect(p.plot, nullptr, TRUE);
        UpdateWindow(p.plot);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintWholePlot);

void BM_GetDCReleaseDC(benchmark::State& state) {
    Plot p;
    for (auto _ : state) {
        HDC dc = GetDC(p.plot);
        benchmark::DoNotOptimize(dc);
        ReleaseDC(p.plot, dc);
    }
}
BENCHMARK(BM_GetDCReleaseDC);

void BM_PostAndDispatch(benchmark::State& state) {
    Plot p;
    for (auto _ : state) {
        PostMessage(p.plot, WM_USER, 0, 0);
        MSG m;
        PeekMessage(&m, 0, 0, 0, PM_REMOVE);
        DispatchMessage(&m);
    }
}
BENCHMARK(BM_PostAndDispatch);

}  // namespace
