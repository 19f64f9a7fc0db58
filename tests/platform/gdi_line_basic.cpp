// 1-pixel lines through the API: current position, end-point exclusion, the
// tie rule in every octant, polyline joints, pen styles and their phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "pixels.h"

using w16test::rows;
using w16test::TinyDC;

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// Black pixels of the bitmap, row by row.
Pixels blackPixels(const TinyDC& t) {
    Pixels out;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.at(x, y) == RGB(0, 0, 0)) out.emplace_back(x, y);
    return out;
}

// Orders by y and then x, the scan order of blackPixels, so an expectation written in stroke order
// can be compared with ==. The default order of pairs would put x first.
Pixels sorted(Pixels p) {
    std::sort(p.begin(), p.end(), [](auto& a, auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return p;
}

// A pen selected for the lifetime of the object.
class PenScope {
public:
    PenScope(HDC dc, int style, int width, COLORREF c) : dc_(dc), pen_(CreatePen(style, width, c)) {
        old_ = SelectObject(dc_, pen_);
    }
    // Puts the previous pen back before deleting, since GDI does not delete an object that is
    // still selected. The DC must outlive this object, so declare it after the TinyDC.
    ~PenScope() {
        SelectObject(dc_, old_);
        DeleteObject(pen_);
    }

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};

TEST(LinePosition, MoveToReturnsThePreviousPositionAndLineToUpdatesIt) {
    TinyDC t(8, 8);
    // x sits in the low word and y in the high word: (3, -2) reads back as 0xFFFE0003. A fresh DC
    // starts at (0, 0).
    EXPECT_EQ(MoveTo(t.dc(), 3, -2), MAKELONG(0, 0));
    EXPECT_EQ(GetCurrentPosition(t.dc()), static_cast<DWORD>(MAKELONG(3, -2)));
    EXPECT_TRUE(LineTo(t.dc(), 5, 6));
    EXPECT_EQ(MoveTo(t.dc(), 1, 1), static_cast<DWORD>(MAKELONG(5, 6)));
    POINT pts[] = {{0, 0}, {7, 7}};
    // Polyline leaves the current position alone, so it stays at the (1, 1) set above.
    EXPECT_TRUE(Polyline(t.dc(), pts, 2));
    EXPECT_EQ(GetCurrentPosition(t.dc()), static_cast<DWORD>(MAKELONG(1, 1)));
    // One point makes no segment and counts as failure, as does a null DC handle, for which MoveTo
    // returns 0.
    EXPECT_FALSE(Polyline(t.dc(), pts, 1));
    EXPECT_FALSE(LineTo(0, 1, 1));
    EXPECT_EQ(MoveTo(0, 1, 1), 0u);
}

TEST(LinePosition, NullPenDrawsNothingButMoves) {
    TinyDC t(6, 3);
    HGDIOBJ old = SelectObject(t.dc(), GetStockObject(NULL_PEN));
    MoveTo(t.dc(), 0, 1);
    EXPECT_TRUE(LineTo(t.dc(), 5, 1));
    EXPECT_EQ(GetCurrentPosition(t.dc()), static_cast<DWORD>(MAKELONG(5, 1)));
    // All 6 × 3 = 18 pixels are still white although the position has moved.
    EXPECT_EQ(t.count(RGB(255, 255, 255)), 18);
    SelectObject(t.dc(), old);
}

TEST(LineRule, EndPointIsExcludedSoTheDotIsOnePixel) {
    TinyDC t(5, 3);
    MoveTo(t.dc(), 2, 1);
    LineTo(t.dc(), 3, 1);
    EXPECT_EQ(t.ascii(), rows({".....", "..#..", "....."}));
    MoveTo(t.dc(), 0, 0);
    LineTo(t.dc(), 0, 0);  // zero length: nothing
    // Still the one pixel of the first line, so the zero-length line added none.
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 1);
}

TEST(LineRule, EveryOctantFollowsTheTieRule) {
    // From the centre of a 9×9 bitmap; exact halves go down (x-major) or
    // right (y-major) whichever way the line runs.
    struct Case {
        int x, y;
        Pixels expect;
    } cases[] = {
        {8, 4, {{4, 4}, {5, 4}, {6, 4}, {7, 4}}},
        {4, 0, {{4, 4}, {4, 3}, {4, 2}, {4, 1}}},
        {0, 0, {{4, 4}, {3, 3}, {2, 2}, {1, 1}}},
        {8, 8, {{4, 4}, {5, 5}, {6, 6}, {7, 7}}},
        {8, 6, {{4, 4}, {5, 5}, {6, 5}, {7, 6}}},
        {8, 2, {{4, 4}, {5, 4}, {6, 3}, {7, 3}}},
        {0, 6, {{4, 4}, {3, 5}, {2, 5}, {1, 6}}},
        {0, 2, {{4, 4}, {3, 4}, {2, 3}, {1, 3}}},
        {6, 8, {{4, 4}, {5, 5}, {5, 6}, {6, 7}}},
        {2, 8, {{4, 4}, {4, 5}, {3, 6}, {3, 7}}},
        {6, 0, {{4, 4}, {5, 3}, {5, 2}, {6, 1}}},
        {2, 0, {{4, 4}, {4, 3}, {3, 2}, {3, 1}}},
    };
    // Towards (8,6), y is 4.5 at x = 5 and 5.5 at x = 7, and both halves go down, to 5 and 6.
    // Towards (8,2) the halves 3.5 and 2.5 also go down, to 4 and 3, so the two lines are not
    // mirror images.
    for (const Case& c : cases) {
        TinyDC t(9, 9);
        MoveTo(t.dc(), 4, 4);
        LineTo(t.dc(), c.x, c.y);
        EXPECT_EQ(blackPixels(t), sorted(c.expect))
            << "to " << c.x << "," << c.y << "\n" << t.ascii();
    }
}

TEST(LineRule, ReversedShallowLineSharesItsTiePixels) {
    // (0,0)–(4,1) meets an exact half at x = 2 from either end.
    TinyDC a(5, 2), b(5, 2);
    MoveTo(a.dc(), 0, 0);
    LineTo(a.dc(), 4, 1);
    MoveTo(b.dc(), 4, 1);
    LineTo(b.dc(), 0, 0);
    // At x = 2 the half goes down to row 1 in both directions. The pictures differ only at the
    // ends, because each run leaves out its own last point.
    EXPECT_EQ(a.ascii(), rows({"##...", "..##."}));
    EXPECT_EQ(b.ascii(), rows({".#...", "..###"}));
}

TEST(LineRule, PolylineJointsArePaintedOnceAndTheLastPointIsLeft) {
    TinyDC t(8, 7);
    // R2_NOT makes a double hit visible: a joint painted by both of its segments would be inverted
    // twice and show white.
    SetROP2(t.dc(), R2_NOT);
    POINT pts[] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}};
    Polyline(t.dc(), pts, 4);
    EXPECT_EQ(t.ascii(), rows({"........", ".######.", "......#.", "......#.", "......#.",
                               "..#####.", "........"}));
}

TEST(LineRule, MappingAndViewportOriginMoveTheLine) {
    TinyDC t(8, 4);
    {
        PenScope pen(t.dc(), PS_SOLID, 0, RGB(0, 0, 0));  // width 0: one pixel at any scale
        SetViewportOrg(t.dc(), 2, 1);
        // The extents take effect only in a scalable mode, so the mode is set before them.
        SetMapMode(t.dc(), MM_ANISOTROPIC);
        SetWindowExt(t.dc(), 1, 1);
        SetViewportExt(t.dc(), 2, 2);
        MoveTo(t.dc(), 0, 0);
        LineTo(t.dc(), 2, 1);  // device (2,1) → (6,3)
        SetMapMode(t.dc(), MM_TEXT);
        SetViewportOrg(t.dc(), 0, 0);
    }
    EXPECT_EQ(t.ascii(), rows({"........", "..#.....", "...##...", ".....#.."}));
}

// ==== Styles ============================================================================

TEST(LineStyle, PatternsOfTheFourStyles) {
    struct Case {
        int style;
        const char* expect;
    } cases[] = {
        {PS_DASH, "##################......##################......"},
        {PS_DOT, "###...###...###...###...###...###...###...###..."},
        {PS_DASHDOT, "#########......###......#########......###......"},
        {PS_DASHDOTDOT, "#########...###...###...#########...###...###..."},
    };
    for (const Case& c : cases) {
        TinyDC t(48, 1);
        PenScope pen(t.dc(), c.style, 1, RGB(0, 0, 0));
        SetBkMode(t.dc(), TRANSPARENT);
        MoveTo(t.dc(), 0, 0);
        // The end point x = 48 is left out, so exactly 48 pixels are painted, two runs of a
        // 24-pixel pattern. Dash-dot, for example, is 9 on, 6 off, 3 on, 6 off.
        LineTo(t.dc(), 48, 0);
        EXPECT_EQ(t.ascii(), std::string(c.expect) + "\n") << "style " << c.style;
    }
}

TEST(LineStyle, GapsTakeTheBackgroundColourOnlyWhenOpaque) {
    TinyDC t(14, 2);
    PenScope pen(t.dc(), PS_DOT, 1, RGB(0, 0, 0));
    SetBkColor(t.dc(), RGB(255, 0, 0));
    MoveTo(t.dc(), 0, 0);
    // Painted in the DC's initial background mode, OPAQUE, so the gaps come out red.
    LineTo(t.dc(), 14, 0);
    SetBkMode(t.dc(), TRANSPARENT);
    MoveTo(t.dc(), 13, 1);
    // Runs right to left: the pattern starts at x = 13 and is cut short at x = 1 and 0. Ending at
    // -1 keeps x = 0 in the line.
    LineTo(t.dc(), -1, 1);
    EXPECT_EQ(t.ascii("R:ff0000"), rows({"###RRR###RRR##", "##...###...###"}));
}

TEST(LineStyle, PhaseRunsOnAcrossLineToAndRestartsAtMoveTo) {
    TinyDC t(10, 3);
    PenScope pen(t.dc(), PS_DOT, 1, RGB(0, 0, 0));
    SetBkMode(t.dc(), TRANSPARENT);
    MoveTo(t.dc(), 0, 0);
    LineTo(t.dc(), 4, 0);
    LineTo(t.dc(), 10, 0);
    MoveTo(t.dc(), 0, 1);
    LineTo(t.dc(), 4, 1);
    // Moves to where the position already is, which still resets the phase: x = 4 begins a new dot
    // here but lies in a gap in row 0.
    MoveTo(t.dc(), 4, 1);
    LineTo(t.dc(), 10, 1);
    // Each Polyline starts afresh and runs on across its own joints.
    POINT pts[] = {{0, 2}, {4, 2}, {10, 2}};
    Polyline(t.dc(), pts, 3);
    EXPECT_EQ(t.ascii(), rows({"###...###.", "###.###...", "###...###."}));
}

TEST(LineStyle, PhaseStepsAlongTheMajorAxis) {
    TinyDC t(7, 7);
    PenScope pen(t.dc(), PS_DOT, 1, RGB(0, 0, 0));
    SetBkMode(t.dc(), TRANSPARENT);
    POINT pts[] = {{0, 0}, {5, 0}, {5, 6}, {0, 1}};
    // A step is one pixel along the longer axis, so the diagonal takes 5 steps whatever its
    // geometric length. Steps 12 to 14 are its dot, at (4,5), (3,4) and (2,3).
    Polyline(t.dc(), pts, 4);
    // Steps 0‥4 across, 5‥10 down, 11‥15 back up-left.
    EXPECT_EQ(t.ascii(), rows({"###....", ".....#.", ".....#.", "..#..#.", "...#...",
                               "....#..", "......."}));
}

TEST(LineStyle, StyledPensWiderThanOnePixelDrawSolid) {
    TinyDC t(12, 3);
    PenScope pen(t.dc(), PS_DOT, 3, RGB(0, 0, 0));
    MoveTo(t.dc(), 1, 1);
    // The line reaches one pixel past both ends, x = 0 to 11, and fills the bitmap. Unlike a
    // 1-pixel line it covers its end point.
    LineTo(t.dc(), 10, 1);
    EXPECT_EQ(t.ascii(), rows({"############", "############", "############"}));
}

TEST(LineStyle, NotTwiceRestoresDottedOpaqueStrokes) {
    TinyDC t(20, 12, RGB(10, 200, 30));
    PenScope pen(t.dc(), PS_DASHDOT, 1, RGB(0, 0, 255));
    SetROP2(t.dc(), R2_NOT);
    // The path crosses itself and repeats (3,6). A pixel hit k times in one pass is inverted 2k
    // times after both, so crossings are restored too.
    POINT pts[] = {{0, 0}, {19, 11}, {0, 11}, {19, 0}, {3, 6}, {3, 6}, {15, 6}};
    Polyline(t.dc(), pts, 7);
    // Without this, a stroke that paints nothing would pass the final check on all 20 × 12 = 240
    // pixels.
    EXPECT_LT(t.count(RGB(10, 200, 30)), 240);
    Polyline(t.dc(), pts, 7);
    EXPECT_EQ(t.count(RGB(10, 200, 30)), 240);
}

}  // namespace
