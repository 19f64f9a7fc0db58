// A DC's clip region: selection, rectangle clipping in logical units, the
// clip box and visibility queries, under plain, shifted and scaled mappings.
#include <gtest/gtest.h>

#include "pixels.h"

// RECT lives in the global namespace, so its comparisons must too.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
[[maybe_unused]] static std::ostream& operator<<(std::ostream& o, const RECT& r) {
    return o << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

using w16test::TinyDC;

RECT clipBox(HDC dc, int* kind = nullptr) {
    RECT rc{7, 7, 7, 7};
    int k = GetClipBox(dc, &rc);
    if (kind) *kind = k;
    return rc;
}



// The clip box in device units, whatever the DC's mapping.
RECT deviceBox(HDC dc) {
    SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrg(dc, 0, 0);
    SetWindowOrg(dc, 0, 0);
    RECT rc = clipBox(dc);
    RestoreDC(dc, -1);
    return rc;
}

BOOL visible(HDC dc, int l, int t, int r, int b) {
    RECT rc{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
    return RectVisible(dc, &rc);
}

TEST(ClipState, FreshDCSeesItsWholeBitmap) {
    TinyDC t(20, 10);
    int kind = 0;
    EXPECT_EQ(clipBox(t.dc(), &kind), (RECT{0, 0, 20, 10}));
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_TRUE(PtVisible(t.dc(), 19, 9));
    EXPECT_FALSE(PtVisible(t.dc(), 20, 9));
    EXPECT_FALSE(PtVisible(t.dc(), -1, 0));
    EXPECT_TRUE(visible(t.dc(), 19, 9, 30, 30));
    EXPECT_FALSE(visible(t.dc(), 20, 0, 30, 30));
    EXPECT_FALSE(visible(t.dc(), 5, 5, 5, 8));  // empty
}

TEST(ClipState, IntersectAndExcludeExcludeRightAndBottom) {
    TinyDC t(20, 10);
    HDC dc = t.dc();
    EXPECT_EQ(IntersectClipRect(dc, 2, 1, 12, 8), SIMPLEREGION);
    EXPECT_EQ(clipBox(dc), (RECT{2, 1, 12, 8}));
    EXPECT_TRUE(PtVisible(dc, 11, 7));
    EXPECT_FALSE(PtVisible(dc, 12, 7));
    EXPECT_FALSE(PtVisible(dc, 11, 8));
    // Intersections accumulate.
    EXPECT_EQ(IntersectClipRect(dc, 10, 0, 30, 5), SIMPLEREGION);
    EXPECT_EQ(clipBox(dc), (RECT{10, 1, 12, 5}));
    EXPECT_EQ(IntersectClipRect(dc, 0, 6, 5, 9), NULLREGION);
    int kind = 0;
    EXPECT_EQ(clipBox(dc, &kind), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(kind, NULLREGION);
    EXPECT_FALSE(PtVisible(dc, 10, 1));

    // Excluding from no clip region starts from the whole bitmap.
    SelectClipRgn(dc, 0);
    EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 37, 3), SIMPLEREGION);
    EXPECT_EQ(clipBox(dc), (RECT{0, 3, 20, 10}));
    EXPECT_EQ(ExcludeClipRect(dc, 5, 5, 6, 6), COMPLEXREGION);
    EXPECT_EQ(clipBox(dc), (RECT{0, 3, 20, 10}));
    EXPECT_FALSE(PtVisible(dc, 5, 5));
    EXPECT_TRUE(PtVisible(dc, 6, 5));
    EXPECT_FALSE(visible(dc, 5, 5, 6, 6));
    EXPECT_TRUE(visible(dc, 5, 5, 7, 6));
}

TEST(ClipState, CornersInAnyOrder) {
    TinyDC t(20, 10);
    EXPECT_EQ(IntersectClipRect(t.dc(), 12, 8, 2, 1), SIMPLEREGION);
    EXPECT_EQ(clipBox(t.dc()), (RECT{2, 1, 12, 8}));
    RECT inverted{8, 6, 3, 2};
    EXPECT_TRUE(RectVisible(t.dc(), &inverted));
}

TEST(ClipState, SelectClipRgnCopiesAndReplaces) {
    TinyDC t(20, 10);
    HDC dc = t.dc();
    IntersectClipRect(dc, 0, 0, 3, 3);
    HRGN r = CreateRectRgn(4, 2, 15, 9);
    HRGN hole = CreateRectRgn(6, 4, 8, 6);
    CombineRgn(r, r, hole, RGN_DIFF);
    EXPECT_EQ(SelectClipRgn(dc, r), COMPLEXREGION);  // the earlier clip is gone
    // The DC holds a copy: changing or deleting the region changes nothing.
    SetRectRgn(r, 0, 0, 1, 1);
    DeleteObject(r);
    DeleteObject(hole);
    int kind = 0;
    EXPECT_EQ(clipBox(dc, &kind), (RECT{4, 2, 15, 9}));
    EXPECT_EQ(kind, COMPLEXREGION);
    EXPECT_FALSE(PtVisible(dc, 6, 4));
    EXPECT_TRUE(PtVisible(dc, 8, 4));
    EXPECT_FALSE(PtVisible(dc, 2, 2));

    // The clip is cut to the bitmap.
    HRGN wide = CreateRectRgn(-50, 5, 50, 50);
    EXPECT_EQ(SelectClipRgn(dc, wide), SIMPLEREGION);
    EXPECT_EQ(clipBox(dc), (RECT{0, 5, 20, 10}));
    DeleteObject(wide);

    EXPECT_EQ(SelectClipRgn(dc, 0), SIMPLEREGION);
    EXPECT_EQ(clipBox(dc), (RECT{0, 0, 20, 10}));

    // Selecting a region object through SelectObject sets the clip too.
    HRGN small = CreateRectRgn(1, 1, 2, 2);
    EXPECT_EQ(int(SelectObject(dc, small)), SIMPLEREGION);
    EXPECT_EQ(clipBox(dc), (RECT{1, 1, 2, 2}));
    DeleteObject(small);
    EXPECT_EQ(SelectClipRgn(dc, 0), SIMPLEREGION);
}

TEST(ClipState, BadHandles) {
    TinyDC t(4, 4);
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(SelectClipRgn(t.dc(), brush), RGN_ERROR);
    EXPECT_EQ(clipBox(t.dc()), (RECT{0, 0, 4, 4}));
    EXPECT_EQ(SelectClipRgn(0, 0), RGN_ERROR);
    EXPECT_EQ(IntersectClipRect(0, 0, 0, 1, 1), RGN_ERROR);
    EXPECT_EQ(ExcludeClipRect(0, 0, 0, 1, 1), RGN_ERROR);
    EXPECT_EQ(OffsetClipRgn(0, 1, 1), RGN_ERROR);
    RECT rc{};
    EXPECT_EQ(GetClipBox(0, &rc), RGN_ERROR);
    EXPECT_EQ(GetClipBox(t.dc(), nullptr), RGN_ERROR);
    EXPECT_FALSE(RectVisible(t.dc(), nullptr));
    EXPECT_FALSE(PtVisible(0, 0, 0));
    DeleteObject(brush);
}

TEST(ClipState, SaveAndRestoreBringBackTheClip) {
    TinyDC t(20, 10);
    HDC dc = t.dc();
    IntersectClipRect(dc, 2, 2, 10, 8);
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, 0, 0, 5, 20);
    EXPECT_EQ(clipBox(dc), (RECT{5, 2, 10, 8}));
    SelectClipRgn(dc, 0);
    EXPECT_EQ(clipBox(dc), (RECT{0, 0, 20, 10}));
    RestoreDC(dc, saved);
    EXPECT_EQ(clipBox(dc), (RECT{2, 2, 10, 8}));
}

TEST(ClipState, OffsetClipRgnMovesTheClipOnly) {
    TinyDC t(20, 10);
    HDC dc = t.dc();
    EXPECT_EQ(OffsetClipRgn(dc, 3, 3), SIMPLEREGION);  // no clip region: nothing to move
    EXPECT_EQ(clipBox(dc), (RECT{0, 0, 20, 10}));
    IntersectClipRect(dc, 2, 2, 6, 5);
    EXPECT_EQ(OffsetClipRgn(dc, 10, -1), SIMPLEREGION);
    EXPECT_EQ(clipBox(dc), (RECT{12, 1, 16, 4}));
    EXPECT_EQ(OffsetClipRgn(dc, 30, 0), NULLREGION);
    EXPECT_EQ(OffsetClipRgn(dc, -30, 0), SIMPLEREGION);
}

// Logical units meet device units: a shifted viewport origin (as when
// printing) and window origins.
TEST(ClipState, ShiftedOrigins) {
    TinyDC t(40, 30);
    HDC dc = t.dc();
    SetViewportOrg(dc, 10, 5);
    // Logical rectangles move with the origin...
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 10), SIMPLEREGION);
    EXPECT_EQ(clipBox(dc), (RECT{0, 0, 10, 10}));
    EXPECT_TRUE(PtVisible(dc, 0, 0));
    EXPECT_FALSE(PtVisible(dc, 10, 0));
    SetViewportOrg(dc, 0, 0);
    EXPECT_EQ(clipBox(dc), (RECT{10, 5, 20, 15}));  // ...and are kept in device units.
    // Selected regions are in device units, whatever the mapping.
    SetViewportOrg(dc, 10, 5);
    HRGN r = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(dc, r);
    DeleteObject(r);
    EXPECT_EQ(clipBox(dc), (RECT{-10, -5, -5, 0}));
    EXPECT_TRUE(PtVisible(dc, -10, -5));
    EXPECT_FALSE(PtVisible(dc, 0, 0));
    SetViewportOrg(dc, 0, 0);
    SetWindowOrg(dc, -3, 4);
    EXPECT_EQ(clipBox(dc), (RECT{-3, 4, 2, 9}));
    EXPECT_EQ(OffsetClipRgn(dc, 2, 1), SIMPLEREGION);
    SetWindowOrg(dc, 0, 0);
    EXPECT_EQ(clipBox(dc), (RECT{2, 1, 7, 6}));
}

// Scaled mapping with a flipped y axis: logical (0..100) → device
// (0..50), y growing upwards from device row 50, the bottom of the bitmap.
class ClipScaled : public testing::Test {
protected:
    void SetUp() override {
        SetMapMode(t.dc(), MM_ANISOTROPIC);
        SetWindowExt(t.dc(), 100, 100);
        SetViewportExt(t.dc(), 50, -50);
        SetViewportOrg(t.dc(), 0, 50);
    }
    TinyDC t{60, 50};
};

TEST_F(ClipScaled, LogicalRectanglesMapAndComeBack) {
    HDC dc = t.dc();
    EXPECT_EQ(IntersectClipRect(dc, 20, 0, 60, 40), SIMPLEREGION);
    // Logical y 0..40 is device rows 30..50.
    EXPECT_EQ(clipBox(dc), (RECT{20, 0, 60, 40}));
    EXPECT_TRUE(PtVisible(dc, 20, 2));   // device (10, 49)
    EXPECT_FALSE(PtVisible(dc, 20, -2)); // device (10, 51)
    EXPECT_FALSE(PtVisible(dc, 60, 20)); // device (30, 40): right edge
    EXPECT_TRUE(visible(dc, 0, 0, 22, 100));
    EXPECT_FALSE(visible(dc, 0, 0, 19, 100));
    EXPECT_EQ(deviceBox(dc), (RECT{10, 30, 30, 50}));
}

TEST_F(ClipScaled, ExcludeAndOffsetFollowTheAxes) {
    HDC dc = t.dc();
    EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 120, 20), SIMPLEREGION);  // the bottom 10 device rows
    EXPECT_EQ(deviceBox(dc), (RECT{0, 0, 60, 40}));
    EXPECT_EQ(clipBox(dc), (RECT{0, 20, 120, 100}));
    IntersectClipRect(dc, 0, 40, 40, 80);  // device (0,10)-(20,30)
    // Offsetting up by 20 logical units moves the clip 10 device rows up.
    EXPECT_EQ(OffsetClipRgn(dc, 20, 20), SIMPLEREGION);
    EXPECT_EQ(deviceBox(dc), (RECT{10, 0, 30, 20}));
}

TEST_F(ClipScaled, HugeCoordinatesAreSafe) {
    HDC dc = t.dc();
    SetViewportExt(dc, 100000, -100000);  // a thousand device pixels per unit
    EXPECT_EQ(IntersectClipRect(dc, -40000, -40000, 40000, 40000), SIMPLEREGION);
    EXPECT_EQ(deviceBox(dc), (RECT{0, 0, 60, 50}));
    SetWindowExt(dc, 1, 1);
    SetViewportExt(dc, 1000, 1000);
    SetViewportOrg(dc, 0, 0);
    EXPECT_EQ(ExcludeClipRect(dc, 32767, 32767, -32768, -32768), NULLREGION);
    EXPECT_EQ(OffsetClipRgn(dc, 32767, -32768), NULLREGION);
    SelectClipRgn(dc, 0);
    EXPECT_TRUE(PtVisible(dc, 0, 0));
    EXPECT_FALSE(PtVisible(dc, 40000, 40000));
    EXPECT_FALSE(visible(dc, 32000, 32000, 32767, 32767));
    EXPECT_TRUE(visible(dc, -32768, -32768, 32767, 32767));
}

}  // namespace
