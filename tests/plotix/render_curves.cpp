// Curve plotting on a bare record: the sample search in a wrapped buffer,
// chunked polylines, clamped rows, broken lines at NaN samples, symbols
// and alarm symbols, alarm lines, printing pens and a failed allocation.
#include <limits>
#include <string>

#include "render_graph.h"

namespace {

using rendertest::kBack;
using rendertest::RenderGraph;
using w16test::TinyDC;

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

// ---- Sample search ------------------------------------------------------------------

struct FindCase {
    BOOL before;
    double limit;
    LONG expected;
};

class FindIndex : public ::testing::TestWithParam<FindCase> {};

// A buffer of 10 slots after 25 samples: serials 15..24 held, x = serial,
// serial s in slot s mod 10.
TEST_P(FindIndex, InWrappedBuffer) {
    VALUE data[10] = {};
    for (LONG s = 15; s <= 24; ++s) data[s % 10].xValue = s;
    const FindCase& c = GetParam();
    EXPECT_EQ(_FINDINDEX(data, 10, 15, 24, c.before, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, FindIndex,
    ::testing::Values(
        // Just before: at or before the last sample left of the limit.
        FindCase{TRUE, 19.5, 19}, FindCase{TRUE, 10, 15}, FindCase{TRUE, 30, 22},
        // Past: at or after the first sample right of the limit.
        FindCase{FALSE, 19.5, 21}, FindCase{FALSE, 30, 24}, FindCase{FALSE, 10, 17}));

TEST(Curves, FindIndexOnEmptyRangesAnswersTheEnd) {
    VALUE data[4] = {};
    EXPECT_EQ(_FINDINDEX(data, 4, 0, -1, TRUE, 5), -1);
    EXPECT_EQ(_FINDINDEX(data, 4, 3, 2, FALSE, 5), 2);
    EXPECT_EQ(_FINDINDEX(data, 4, 2, 2, TRUE, 5), 2);
}

// ---- Lines ----------------------------------------------------------------------------

TEST(Curves, ReasonablePixelClampsTo16BitRange) {
    EXPECT_EQ(ReasonablePixel(30001), 30000);
    EXPECT_EQ(ReasonablePixel(30000), 30000);
    EXPECT_EQ(ReasonablePixel(-29999), -29999);
    EXPECT_EQ(ReasonablePixel(-2000000000), -30000);
}

// 3000 samples two pixels apart on one row: three chunks of at most 1024
// points, each starting on the last point of the one before, so the line
// has no hole at x = 2046 or 4092.
TEST(Curves, ThreeThousandSamplesDrawOneUnbrokenLine) {
    RenderGraph rg(6000, 10);
    rg.g.bufferLen = 3000;
    rg.setX(0, 6000);
    rg.useCurve(0, kRed);
    for (int i = 0; i < 3000; ++i) rg.store(0, 2.0 * i, 50);
    TinyDC dc(6000, 10, kBack);
    rg.paint(dc.dc());
    const int row = rg.g.yBottom / 2;
    int holes = 0;
    for (int x = 0; x < 5998; ++x) holes += dc.at(x, row) != kRed;
    EXPECT_EQ(holes, 0);
    EXPECT_NE(dc.at(5998, row), kRed);  // the last point itself is not drawn
}

// A row far below the plot is drawn towards the clamped row 30000: the line
// leaves the sample straight downwards instead of wrapping around 16 bits.
TEST(Curves, HugeRowsAreClampedNotWrapped) {
    RenderGraph rg(40, 40);
    rg.useCurve(0, kRed);
    rg.store(0, 25, 50);  // x pixel 10, row 20
    rg.store(0, 50, 50);
    rg.setNewestRow(0, 100000);  // x pixel 20
    TinyDC dc(40, 40, kBack);
    rg.paint(dc.dc());
    EXPECT_EQ(dc.at(10, 20), kRed);
    for (int y = 21; y < 40; ++y) EXPECT_EQ(dc.at(10, y), kRed) << y;
    for (int y = 0; y < 20; ++y) EXPECT_EQ(dc.at(10, y), kBack) << y;
}

// y 50 at x 0, 10, (NaN at 20), 30, 40: the line stops at the sample before
// the NaN and starts again at the one after; nothing is drawn for the NaN.
TEST(Curves, NaNSampleBreaksTheLine) {
    RenderGraph rg(50, 20);
    rg.setX(0, 50);
    CURVE& c = rg.useCurve(0, kRed);
    c.nSymbol = PXSYM_DOT;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double ys[] = {50, 50, nan, 50, 50};
    for (int i = 0; i < 5; ++i) rg.store(0, 10.0 * i, ys[i]);
    TinyDC dc(50, 20, kBack);
    rg.paint(dc.dc());
    for (int x = 0; x < 50; ++x) {
        bool line = x <= 10 || (x >= 30 && x <= 40);
        EXPECT_EQ(dc.at(x, 10), line ? kRed : kBack) << x;
    }
    EXPECT_EQ(dc.count(kRed), 11 + 11);  // nothing off the row either
}

// ---- Buffers and symbols -----------------------------------------------------------------

// 25 samples in a 10-slot buffer: only serials 15..24 are drawn, read
// through the wrap.
TEST(Curves, WrappedBufferDrawsTheHeldSamplesOnly) {
    RenderGraph rg(120, 10);
    rg.g.bufferLen = 10;
    rg.setX(0, 120);
    CURVE& c = rg.useCurve(0, kRed);
    c.nSymbol = PXSYM_DOT;
    c.bNoLine = 1;
    for (int s = 0; s < 25; ++s) rg.store(0, 4.0 * s, 50);
    TinyDC dc(120, 10, kBack);
    rg.paint(dc.dc());
    for (int s = 0; s < 30; ++s) EXPECT_EQ(dc.at(4 * s, 5), s >= 15 && s < 25 ? kRed : kBack) << s;
}

TEST(Curves, EmptyCurveDrawsNothing) {
    RenderGraph rg(30, 10);
    rg.g.bGrid = 0;
    CURVE& c = rg.useCurve(0, kRed);
    c.nSymbol = PXSYM_SQUARE;
    TinyDC dc(30, 10, kBack);
    rg.paint(dc.dc());
    EXPECT_EQ(dc.count(kBack), 300);
}

// High limit 49.75 has row 50 (100 − 49.75 truncated); a sample of 49.875
// shares that row but lies above the limit, a sample of 49.75 is on it.
// Low limit 20 (row 80) likewise with 19.875 and 20. The curve's symbol is
// the dot, the high alarm's the square, the low alarm's the plus sign.
struct AlarmCase {
    double value;
    int symbol;
};

class AlarmSymbols : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(AlarmSymbols, ChosenByRowThenByValueOnTheRow) {
    RenderGraph rg(40, 100);
    rg.g.nSymbolWidth = 3;
    CURVE& c = rg.useCurve(0, kRed);
    c.bNoLine = 1;
    c.nSymbol = PXSYM_DOT;
    c.bAlarms = 1;
    c.alarmHigh.limit = 49.75;
    c.alarmHigh.nSymbol = PXSYM_SQUARE;
    c.alarmLow.limit = 20;
    c.alarmLow.nSymbol = PXSYM_PLUS;
    rg.setAlarmPen(c.alarmHigh, PS_SOLID, kGreen);
    rg.setAlarmPen(c.alarmLow, PS_SOLID, kBlue);
    rg.store(0, 50, GetParam().value);  // x pixel 20

    TinyDC got(40, 100, kBack), want(40, 100, kBack);
    rg.paint(got.dc());
    HGDIOBJ oldPen = SelectObject(want.dc(), c.hPen);
    HGDIOBJ oldBrush = SelectObject(want.dc(), rg.g.hbrush);
    LONG row = YREALTOPIXEL(&rg.g, GetParam().value);
    DRAWSYMBOL(&rg.g, want.dc(), 20, (int)row, GetParam().symbol);
    SelectObject(want.dc(), oldBrush);
    SelectObject(want.dc(), oldPen);
    EXPECT_EQ(rendertest::differences(got, want), "");
}

INSTANTIATE_TEST_SUITE_P(Curves, AlarmSymbols,
                         ::testing::Values(AlarmCase{35, PXSYM_DOT}, AlarmCase{90, PXSYM_SQUARE},
                                           AlarmCase{49.875, PXSYM_SQUARE},
                                           AlarmCase{49.75, PXSYM_DOT}, AlarmCase{10, PXSYM_PLUS},
                                           AlarmCase{19.875, PXSYM_PLUS},
                                           AlarmCase{20, PXSYM_DOT}));

// An alarm symbol 0 leaves the samples beyond the limit without symbol.
TEST(Curves, AlarmSymbolNoneHidesTheCurveSymbol) {
    RenderGraph rg(40, 100);
    CURVE& c = rg.useCurve(0, kRed);
    c.bNoLine = 1;
    c.nSymbol = PXSYM_DOT;
    c.bAlarms = 1;
    c.alarmHigh.limit = 50;
    c.alarmLow.limit = 10;
    c.alarmLow.nSymbol = PXSYM_PLUS;  // symbols are needed for the curve
    rg.store(0, 25, 80);
    rg.store(0, 50, 30);
    TinyDC dc(40, 100, kBack);
    rg.paint(dc.dc());
    EXPECT_EQ(dc.count(kRed), 1);
    EXPECT_EQ(dc.at(20, 70), kRed);
}

// No line, no symbol and no alarm symbols: only the alarm lines, each from
// the first to the last sample.
TEST(Curves, NoLineNoSymbolLeavesOnlyAlarmLines) {
    RenderGraph rg(100, 100);
    CURVE& c = rg.useCurve(0, kRed);
    c.bNoLine = 1;
    c.bAlarms = 1;
    c.alarmHigh.limit = 75;
    c.alarmHigh.bHorizontalLineAtLimit = 1;
    c.alarmLow.limit = 25;
    c.alarmLow.bHorizontalLineAtLimit = 1;
    rg.setAlarmPen(c.alarmHigh, PS_SOLID, kGreen);
    rg.setAlarmPen(c.alarmLow, PS_SOLID, kBlue);
    rg.store(0, 10, 50);
    rg.store(0, 30, 90);
    rg.store(0, 60, 10);
    TinyDC dc(100, 100, kBack);
    rg.paint(dc.dc());
    EXPECT_EQ(dc.count(kRed), 0);
    EXPECT_EQ(dc.count(kGreen), 50);  // x 10..59 on row 25
    EXPECT_EQ(dc.at(10, 25), kGreen);
    EXPECT_EQ(dc.at(59, 25), kGreen);
    EXPECT_EQ(dc.count(kBlue), 50);
    EXPECT_EQ(dc.at(10, 75), kBlue);
}

// ---- Printing ---------------------------------------------------------------------------

TEST(Curves, PrintingTurnsWhiteCurvesBlackButNotWhiteAlarmLines) {
    RenderGraph rg(100, 100);
    rg.g.bGrid = 0;
    CURVE& c = rg.useCurve(0, kWhite);
    c.bAlarms = 1;
    c.alarmHigh.limit = 75;
    c.alarmHigh.bHorizontalLineAtLimit = 1;
    rg.setAlarmPen(c.alarmHigh, PS_SOLID, kWhite);
    rg.store(0, 0, 50);
    rg.store(0, 90, 50);
    TinyDC screen(100, 100, RGB(128, 128, 128)), paper(100, 100, RGB(128, 128, 128));
    rg.paint(screen.dc(), FALSE);
    rg.paint(paper.dc(), TRUE);
    EXPECT_EQ(screen.at(40, 50), kWhite);
    EXPECT_EQ(paper.at(40, 50), RGB(0, 0, 0));
    EXPECT_EQ(screen.at(40, 25), kWhite);
    EXPECT_EQ(paper.at(40, 25), kWhite);
}

// Symbol insides take the background brush on screen and white on paper.
TEST(Curves, SymbolInsideIsBackgroundOnScreenWhiteOnPaper) {
    RenderGraph rg(40, 40);
    rg.g.bGrid = 0;
    CURVE& c = rg.useCurve(0, kRed);
    c.nSymbol = PXSYM_SQUARE;
    rg.store(0, 50, 50);
    TinyDC screen(40, 40, kGreen), paper(40, 40, kGreen);
    rg.paint(screen.dc(), FALSE);
    rg.paint(paper.dc(), TRUE);
    EXPECT_EQ(screen.at(20, 20), kBack);
    EXPECT_EQ(paper.at(20, 20), kWhite);
    EXPECT_EQ(screen.at(14, 20), kRed);
}

// ---- Failure ----------------------------------------------------------------------------

std::string g_message;
int recordBox(HWND, LPCSTR text, LPCSTR caption, UINT flags) {
    g_message = std::string(caption) + ": " + text + ((flags & MB_ICONHAND) ? " (stop)" : "");
    return IDOK;
}

// Curve 0 needs a 4000-byte point block, curve 1 an 8-byte one: with blocks
// above 100 bytes failing, curve 0 is skipped with the message and curve 1
// is still drawn.
TEST(Curves, OutOfMemorySkipsTheCurveWithAMessage) {
    RenderGraph rg(1000, 20);
    rg.g.bufferLen = 1000;
    rg.g.bGrid = 0;
    rg.setX(0, 1000);
    rg.useCurve(0, kRed);
    rg.useCurve(1, kGreen);
    for (int i = 0; i < 1000; ++i) rg.store(0, i, 25);
    rg.store(1, 0, 75);
    rg.store(1, 999, 75);
    TinyDC dc(1000, 20, kBack);
    g_message.clear();
    W16MSGBOXHOOK old = W16SetMessageBoxHook(recordBox);
    W16SetAllocFailure(-1, 100);
    rg.paint(dc.dc());
    W16ClearAllocFailure();
    W16SetMessageBoxHook(old);
    EXPECT_EQ(g_message, "Plotix: Out of memory (stop)");
    EXPECT_EQ(dc.count(kRed), 0);
    EXPECT_EQ(dc.count(kGreen), 999);
}

}  // namespace
