// Autoscale of the y range: the smart tic snap, incremental widening by the
// point intake, the full refit from the stored rows, NaN and infinite
// samples, and the repaint that follows a change.
#include <limits>

#include "scale_graph.h"

#include <w16/headless.h>

using scaletest::ScaleTest;

namespace {

// Infinite and NaN samples are fed to the intake and the refit below, which must skip them instead
// of letting them reach the limits.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The range the window starts with: a refit of no data.
void emptyRefit(LPGRAPH g) { REAUTOSCALE(g, 1); }

}  // namespace

// Packed fields are copied (unary +) before gtest binds references to them.
#define EXPECT_RANGE(graph, lo, hi, step)          \
    do {                                           \
        EXPECT_DOUBLE_EQ(+(graph).yMin, +(lo));    \
        EXPECT_DOUBLE_EQ(+(graph).yMax, +(hi));    \
        EXPECT_DOUBLE_EQ(+(graph).ytic, +(step));  \
    } while (0)

// With no samples the refit falls back to 0..1. A tenth of the span on either side makes
// −0.1..1.1, and snapping outward to the step of 0.2 gives −0.2..1.2. On the logarithmic axis the
// same margins snap to whole exponents, −1..2.
TEST_F(ScaleTest, ARefitOfNoDataGivesTheUnitRangeWithMargins) {
    emptyRefit(&g);
    EXPECT_RANGE(g, -0.2, 1.2, 0.2);
    EXPECT_DOUBLE_EQ(+g.yRange, 1.4);
    EXPECT_DOUBLE_EQ(+g.yScale, 200 / 1.4);

    setLogarithmic(0, 3);
    emptyRefit(&g);
    EXPECT_RANGE(g, -1, 2, 1);  // 0.1 .. 100
}

// Samples 0..50 get margins of 5, and −5..55 snaps outward to −10..60 in steps of 10.
TEST_F(ScaleTest, NewSamplesWidenTheRangeWithAMarginSnappedToTics) {
    emptyRefit(&g);
    std::initializer_list<double> zeroTo50 = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    add(0, zeroTo50);
    EXPECT_RANGE(g, -10, 60, 10);
    EXPECT_EQ(+g.yScale, 200 / 70.0);
    // The rows follow the new scale.
    EXPECT_EQ(+slot(0, 0).y, YREALTOPIXEL(&g, 0));
    EXPECT_EQ(+slot(0, 10).y, YREALTOPIXEL(&g, 50));

    // The 7 is a marker: a change of scale sets the count to 0, so a surviving 7 proves that 40,
    // which fits in −10..60, left the scale alone.
    g.nNumGridLines = 7;
    add(0, {40});
    EXPECT_RANGE(g, -10, 60, 10);
    EXPECT_EQ(+g.nNumGridLines, 7);  // nothing recomputed

    add(0, {80});
    EXPECT_RANGE(g, -20, 100, 20);
    EXPECT_EQ(+g.nNumGridLines, 0);
    EXPECT_EQ(+slot(0, 12).y, 33);  // 200 − 100 × 200/120
}

TEST_F(ScaleTest, TheRangeNeverNarrowsIncrementally) {
    emptyRefit(&g);
    add(0, {0, 1000});
    double lo = g.yMin, hi = g.yMax;
    add(0, {10, 20});
    EXPECT_EQ(+g.yMin, lo);
    EXPECT_EQ(+g.yMax, hi);
}

// Equal samples have no span, so 7 is treated as 7..8. Margins of 0.1 give 6.9..8.1, which snaps
// to 6.8..8.2.
TEST_F(ScaleTest, ARefitOfEqualSamplesAddsOneAboveThem) {
    for (int i = 0; i < 5; ++i) store(0, 7);
    store(1, 7);
    REAUTOSCALE(&g, 1);
    EXPECT_RANGE(g, 6.8, 8.2, 0.2);
}

TEST_F(ScaleTest, ARefitNarrowsToTheHeldSamples) {
    g.bufferLen = 4;
    emptyRefit(&g);
    add(0, {1000});
    add(0, {1, 2, 3, 4});  // 1000 has scrolled out of the buffer
    // Losing the 1000 does not narrow the range by itself; only the refit below looks at what the
    // buffer still holds.
    EXPECT_GE(+g.yMax, 1000);
    g.nRescaleCounter = 42;
    REAUTOSCALE(&g, 1);
    EXPECT_EQ(+g.nRescaleCounter, 0);
    EXPECT_RANGE(g, 0.5, 4.5, 0.5);  // 1..4, ±0.3, step 0.5
}

TEST_F(ScaleTest, TheRefitComparesRowsAndTheFirstSampleOnARowWins) {
    // 2-pixel plot over 0..100: 10.5 and 11.5 share row 1.
    g.yBottom = g.yTop + 2;
    // The new height must enter the scale before samples are stored, since their rows decide the
    // refit. One row now covers 50 units.
    CALCULATESCALE(&g);
    store(0, 0);
    store(0, 10.5);
    store(1, 11.5);
    ASSERT_EQ(+slot(0, 1).y, +slot(1, 0).y);
    REAUTOSCALE(&g, 1);
    EXPECT_RANGE(g, -2, 12, 2);  // from 0..10.5

    // Rebuilds the graph by hand for the second order of samples; the last SetUp is paired with
    // the TearDown that gtest runs after the test.
    TearDown();
    SetUp();
    g.yBottom = g.yTop + 2;
    CALCULATESCALE(&g);
    store(0, 11.5);
    store(0, 0);
    store(1, 10.5);
    REAUTOSCALE(&g, 1);
    EXPECT_RANGE(g, -2, 14, 2);  // from 0..11.5
}

TEST_F(ScaleTest, ARefitOnALogarithmicAxisWorksInExponents) {
    setLogarithmic(0, 3);
    for (double y : {1.0, 10.0, 100.0}) store(0, y);
    REAUTOSCALE(&g, 1);
    EXPECT_RANGE(g, -1, 3, 1);  // 0..2, ±0.2, whole decades
}

TEST_F(ScaleTest, WithoutAutoscaleOnlyTheTicStepFollows) {
    g.bAutoscale = 0;
    g.yMin = 0;
    g.yMax = 150;
    g.ytic = 0;
    store(0, 75);
    g.nNumGridLines = 3;
    // The first call replaces the step of 0 with 20, drops the grid line count and returns 1. The
    // second finds the step already right, returns 0 and leaves the count of 3.
    EXPECT_EQ(ADJUSTSMARTYSCALE(&g, &g.ytic, +g.yMin, +g.yMax), 1);
    EXPECT_EQ(+g.ytic, 20);
    EXPECT_EQ(+g.yMin, 0);
    EXPECT_EQ(+g.yMax, 150);
    EXPECT_EQ(+g.nNumGridLines, 0);
    EXPECT_EQ(+slot(0, 0).y, YREALTOPIXEL(&g, 75));
    g.nNumGridLines = 3;
    EXPECT_EQ(ADJUSTSMARTYSCALE(&g, &g.ytic, +g.yMin, +g.yMax), 0);
    EXPECT_EQ(+g.nNumGridLines, 3);

    // With autoscale off the refit still clears the counter but keeps 0..150, although the only
    // sample held is 75.
    g.nRescaleCounter = 9;
    REAUTOSCALE(&g, 1);
    EXPECT_EQ(+g.nRescaleCounter, 0);
    EXPECT_EQ(+g.yMax, 150);
}

// Equal limits are opened to one unit, 0..1 and 100..101. No margin is added here, unlike in a
// refit.
TEST_F(ScaleTest, ADegenerateRangeIsOpenedUp) {
    UPDATEAUTOSCALE(&g, 0, 0, 0, 1, 1);
    EXPECT_RANGE(g, 0, 1, 0.2);
    UPDATEAUTOSCALE(&g, 100, 100, 1, 1, 1);  // 100 .. 101
    EXPECT_RANGE(g, 100, 101, 0.2);
}

TEST_F(ScaleTest, SamplesThatAreNotFiniteStayOutOfTheScale) {
    emptyRefit(&g);
    add(0, {kNaN, 0, kInf, 50, -kInf});
    EXPECT_RANGE(g, -10, 60, 10);
    EXPECT_EQ(+slot(0, 0).y, PX_NOROW);
    EXPECT_EQ(+slot(0, 2).y, PX_NOROW);
    EXPECT_EQ(+slot(0, 4).y, PX_NOROW);
    REAUTOSCALE(&g, 1);
    // The record is copied before the fixture is rebuilt, so that its range can be compared with
    // that of a graph given only 0 and 50.
    GRAPH withNaN = g;
    TearDown();
    SetUp();
    emptyRefit(&g);
    add(0, {0, 50});
    REAUTOSCALE(&g, 1);
    EXPECT_RANGE(withNaN, +g.yMin, +g.yMax, +g.ytic);

    // Only such samples: the refit sees no data.
    TearDown();
    SetUp();
    for (double y : {kNaN, kInf, -kInf}) store(1, y);
    REAUTOSCALE(&g, 1);
    EXPECT_RANGE(g, -0.2, 1.2, 0.2);
    setLogarithmic(0, 3);
    // Rows are recomputed for the new axis; the NaN must again get no row.
    CALCULATEALLYVALUES(&g);
    EXPECT_EQ(+slot(1, 0).y, PX_NOROW);
    REAUTOSCALE(&g, 1);
    EXPECT_RANGE(g, -1, 2, 1);

    // A range that is not finite is not taken.
    UPDATEAUTOSCALE(&g, kNaN, 5, 1, 1, 0);
    UPDATEAUTOSCALE(&g, 0, kInf, 1, 1, 1);
    EXPECT_RANGE(g, -1, 2, 1);
}

// The samples span 6e38, more than a float can hold (about 3.4e38), so the range needs double
// arithmetic to stay finite and reach beyond them.
TEST_F(ScaleTest, HugeSamplesKeepFiniteRows) {
    emptyRefit(&g);
    add(0, {-3e38, 0, 3e38});
    EXPECT_TRUE(std::isfinite(+g.yMin));
    EXPECT_TRUE(std::isfinite(+g.yMax));
    EXPECT_LT(+g.yMin, -3e38);
    EXPECT_GT(+g.yMax, 3e38);
    REAUTOSCALE(&g, 1);
    EXPECT_LT(+g.yMin, -3e38);
    EXPECT_GT(+g.yMax, 3e38);
    for (long i = 0; i < 3; ++i) EXPECT_NE(+slot(0, i).y, PX_NOROW) << i;
}

// ---- Repainting ------------------------------------------------------------------------

namespace {

// Counts WM_PAINT for parent and child together, as both windows share one procedure.
int g_paints = 0;

LRESULT CALLBACK probeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        ++g_paints;
        // BeginPaint validates the window; without it WM_PAINT would keep coming back.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

class ScaleRepaint : public ScaleTest {
protected:
    void SetUp() override {
        ScaleTest::SetUp();
        W16HeadlessReset();
        WNDCLASS wc{};
        wc.lpfnWndProc = probeProc;
        wc.lpszClassName = "ScaleProbe";
        ASSERT_NE(RegisterClass(&wc), 0);
        g.hWnd = CreateWindow("ScaleProbe", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 500,
                              300, 0, 0, 0, nullptr);
        g.hWndDisplay = CreateWindow("ScaleProbe", "", WS_CHILD | WS_VISIBLE, 50, 20, 400, 200,
                                     g.hWnd, 0, 0, nullptr);
        ASSERT_NE(+g.hWndDisplay, 0);
        // The first paints are flushed here and the counter cleared at the end, so that tests
        // count only their own repaints.
        UpdateWindow(g.hWnd);
        UpdateWindow(g.hWndDisplay);
        emptyRefit(&g);
        g_paints = 0;
    }
    void TearDown() override {
        // Destroying the parent takes the child with it, and must come first because a class with
        // live windows cannot be unregistered.
        DestroyWindow(g.hWnd);
        UnregisterClass("ScaleProbe", 0);
        W16HeadlessReset();
        ScaleTest::TearDown();
    }
    // Paints still pending after the call.
    int pending() { return W16PumpMessages(); }
};

}  // namespace

TEST_F(ScaleRepaint, AChangedRangeRepaintsBothWindowsAtOnce) {
    add(0, {0, 50});
    // One paint for each window, counted before messages are pumped, so the repaint happened
    // inside the call.
    EXPECT_EQ(g_paints, 2);
    EXPECT_EQ(pending(), 0);
}

TEST_F(ScaleRepaint, ValuesThatFitRepaintNothing) {
    add(0, {0, 50});
    g_paints = 0;
    add(0, {40});
    EXPECT_EQ(g_paints, 0);
    EXPECT_EQ(pending(), 0);
}

TEST_F(ScaleRepaint, PrintingChangesTheRecordButNoWindow) {
    // The sample is stored without the intake's widening, which leaves the change of range to the
    // refit.
    store(0, 500);
    REAUTOSCALE(&g, 1);
    EXPECT_GT(+g.yMax, 500);
    EXPECT_EQ(g_paints, 0);
    EXPECT_EQ(pending(), 0);
}
