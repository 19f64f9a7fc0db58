// The nine curve symbols, each drawn on a tiny bitmap: the line symbols
// pixel for pixel, the filled ones by their extent, corners and inside.
#include "render_graph.h"

namespace {

using rendertest::RenderGraph;
using w16test::rows;
using w16test::TinyDC;

const COLORREF kFill = RGB(128, 128, 128);

// Symbol s at (cx, cy) with half-size w, black pen, grey brush.
void drawSymbol(TinyDC& dc, int s, int cx, int cy, int w) {
    RenderGraph rg(10, 10);
    rg.g.nSymbolWidth = (int16_t)w;
    HBRUSH b = CreateSolidBrush(kFill);
    HGDIOBJ old = SelectObject(dc.dc(), b);
    DRAWSYMBOL(&rg.g, dc.dc(), cx, cy, s);
    SelectObject(dc.dc(), old);
    DeleteObject(b);
}

struct LineCase {
    int symbol;
    std::string picture;
};

class LineSymbols : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSymbols, DrawnPixelForPixel) {
    TinyDC dc(9, 9);
    drawSymbol(dc, GetParam().symbol, 4, 4, 3);
    EXPECT_EQ(dc.ascii("o:808080"), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, LineSymbols,
    ::testing::Values(
        LineCase{PXSYM_NONE, rows({".........", ".........", ".........", ".........", ".........",
                                   ".........", ".........", ".........", "........."})},
        // Lines end one pixel short of their end points.
        LineCase{PXSYM_PLUS, rows({".........", "....#....", "....#....", "....#....", ".######..",
                                   "....#....", "....#....", ".........", "........."})},
        LineCase{PXSYM_CROSS, rows({".........", ".#.......", "..#...#..", "...#.#...", "....#....",
                                    "...#.#...", "..#...#..", ".#.......", "........."})},
        LineCase{PXSYM_DOT, rows({".........", ".........", ".........", ".........", "....#....",
                                  ".........", ".........", ".........", "........."})},
        LineCase{PXSYM_STAR, rows({".........", ".#..#....", "..#.#.#..", "...###...", ".######..",
                                   "...###...", "..#.#.#..", ".#.......", "........."})},
        // The square's outline is the pen's, its inside the brush's.
        LineCase{PXSYM_SQUARE, rows({".........", ".#######.", ".#ooooo#.", ".#ooooo#.", ".#ooooo#.",
                                     ".#ooooo#.", ".#ooooo#.", ".#######.", "........."})},
        // Codes above 8 draw nothing.
        LineCase{9, rows({".........", ".........", ".........", ".........", ".........",
                          ".........", ".........", ".........", "........."})}));

struct Extent {
    int left, top, right, bottom;  // inclusive
};

Extent extentOf(const TinyDC& dc) {
    Extent e{dc.width(), dc.height(), -1, -1};
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x)
            if (dc.at(x, y) != RGB(255, 255, 255)) {
                e.left = std::min(e.left, x);
                e.top = std::min(e.top, y);
                e.right = std::max(e.right, x);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

struct FilledCase {
    int symbol;
    int w;
    Extent extent;
    std::vector<std::pair<int, int>> outline;  // pixels of the pen
    std::vector<std::pair<int, int>> blank;    // pixels left alone inside the extent
};

class FilledSymbols : public ::testing::TestWithParam<FilledCase> {};

TEST_P(FilledSymbols, ExtentOutlineAndInside) {
    const FilledCase& c = GetParam();
    TinyDC dc(15, 15);
    drawSymbol(dc, c.symbol, 7, 7, c.w);
    Extent e = extentOf(dc);
    EXPECT_EQ(e.left, c.extent.left);
    EXPECT_EQ(e.top, c.extent.top);
    EXPECT_EQ(e.right, c.extent.right);
    EXPECT_EQ(e.bottom, c.extent.bottom);
    for (auto [x, y] : c.outline) EXPECT_EQ(dc.at(x, y), RGB(0, 0, 0)) << x << "," << y;
    for (auto [x, y] : c.blank) EXPECT_EQ(dc.at(x, y), RGB(255, 255, 255)) << x << "," << y;
    EXPECT_EQ(dc.at(7, 7 + (c.symbol == PXSYM_TRIANGLE ? c.w / 3 : 0)), kFill);
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, FilledSymbols,
    ::testing::Values(
        // Circle in the box x − w .. x + w (the ellipse's box ends one further).
        FilledCase{PXSYM_CIRCLE, 3, {4, 4, 10, 10}, {{4, 7}, {10, 7}, {7, 4}, {7, 10}},
                   {{4, 4}, {10, 4}, {4, 10}, {10, 10}}},
        FilledCase{PXSYM_CIRCLE, 6, {1, 1, 13, 13}, {{1, 7}, {13, 7}, {7, 1}, {7, 13}},
                   {{1, 1}, {13, 13}}},
        // Diamond through the four points w away on the axes.
        FilledCase{PXSYM_DIAMOND, 3, {4, 4, 10, 10}, {{4, 7}, {7, 4}, {10, 7}, {7, 10}},
                   {{4, 4}, {10, 4}, {4, 10}, {10, 10}}},
        // Triangle: apex 4w/3 above, base 2w/3 below, half-width 4w/3.
        FilledCase{PXSYM_TRIANGLE, 3, {3, 3, 11, 9}, {{7, 3}, {3, 9}, {11, 9}, {7, 9}},
                   {{3, 3}, {11, 3}}},
        // w = 2: 8/3 and 4/3 truncate to 2 and 1.
        FilledCase{PXSYM_TRIANGLE, 2, {5, 5, 9, 8}, {{7, 5}, {5, 8}, {9, 8}}, {{5, 5}, {9, 5}}}));

}  // namespace
