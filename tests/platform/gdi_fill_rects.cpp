// FillRect, FrameRect, InvertRect, SetPixel, GetPixel and FloodFill.
#include <gtest/gtest.h>

#include "pixels.h"

namespace {

using w16test::rows;
using w16test::TinyDC;

// Stock objects belong to the system, so the tests pass and select them without deleting them
// afterwards.
HBRUSH stockBrush(int i) { return static_cast<HBRUSH>(GetStockObject(i)); }

TEST(FillRect, CoversLeftAndTopButNotRightAndBottom) {
    TinyDC t(5, 4);
    RECT rc{1, 1, 4, 3};
    EXPECT_TRUE(FillRect(t.dc(), &rc, stockBrush(BLACK_BRUSH)));
    EXPECT_EQ(t.ascii(), rows({".....", ".###.", ".###.", "....."}));
    // Left equals right, so the rectangle has no columns. The white brush would otherwise erase
    // some of the 3×2 black pixels, and the count of 6 shows it did not.
    RECT empty{2, 0, 2, 4};
    FillRect(t.dc(), &empty, stockBrush(WHITE_BRUSH));
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 6);
}

TEST(FillRect, CopiesTheBrushWhateverTheRop2) {
    TinyDC t(3, 1);
    SetROP2(t.dc(), R2_NOT);
    RECT rc{0, 0, 2, 1};
    // Filled twice on purpose: under R2_NOT the second fill would turn the pixels white again,
    // while copying the brush leaves them black.
    FillRect(t.dc(), &rc, stockBrush(BLACK_BRUSH));
    FillRect(t.dc(), &rc, stockBrush(BLACK_BRUSH));
    EXPECT_EQ(t.ascii(), rows({"##."}));
}

TEST(FillRect, FollowsTheMappingAndTheClip) {
    TinyDC t(6, 4);
    SetViewportOrg(t.dc(), 1, 1);
    IntersectClipRect(t.dc(), 0, 0, 3, 9);  // logical: device columns 1…3
    // Device (0,0)-(10,3) at this origin. The clip cuts it on the left, top and right, and the
    // rectangle's own bottom edge ends it after row 2.
    RECT rc{-1, -1, 9, 2};
    FillRect(t.dc(), &rc, stockBrush(BLACK_BRUSH));
    SetViewportOrg(t.dc(), 0, 0);
    SelectClipRgn(t.dc(), 0);
    EXPECT_EQ(t.ascii(), rows({"......", ".###..", ".###..", "......"}));
}

TEST(FillRect, RefusesBadArguments) {
    TinyDC t(2, 2);
    RECT rc{0, 0, 2, 2};
    EXPECT_FALSE(FillRect(t.dc(), nullptr, stockBrush(BLACK_BRUSH)));
    EXPECT_FALSE(FillRect(t.dc(), &rc, 0));
    EXPECT_FALSE(FillRect(0, &rc, stockBrush(BLACK_BRUSH)));
    // None of the refused calls may have touched any of the 2×2 pixels.
    EXPECT_EQ(t.count(RGB(255, 255, 255)), 4);
}

TEST(FrameRect, PaintsOneUnitInsideTheRectangle) {
    TinyDC t(6, 5);
    RECT rc{1, 0, 5, 4};
    EXPECT_TRUE(FrameRect(t.dc(), &rc, stockBrush(BLACK_BRUSH)));
    EXPECT_EQ(t.ascii(), rows({".####.", ".#..#.", ".#..#.", ".####.", "......"}));
    t.clear(RGB(255, 255, 255));
    RECT thin{2, 1, 3, 4};  // thinner than two borders: filled whole
    FrameRect(t.dc(), &thin, stockBrush(BLACK_BRUSH));
    EXPECT_EQ(t.ascii(), rows({"......", "..#...", "..#...", "..#...", "......"}));
}

TEST(InvertRect, InvertsOnceAndRestoresWhenRepeated) {
    TinyDC t(4, 2);
    RECT left{0, 0, 2, 2};
    FillRect(t.dc(), &left, stockBrush(BLACK_BRUSH));
    // Covers one black pixel at column 1 and one white pixel at column 2, so a single call shows
    // the inversion in both directions.
    RECT rc{1, 0, 3, 1};
    InvertRect(t.dc(), &rc);
    EXPECT_EQ(t.ascii(), rows({"#.#.", "##.."}));
    InvertRect(t.dc(), &rc);
    EXPECT_EQ(t.ascii(), rows({"##..", "##.."}));
}

TEST(Pixels, SetPixelAnswersTheColourSetAndGetPixelReadsIt) {
    TinyDC t(3, 2);
    EXPECT_EQ(SetPixel(t.dc(), 1, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(t.dc(), 1, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(t.dc(), 0, 0), RGB(255, 255, 255));
    SetROP2(t.dc(), R2_NOT);  // SetPixel writes the colour itself
    SetPixel(t.dc(), 0, 0, RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(t.dc(), 0, 0), RGB(1, 2, 3));
}

TEST(Pixels, OutsideTheSurfaceOrTheClipIsInvalid) {
    TinyDC t(3, 2);
    // One pixel past the left, right, bottom and top edge of the 3×2 bitmap.
    for (POINT p : {POINT{-1, 0}, POINT{3, 0}, POINT{0, 2}, POINT{0, -1}}) {
        EXPECT_EQ(SetPixel(t.dc(), p.x, p.y, RGB(0, 0, 0)), CLR_INVALID);
        EXPECT_EQ(GetPixel(t.dc(), p.x, p.y), CLR_INVALID);
    }
    // Column 1 is still on the bitmap but now outside the clip, and both calls must refuse it.
    // Column 2, the first one past the excluded rectangle, stays readable.
    ExcludeClipRect(t.dc(), 1, 0, 2, 2);
    EXPECT_EQ(SetPixel(t.dc(), 1, 0, RGB(0, 0, 0)), CLR_INVALID);
    EXPECT_EQ(GetPixel(t.dc(), 1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(t.dc(), 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 0);
    EXPECT_EQ(GetPixel(0, 0, 0), CLR_INVALID);
}

TEST(Pixels, AMonochromeTargetAnswersTheNearestOfBlackAndWhite) {
    HDC dc = CreateCompatibleDC(0);  // holds the 1×1 monochrome bitmap
    // The answer is the colour that was stored, not the one asked for: light grey comes back as
    // white, and the darker colour below as black.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(100, 20, 90)), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(SetPixel(dc, 1, 0, RGB(0, 0, 0)), CLR_INVALID);
    DeleteDC(dc);
}

// ---- Flood fill ---------------------------------------------------------------------

class FloodFillTest : public testing::Test {
protected:
    // FloodFill paints with the brush selected in the DC, hence black here. Red is only for
    // borders and is handed to FrameRect directly, so it is never selected and can be deleted in
    // TearDown.
    void SetUp() override {
        red_ = CreateSolidBrush(RGB(255, 0, 0));
        old_ = SelectObject(t_.dc(), stockBrush(BLACK_BRUSH));
    }
    void TearDown() override {
        SelectObject(t_.dc(), old_);
        DeleteObject(red_);
    }
    // Draws a red border one pixel wide just inside the given rectangle. The casts are needed
    // because braces do not allow an int variable to be narrowed to the 16-bit fields of RECT.
    void frame(int l, int tp, int r, int b) {
        RECT rc{static_cast<int16_t>(l), static_cast<int16_t>(tp), static_cast<int16_t>(r),
                static_cast<int16_t>(b)};
        FrameRect(t_.dc(), &rc, red_);
    }
    TinyDC t_{7, 6};
    HBRUSH red_ = 0;
    HGDIOBJ old_ = 0;
};

TEST_F(FloodFillTest, FillsUpToTheBorderColour) {
    frame(1, 1, 6, 5);
    EXPECT_TRUE(FloodFill(t_.dc(), 3, 2, RGB(255, 0, 0)));
    EXPECT_EQ(t_.ascii("R:ff0000"),
              rows({".......", ".RRRRR.", ".R###R.", ".R###R.", ".RRRRR.", "......."}));
}

TEST_F(FloodFillTest, StartingOnTheBorderOrOutsideFails) {
    frame(1, 1, 6, 5);
    // (1,1) is the corner of the red frame, and x 7 in the next call is the first column past the
    // bitmap. Neither may paint anything.
    EXPECT_FALSE(FloodFill(t_.dc(), 1, 1, RGB(255, 0, 0)));
    EXPECT_FALSE(FloodFill(t_.dc(), 7, 0, RGB(255, 0, 0)));
    EXPECT_EQ(t_.count(RGB(0, 0, 0)), 0);
}

TEST_F(FloodFillTest, DiagonalBordersHoldTheFill) {
    for (int i = 0; i < 6; ++i) SetPixel(t_.dc(), i, i, RGB(255, 0, 0));
    // Starts in the bottom left corner. The diagonal's pixels touch only at their corners, so a
    // fill that also stepped diagonally would slip through to the upper right half, which must
    // stay white.
    FloodFill(t_.dc(), 0, 5, RGB(255, 0, 0));
    EXPECT_EQ(t_.ascii("R:ff0000"),
              rows({"R......", "#R.....", "##R....", "###R...", "####R..", "#####R."}));
}

TEST_F(FloodFillTest, StopsAtTheClip) {
    // No border colour is on the bitmap, so the clip alone stops the fill, after 3×6 pixels.
    IntersectClipRect(t_.dc(), 0, 0, 3, 6);
    FloodFill(t_.dc(), 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(t_.count(RGB(0, 0, 0)), 18);
    EXPECT_EQ(GetPixel(t_.dc(), 2, 5), RGB(0, 0, 0));
}

TEST(FloodFill, ABrushHoldingTheBorderColourDoesNotLeak) {
    // The hatch lines are painted in the border colour; the area is found
    // before anything is painted, so they cannot cut it short.
    TinyDC t(20, 12);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(t.dc(), hatch);
    // The background colour fills the gaps between the hatch lines. Every pixel therefore ends up
    // red or black, and any white left would be an area the fill missed.
    SetBkColor(t.dc(), RGB(0, 0, 0));
    EXPECT_TRUE(FloodFill(t.dc(), 0, 0, RGB(255, 0, 0)));
    EXPECT_EQ(t.count(RGB(255, 255, 255)), 0);
    EXPECT_EQ(GetPixel(t.dc(), 7, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(t.dc(), 19, 11), RGB(0, 0, 0));
    SelectObject(t.dc(), old);
    DeleteObject(hatch);
}

TEST(FloodFill, LargeAreasNeedNoRecursion) {
    TinyDC t(400, 300);
    SelectObject(t.dc(), GetStockObject(BLACK_BRUSH));
    // A comb leaves a long meandering path for the fill to follow.
    for (int x = 1; x < 400; x += 2)
        for (int y = (x / 2) % 2; y < 299 + (x / 2) % 2; ++y) SetPixel(t.dc(), x, y, RGB(255, 0, 0));
    // Each odd column is a red wall with one gap, at the bottom for x 1, at the top for x 3, and
    // so on in turn. The fill must run down and up through 200 corridors of 300 pixels, about
    // 60,000 steps in a row, which would be a very deep call stack if each step were a call.
    EXPECT_TRUE(FloodFill(t.dc(), 0, 0, RGB(255, 0, 0)));
    EXPECT_EQ(t.count(RGB(255, 255, 255)), 0);
    SelectObject(t.dc(), GetStockObject(WHITE_BRUSH));
}

}  // namespace
