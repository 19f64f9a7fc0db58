// Painting the plot in strips, as invalidation after new samples and
// scrolling does, against painting it whole: dotted grid and alarm lines
// keep their phase, symbols and lines cut at strip edges are completed.
#include <algorithm>

#include "render_graph.h"

namespace {

using rendertest::kBack;
using rendertest::RenderGraph;
using w16test::TinyDC;

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const int kW = 200, kH = 100;

// 200 × 100 pixels for x 420..520 (2 pixels a unit; 840 pixels from the
// origin, a multiple of the dot period of 120): dotted grid every 10 units
// both ways; a zigzag curve from the plot's left edge on, with circles
// every 2.5 units (5 pixels), and a high alarm line at 75.
void setUp(RenderGraph& rg, int alarmStyle) {
    rg.g.bGrid = 1;
    rg.g.nSymbolWidth = 3;
    rg.setX(420, 520);
    CURVE& c = rg.useCurve(0, kRed);
    c.nSymbol = PXSYM_CIRCLE;
    c.bAlarms = 1;
    c.alarmHigh.limit = 75;
    c.alarmHigh.bHorizontalLineAtLimit = 1;
    rg.setAlarmPen(c.alarmHigh, alarmStyle, kGreen);
    for (int i = 0; i < 64; ++i) rg.store(0, 420 + 2.5 * i, (i % 7) * 12.0 + 10);
}

void eraseAndPaint(RenderGraph& rg, TinyDC& dc, int left, int right) {
    RECT rc = {(int16_t)left, 0, (int16_t)right, kH};
    FillRect(dc.dc(), &rc, rg.g.hbrush);
    rg.paintStrip(dc.dc(), rc);
}

// Strips of uneven widths, whose edges cut through circles and dots.
TEST(Strips, PaintedInStripsEqualsPaintedWhole) {
    RenderGraph rg(kW, kH);
    setUp(rg, PS_DOT);
    TinyDC whole(kW, kH, kBack), strips(kW, kH, RGB(128, 128, 128));
    rg.paint(whole.dc());
    for (auto [l, r] : {std::pair{0, 37}, {37, 50}, {50, 111}, {111, 112}, {112, 200}})
        eraseAndPaint(rg, strips, l, r);
    EXPECT_EQ(rendertest::differences(whole, strips), "");
}

// A strip painted over what is already there (no erase), as the strip of
// new samples is: the same picture.
TEST(Strips, RepaintingOverThePictureChangesNothing) {
    RenderGraph rg(kW, kH);
    setUp(rg, PS_DOT);
    TinyDC whole(kW, kH, kBack), again(kW, kH, kBack);
    rg.paint(whole.dc());
    rg.paint(again.dc());
    RECT rc = {93, 0, 131, kH};
    rg.paintStrip(again.dc(), rc);
    EXPECT_EQ(rendertest::differences(whole, again), "");
}

// The picture shifted left by whole pixels and the uncovered strip painted
// for the moved range: the same as painting the moved range whole when the
// moved range starts on the dot origin again (a shift of one period). The
// alarm line is solid here: a dotted one starts from the first sample left
// of the plot, which the next test is about.
TEST(Strips, ScrolledByAPeriodEqualsPaintedWhole) {
    RenderGraph rg(kW, kH);
    setUp(rg, PS_SOLID);
    TinyDC scrolled(kW, kH, kBack), whole(kW, kH, kBack);
    rg.paint(scrolled.dc());
    const int p = 120;
    BitBlt(scrolled.dc(), 0, 0, kW - p, kH, scrolled.dc(), p, 0, SRCCOPY);
    rg.setX(420 + p / 2.0, 520 + p / 2.0);
    eraseAndPaint(rg, scrolled, kW - p, kW);
    rg.paint(whole.dc());
    EXPECT_EQ(rendertest::differences(whole, scrolled), "");
}

// The dot phase is found by truncating (left − s + 0.5) toward zero. Left
// of the plot's left edge that value is negative and rounds up instead of
// down. After a scroll of 7 pixels the range starts 847 pixels from the
// origin, so a whole repaint starts its dotted grid lines at −6 instead of
// −7, one pixel out of step with the picture scrolled from the range before
// (and with the strip painted for the right edge, whose start 113 rounds
// down). The dotted alarm line starts from the first sample left of the
// plot and rounds the same way. So the dotted rows differ.
// Samples left of the plot are placed by the same rounding: the sample at
// 422.5 lies at −2 in the scrolled picture but at −1 when painted whole, so
// the line from it and its circle differ left of column 3, where the first
// sample inside the plot (x 425) sits. Nothing else differs.
TEST(Strips, DotPhaseRoundsTowardZeroLeftOfThePlot) {
    RenderGraph rg(kW, kH);
    setUp(rg, PS_DOT);
    TinyDC scrolled(kW, kH, kBack), whole(kW, kH, kBack);
    rg.paint(scrolled.dc());
    const int p = 7;
    BitBlt(scrolled.dc(), 0, 0, kW - p, kH, scrolled.dc(), p, 0, SRCCOPY);
    rg.setX(420 + p / 2.0, 520 + p / 2.0);
    eraseAndPaint(rg, scrolled, kW - p, kW);
    rg.paint(whole.dc());

    std::vector<int> dottedRows(rg.g.yGridLines, rg.g.yGridLines + rg.g.nNumGridLines);
    dottedRows.push_back(25);  // the alarm line
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (whole.at(x, y) == scrolled.at(x, y)) continue;
            ++differing;
            bool named = std::find(dottedRows.begin(), dottedRows.end(), y) != dottedRows.end() ||
                         x < 3;
            EXPECT_TRUE(named) << x << "," << y;
        }
    EXPECT_GT(differing, 0);
}

}  // namespace
