// Painting regions (FillRgn, PaintRgn, InvertRgn, FrameRgn) and drawing
// through a clip, on tiny bitmaps and on a window DC placed on a surface.
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "pixels.h"

namespace {

using w16test::rows;
using w16test::TinyDC;

// Regions made for one test, deleted at its end.
struct Regions {
    // Handles are only ever added here and each is deleted exactly once by the destructor, so a
    // test must not delete a region it got from this struct.
    std::vector<HGDIOBJ> all;
    HRGN rect(int l, int t, int r, int b) { return keep(CreateRectRgn(l, t, r, b)); }
    HRGN keep(HRGN r) {
        all.push_back(r);
        return r;
    }
    // a minus b, as a new region.
    HRGN minus(HRGN a, HRGN b) {
        // CombineRgn writes into a region that already exists, so an empty one is made first; its
        // own rectangle plays no part in the result. It goes through rect(), so the difference is
        // deleted with the others.
        HRGN r = rect(0, 0, 0, 0);
        CombineRgn(r, a, b, RGN_DIFF);
        return r;
    }
    ~Regions() {
        for (HGDIOBJ o : all) DeleteObject(o);
    }
};

// A 6×4 ring: the rectangle (1,1)-(7,5) minus (3,2)-(5,3).
HRGN ring(Regions& g) { return g.minus(g.rect(1, 1, 7, 5), g.rect(3, 2, 5, 3)); }

TEST(ClipPaint, FillRgnPaintsExactlyTheRegion) {
    TinyDC t(8, 6);
    Regions g;
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    SetROP2(t.dc(), R2_NOT);  // brush fills of regions ignore the drawing mode
    // The ring covers 6×4 pixels less a 2×1 hole at columns 3 and 4 of row 2. Had R2_NOT been
    // applied, a white bitmap would look the same here, since inverted white is black.
    EXPECT_TRUE(FillRgn(t.dc(), ring(g), black));
    EXPECT_EQ(t.ascii(), rows({"........",
                               ".######.",
                               ".##..##.",
                               ".######.",
                               ".######.",
                               "........"}));
    // One argument is missing in each call: the region, the brush, then the DC.
    EXPECT_FALSE(FillRgn(t.dc(), 0, black));
    EXPECT_FALSE(FillRgn(t.dc(), ring(g), 0));
    EXPECT_FALSE(FillRgn(0, ring(g), black));
}

TEST(ClipPaint, PaintRgnUsesTheSelectedBrushAndMode) {
    TinyDC t(8, 6);
    Regions g;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(t.dc(), red);
    EXPECT_TRUE(PaintRgn(t.dc(), ring(g)));
    // 6×4 pixels of the outer rectangle less the 2×1 hole leave 22.
    EXPECT_EQ(t.count(RGB(255, 0, 0)), 22);
    // In R2_NOT the brush colour does not matter: the pixels are inverted.
    SetROP2(t.dc(), R2_NOT);
    // Rows 0 and 1 over the full width. Row 0 and the two ends of row 1 are white and turn black;
    // columns 1 to 6 of row 1 are red and turn cyan. The red below row 1 must stay.
    HRGN top = g.rect(0, 0, 8, 2);
    EXPECT_TRUE(PaintRgn(t.dc(), top));
    EXPECT_EQ(t.ascii("R:ff0000 C:00ffff"), rows({"########",
                                                  "#CCCCCC#",
                                                  ".RR..RR.",
                                                  ".RRRRRR.",
                                                  ".RRRRRR.",
                                                  "........"}));
    // The old brush goes back first, because a GDI object must not be deleted while a DC still has
    // it selected.
    SelectObject(t.dc(), old);
    DeleteObject(red);
}

TEST(ClipPaint, InvertRgnTwiceRestores) {
    TinyDC t(8, 6);
    Regions g;
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT half{0, 0, 4, 6};
    FillRect(t.dc(), &half, blue);
    std::string before = t.ascii("B:0000ff Y:ffff00");
    HRGN r = ring(g);
    // Inside the ring blue turns yellow and white turns black. The hole straddles the colour
    // change at column 4, so its two pixels show one of each colour, both unchanged.
    EXPECT_TRUE(InvertRgn(t.dc(), r));
    EXPECT_EQ(t.ascii("B:0000ff Y:ffff00"), rows({"BBBB....",
                                                  "BYYY###.",
                                                  "BYYB.##.",
                                                  "BYYY###.",
                                                  "BYYY###.",
                                                  "BBBB...."}));
    EXPECT_TRUE(InvertRgn(t.dc(), r));
    EXPECT_EQ(t.ascii("B:0000ff Y:ffff00"), before);
    DeleteObject(blue);
}

TEST(ClipPaint, FrameRgnStrokesTheInsideOfTheEdge) {
    TinyDC t(12, 9);
    Regions g;
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    // An L: a 10×3 bar over a 4-wide leg.
    HRGN l = g.rect(1, 1, 11, 4);
    // The destination may also be a source: l is read and then replaced by the union. The leg
    // starts at y 4, where the bar ends, so the two join without overlapping.
    CombineRgn(l, l, g.rect(1, 4, 5, 8), RGN_OR);
    // Pixel (4,3), in the inner corner of the L, has region pixels on all four sides, but its
    // diagonal neighbour (5,4) is outside. It is expected to be painted too, so the stroke has no
    // gap at the corner.
    EXPECT_TRUE(FrameRgn(t.dc(), l, black, 1, 1));
    EXPECT_EQ(t.ascii(), rows({"............",
                               ".##########.",
                               ".#........#.",
                               ".#..#######.",
                               ".#..#.......",
                               ".#..#.......",
                               ".#..#.......",
                               ".####.......",
                               "............"}));
    t.clear(RGB(255, 255, 255));
    // Vertical strokes 2 wide, horizontal ones 1 high: the 4-wide leg is
    // all edge.
    EXPECT_TRUE(FrameRgn(t.dc(), l, black, 2, 1));
    EXPECT_EQ(t.ascii(), rows({"............",
                               ".##########.",
                               ".##......##.",
                               ".##########.",
                               ".####.......",
                               ".####.......",
                               ".####.......",
                               ".####.......",
                               "............"}));
    t.clear(RGB(255, 255, 255));
    // Strokes wider than the shape fill it whole.
    EXPECT_TRUE(FrameRgn(t.dc(), l, black, 3, 3));
    // The bar holds 10×3 pixels and the leg 4×4, with no pixel in both.
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 30 + 16);
}

TEST(ClipPaint, RegionsAreLogicalWhenPainted) {
    TinyDC t(12, 6);
    Regions g;
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    // Logical (0,0)-(2,2) lands on device (3,1)-(5,3), the small block in the upper middle of the
    // picture.
    SetViewportOrg(t.dc(), 3, 1);
    FillRgn(t.dc(), g.rect(0, 0, 2, 2), black);
    SetViewportOrg(t.dc(), 0, 0);
    // Doubled, and the y axis flipped about row 6.
    SetMapMode(t.dc(), MM_ANISOTROPIC);
    // With this extent and the origin at (0,6), logical (x,y) becomes device (2x, 6-2y). The unit
    // square (0,0)-(1,1) so covers device columns 0 and 1 of rows 4 and 5: its logical top edge
    // ends up as the lower one on the device.
    SetViewportExt(t.dc(), 2, -2);
    SetViewportOrg(t.dc(), 0, 6);
    FillRgn(t.dc(), g.rect(0, 0, 1, 1), black);
    FrameRgn(t.dc(), g.rect(3, 0, 6, 3), black, 1, 1);  // 6×6 device pixels, 2-pixel strokes
    SetMapMode(t.dc(), MM_TEXT);
    SetViewportOrg(t.dc(), 0, 0);
    EXPECT_EQ(t.ascii(), rows({"......######",
                               "...##.######",
                               "...##.##..##",
                               "......##..##",
                               "##....######",
                               "##....######"}));
}

TEST(ClipPaint, DrawingStaysInsideTheClip) {
    TinyDC t(8, 6);
    Regions g;
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    // Saving first lets RestoreDC drop the clip again, so that the clear() below and the second
    // half start from an unclipped DC.
    SaveDC(t.dc());
    SelectClipRgn(t.dc(), ring(g));
    // Takes columns 0 to 2 away from row 3 downwards. The fill after it covers the whole bitmap,
    // so the picture is the shape of the clip itself.
    ExcludeClipRect(t.dc(), 0, 3, 3, 6);
    RECT all{0, 0, 8, 6};
    FillRect(t.dc(), &all, black);
    RestoreDC(t.dc(), -1);
    EXPECT_EQ(t.ascii(), rows({"........",
                               ".######.",
                               ".##..##.",
                               "...####.",
                               "...####.",
                               "........"}));
    // The clip follows the viewport origin for logical rectangles only.
    t.clear(RGB(255, 255, 255));
    SaveDC(t.dc());
    SetViewportOrg(t.dc(), 2, 2);
    IntersectClipRect(t.dc(), 0, 0, 3, 2);  // device (2,2)-(5,4)
    // With the origin at (2,2) this is device (0,0)-(8,8), more than the bitmap. Only the clip
    // limits the fill, to 3×2 pixels.
    FillRgn(t.dc(), g.rect(-2, -2, 6, 6), black);
    RestoreDC(t.dc(), -1);
    EXPECT_EQ(t.ascii(), rows({"........",
                               "........",
                               "..###...",
                               "..###...",
                               "........",
                               "........"}));
}

// A window DC draws into a shared surface at its client origin, through
// the visible region the window manager gives it.
class ClipWindowDC : public testing::Test {
protected:
    void SetUp() override {
        dc = w16::dcCreate(w16::DCKind::Window, &surface, 8, 6);
        // Client (0,0) at surface (3,2); the client's right half is covered.
        w16::dcSetTarget(dc, &surface, 3, 2, 8, 6, w16::Region(w16::IRect{0, 0, 4, 6}));
    }
    // Runs before the fixture's members are destroyed, so the surface still exists when the DC
    // pointing at it goes.
    void TearDown() override { w16::dcDestroy(dc); }
    // Draws the whole surface, not just the client area, so paint that lands outside the window
    // shows up. A pixel of value 0 is '#', and every other value is '.'. Rows are stepped by
    // stride, which need not equal the width.
    std::string picture() const {
        std::string out;
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x)
                out += surface.pixels[y * surface.stride + x] ? '.' : '#';
            out += '\n';
        }
        return out;
    }
    // Larger than the window on every side: the client area takes (3,2)-(11,8) of the 14×9 pixels.
    w16::Surface surface{14, 9, 0xFFFFFF};
    HDC dc = 0;
};

TEST_F(ClipWindowDC, QueriesAreInClientCoordinates) {
    int kind = 0;
    RECT rc{};
    kind = GetClipBox(dc, &rc);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.right, 4);
    EXPECT_EQ(rc.bottom, 6);
    EXPECT_TRUE(PtVisible(dc, 3, 5));
    EXPECT_FALSE(PtVisible(dc, 4, 0));  // covered
    // The request reaches to x 8, but the visible region ends at 4. What is left is (2,1)-(4,3),
    // still a single rectangle.
    EXPECT_EQ(IntersectClipRect(dc, 2, 1, 8, 3), SIMPLEREGION);
    GetClipBox(dc, &rc);
    EXPECT_EQ(rc.left, 2);
    EXPECT_EQ(rc.right, 4);
    RECT covered{4, 0, 8, 6};
    EXPECT_FALSE(RectVisible(dc, &covered));
    // Dropping the clip falls back to the visible region, which is one rectangle here.
    EXPECT_EQ(SelectClipRgn(dc, 0), SIMPLEREGION);
}

TEST_F(ClipWindowDC, PaintingLandsAtTheOriginAndSkipsCoveredParts) {
    Regions g;
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    // A frame whose hole is client (1,1)-(3,5). Client column 3 is solid and is the last visible
    // one, so the picture shows a closed box at surface columns 3 to 6, while the frame's part
    // from client column 4 on is missing.
    HRGN r = g.minus(g.rect(0, 0, 8, 6), g.rect(1, 1, 3, 5));
    EXPECT_TRUE(FillRgn(dc, r, black));
    EXPECT_EQ(picture(), rows({"..............",
                               "..............",
                               "...####.......",
                               "...#..#.......",
                               "...#..#.......",
                               "...#..#.......",
                               "...#..#.......",
                               "...####.......",
                               ".............."}));
}

}  // namespace
