// Region operations at the sizes a window manager meets: visible regions cut
// by many overlapping windows, and clip lookups per row.
#include <benchmark/benchmark.h>

#include <random>

#include "gdi/region.h"

using w16::IRect;
using w16::Region;

namespace {

std::vector<IRect> windows(int n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<IRect> rs;
    for (int i = 0; i < n; ++i) {
        int x = int(gen() % 1200), y = int(gen() % 900);
        rs.push_back(IRect{x, y, x + 40 + int(gen() % 300), y + 30 + int(gen() % 200)});
    }
    return rs;
}

// The screen minus n windows above it, one window at a time.
void BM_SubtractWindows(benchmark::State& state) {
    auto ws = windows(int(state.range(0)), 1);
    for (auto _ : state) {
        Region vis(IRect{0, 0, 1280, 1024});
        for (const IRect& w : ws) vis = vis.subtract(Region(w));
        benchmark::DoNotOptimize(vis);
    }
}
BENCHMARK(BM_SubtractWindows)->Arg(8)->Arg(32)->Arg(128);

// Building a region from overlapping rectangles in one go against uniting
// them one by one.
void BM_FromRects(benchmark::State& state) {
    auto ws = windows(int(state.range(0)), 2);
    for (auto _ : state) benchmark::DoNotOptimize(Region::fromRects(ws));
}
BENCHMARK(BM_FromRects)->Arg(32)->Arg(256)->Arg(1024);

void BM_UniteOneByOne(benchmark::State& state) {
    auto ws = windows(int(state.range(0)), 2);
    for (auto _ : state) {
        Region r;
        for (const IRect& w : ws) r = r.unite(Region(w));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_UniteOneByOne)->Arg(32)->Arg(256)->Arg(1024);

void BM_IntersectComplex(benchmark::State& state) {
    Region a = Region::fromRects(windows(int(state.range(0)), 3));
    Region b = Region::fromRects(windows(int(state.range(0)), 4));
    for (auto _ : state) benchmark::DoNotOptimize(a.intersect(b));
}
BENCHMARK(BM_IntersectComplex)->Arg(32)->Arg(256);

// The blitter's per-row band lookup.
void BM_BandLookup(benchmark::State& state) {
    Region r = Region::fromRects(windows(256, 5));
    int32_t y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.firstBandAtOrBelow(y));
        y = (y + 7) % 1100;
    }
}
BENCHMARK(BM_BandLookup);

}  // namespace
