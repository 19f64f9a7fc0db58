// Block transfers at window size: a SRCCOPY between memory DCs, a scroll
// within one surface (overlapping source and destination) and a PATCOPY
// fill with a solid and a hatched brush.
#include <benchmark/benchmark.h>

#include <w16.h>

namespace {

constexpr int kW = 1600, kH = 900;

// Owns a memory DC and the bitmap selected into it, for one benchmark run.
struct MemDC {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    MemDC() {
        // The bitmap has to come from a display DC: a new memory DC holds a monochrome bitmap, and
        // one made compatible with it would be monochrome too.
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bmp = CreateCompatibleBitmap(screen, kW, kH);
        DeleteDC(screen);
        old = SelectObject(dc, bmp);
        // A new bitmap's contents are undefined, so it gets known pixels before the timing starts.
        PatBlt(dc, 0, 0, kW, kH, WHITENESS);
    }
    ~MemDC() {
        // A bitmap can't be deleted properly while selected, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

void BM_SrcCopyWindow(benchmark::State& state) {
    MemDC a, b;
    for (auto _ : state) BitBlt(b.dc, 0, 0, kW, kH, a.dc, 0, 0, SRCCOPY);
    state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * 4);
}
BENCHMARK(BM_SrcCopyWindow);

void BM_ScrollWithinSurface(benchmark::State& state) {
    MemDC a;
    const int dy = static_cast<int>(state.range(0));
    // With dy = 16, rows 0 to 883 land on rows 16 to 899. Copying top down would overwrite source
    // rows before they were read.
    for (auto _ : state) BitBlt(a.dc, 0, dy, kW, kH - dy, a.dc, 0, 0, SRCCOPY);
    state.SetBytesProcessed(state.iterations() * int64_t(kW) * (kH - dy) * 4);
}
BENCHMARK(BM_ScrollWithinSurface)->Arg(1)->Arg(16);

void BM_HorizontalScrollWithinSurface(benchmark::State& state) {
    MemDC a;
    for (auto _ : state) BitBlt(a.dc, 8, 0, kW - 8, kH, a.dc, 0, 0, SRCCOPY);
    state.SetBytesProcessed(state.iterations() * int64_t(kW - 8) * kH * 4);
}
BENCHMARK(BM_HorizontalScrollWithinSurface);

void BM_PatCopy(benchmark::State& state) {
    MemDC a;
    HBRUSH brush = state.range(0) ? CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128))
                                  : CreateSolidBrush(RGB(10, 200, 30));
    HGDIOBJ old = SelectObject(a.dc, brush);
    for (auto _ : state) PatBlt(a.dc, 0, 0, kW, kH, PATCOPY);
    state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * 4);
    // SelectObject returns the brush it replaces, so one line restores the old brush and deletes
    // the benchmark's own.
    DeleteObject(SelectObject(a.dc, old));
}
BENCHMARK(BM_PatCopy)->Arg(0)->Arg(1);

void BM_StretchHalf(benchmark::State& state) {
    MemDC a, b;
    SetStretchBltMode(b.dc, COLORONCOLOR);
    for (auto _ : state) StretchBlt(b.dc, 0, 0, kW / 2, kH / 2, a.dc, 0, 0, kW, kH, SRCCOPY);
    // Items are destination pixels, 800 × 450 per call.
    state.SetItemsProcessed(state.iterations() * int64_t(kW / 2) * (kH / 2));
}
BENCHMARK(BM_StretchHalf);

}  // namespace
