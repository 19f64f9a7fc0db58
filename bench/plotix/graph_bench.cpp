// The live graph at work: a full repaint of a large history (W1), live
// streaming (W2), memory per held sample (W3) and loading a series (W4),
// each beside plain reference loops run in the same loop. The time column
// is the mean of the work alone; the counters compare the fastest run of
// the work with the fastest run of its reference, the two timed in turn:
//   vs_ref    W1, W2: to plain polylines through the same samples
//   vs_read   W1: to one sequential read of the samples
//   vs_redraw W2: to the plain loop clearing and redrawing the plot
//   vs_bound  W4: to 2 × the W1 repaint plus the bare cost of storing
//   bytes     W3: resident bytes per held sample
//
// References · W1 repaint · W2 streaming · W3 memory · W4 series
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "render/render.h"
#include "scene.h"

using namespace pxbench;

namespace {

// ==== References =======================================================================

void BM_Ref_W1PlainPolylines(benchmark::State& state) {
    w1Scene();
    for (auto _ : state) refW1Lines();
}
BENCHMARK(BM_Ref_W1PlainPolylines)->Unit(benchmark::kMillisecond);

void BM_Ref_W1SequentialRead(benchmark::State& state) {
    w1Scene();
    for (auto _ : state) refW1Read();
}
BENCHMARK(BM_Ref_W1SequentialRead)->Unit(benchmark::kMillisecond);

void BM_Ref_W2PlainPolylines(benchmark::State& state) {
    for (auto _ : state) refW2Lines();
}
BENCHMARK(BM_Ref_W2PlainPolylines)->Unit(benchmark::kMicrosecond);

void BM_Ref_W2PlainRedraw(benchmark::State& state) {
    for (auto _ : state) refW2Redraw();
}
BENCHMARK(BM_Ref_W2PlainRedraw)->Unit(benchmark::kMicrosecond);

void BM_Ref_StoreSamples(benchmark::State& state) {
    for (auto _ : state) refStore();
}
BENCHMARK(BM_Ref_StoreSamples)->Unit(benchmark::kMillisecond);

// ==== W1 repaint =======================================================================

// Times `work` per iteration, with one run of each W1 reference after it.
template <class F>
void w1Loop(benchmark::State& state, F&& work) {
    Fastest w, lines, read;
    for (auto _ : state) {
        state.SetIterationTime(w.time(work));
        // Twice each: the second run finds its data in the caches, as the
        // work did.
        for (int r = 0; r < 2; ++r) {
            lines.time(refW1Lines);
            read.time(refW1Read);
        }
    }
    state.counters["fastest_ms"] = w.best * 1e3;
    state.counters["ref_ms"] = lines.best * 1e3;
    state.counters["vs_ref"] = w.best / lines.best;
    state.counters["vs_read"] = w.best / read.best;
}

// The whole graph window with all its children, as after an exposure.
void BM_W1_FullRepaint(benchmark::State& state) {
    GraphScene& s = w1Scene();
    w1Loop(state, [&] {
        RedrawWindow(s.graph, nullptr, 0,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        W16PumpMessages();
    });
    state.counters["plot"] = double(s.plotWidth() * 10000 + s.plotHeight());
}
BENCHMARK(BM_W1_FullRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The plot child alone: background, grid and curves.
void BM_W1_PlotChild(benchmark::State& state) {
    GraphScene& s = w1Scene();
    const HWND display = s.display();
    w1Loop(state, [&] {
        InvalidateRect(display, nullptr, TRUE);
        UpdateWindow(display);
    });
}
BENCHMARK(BM_W1_PlotChild)->UseManualTime()->Unit(benchmark::kMillisecond);

// The curves alone: the plot painting with the grid switched off, into the
// plot child's window DC.
void BM_W1_CurvesOnly(benchmark::State& state) {
    GraphScene& s = w1Scene();
    const HWND display = s.display();
    GraphLock g(GraphOfWindow(s.graph));
    const int16_t grid = g->bGrid;
    g->bGrid = 0;
    RECT rc;
    GetClientRect(display, &rc);
    w1Loop(state, [&] {
        HDC dc = GetDC(display);
        PAINTCURVES(g.get(), dc, &rc, FALSE);
        ReleaseDC(display, dc);
    });
    g->bGrid = grid;
}
BENCHMARK(BM_W1_CurvesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// ==== W2 streaming =====================================================================

// One PXADDPOINTS of a point per curve in live mode, buffers full: the
// scroll, the strip repaints and the x label band. Argument: buffer length
// (the x range stays 500), to show that the cost does not follow it.
//
// Calls differ (every hundredth refits the y range, the x labels move
// every few calls), so the ratios take blocks of 100 calls, each holding
// one refit, with a run of each reference after every block.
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

    Fastest call, lines, redraw;
    double block = 1e30, sum = 0;
    long k = warm;
    for (auto _ : state) {
        sum += call.time([&] {
            PXADDPOINTS(s.graph, pts.data() + k * kCurves, kCurves);
            W16PumpMessages();
        });
        state.SetIterationTime(call.last);
        if (++k % 100 == 0) {
            block = std::min(block, sum / 100);
            sum = 0;
            for (int r = 0; r < 3; ++r) {
                lines.time(refW2Lines);
                redraw.time(refW2Redraw);
            }
        }
    }
    state.counters["fastest_us"] = block * 1e6;
    state.counters["ref_us"] = lines.best * 1e6;
    state.counters["vs_ref"] = block / lines.best;
    state.counters["vs_redraw"] = block / redraw.best;
    state.counters["plot"] = double(s.plotWidth() * 10000 + s.plotHeight());
}
BENCHMARK(BM_W2_LiveAddPoints)
    ->Arg(500)
    ->Arg(60000)
    ->Iterations(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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
// window, with the repaint that ends it. The window then holds the W1
// scene, so the W1 repaint of the bound is timed on it after each load.
void BM_W4_SeriesLoad(benchmark::State& state) {
    GraphScene s(SceneSpec{});
    std::vector<PXPOINT> pts = seriesPoints(0, 60000);
    // Sized as the W1 window once it holds the samples.
    PXADDPOINTSSERIES(s.graph, pts.data(), kCurves, 60000);
    s.fitPlot();
    Fastest load, repaint, store, lines;
    for (auto _ : state) {
        PXCLEARBUFFERS(s.graph);
        W16PumpMessages();
        state.SetIterationTime(load.time([&] {
            PXADDPOINTSSERIES(s.graph, pts.data(), kCurves, 60000);
            W16PumpMessages();
        }));
        repaint.time([&] {
            RedrawWindow(s.graph, nullptr, 0,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            W16PumpMessages();
        });
        for (int r = 0; r < 2; ++r) {
            store.time(refStore);
            lines.time(refW1Lines);
        }
    }
    const double bound = 2 * repaint.best + store.best;
    state.counters["fastest_ms"] = load.best * 1e3;
    state.counters["bound_ms"] = bound * 1e3;
    state.counters["w1_ms"] = repaint.best * 1e3;
    state.counters["store_ms"] = store.best * 1e3;
    state.counters["vs_bound"] = load.best / bound;
    state.counters["vs_ref"] = load.best / lines.best;
}
BENCHMARK(BM_W4_SeriesLoad)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
