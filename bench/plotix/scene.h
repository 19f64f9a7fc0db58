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

// The fastest of several timed runs. The fastest run is the one least
// disturbed by the rest of the machine; timing the work and its reference
// in turn, inside one loop, keeps their ratio steady on a busy host.
struct Fastest {
    double best = 1e30, last = 0;
    template <class F>
    double time(F&& f) {
        auto a = std::chrono::steady_clock::now();
        f();
        last = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
        best = std::min(best, last);
        return last;
    }
};

// The W2 window: a 1000 × 600 plot showing an x range of 500.
SceneSpec w2Spec(long bufferLen);
// The W1 scene: 16 × 60 000 samples, built once for all W1 benchmarks.
GraphScene& w1Scene();

// One run of each reference loop.
void refW1Lines();   // plain polylines of the W1 scene's samples
void refW1Read();    // a sequential read of them
void refW2Lines();   // plain polylines of the W2 plot (16 × 500 samples)
void refW2Redraw();  // the W2 plot's buffer cleared, then the same
void refStore();     // 16 × 60 000 samples stored in plain arrays

}  // namespace pxbench
