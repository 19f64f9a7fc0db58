// History buffers and point intake: the circular buffers, the four ways in,
// clearing, and the history slider in live, browse and oldest mode.
#include <limits>

#include "engine_window.h"

namespace enginetest {
namespace {

// Feeds points into a graph and checks what arrives in the curve buffers, the scaled range and the
// history slider. Samples are counted by serial from 0, lCurData is the newest serial or -1 when a
// curve is empty, and a sample's slot is its serial modulo the buffer length. The slider's
// position is the right end of the view: at its maximum the view follows new data, at its minimum
// it follows the oldest sample held, and in between it stays. Slide fixes the scale so that such
// positions can be compared exactly.
class Intake : public EngineTest {};

TEST_F(Intake, TheBufferIsCircular) {
    // 501 samples go into a buffer of 500, so the last one wraps: 500 modulo 500 is slot 0.
    for (int i = 0; i <= 500; ++i) ASSERT_EQ(add(i, i % 50), 1);
    GraphLock g = record();
    EXPECT_EQ(+g->curves[0].lCurData, 500);
    EXPECT_EQ(+g->curves[0].lLastDrawnData, 500);
    EXPECT_EQ(GlobalSize(g->hCurveData[0]), 500u * sizeof(VALUE));
    auto* v = static_cast<LPVALUE>(GlobalLock(g->hCurveData[0]));
    EXPECT_EQ(+v[0].xValue, 500.0);  // serial 500 overwrote serial 0
    EXPECT_EQ(+v[0].value, 0.0f);
    EXPECT_EQ(+v[1].xValue, 1.0);
    EXPECT_EQ(+v[499].xValue, 499.0);
    // The pixel row is stored with the sample and must agree with the current y scale.
    EXPECT_EQ(+v[7].y, YREALTOPIXEL(g.get(), 7.0));
    GlobalUnlock(g->hCurveData[0]);
    // Serial 0 is gone, which makes serial 1 the oldest.
    EXPECT_EQ(XMaxAmongIndex(g.get(), PX_OLDEST), 1.0);
    EXPECT_EQ(XMaxAmongIndex(g.get(), PX_NEWEST), 500.0);
    EXPECT_EQ(XMinAmongIndex(g.get(), PX_LASTDRAWN), 500.0);
}

TEST_F(Intake, TheFirstSampleOfACurveBringsItIntoUse) {
    ASSERT_EQ(add(1, 2, 5), 1);
    GraphLock g = record();
    // The count is the highest index used plus one, so the five curves below are counted although
    // they have no buffer.
    EXPECT_EQ(+g->numCurves, 6);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(+g->hCurveData[c], 0) << c;
    ASSERT_NE(+g->hCurveData[5], 0);
    const CURVE& c5 = g->curves[5];
    EXPECT_STREQ(c5.szLegend, "Curve 6");
    EXPECT_EQ(+c5.lCurData, 0);
    EXPECT_EQ(+c5.pen.lopnColor, 0x02FFFF00u);  // cyan (0,255,255)
    EXPECT_EQ(+c5.pen.lopnStyle, PS_SOLID);
    EXPECT_EQ(+c5.pen.lopnWidth.x, 1);
    EXPECT_NE(+c5.hPen, 0);
    EXPECT_EQ(+c5.alarmLow.limit, 1.0);
    EXPECT_EQ(+c5.alarmLow.pen.lopnColor, 0x02FF0000u);  // blue
    EXPECT_EQ(+c5.alarmHigh.limit, 100.0);
    EXPECT_EQ(+c5.alarmHigh.pen.lopnColor, 0x020000FFu);  // red
    EXPECT_NE(+c5.alarmLow.hPen, 0);
    EXPECT_NE(+c5.alarmHigh.hPen, 0);
    PALETTEENTRY pe[3];
    // A curve owns three palette entries in a row: its line, its low alarm and its high alarm.
    GetPaletteEntries(g->hPal, PX_PALCURVE(5), 3, pe);
    EXPECT_EQ(RGB(pe[0].peRed, pe[0].peGreen, pe[0].peBlue), RGB(0, 255, 255));
    EXPECT_EQ(RGB(pe[1].peRed, pe[1].peGreen, pe[1].peBlue), RGB(0, 0, 255));
    EXPECT_EQ(RGB(pe[2].peRed, pe[2].peGreen, pe[2].peBlue), RGB(255, 0, 0));
    CURVE copy;
    EXPECT_EQ(PXGETCURVESETTINGS(graph, &copy, 2), 0);  // counted, but no buffer
    EXPECT_EQ(PXGETCURVESETTINGS(graph, &copy, 5), 1);
}

TEST_F(Intake, PointsForCurvesOutsideTheRangeAreDropped) {
    PXPOINT pts[] = {point(1, 10, 0), point(1, 11, -1), point(1, 12, 1), point(1, 13, 16),
                     point(2, 14, 0)};
    // Curves run from 0 to 15, so -1 and 16 are dropped. That makes the result 0, yet the other
    // three points are stored: two in curve 0 and one in curve 1.
    EXPECT_EQ(PXADDPOINTS(graph, pts, 5), 0);
    GraphLock g = record();
    EXPECT_EQ(+g->numCurves, 2);
    EXPECT_EQ(+g->curves[0].lCurData, 1);
    EXPECT_EQ(+g->curves[1].lCurData, 0);
    EXPECT_EQ(+sample(0, 1).value, 14.0f);
    EXPECT_EQ(+sample(1, 0).value, 12.0f);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Intake, NonFiniteSamplesAreKeptButNotScaled) {
    for (int i = 0; i < 20; ++i) ASSERT_EQ(add(i, i), 1);
    // Fits the range to the finite samples first; otherwise a later refit could change it for
    // reasons unrelated to the non-finite ones.
    REAUTOSCALE(record().get(), TRUE);  // the fit of the finite samples
    GRAPH before = settings();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PXPOINT pts[] = {point(20, nan, 0), point(20, inf, 1), point(20, -inf, 2)};
    // Past a hundred calls, so that a full refit runs over them too.
    for (int i = 0; i < 100; ++i) {
        pts[0].x = pts[1].x = pts[2].x = 20 + i;
        ASSERT_EQ(PXADDPOINTS(graph, pts, 3), 1);
    }
    GRAPH after = settings();
    EXPECT_EQ(+after.yMin, +before.yMin);
    EXPECT_EQ(+after.yMax, +before.yMax);
    EXPECT_TRUE(std::isfinite(after.yMin) && std::isfinite(after.yMax));
    // Curve 0 already holds serials 0 to 19, so its first NaN is serial 20; curves 1 and 2 start
    // at 0.
    VALUE v0 = sample(0, 20), v1 = sample(1, 0), v2 = sample(2, 0);
    EXPECT_TRUE(std::isnan(v0.value));
    EXPECT_EQ(+v1.value, std::numeric_limits<float>::infinity());
    EXPECT_EQ(+v2.value, -std::numeric_limits<float>::infinity());
    // A value that is not finite has no place on the axis, so the stored row is the marker
    // PX_NOROW.
    EXPECT_EQ(+v0.y, PX_NOROW);
    EXPECT_EQ(+v1.y, PX_NOROW);
    EXPECT_EQ(+v2.y, PX_NOROW);
    EXPECT_EQ(+v0.xValue, 20.0);
    // Finite samples still drive the range afterwards.
    ASSERT_EQ(add(200, 500), 1);
    EXPECT_GE(+settings().yMax, 500.0);
}

TEST_F(Intake, OutOfOrderXIsAccepted) {
    EXPECT_EQ(add(10, 1), 1);
    EXPECT_EQ(add(5, 2), 1);
    EXPECT_EQ(add(7, 3), 1);
    // Serials follow arrival, not x: the sample at x = 5 is serial 1, after the one at x = 10.
    EXPECT_EQ(+record()->curves[0].lCurData, 2);
    EXPECT_EQ(+sample(0, 1).xValue, 5.0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Intake, ABufferThatCannotBeAllocatedDropsThePoint) {
    // The size given is one byte short of a 500-sample buffer, the block a curve needs for its
    // first point.
    W16SetAllocFailure(-1, 500 * sizeof(VALUE) - 1);
    PXPOINT pts[] = {point(1, 1, 0), point(1, 2, 3)};
    EXPECT_EQ(PXADDPOINTS(graph, pts, 2), 0);
    // The failure leaves no trace in the record, neither a raised count nor a handle, so the same
    // points can simply be sent again.
    EXPECT_EQ(+record()->numCurves, 0);
    EXPECT_EQ(+record()->hCurveData[0], 0);
    // Has to come before the second attempt, which needs the same allocation to succeed.
    W16ClearAllocFailure();
    EXPECT_EQ(PXADDPOINTS(graph, pts, 2), 1);
    EXPECT_EQ(+record()->numCurves, 4);
}

// ==== Series and segments =================================================================
TEST_F(Intake, SeriesAreAddedGroupByGroupAndShownOnce) {
    std::vector<PXPOINT> series;
    // One group holds a point for both curves at the same x, giving 150 groups of 2.
    for (int k = 0; k < 150; ++k) {
        series.push_back(point(k, k, 0));
        series.push_back(point(k, 2 * k, 1));
    }
    EXPECT_EQ(PXADDPOINTSSERIES(graph, series.data(), 2, 150), 1);
    GraphLock g = record();
    EXPECT_EQ(+g->bUpdatable, 1);
    EXPECT_EQ(+g->curves[0].lCurData, 149);
    EXPECT_EQ(+g->curves[1].lCurData, 149);
    // The largest value is 2 * 149 = 298, on curve 1.
    EXPECT_GE(+g->yMax, 298.0);  // the refit of the final layout
    Slider s = slider();
    EXPECT_EQ(+s.min, 100.0);  // oldest 0 + xRange
    EXPECT_EQ(+s.max, 149.0);
    EXPECT_EQ(+s.pos, +s.max);  // a new graph is live
    // The view moves in whole pixels, so its right end may differ from the newest x by up to a
    // pixel.
    EXPECT_NEAR(+g->xMax, 149.0, onePixel());
}

TEST_F(Intake, SeriesWithTooManyCurvesOrBadGroups) {
    // 17 points in a group is one more than there are curves; the call is refused before anything
    // is stored.
    std::vector<PXPOINT> wide(17, point(1, 1, 0));
    EXPECT_EQ(PXADDPOINTSSERIES(graph, wide.data(), 17, 1), 0);
    EXPECT_EQ(+record()->numCurves, 0);
    // The bad curve 20 in the first group makes the result 0 but does not stop the series: the
    // second group is still stored, so curve 0 gets two points and curve 1 one.
    PXPOINT groups[] = {point(1, 1, 0), point(1, 1, 20), point(2, 2, 0), point(2, 2, 1)};
    EXPECT_EQ(PXADDPOINTSSERIES(graph, groups, 2, 2), 0);
    EXPECT_EQ(+record()->curves[0].lCurData, 1);
    EXPECT_EQ(+record()->curves[1].lCurData, 0);
    EXPECT_EQ(+record()->bUpdatable, 1);
}

TEST_F(Intake, SegmentOnALogarithmicAxisFixesTheCallersValues) {
    GRAPH g = settings();
    g.bLogarithmic = 1;
    g.yMin = 1;
    g.yMax = 100;
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    double x[] = {1, 2, 3};
    // Zero and negative values have no logarithm. Zero is replaced by 1 and -5 by its magnitude 5,
    // and the replacement is written into the caller's own array.
    double y[] = {0, -5, 10};
    EXPECT_EQ(PXADDCURVESEGMENT(graph, x, y, 3, 2), 1);
    EXPECT_EQ(y[0], 1.0);
    EXPECT_EQ(y[1], 5.0);
    EXPECT_EQ(y[2], 10.0);
    EXPECT_EQ(+sample(2, 0).value, 1.0f);
    EXPECT_EQ(+sample(2, 1).value, 5.0f);
    EXPECT_EQ(+record()->curves[2].lCurData, 2);
    EXPECT_EQ(+record()->numCurves, 3);
    EXPECT_EQ(PXADDCURVESEGMENT(graph, x, y, 3, 16), 0);
    EXPECT_EQ(PXADDCURVESEGMENT(graph, x, y, 3, -1), 0);
}

TEST_F(Intake, SegmentLongerThanTheBufferKeepsItsTail) {
    ASSERT_EQ(PXSETBUFFERLENGTH(graph, 10), 1);
    std::vector<double> x(25), y(25);
    for (int i = 0; i < 25; ++i) x[i] = y[i] = i;
    ASSERT_EQ(PXADDCURVESEGMENT(graph, x.data(), y.data(), 25, 0), 1);
    GraphLock g = record();
    // Serials run to 24 and the last ten, 15 to 24, are held. lLastDrawnData is 14, just before
    // the oldest of them, so it does not point at an overwritten sample.
    EXPECT_EQ(+g->curves[0].lCurData, 24);
    EXPECT_EQ(+g->curves[0].lLastDrawnData, 14);
    EXPECT_EQ(XMaxAmongIndex(g.get(), PX_OLDEST), 15.0);
    Slider s = slider();
    // The minimum is the oldest x plus the range, 15 + 100. The newest x of 24 is below that, so
    // the maximum is raised to the minimum.
    EXPECT_EQ(+s.min, 115.0);
    EXPECT_EQ(+s.max, 115.0);
}

// ==== Clearing ============================================================================
TEST_F(Intake, ClearingAllBuffersShowsTheRangeEndingAtZero) {
    for (int i = 0; i < 300; ++i) ASSERT_EQ(add(i, i), 1);
    ASSERT_EQ(add(299, 3, 1), 1);
    // Makes sure the view is far from zero, so that the checks after clearing prove it moved back.
    ASSERT_GT(+record()->xMax, 200.0);
    EXPECT_EQ(PXCLEARBUFFERS(graph), 1);
    GraphLock g = record();
    EXPECT_EQ(+g->curves[0].lCurData, -1);
    EXPECT_EQ(+g->curves[1].lLastDrawnData, -1);
    EXPECT_NE(+g->hCurveData[0], 0);  // the blocks stay
    Slider s = slider();
    EXPECT_EQ(+s.min, 0.0);
    EXPECT_EQ(+s.max, 0.0);
    EXPECT_EQ(+s.pos, 0.0);
    EXPECT_NEAR(+g->xMax, 0.0, onePixel());
    EXPECT_NEAR(+g->xMin, -g->xRange, onePixel());
    EXPECT_DOUBLE_EQ(g->xMax - g->xMin, +g->xRange);
}

TEST_F(Intake, TheSampleAfterAClearRestoresTheRange) {
    for (int i = 0; i < 300; ++i) ASSERT_EQ(add(i, i), 1);
    ASSERT_EQ(PXCLEARBUFFERS(graph), 1);
    ASSERT_EQ(add(1000, 5), 1);
    Slider s = slider();
    double xRange = record()->xRange;
    // The single sample is oldest and newest at once. The minimum lies one range to its right, and
    // the maximum cannot be less, so the slider has no travel.
    EXPECT_DOUBLE_EQ(+s.min, 1000 + xRange);
    EXPECT_EQ(+s.max, +s.min);
    EXPECT_EQ(+s.pos, +s.min);
    EXPECT_NEAR(+record()->xMax, 1100.0, onePixel());
}

TEST_F(Intake, ClearingOneCurve) {
    ASSERT_EQ(add(0, 1, 0), 1);
    ASSERT_EQ(add(500, 1, 1), 1);
    EXPECT_EQ(PXCLEARCURVEBUFFER(graph, 2), 0);  // not in use
    EXPECT_EQ(PXCLEARCURVEBUFFER(graph, -1), 0);
    EXPECT_EQ(PXCLEARCURVEBUFFER(graph, 1), 1);
    EXPECT_EQ(+record()->curves[1].lCurData, -1);
    EXPECT_EQ(+record()->curves[0].lCurData, 0);
    // The slider follows what is left: curve 0 alone.
    Slider s = slider();
    EXPECT_EQ(+s.min, 100.0);
    EXPECT_EQ(+s.max, 100.0);
    EXPECT_EQ(+s.pos, 100.0);
}

// ==== The slider ==========================================================================
// The view moves by whole pixels. With four pixels to the x unit every
// position below is exact, so the slider's modes, which compare positions
// exactly, hold from sample to sample. A fixed y axis keeps the layout,
// and so the scale, as it is.
class Slide : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The y axis is fixed in a first step and the settings are read again, because the plot
        // width used for R must be that of the final layout.
        GRAPH g = settings();
        g.bAutoscale = 0;
        g.yMin = 0;
        g.yMax = 10;
        ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
        g = settings();
        // One x unit takes four pixels, so a plot 400 pixels wide would give R = 100. A quarter
        // unit is then one pixel, which a double holds exactly.
        R = (g.xRight - g.xLeft) / 4.0;
        ASSERT_GT(R, 50.0);
        // Keeps the slider's minimum below its maximum in the tests: with samples 150 to 399 held,
        // 150 + 240 = 390.
        ASSERT_LT(R, 240.0);
        g.xRange = R;
        ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
        ASSERT_EQ(+record()->xScale, 4.0);
        for (int i = 0; i <= 300; ++i) ASSERT_EQ(add(i, i % 10), 1);
        // Checked again, since adding samples could have changed the layout and with it the scale.
        ASSERT_EQ(+record()->xScale, 4.0);
    }
    // The x range that fills the plot at four pixels to the unit, and so the distance from the
    // left end of the view to the right.
    double R = 0;
};

TEST_F(Slide, LiveModeFollowsTheNewestSample) {
    Slider s = slider();
    EXPECT_EQ(+s.min, R);
    EXPECT_EQ(+s.max, 300.0);
    EXPECT_EQ(+s.pos, 300.0);
    EXPECT_EQ(+record()->xMax, 300.0);
    // The position equals the maximum before this sample, which is what makes the view follow it.
    ASSERT_EQ(add(301, 1), 1);
    EXPECT_EQ(+slider().max, 301.0);
    EXPECT_EQ(+slider().pos, 301.0);
    EXPECT_EQ(+record()->xMax, 301.0);
    EXPECT_EQ(+record()->xMin, 301.0 - R);
}

TEST_F(Slide, TheViewMovesByWholePixels) {
    // Samples one pixel apart move the view one pixel each.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_EQ(add(300 + 0.25 * i, 1), 1);
        // A quarter of an x unit is exactly one pixel.
        EXPECT_EQ(+record()->xMax, 300 + 0.25 * i) << i;
    }
    // A third of a pixel further still moves it by a whole pixel.
    ASSERT_EQ(add(301.25 + 0.25 / 3, 1), 1);
    // The sample lies at about 301.33, between the pixel positions 301.25 and 301.5. The view goes
    // on to the next whole pixel, so the newest sample stays inside it.
    EXPECT_EQ(+record()->xMax, 301.5);
    EXPECT_EQ(record()->xMax - record()->xMin, R);
    // The slider keeps the sample's own x, not the rounded end of the view; otherwise position and
    // maximum would differ and live mode would end.
    EXPECT_EQ(+slider().pos, +slider().max);  // still live
    ASSERT_EQ(add(302, 1), 1);
    EXPECT_EQ(+record()->xMax, 302.0);
}

TEST_F(Slide, BrowsingStaysWhileTheRangeGrows) {
    // 200 lies between the slider's ends, so new samples raise the maximum but leave position and
    // view alone.
    dragSlider(200);
    EXPECT_EQ(+record()->xMax, 200.0);
    for (int i = 301; i < 320; ++i) ASSERT_EQ(add(i, 1), 1);
    Slider s = slider();
    EXPECT_EQ(+s.max, 319.0);
    EXPECT_EQ(+s.pos, 200.0);
    EXPECT_EQ(+record()->xMax, 200.0);
    // Back at the right end, the view follows again.
    dragSlider(319);
    EXPECT_EQ(+record()->xMax, 319.0);
    ASSERT_EQ(add(320, 1), 1);
    EXPECT_EQ(+slider().pos, 320.0);
    EXPECT_EQ(+record()->xMax, 320.0);
}

TEST_F(Slide, OldestModeMovesWithTheOverwrittenData) {
    ASSERT_EQ(PXSETBUFFERLENGTH(graph, 250), 1);  // empties the buffers
    EXPECT_EQ(+record()->curves[0].lCurData, -1);
    // 400 samples in a buffer of 250 leave serials 150 to 399.
    for (int i = 0; i < 400; ++i) ASSERT_EQ(add(i, 1), 1);
    Slider s = slider();
    EXPECT_EQ(+s.min, 150 + R);  // the oldest held sample is 150
    EXPECT_EQ(+s.max, 399.0);
    // Placing the slider at its minimum puts the left end of the view on the oldest sample.
    dragSlider(s.min);
    EXPECT_EQ(+record()->xMin, 150.0);
    for (int i = 400; i < 410; ++i) {
        ASSERT_EQ(add(i, 1), 1);
        // Each new sample overwrites the oldest: after x = 400 the buffer starts at 151, and the
        // view moves along with it.
        EXPECT_EQ(+record()->xMin, i - 249.0) << i;  // on the oldest sample
    }
    s = slider();
    EXPECT_EQ(+s.pos, +s.min);
    EXPECT_EQ(+s.max, 409.0);
}

TEST_F(Slide, StartDisplayAtBeyondTheNewestData) {
    EXPECT_EQ(PXSTARTDISPLAYAT(graph, 1000), 1);
    Slider s = slider();
    // The position is the right end of the view, so a start at 1000 needs 1000 + R. The maximum is
    // extended beyond the newest sample to allow it, while the minimum stays.
    EXPECT_EQ(+s.max, 1000 + R);
    EXPECT_EQ(+s.min, R);
    EXPECT_EQ(+s.pos, 1000 + R);
    EXPECT_EQ(+record()->xMin, 1000.0);
    // Before the data the minimum goes down.
    EXPECT_EQ(PXSTARTDISPLAYAT(graph, -50), 1);
    // A view that starts at -50 ends at R - 50, below the old minimum of R.
    EXPECT_EQ(+slider().min, R - 50);
    EXPECT_EQ(+record()->xMin, -50.0);
}

TEST_F(Slide, ABufferLengthChangeEmptiesAndResetsTheSlider) {
    EXPECT_EQ(PXSETBUFFERLENGTH(graph, 500), 1);  // the same: nothing happens
    EXPECT_EQ(+record()->curves[0].lCurData, 300);
    EXPECT_EQ(PXSETBUFFERLENGTH(graph, 1000), 1);
    GraphLock g = record();
    EXPECT_EQ(+g->bufferLen, 1000);
    EXPECT_EQ(+g->curves[0].lCurData, -1);
    // The block takes its new size at once, although no sample is in it yet.
    EXPECT_EQ(GlobalSize(g->hCurveData[0]), 1000u * sizeof(VALUE));
    Slider s = slider();
    EXPECT_EQ(+s.min, 0.0);
    EXPECT_EQ(+s.max, 0.0);
    EXPECT_EQ(+s.pos, 0.0);
}

}  // namespace
}  // namespace enginetest
