// Tics, tic labels and grid lines on a bare record: linear labels through
// zero, logarithmic labels and minor tics for several bases and spans,
// number and date labels on the x axis, the label width for the layout,
// and the cache of horizontal grid rows.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gkcombo.h>

#include "render_graph.h"

namespace {

using rendertest::RenderGraph;
using w16test::TinyDC;

const COLORREF kBlack = RGB(0, 0, 0);
const int kW = 300, kH = 200;

// Plot (100, 10) – (280, 170) on a white 300 × 200 picture: 160 pixels high,
// 180 wide; tics and labels black.
class Axes : public ::testing::Test {
protected:
    Axes() : rg(10, 10), got(kW, kH), want(kW, kH) {
        rg.setPlot(100, 10, 280, 170);
        rg.g.rcClient = {0, 0, kW, kH};
        rg.g.bTics = 1;
    }
    GRAPH& g() { return rg.g; }

    // What the y tic pass must draw: each (value, label) a tic and, when the
    // label is not empty, the text right-aligned half a margin left of it.
    void drawExpectedY(const std::vector<std::pair<double, std::string>>& tics) {
        HDC dc = want.dc();
        HGDIOBJ oldFont = SelectObject(dc, g().hfonth);
        SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
        for (auto& [t, label] : tics) {
            int y = yRow(t);
            MoveTo(dc, 100, y);
            LineTo(dc, 94, y);
            if (!label.empty()) TextOut(dc, 89, y, label.c_str(), (int)label.size());
        }
        SelectObject(dc, oldFont);
    }
    int yRow(double t) { return g().yBottom - (int)((t - g().yMin) * g().yScale + 0.5); }
    // Rows that hold a tic mark: the column just left of the plot.
    std::set<int> ticRows() {
        std::set<int> out;
        for (int y = 0; y < kH; ++y)
            if (got.at(99, y) == kBlack) out.insert(y);
        return out;
    }
    void setLog(double base, double yMin, double yMax) {
        g().bLogarithmic = 1;
        g().logBase = base;
        g().logBaseLog = std::log(base);
        rg.setY(yMin, yMax);
    }

    RenderGraph rg;
    TinyDC got, want;
};

// The walk −0.3, −0.2, … reaches about 2.8e−17 instead of 0; that tic is
// labelled 0. Rows are 20 pixels apart.
TEST_F(Axes, LinearTicThroughZeroIsLabelledZero) {
    rg.setY(-0.3, 0.5);
    DRAWYTICS(&g(), got.dc(), -0.3, 0.1, 0.5, FALSE);
    drawExpectedY({{-0.3, "-0.3"}, {-0.2, "-0.2"}, {-0.1, "-0.1"}, {0, "0"}, {0.1, "0.1"},
                   {0.2, "0.2"}, {0.3, "0.3"}, {0.4, "0.4"}, {0.5, "0.5"}});
    EXPECT_EQ(rendertest::differences(got, want), "");
}

// Base 10 over three decades: majors 10^-1 … 10^2, minors at the logarithms
// of 2 … 9 inside each decade, tic mark only.
TEST_F(Axes, LogarithmicBase10ThreeDecades) {
    setLog(10, -1, 2);
    DRAWYTICS(&g(), got.dc(), -1, 1, 2, FALSE);
    std::vector<std::pair<double, std::string>> tics;
    for (int t = -1; t <= 2; ++t) {
        tics.push_back({t, "10^" + std::to_string(t)});
        for (int k = 2; k < 10; ++k)
            if (t + std::log10(k) < 2) tics.push_back({t + std::log10(k), ""});
    }
    drawExpectedY(tics);
    EXPECT_EQ(rendertest::differences(got, want), "");
    EXPECT_EQ(ticRows().size(), 4u + 24u);
}

struct LogCase {
    double base;
    double yMax;
    std::vector<int> minors;  // k of the minor tics in each decade
};

class LogTics : public Axes, public ::testing::WithParamInterface<LogCase> {};

TEST_P(LogTics, MinorTicsFollowTheSpan) {
    const LogCase& c = GetParam();
    setLog(c.base, 0, c.yMax);
    DRAWYTICS(&g(), got.dc(), 0, 1, c.yMax, FALSE);
    std::set<int> rows;
    for (int t = 0; t <= c.yMax; ++t) {
        rows.insert(yRow(t));
        for (int k : c.minors)
            if (t + std::log10(k) < c.yMax) rows.insert(yRow(t + std::log10(k)));
    }
    EXPECT_EQ(ticRows(), rows);
}

INSTANTIATE_TEST_SUITE_P(Axes, LogTics,
                         ::testing::Values(LogCase{10, 7, {2, 5, 8}}, LogCase{10, 10, {}},
                                           LogCase{10, 4, {2, 3, 4, 5, 6, 7, 8, 9}},
                                           LogCase{2.718281828459045, 3, {}}, LogCase{2, 4, {}}));

TEST_F(Axes, LogarithmicLabelsOfBaseEAndBase2) {
    setLog(2.718281828459045, 0, 2);
    DRAWYTICS(&g(), got.dc(), 0, 1, 2, FALSE);
    drawExpectedY({{0, "e^0"}, {1, "e^1"}, {2, "e^2"}});
    EXPECT_EQ(rendertest::differences(got, want), "");

    got.clear(RGB(255, 255, 255));
    want.clear(RGB(255, 255, 255));
    setLog(2, 1, 3);
    DRAWYTICS(&g(), got.dc(), 1, 1, 3, FALSE);
    drawExpectedY({{1, "2^1"}, {2, "2^2"}, {3, "2^3"}});
    EXPECT_EQ(rendertest::differences(got, want), "");
}

// Tics outside the plot have neither mark nor label and do not widen the
// label column: of −10000, −5000 and 0 only 0 is inside 0 .. 1.
TEST_F(Axes, TicsOutsideThePlotAreLeftOut) {
    rg.setY(0, 1);
    g().yAxisLabelWidth = 99;
    DRAWYTICS(&g(), got.dc(), -10000, 5000, 0, FALSE);
    drawExpectedY({{0, "0"}});
    EXPECT_EQ(rendertest::differences(got, want), "");
    HGDIOBJ old = SelectObject(got.dc(), g().hfonth);
    int w = LOWORD(GetTextExtent(got.dc(), "0", 1));
    SelectObject(got.dc(), old);
    EXPECT_EQ(+g().yAxisLabelWidth, w);
}

// Measuring only: nothing drawn, the widest label stored, and the page laid
// out again with it (left edge 3/2 margin + labels + tic from the page's).
TEST_F(Axes, MeasuringStoresTheWidestLabelAndLaysOutThePage) {
    rg.setY(0, 1000);
    DRAWYTICS(&g(), got.dc(), 0, 250, 1000, TRUE);
    EXPECT_EQ(got.count(RGB(255, 255, 255)), kW * kH);
    HGDIOBJ old = SelectObject(got.dc(), g().hfonth);
    int w = LOWORD(GetTextExtent(got.dc(), "1000", 4));
    SelectObject(got.dc(), old);
    EXPECT_EQ(+g().yAxisLabelWidth, w);
    EXPECT_EQ(+g().xLeft, 15 + w + 6);
}

// ---- X tics ------------------------------------------------------------------------------

// Numbers 0 … 100 by 20: 1.8 pixels a unit; the steps beyond both ends fall
// outside the plot. The last label is kept for the next pass.
TEST_F(Axes, NumberLabelsUnderTheXTics) {
    g().xtic = 20;
    _PAINTJUSTXSCALE(&g(), got.dc(), FALSE);
    HDC dc = want.dc();
    HGDIOBJ oldFont = SelectObject(dc, g().hfonth);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    for (int t = 0; t <= 100; t += 20) {
        int x = 100 + (int)(t * 1.8 + 0.5);
        MoveTo(dc, x, 171);
        LineTo(dc, x, 176);
        std::string s = std::to_string(t);
        TextOut(dc, x, 181, s.c_str(), (int)s.size());
    }
    SelectObject(dc, oldFont);
    EXPECT_EQ(rendertest::differences(got, want), "");
    EXPECT_STREQ(g().szLastXTicLabel1, "100");
    EXPECT_EQ(+g().xLastTic, 100.0);
}

struct DateCase {
    WORD format;
    const char* line1;  // drawn first, under the tic
    const char* line2;  // drawn one line lower, or nullptr
};

class DateTics : public Axes, public ::testing::WithParamInterface<DateCase> {};

// One tic at noon of 5 June 1995 (x 0.4 .. 0.6 of the day, tics every 6
// hours): the date line above the time line, a single line right under the
// tic when only one format is set.
TEST_P(DateTics, LabelLines) {
    const DateCase& c = GetParam();
    double day;
    GKMAKEDATE(&day, 5, 6, 1995, 0, 0, 0, 0);
    g().wTimeFormat = c.format;
    g().xtic = 0.25;
    rg.setX(day + 0.4, day + 0.6);
    _PAINTJUSTXSCALE(&g(), got.dc(), FALSE);

    HDC dc = want.dc();
    HGDIOBJ oldFont = SelectObject(dc, g().hfonth);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    const int h = HIWORD(GetTextExtent(dc, "23:59:59.99", 11));
    MoveTo(dc, 190, 171);
    LineTo(dc, 190, 176);
    TextOut(dc, 190, 181, c.line1, (int)std::strlen(c.line1));
    if (c.line2) TextOut(dc, 190, 181 + h, c.line2, (int)std::strlen(c.line2));
    SelectObject(dc, oldFont);
    EXPECT_EQ(rendertest::differences(got, want), "");
    EXPECT_EQ(+g().xLastTic, day + 0.5);
}

INSTANTIATE_TEST_SUITE_P(Axes, DateTics,
                         ::testing::Values(DateCase{0x0301, "05/06/95", "12:00:00"},
                                           DateCase{0x0004, "05 Jun 95", nullptr},
                                           DateCase{0x0100, "12:00", nullptr}));

// The memo of the last label only saves formatting: a second pass over the
// same tic draws the same picture from it.
TEST_F(Axes, SecondPassDrawsFromTheMemo) {
    double day;
    GKMAKEDATE(&day, 5, 6, 1995, 0, 0, 0, 0);
    g().wTimeFormat = 0x0301;
    g().xtic = 0.25;
    rg.setX(day + 0.4, day + 0.6);
    _PAINTJUSTXSCALE(&g(), want.dc(), FALSE);
    _PAINTJUSTXSCALE(&g(), got.dc(), FALSE);
    EXPECT_STREQ(g().szLastXTicLabel1, "05/06/95");
    EXPECT_STREQ(g().szLastXTicLabel2, "12:00:00");
    EXPECT_EQ(rendertest::differences(got, want), "");
}

TEST_F(Axes, NothingWithoutTicsOrWhileNotUpdatable) {
    g().xtic = 20;
    g().bTics = 0;
    _PAINTJUSTXSCALE(&g(), got.dc(), FALSE);
    g().bTics = 1;
    g().bUpdatable = 0;
    _PAINTJUSTXSCALE(&g(), got.dc(), FALSE);
    EXPECT_EQ(got.count(RGB(255, 255, 255)), kW * kH);
}

// ---- Grid --------------------------------------------------------------------------------

// Rows with a grid line in column x (plot coordinates drawn at (0, 0)).
std::vector<int> litRows(const TinyDC& dc, int x) {
    std::vector<int> out;
    for (int y = 0; y < dc.height(); ++y)
        if (dc.at(x, y) == kBlack) out.push_back(y);
    return out;
}

// 16 lines fill the cache with their rows; a repaint then draws the cached
// rows, without computing them again.
TEST(Grid, RowsAreCachedAndRedrawnFromTheCache) {
    RenderGraph rg(100, 160);
    rg.setY(0, 150);
    rg.g.ytic = 10;
    TinyDC dc(100, 160);
    _REDRAWYGRID(&rg.g, dc.dc(), 0, 100);
    ASSERT_EQ(+rg.g.nNumGridLines, 16);
    std::vector<int> rows = litRows(dc, 50);
    std::vector<int> cached(rg.g.yGridLines, rg.g.yGridLines + 16);
    std::sort(cached.begin(), cached.end());
    cached.erase(std::remove(cached.begin(), cached.end(), 160), cached.end());  // below the bitmap
    EXPECT_EQ(rows, cached);

    rg.g.yGridLines[3] = 3;
    TinyDC again(100, 160);
    _REDRAWYGRID(&rg.g, again.dc(), 0, 100);
    EXPECT_EQ(again.at(50, 3), kBlack);
}

// 151 lines: all drawn, but too many for the cache, which stays off.
TEST(Grid, MoreThan120LinesAreDrawnUncached) {
    RenderGraph rg(100, 310);
    rg.setY(0, 150);
    rg.g.ytic = 1;
    TinyDC dc(100, 311);
    _DRAWYGRID(&rg.g, dc.dc(), 0, 1, 150, 0, 100);
    EXPECT_EQ(litRows(dc, 50).size(), 151u);
    EXPECT_EQ(+rg.g.nNumGridLines, 0);
}

// A logarithmic axis of base 10 caches the major rows first, then the minor ones.
TEST(Grid, LogarithmicMinorLinesFollowTheMajors) {
    RenderGraph rg(100, 300);
    rg.g.bLogarithmic = 1;
    rg.setY(-1, 2);
    rg.g.ytic = 1;
    TinyDC dc(100, 300);
    _DRAWYGRID(&rg.g, dc.dc(), -1, 1, 2, 0, 100);
    ASSERT_EQ(+rg.g.nNumGridLines, 4 + 24);
    auto row = [&](double t) { return 300 - (int)((t + 1) * 100 + 0.5); };
    for (int t = -1; t <= 2; ++t) EXPECT_EQ(rg.g.yGridLines[t + 1], row(t));
    EXPECT_EQ(rg.g.yGridLines[4], row(-1 + std::log10(2.0)));
    EXPECT_EQ(rg.g.yGridLines[27], row(1 + std::log10(9.0)));
}

// Vertical lines only where the column lies within the limits given
// (inclusive), from the top of the plot to its bottom.
TEST(Grid, VerticalLinesWithinTheLimits) {
    RenderGraph rg(100, 20);
    TinyDC dc(100, 21);
    _DRAWXGRID(&rg.g, dc.dc(), 0, 10, 100, 20, 40);
    std::vector<int> cols;
    for (int x = 0; x < 100; ++x)
        if (dc.at(x, 10) == kBlack) cols.push_back(x);
    EXPECT_EQ(cols, (std::vector<int>{20, 30, 40}));
    EXPECT_EQ(dc.at(30, 0), kBlack);
    EXPECT_EQ(dc.at(30, 19), kBlack);
    EXPECT_NE(dc.at(30, 20), kBlack);
}

}  // namespace
