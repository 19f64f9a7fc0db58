// The live graph at work: a full repaint of a large history (W1), live
// streaming (W2), memory per held sample (W3) and loading a series (W4),
// each beside plain reference loops measured in the same run. The
// counters give every figure as a ratio to its reference:
//   vs_ref    W1, W2: to the plain polylines of the same samples
//   vs_read   W1: to one sequential read of the samples
//   vs_redraw W2: to the plain loop clearing and redrawing the plot
//   vs_bound  W4: to 2 × the W1 repaint plus the bare cost of storing
//   bytes     W3: resident bytes per held sample
//
// References · W1 repaint · W2 streaming · W3 memory · W4 series
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "render/render.h"
#include "scene.h"

using namespace pxbench;

namespace {

// ==== References =======================================================================

void BM_Ref_W1PlainPolylines(benchmark::State& state) {
    static SampleCopy s = copySamples(w1Scene());
    std::vector<uint32_t> buf(static_cast<size_t>(s.width) * s.height);
    for (auto _ : state) {
        plainPolylines(s, buf.data());
        benchmark::DoNotOptimize(buf.data());
    }
    state.counters["samples"] = double(s.curves.size() * (s.curves.empty() ? 0 : s.curves[0].size()));
}
BENCHMARK(BM_Ref_W1PlainPolylines)->Unit(benchmark::kMillisecond);

void BM_Ref_W1SequentialRead(benchmark::State& state) {
    static SampleCopy s = copySamples(w1Scene());
    for (auto _ : state) benchmark::DoNotOptimize(sequentialRead(s));
}
BENCHMARK(BM_Ref_W1SequentialRead)->Unit(benchmark::kMillisecond);

void BM_Ref_W2PlainPolylines(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(refW2Lines());
    state.counters["ref_us"] = refW2Lines() * 1e6;
    state.counters["redraw_us"] = refW2Redraw() * 1e6;
}
BENCHMARK(BM_Ref_W2PlainPolylines)->Iterations(1);

void BM_Ref_StoreSamples(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(refStore());
    state.counters["ref_ms"] = refStore() * 1e3;
}
BENCHMARK(BM_Ref_StoreSamples)->Iterations(1);

// ==== W1 repaint =======================================================================

// The whole graph window with all its children, as after an exposure.
void BM_W1_FullRepaint(benchmark::State& state) {
    GraphScene& s = w1Scene();
    const double ref = refW1Lines(), read = refW1Read();
    LoopTimer timer;
    for (auto _ : state) {
        RedrawWindow(s.graph, nullptr, 0,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        W16PumpMessages();
    }
    const double t = timer.perIteration(state);
    setW1Repaint(t);
    state.counters["vs_ref"] = t / ref;
    state.counters["vs_read"] = t / read;
    state.counters["plot"] = double(s.plotWidth() * 10000 + s.plotHeight());
}
BENCHMARK(BM_W1_FullRepaint)->Unit(benchmark::kMillisecond);

// The plot child alone: background, grid and curves.
void BM_W1_PlotChild(benchmark::State& state) {
    GraphScene& s = w1Scene();
    const HWND display = s.display();
    const double ref = refW1Lines();
    LoopTimer timer;
    for (auto _ : state) {
        InvalidateRect(display, nullptr, TRUE);
        UpdateWindow(display);
    }
    state.counters["vs_ref"] = timer.perIteration(state) / ref;
}
BENCHMARK(BM_W1_PlotChild)->Unit(benchmark::kMillisecond);

// The curves alone: the plot painting with the grid switched off, into the
// plot child's window DC.
void BM_W1_CurvesOnly(benchmark::State& state) {
    GraphScene& s = w1Scene();
    const HWND display = s.display();
    const double ref = refW1Lines(), read = refW1Read();
    GraphLock g(GraphOfWindow(s.graph));
    const int16_t grid = g->bGrid;
    g->bGrid = 0;
    RECT rc;
    GetClientRect(display, &rc);
    LoopTimer timer;
    for (auto _ : state) {
        HDC dc = GetDC(display);
        PAINTCURVES(g.get(), dc, &rc, FALSE);
        ReleaseDC(display, dc);
    }
    const double t = timer.perIteration(state);
    g->bGrid = grid;
    state.counters["vs_ref"] = t / ref;
    state.counters["vs_read"] = t / read;
}
BENCHMARK(BM_W1_CurvesOnly)->Unit(benchmark::kMillisecond);

// ==== W2 streaming =====================================================================

// One PXADDPOINTS of a point per curve in live mode, buffers full: the
// scroll, the strip repaints and the x label band. Argument: buffer length
// (the x range stays 500), to show that the cost does not follow it.
void BM_W2_LiveAddPoints(benchmark::State& state) {
    const long len = static_cast<long>(state.range(0));
    GraphScene s(w2Spec(len));
    s.addSeries(0, len + 100);
    s.fitPlot();
    const long calls = static_cast<long>(state.max_iterations);
    const long warm = 200;
    std::vector<PXPOINT> pts = seriesPoints(len + 100, warm + calls);
    for (long k = 0; k < warm; ++k) PXADDPOINTS(s.graph, pts.data() + k * kCurves, kCurves);
    W16PumpMessages();
    const double ref = refW2Lines(), redraw = refW2Redraw();
    long k = warm;
    LoopTimer timer;
    for (auto _ : state) {
        PXADDPOINTS(s.graph, pts.data() + k * kCurves, kCurves);
        W16PumpMessages();
        ++k;
    }
    const double t = timer.perIteration(state);
    state.counters["vs_ref"] = t / ref;
    state.counters["vs_redraw"] = t / redraw;
    state.counters["plot"] = double(s.plotWidth() * 10000 + s.plotHeight());
}
BENCHMARK(BM_W2_LiveAddPoints)->Arg(500)->Arg(60000)->Iterations(4000)->Unit(benchmark::kMicrosecond);

// ==== W3 memory ========================================================================

long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Resident growth of a fresh process (a fork, its free heap handed back)
// that builds a W1 window holding `held` samples per curve.
long residentGrowth(long held) {
    int fd[2];
    if (pipe(fd) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        // The application's input array is not the window's memory.
        std::vector<PXPOINT> pts = seriesPoints(0, held);
        malloc_trim(0);
        const long before = residentBytes();
        SceneSpec spec;
        spec.bufferLen = held;
        GraphScene s(spec);
        PXADDPOINTSSERIES(s.graph, pts.data(), kCurves, static_cast<int>(held));
        W16PumpMessages();
        const long growth = residentBytes() - before;
        if (write(fd[1], &growth, sizeof growth) != sizeof growth) _exit(1);
        _exit(0);
    }
    close(fd[1]);
    long growth = -1;
    if (pid < 0 || read(fd[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(fd[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return growth;
}

void BM_W3_MemoryPerSample(benchmark::State& state) {
    long big = 0, small = 0;
    for (auto _ : state) {
        big = residentGrowth(60000);
        small = residentGrowth(10);
    }
    const double bytes = double(big - small) / (double(kCurves) * (60000 - 10));
    state.counters["bytes"] = bytes;
    state.counters["vs_record"] = bytes / sizeof(VALUE);
    state.counters["big_MB"] = double(big) / 1e6;
    state.counters["small_MB"] = double(small) / 1e6;
}
BENCHMARK(BM_W3_MemoryPerSample)->Iterations(1)->Unit(benchmark::kMillisecond);

// ==== W4 series ========================================================================

// PXADDPOINTSSERIES of 60 000 groups of 16 points into an emptied W1
// window, with the repaint that ends it.
void BM_W4_SeriesLoad(benchmark::State& state) {
    GraphScene s(SceneSpec{});
    std::vector<PXPOINT> pts = seriesPoints(0, 60000);
    // Sized as the W1 window once it holds the samples.
    PXADDPOINTSSERIES(s.graph, pts.data(), kCurves, 60000);
    s.fitPlot();
    const double bound = 2 * w1Repaint() + refStore();
    const double ref = refW1Lines();
    double total = 0;
    for (auto _ : state) {
        PXCLEARBUFFERS(s.graph);
        W16PumpMessages();
        auto a = std::chrono::steady_clock::now();
        PXADDPOINTSSERIES(s.graph, pts.data(), kCurves, 60000);
        W16PumpMessages();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
        state.SetIterationTime(t);
        total += t;
    }
    const double t = total / double(state.iterations());
    state.counters["vs_bound"] = t / bound;
    state.counters["vs_ref"] = t / ref;
    state.counters["bound_ms"] = bound * 1e3;
}
BENCHMARK(BM_W4_SeriesLoad)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
