// Brush kinds in figure interiors: solid, hatched (opaque and transparent
// background), monochrome and colour patterns, the brush origin, the null
// brush; and interiors under a ROP2.
#include <gtest/gtest.h>

#include "pixels.h"

namespace {

using w16test::TinyDC;

// Red and blue differ from the white surface, so painted pixels can be told from untouched ones.
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// Fills a 16 × 16 rectangle at the origin with a brush and no pen, so
// every pixel of [0, 15) × [0, 15) shows the brush.
void fillWith(TinyDC& t, HBRUSH brush) {
    // Both old objects are put back before returning, so the caller may delete the brush straight
    // away.
    HGDIOBJ op = SelectObject(t.dc(), GetStockObject(NULL_PEN));
    HGDIOBJ ob = SelectObject(t.dc(), brush);
    Rectangle(t.dc(), 0, 0, 16, 16);
    SelectObject(t.dc(), op);
    SelectObject(t.dc(), ob);
}

TEST(Brushes, HatchGapsTakeTheBackgroundOnlyWhenOpaque) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        TinyDC t(16, 16);
        HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
        // Blue is set so that a painted gap can be told from the white surface showing through.
        // The colour and mode belong to the DC and must be set before the fill.
        SetBkColor(t.dc(), kBlue);
        SetBkMode(t.dc(), mode);
        fillWith(t, hatch);
        DeleteObject(hatch);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                // The hatch repeats every 8 pixels with its line on the last one, so column 7 and
                // row 7 are the lines in the 15 × 15 area.
                bool line = x % 8 == 7 || y % 8 == 7;
                COLORREF want = line ? kRed : mode == OPAQUE ? kBlue : kWhite;
                ASSERT_EQ(t.at(x, y), want) << mode << " at " << x << "," << y;
            }
        EXPECT_EQ(t.at(15, 3), kWhite);  // the pen-less rectangle stops short
    }
}

TEST(Brushes, HatchesFollowTheBrushOrigin) {
    TinyDC t(16, 16);
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, kRed);
    // Moving the origin by 3 moves the line from column 7 to 10, and its neighbour 8 pixels to the
    // left to column 2.
    SetBrushOrg(t.dc(), 3, 0);
    fillWith(t, hatch);
    DeleteObject(hatch);
    for (int x = 0; x < 15; ++x) EXPECT_EQ(t.at(x, 4) == kRed, x == 2 || x == 10) << x;
}

TEST(Brushes, DiagonalHatchInsideAnEllipse) {
    TinyDC t(24, 24), disc(24, 24);
    HBRUSH hatch = CreateHatchBrush(HS_FDIAGONAL, kRed);
    HGDIOBJ op = SelectObject(t.dc(), GetStockObject(NULL_PEN));
    HGDIOBJ ob = SelectObject(t.dc(), hatch);
    SetBkMode(t.dc(), TRANSPARENT);
    Ellipse(t.dc(), 1, 2, 23, 21);
    SelectObject(t.dc(), op);
    SelectObject(t.dc(), ob);
    DeleteObject(hatch);
    op = SelectObject(disc.dc(), GetStockObject(NULL_PEN));
    ob = SelectObject(disc.dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(disc.dc(), 1, 2, 23, 21);
    SelectObject(disc.dc(), op);
    SelectObject(disc.dc(), ob);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // The diagonal is tied to the DC's origin, not to the ellipse's box at (1, 2). Tied to
            // the box, the lines would be one pixel off.
            bool want = disc.at(x, y) == RGB(0, 0, 0) && x % 8 == y % 8;
            ASSERT_EQ(t.at(x, y) == kRed, want) << x << "," << y;
        }
}

TEST(Brushes, MonochromePatternUsesTextAndBackgroundColours) {
    // Rows of 16-bit words; bit 7 − x of the first byte is pixel x.
    uint8_t bits[16];
    for (int y = 0; y < 8; ++y) {
        // The run of four set bits moves right by one pixel per row: row 0 is 0xF0, row 1 is 0x78,
        // and row 4 starts over.
        bits[2 * y] = static_cast<uint8_t>(0xF0 >> (y % 4));
        // Eight pixels need one byte, but each row takes up a whole word, so the second byte is
        // padding.
        bits[2 * y + 1] = 0;
    }
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH pattern = CreatePatternBrush(bmp);
    TinyDC t(16, 16);
    SetTextColor(t.dc(), kRed);  // clear bits
    SetBkColor(t.dc(), kBlue);   // set bits
    fillWith(t, pattern);
    DeleteObject(pattern);
    DeleteObject(bmp);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            // In row 1 the byte is 0x78: pixel 0 tests 0x80, which is clear and red, while pixel 4
            // tests 0x08, which is set and blue.
            bool set = (0xF0 >> (y % 4)) & (0x80 >> (x % 8));
            ASSERT_EQ(t.at(x, y), set ? kBlue : kRed) << x << "," << y;
        }
}

TEST(Brushes, ColourPatternRepeatsEveryEightPixels) {
    TinyDC tile(8, 8);
    // Every tile pixel gets its own colour, so a shifted or swapped tile cannot pass. The largest
    // value is 7 * 30 = 210, which fits a colour byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(tile.dc(), x, y, RGB(x * 30, y * 30, 7));
    HBRUSH pattern = CreatePatternBrush(tile.bitmap());
    TinyDC t(16, 16);
    fillWith(t, pattern);
    DeleteObject(pattern);
    // Pixel (9, 3) must match tile pixel (1, 3), which is RGB(30, 90, 7).
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) ASSERT_EQ(t.at(x, y), RGB((x % 8) * 30, (y % 8) * 30, 7));
}

TEST(Brushes, NullBrushLeavesTheInteriorAlone) {
    TinyDC t(8, 8, kBlue);
    // The DC's own pen stays selected for the first two figures, so they draw an outline and no
    // interior.
    HGDIOBJ ob = SelectObject(t.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(t.dc(), 0, 0, 8, 8);
    Ellipse(t.dc(), 0, 0, 8, 8);
    HGDIOBJ op = SelectObject(t.dc(), GetStockObject(NULL_PEN));
    Rectangle(t.dc(), 0, 0, 8, 8);  // neither pen nor brush: nothing
    SelectObject(t.dc(), op);
    SelectObject(t.dc(), ob);
    EXPECT_EQ(t.at(4, 4), kBlue);
    // The black corner comes from the first rectangle's pen and proves that the figures were drawn
    // at all.
    EXPECT_EQ(t.at(0, 0), RGB(0, 0, 0));
}

TEST(Brushes, InteriorsApplyTheRop2) {
    // Drawn twice with R2_NOT, pen and brush alike, the figure vanishes.
    TinyDC t(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) SetPixel(t.dc(), x, y, RGB(x * 20, y * 20, 99));
    // R2_NOT inverts what is on the surface, whatever the colour of pen or brush.
    SetROP2(t.dc(), R2_NOT);
    HGDIOBJ ob = SelectObject(t.dc(), GetStockObject(GRAY_BRUSH));
    Ellipse(t.dc(), 1, 1, 11, 11);
    // One drawing must invert an interior pixel exactly once: (100, 100, 99) becomes (155, 155,
    // 156). The final check alone would also pass if nothing were drawn.
    EXPECT_EQ(t.at(5, 5), RGB(255 - 100, 255 - 100, 255 - 99));
    // The same for a pixel on the outline: (20, 100, 99) becomes (235, 155, 156).
    EXPECT_EQ(t.at(1, 5), RGB(255 - 20, 255 - 100, 255 - 99));
    Ellipse(t.dc(), 1, 1, 11, 11);
    SelectObject(t.dc(), ob);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(t.at(x, y), RGB(x * 20, y * 20, 99)) << x << "," << y;
}

}  // namespace
