// Text output costs: a tic label drawn over and over (the hot case), the
// same with a font made and deleted around it (what a control does per
// paint), measuring, and a word-wrapped paragraph.
#include <benchmark/benchmark.h>

#include <cstring>

#include <w16.h>

namespace {

class Canvas {
public:
    Canvas(int w, int h) {
        dc_ = CreateCompatibleDC(0);
        // The bitmap is made from a display DC because the new memory DC still holds a monochrome
        // bitmap.
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        bmp_ = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        oldBmp_ = SelectObject(dc_, bmp_);
        PatBlt(dc_, 0, 0, w, h, WHITENESS);
    }
    ~Canvas() {
        // Canvases that never called font() have nothing to restore or delete here.
        if (font_) {
            SelectObject(dc_, oldFont_);
            DeleteObject(font_);
        }
        SelectObject(dc_, oldBmp_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    // Call this at most once per canvas: a second call would overwrite both saved handles, and the
    // destructor could no longer delete the first font or restore the original. A negative height
    // asks for character height rather than cell height; escapement is in tenths of a degree.
    void font(const char* face, int height, int escapement = 0) {
        font_ = CreateFont(height, 0, escapement, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                           0, face);
        oldFont_ = SelectObject(dc_, font_);
    }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ oldBmp_;
    HFONT font_ = 0;
    HGDIOBJ oldFont_ = 0;
};

// An array rather than a pointer, so sizeof kLabel - 1 gives the text length: 11 - 1 = 10
// characters.
const char kLabel[] = "-12.5e-3 V";
const char kParagraph[] =
    "The graph scrolls to the left as new samples arrive; each sample is stored with its "
    "time stamp and drawn as a short line from the previous one. When the curve leaves the "
    "visible range the scale is recomputed, the tic labels are drawn again and the whole "
    "plot is repainted. Alarms are checked against every sample and their bands are shaded "
    "in the alarm colour behind the curve.";

void BM_TextOutLabel(benchmark::State& state) {
    Canvas c(400, 100);
    c.font("Arial", -13);
    SetBkMode(c.dc(), state.range(0) ? OPAQUE : TRANSPARENT);
    // The point passed to TextOut becomes the lower right corner of the text, so the label extends
    // left and up from (200, 50).
    SetTextAlign(c.dc(), TA_RIGHT | TA_BOTTOM);
    for (auto _ : state) TextOut(c.dc(), 200, 50, kLabel, sizeof kLabel - 1);
    state.SetItemsProcessed(state.iterations() * (sizeof kLabel - 1));
}
BENCHMARK(BM_TextOutLabel)->ArgName("opaque")->Arg(0)->Arg(1);

void BM_TextOutLabelUpward(benchmark::State& state) {
    Canvas c(100, 400);
    // 900 tenths are 90 degrees: the text climbs from y = 300, hence the tall, narrow canvas.
    c.font("Arial", -13, 900);
    for (auto _ : state) TextOut(c.dc(), 40, 300, kLabel, sizeof kLabel - 1);
    state.SetItemsProcessed(state.iterations() * (sizeof kLabel - 1));
}
BENCHMARK(BM_TextOutLabelUpward);

// The per-paint pattern of a label control: the font is created, selected,
// used and deleted each time; realised faces are shared, so this stays
// close to the plain TextOut.
void BM_CreateDrawDeleteFont(benchmark::State& state) {
    Canvas c(400, 100);
    for (auto _ : state) {
        HFONT f = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc(), f);
        TextOut(c.dc(), 10, 10, kLabel, sizeof kLabel - 1);
        // The font must leave the DC before DeleteObject, and the next pass needs the original
        // font back.
        SelectObject(c.dc(), old);
        DeleteObject(f);
    }
}
BENCHMARK(BM_CreateDrawDeleteFont);

void BM_GetTextExtentLabel(benchmark::State& state) {
    // Measuring draws nothing, so a tiny bitmap is enough.
    Canvas c(8, 8);
    c.font("Arial", -13);
    for (auto _ : state) benchmark::DoNotOptimize(GetTextExtent(c.dc(), kLabel, sizeof kLabel - 1));
}
BENCHMARK(BM_GetTextExtentLabel);

void BM_DrawTextWrapParagraph(benchmark::State& state) {
    Canvas c(320, 240);
    c.font("Arial", -13);
    SetBkMode(c.dc(), TRANSPARENT);
    // DT_CALCRECT only measures the wrapped text, so the two arguments separate layout cost from
    // layout plus drawing.
    const UINT fmt = DT_WORDBREAK | DT_NOPREFIX | (state.range(0) ? DT_CALCRECT : 0);
    for (auto _ : state) {
        // Set afresh each pass because DT_CALCRECT writes the measured size into it; a reused
        // rectangle would change the wrap width.
        RECT rc{4, 4, 316, 236};
        benchmark::DoNotOptimize(DrawText(c.dc(), kParagraph, -1, &rc, fmt));
    }
    state.SetBytesProcessed(state.iterations() * (sizeof kParagraph - 1));
}
BENCHMARK(BM_DrawTextWrapParagraph)->ArgName("calcrect")->Arg(0)->Arg(1);

}  // namespace
