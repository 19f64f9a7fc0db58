// The graph benchmarks' common ground: the deterministic samples, a Plotix
// window whose plot area has an exact size, copies of its buffers for the
// reference loops, and figures shared between benchmarks (a ratio needs
// its reference measured in the same run).
//
// Samples · graph window · reference loops · shared figures
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <plotix.h>
#include <w16.h>
#include <w16/headless.h>

#include "engine/engine.h"

namespace pxbench {

// ==== Samples ==========================================================================

constexpr int kCurves = 16;

// Curve c at sample i: a slow wave per curve with a fast ripple on top.
inline double sampleY(int c, long i) {
    return 50 + 40 * std::sin(0.001 * double(i) * (c + 1)) + 5 * std::sin(0.37 * double(i));
}

// Groups i0 … i0 + groups − 1 of one point per curve, as PXADDPOINTSSERIES
// takes them.
std::vector<PXPOINT> seriesPoints(long i0, long groups, int curves = kCurves);

// ==== Graph window =====================================================================

struct SceneSpec {
    int plotWidth = 1600, plotHeight = 900;
    long bufferLen = 60000;
    double xRange = 60000;
    int curves = kCurves;
};

// A top-level host holding one Plotix window on the headless backend.
class GraphScene {
public:
    explicit GraphScene(const SceneSpec& spec);
    ~GraphScene();
    GraphScene(const GraphScene&) = delete;
    GraphScene& operator=(const GraphScene&) = delete;

    // Adds groups i0 … i0 + n − 1 through PXADDPOINTSSERIES.
    void addSeries(long i0, long n);
    // Resizes the window until the plot area has the asked size (the y
    // labels, and so the plot's left edge, follow the data).
    bool fitPlot();

    GRAPH settings() const;
    HWND display() const;
    int plotWidth() const;
    int plotHeight() const;

    HWND host = 0, graph = 0;
    SceneSpec spec;
};

// ==== Reference loops ==================================================================

// The held samples of every curve in serial order, copied out of the
// window's buffers, and the x mapping the plot uses.
struct SampleCopy {
    std::vector<std::vector<VALUE>> curves;
    double xMin = 0, xScale = 1;
    int width = 0, height = 0;
};
SampleCopy copySamples(const GraphScene& scene);

// A plain integer line walk (end point left out) into a 32-bit buffer.
void plainLine(uint32_t* buf, int w, int h, int x0, int y0, int x1, int y1, uint32_t color);
// Every curve of the copy as one polyline through all its samples.
void plainPolylines(const SampleCopy& s, uint32_t* buf);
// Reads every held sample once; returns a sum so the loop stays.
double sequentialRead(const SampleCopy& s);

// ==== Shared figures ===================================================================

// Seconds of the median of `runs` calls of f (after one warm-up).
template <class F>
double medianSeconds(int runs, F&& f) {
    f();
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        auto a = std::chrono::steady_clock::now();
        f();
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The W2 window: a 1000 × 600 plot showing an x range of 500.
SceneSpec w2Spec(long bufferLen);
// The W1 scene: 16 × 60 000 samples, built once for all W1 benchmarks.
GraphScene& w1Scene();
// The reference times, measured once per run on first use.
double refW1Lines();       // plain polylines of the W1 scene
double refW1Read();        // sequential read of its samples
double refW2Lines();       // plain polylines of the W2 plot (16 × 500 samples)
double refW2Redraw();      // the same after clearing the buffer
double refStore();         // storing 16 × 60 000 samples in plain arrays
// The W1 whole-repaint time: the W1 benchmark's figure when it ran, else
// measured here.
double w1Repaint();
void setW1Repaint(double seconds);

// Seconds per iteration of a loop timed by hand.
struct LoopTimer {
    std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    double perIteration(const benchmark::State& st) const {
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return st.iterations() ? s / double(st.iterations()) : 0;
    }
};

}  // namespace pxbench
