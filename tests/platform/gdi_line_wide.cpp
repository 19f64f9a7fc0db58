// Wide pens: shape of caps and joins, exact widths, concentric strokes, and
// one coverage set per call (R2_NOT strokes are self-inverse).
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "gdi/raster/pen.h"
#include "pixels.h"

using w16test::rows;
using w16test::TinyDC;

namespace {

// Checks how wide pens cover pixels by stroking into a small bitmap DC and comparing the picture,
// or counts of one colour, with worked-out values. PenScope makes a pen, selects it and keeps the
// previous one; its destructor selects that one back before deleting the pen, so the pen is not
// deleted while the DC holds it. It must therefore be declared after the TinyDC it draws on, so
// that it is destroyed first.
class PenScope {
public:
    PenScope(HDC dc, int style, int width, COLORREF c) : dc_(dc), pen_(CreatePen(style, width, c)) {
        old_ = SelectObject(dc_, pen_);
    }
    ~PenScope() {
        SelectObject(dc_, old_);
        DeleteObject(pen_);
    }

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};

// The centre runs from x 2 to 7 and the brush reaches one pixel further each way, giving columns 1
// to 8 and rows 2 to 4. At this width the cap loses no corner pixels.
TEST(WidePen, ThreePixelLineHasSquareLookingCaps) {
    TinyDC t(10, 7);
    PenScope pen(t.dc(), PS_SOLID, 3, RGB(0, 0, 0));
    MoveTo(t.dc(), 2, 3);
    LineTo(t.dc(), 7, 3);
    EXPECT_EQ(t.ascii(), rows({"..........", "..........", ".########.", ".########.",
                               ".########.", "..........", ".........."}));
}

// Two pixels of reach give columns 0 to 9 in the three middle rows, but 1 to 8 in rows 1 and 5,
// where the round cap drops its corners.
TEST(WidePen, FivePixelLineHasRoundCaps) {
    TinyDC t(10, 7);
    PenScope pen(t.dc(), PS_SOLID, 5, RGB(0, 0, 0));
    MoveTo(t.dc(), 2, 3);
    LineTo(t.dc(), 7, 3);
    EXPECT_EQ(t.ascii(), rows({"..........", ".########.", "##########", "##########",
                               "##########", ".########.", ".........."}));
}

// Equal end points still stamp the whole 7-pixel nib, with row widths 3, 5, 7, 7, 7, 5, 3 around
// (4,4).
TEST(WidePen, ZeroLengthLineIsARoundDot) {
    TinyDC t(9, 9);
    PenScope pen(t.dc(), PS_SOLID, 7, RGB(0, 0, 0));
    MoveTo(t.dc(), 4, 4);
    LineTo(t.dc(), 4, 4);
    EXPECT_EQ(t.ascii(), rows({".........", "...###...", "..#####..", ".#######.", ".#######.",
                               ".#######.", "..#####..", "...###...", "........."}));
}

TEST(WidePen, StraightStrokesAreExactlyTheirWidthAcross) {
    for (int w = 2; w <= 9; ++w) {
        TinyDC t(30, 30);
        PenScope pen(t.dc(), PS_SOLID, w, RGB(0, 0, 0));
        MoveTo(t.dc(), 10, 15);
        LineTo(t.dc(), 20, 15);  // horizontal
        int across = 0;
        // Column 15 lies midway between the ends at 10 and 20, clear of the caps, so the count is
        // the stroke's thickness alone.
        for (int y = 0; y < 30; ++y) across += t.at(15, y) == RGB(0, 0, 0);
        EXPECT_EQ(across, w) << "horizontal, width " << w;
        // Without wiping the horizontal stroke, its pixels in row 15 would be counted into the
        // vertical one's width.
        t.clear(RGB(255, 255, 255));
        MoveTo(t.dc(), 15, 10);
        LineTo(t.dc(), 15, 20);  // vertical
        across = 0;
        for (int x = 0; x < 30; ++x) across += t.at(x, 15) == RGB(0, 0, 0);
        EXPECT_EQ(across, w) << "vertical, width " << w;
    }
}

TEST(WidePen, WidthFollowsTheXScaleOfTheMapping) {
    TinyDC t(20, 20);
    SetMapMode(t.dc(), MM_ANISOTROPIC);
    SetWindowExt(t.dc(), 1, 1);
    // The x scale is 2 and the y scale 1, so a logical width of 2 must become 4; taking the y
    // scale would give 2.
    SetViewportExt(t.dc(), 2, 1);
    HPEN p = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    w16::DC* d = w16::dcFromHandle(t.dc());
    EXPECT_EQ(w16::penDeviceWidth(*d, *w16::penObj(p)), 4);
    DeleteObject(p);
    HPEN zero = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    // Width 0 does not scale to nothing: it means one device pixel under this mapping too.
    EXPECT_EQ(w16::penDeviceWidth(*d, *w16::penObj(zero)), 1);
    DeleteObject(zero);
}

TEST(WidePen, ConcentricEightAndSixPixelStrokesLeaveOnePixelEdges) {
    TinyDC t(40, 30);
    POINT pts[] = {{8, 6}, {32, 6}, {32, 24}, {8, 24}, {8, 6}};
    {
        PenScope pen(t.dc(), PS_SOLID, 8, RGB(0, 0, 0));
        Polyline(t.dc(), pts, 5);
    }
    {
        PenScope pen(t.dc(), PS_SOLID, 6, RGB(128, 128, 128));
        Polyline(t.dc(), pts, 5);
    }
    auto column = [&](int x, int y0, int y1) {
        std::string s;
        for (int y = y0; y < y1; ++y) {
            COLORREF c = t.at(x, y);
            s += c == RGB(0, 0, 0) ? '#' : c == RGB(128, 128, 128) ? 'G' : '.';
        }
        return s;
    };
    auto row = [&](int y, int x0, int x1) {
        std::string s;
        for (int x = x0; x < x1; ++x) {
            COLORREF c = t.at(x, y);
            s += c == RGB(0, 0, 0) ? '#' : c == RGB(128, 128, 128) ? 'G' : '.';
        }
        return s;
    };
    // Around y = 6 the 8-pixel stroke covers rows 2 to 9 and the 6-pixel one rows 3 to 8. Even
    // widths have no centre pixel, so both must put the extra one on the same side, or one black
    // edge would be 2 wide and the other missing.
    EXPECT_EQ(column(20, 0, 12), "..#GGGGGG#..");  // top edge
    EXPECT_EQ(column(20, 18, 30), "..#GGGGGG#..");  // bottom edge
    EXPECT_EQ(row(15, 2, 14), "..#GGGGGG#..");  // left edge
    EXPECT_EQ(row(15, 26, 38), "..#GGGGGG#..");  // right edge
}

TEST(WidePen, SevenPixelLineCoversTheFivePixelLineUnderIt) {
    TinyDC t(40, 40);
    POINT pts[] = {{5, 30}, {17, 9}, {21, 33}, {35, 4}};
    {
        PenScope pen(t.dc(), PS_SOLID, 5, RGB(255, 0, 0));
        Polyline(t.dc(), pts, 4);
    }
    // Guards the final check, which would also pass if the red stroke had painted nothing.
    EXPECT_GT(t.count(RGB(255, 0, 0)), 100);
    {
        PenScope pen(t.dc(), PS_SOLID, 7, RGB(0, 0, 0));
        Polyline(t.dc(), pts, 4);
    }
    EXPECT_EQ(t.count(RGB(255, 0, 0)), 0);
}

TEST(WidePen, NotFrameIsPaintedOnceSoCornersStayWholeAndTwiceRestores) {
    TinyDC t(15, 11);
    PenScope pen(t.dc(), PS_SOLID, 3, RGB(0, 0, 0));
    // R2_NOT ignores the pen colour and inverts what is there, so a pixel painted twice within one
    // call would turn white again and leave holes where the sides meet.
    SetROP2(t.dc(), R2_NOT);
    POINT pts[] = {{2, 2}, {12, 2}, {12, 8}, {2, 8}, {2, 2}};
    Polyline(t.dc(), pts, 5);
    EXPECT_EQ(t.ascii(), rows({"...............", ".#############.", ".#############.",
                               ".#############.", ".###.......###.", ".###.......###.",
                               ".###.......###.", ".#############.", ".#############.",
                               ".#############.", "..............."}));
    Polyline(t.dc(), pts, 5);
    EXPECT_EQ(t.count(RGB(255, 255, 255)), 15 * 11);
}

TEST(WidePen, ClosedStrokeThroughTheShapeEntryPoint) {
    // Shapes outline through strokePolyline with closed = true.
    TinyDC t(15, 11);
    PenScope pen(t.dc(), PS_SOLID, 3, RGB(255, 255, 255));
    // White XOR white is black, so painted pixels leave the white count.
    SetROP2(t.dc(), R2_XORPEN);
    w16::IPoint pts[] = {{2, 2}, {12, 2}, {12, 8}, {2, 8}};
    // Four points are enough, as the closing side from (2,8) to (2,2) is added by the closed flag.
    w16::strokePolyline(*w16::dcFromHandle(t.dc()), pts, 4, true);
    // The frame's outer box is 13 by 9 and its hole 7 by 3, so 117 - 21 = 96 pixels change and 69
    // of the 165 stay white.
    EXPECT_EQ(t.count(RGB(255, 255, 255)), 15 * 11 - (13 * 9 - 7 * 3));
}

}  // namespace
