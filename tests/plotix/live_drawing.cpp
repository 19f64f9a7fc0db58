// Live drawing: the plot as many single-point PXADDPOINTS calls leave it
// (new samples' strips invalidated, the plot scrolled by whole pixels and
// its uncovered strip painted) against a complete repaint of the same data.
//
// Where the two differ it is the rounding of the drawing rules themselves:
// pixel positions are trunc(v + 0.5), which rounds negative v toward zero.
// - A sample left of the plot is drawn one pixel further right in a
//   complete repaint than where the scrolled picture has it, so the line
//   entering the plot from it and the symbols reaching in from there differ
//   in the first nSymbolWidth columns.
// - A dotted line starts at trunc(left − s + 0.5) with s its phase: for the
//   whole plot (left 0) that value is negative, so after scrolls that leave
//   the range off the dot origin the complete repaint's dots are one pixel
//   out of step with the scrolled ones, on every dotted grid row.
#include <algorithm>
#include <limits>
#include <vector>

#include "live_window.h"

namespace livetest {
namespace {

const COLORREF kBlue = RGB(0, 0, 255);  // curve 0's default colour

class LiveDrawing : public LiveTest {
protected:
    // A fixed y axis 0..100 and one pixel per x unit over an even plot
    // width, the view starting at x 0: curve 0 a sine with a high alarm
    // line at 80; curve 1 a slow ramp with circles every 6 units (a symbol
    // width: the margin of a strip covers the one symbol reaching into it)
    // and squares above 70.
    void SetUp() override {
        LiveTest::SetUp();
        ASSERT_EQ(PXSETNUMCURVES(graph, 2), 1);
        ASSERT_EQ(PXSETBUFFERLENGTH(graph, 4000), 1);
        change([](GRAPH& g) {
            g.bAutoscale = 0;
            g.yMin = 0;
            g.yMax = 100;
        });
        W = plotWidth();
        if (W % 2) {
            RECT rc;
            GetClientRect(graph, &rc);
            MoveWindow(graph, 0, 0, rc.right + 1, rc.bottom, TRUE);
            W16PumpMessages();
            W = plotWidth();
        }
        change([&](GRAPH& g) { g.xRange = W; });
        ASSERT_EQ(plotWidth(), W);
        ASSERT_EQ(+record()->xScale, 1.0);
        CURVE c;
        ASSERT_EQ(PXGETCURVESETTINGS(graph, &c, 0), 1);
        c.bAlarms = 1;
        c.alarmHigh.limit = 80;
        c.alarmHigh.bHorizontalLineAtLimit = 1;
        ASSERT_EQ(PXSETCURVESETTINGS(graph, &c, 0), 1);
        ASSERT_EQ(PXGETCURVESETTINGS(graph, &c, 1), 1);
        c.nSymbol = 1;
        c.bAlarms = 1;
        c.alarmHigh.limit = 70;
        c.alarmHigh.nSymbol = 2;
        ASSERT_EQ(PXSETCURVESETTINGS(graph, &c, 1), 1);
        W16PumpMessages();
    }

    // Samples n .. m − 1, one call each.
    void stream(int n, int m, double nanAt = -1) {
        for (int i = n; i < m; ++i) {
            double y = 50 + 40 * std::sin(i / 17.0);
            if (i == nanAt) y = std::numeric_limits<double>::quiet_NaN();
            PXPOINT p[2] = {{(double)i, y, 0}, {(double)i, 10 + (i % 300) / 4.0, 1}};
            ASSERT_EQ(PXADDPOINTS(graph, p, i % 6 == 0 ? 2 : 1), 1);
        }
    }
    // The plot now, and the plot painted again from scratch.
    void liveAndRepainted(std::unique_ptr<Picture>& live, std::unique_ptr<Picture>& whole) {
        W16PumpMessages();
        live = std::make_unique<Picture>(display());
        InvalidateRect(display(), nullptr, TRUE);
        UpdateWindow(display());
        whole = std::make_unique<Picture>(display());
    }
    std::vector<int> dottedRows() {
        GraphLock g = record();
        return std::vector<int>(g->yGridLines, g->yGridLines + g->nNumGridLines);
    }

    int W = 0;
};

// Samples inside the view only invalidate their own strips.
TEST_F(LiveDrawing, SamplesInsideTheViewEqualARepaint) {
    stream(0, W / 2);
    std::unique_ptr<Picture> live, whole;
    liveAndRepainted(live, whole);
    EXPECT_EQ(+record()->xMin, 0.0);
    EXPECT_EQ(differences(live->dc(), whole->dc()), "");
}

// Marks on a grid row: the one inside the strip of the new samples (their
// x plus a symbol width each side) is painted over by the grid, the one far
// right of it survives. The strip is not erased first.
TEST_F(LiveDrawing, OnlyTheStripOfNewSamplesIsPainted) {
    stream(0, 100);
    const int row = dottedRows().at(1);
    Picture before(display());
    HDC dc = GetDC(display());
    SetPixel(dc, W - 20, row, RGB(255, 0, 255));
    SetPixel(dc, 101 + 5, row, RGB(255, 0, 255));
    SetPixel(dc, 101 + 5, row + 3, RGB(255, 0, 255));
    ReleaseDC(display(), dc);
    stream(100, 102);
    Picture p(display());
    EXPECT_EQ(p.at(W - 20, row), RGB(255, 0, 255));
    EXPECT_EQ(p.at(101 + 5, row), before.at(101 + 5, row));
    EXPECT_EQ(p.at(101 + 5, row + 3), RGB(255, 0, 255));  // nothing to draw there
}

// Past the right edge the plot scrolls one pixel per sample; after two dot
// periods (240 pixels) the range is back on the dot origin, so only the
// first columns differ.
TEST_F(LiveDrawing, ScrollingLiveEqualsARepaint) {
    stream(0, W + 241);
    std::unique_ptr<Picture> live, whole;
    liveAndRepainted(live, whole);
    EXPECT_EQ(+record()->xMin, 240.0);
    EXPECT_EQ(+record()->xMax, W + 240.0);
    const int w = record()->nSymbolWidth;
    int firstColumns = 0;
    for (int y = 0; y < live->height(); ++y)
        for (int x = 0; x < live->width(); ++x)
            if (live->at(x, y) != whole->at(x, y)) {
                EXPECT_LT(x, w) << x << "," << y;
                ++firstColumns;
            }
    EXPECT_LT(firstColumns, 3 * w * 4);
    // The rest is a real picture: the curves and the dotted grid are there.
    EXPECT_GT(live->dc().count(kBlue), W / 2);
}

// 130 pixels of scrolling leave the range 10 pixels off the dot origin: the
// complete repaint's dotted grid rows are one pixel out of step.
TEST_F(LiveDrawing, ScrollingOffTheDotOriginShiftsTheRepaintedDots) {
    stream(0, W + 131);
    std::unique_ptr<Picture> live, whole;
    liveAndRepainted(live, whole);
    const std::vector<int> rows = dottedRows();
    ASSERT_FALSE(rows.empty());
    const int w = record()->nSymbolWidth;
    int onRows = 0;
    for (int y = 0; y < live->height(); ++y)
        for (int x = 0; x < live->width(); ++x) {
            if (live->at(x, y) == whole->at(x, y)) continue;
            const bool dotted = std::find(rows.begin(), rows.end(), y) != rows.end();
            EXPECT_TRUE(dotted || x < w) << x << "," << y;
            onRows += dotted;
        }
    EXPECT_GT(onRows, W / 4);
}

// A NaN sample breaks curve 0 in its column, while streaming and after a
// repaint alike.
TEST_F(LiveDrawing, NaNSampleBreaksTheLiveLine) {
    const int nanAt = W + 60;
    stream(0, W + 121, nanAt);
    std::unique_ptr<Picture> live, whole;
    liveAndRepainted(live, whole);
    const int column = nanAt - 120;
    auto blueIn = [&](const Picture& p, int x) {
        int n = 0;
        for (int y = 0; y < p.height(); ++y) n += p.at(x, y) == kBlue;
        return n;
    };
    EXPECT_EQ(blueIn(*live, column), 0);
    EXPECT_EQ(blueIn(*live, column - 1), 0);  // the line ends short of the sample before it
    EXPECT_GT(blueIn(*live, column + 1), 0);
    EXPECT_GT(blueIn(*live, column - 2), 0);
    const int w = record()->nSymbolWidth;
    for (int y = 0; y < live->height(); ++y)
        for (int x = w; x < live->width(); ++x)
            ASSERT_EQ(live->at(x, y), whole->at(x, y)) << x << "," << y;
}

// Two pixels per unit: the plot scrolls two pixels a sample.
class LiveDrawingTwoPixels : public LiveDrawing {
protected:
    void SetUp() override {
        LiveDrawing::SetUp();
        change([&](GRAPH& g) { g.xRange = W / 2; });
        ASSERT_EQ(+record()->xScale, 2.0);
    }
};

TEST_F(LiveDrawingTwoPixels, ScrollingLiveEqualsARepaint) {
    stream(0, W / 2 + 121);
    std::unique_ptr<Picture> live, whole;
    liveAndRepainted(live, whole);
    EXPECT_EQ(+record()->xMin, 120.0);
    const int w = record()->nSymbolWidth;
    for (int y = 0; y < live->height(); ++y)
        for (int x = 0; x < live->width(); ++x)
            if (live->at(x, y) != whole->at(x, y)) {
                EXPECT_LT(x, w) << x << "," << y;
            }
}

}  // namespace
}  // namespace livetest
