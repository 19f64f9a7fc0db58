// Region objects through the API: creation, CombineRgn, queries, accounting.
#include <gtest/gtest.h>

#include <climits>

#include <w16.h>

#include "gdi/geometry.h"

// RECT lives in the global namespace, so its comparisons must too.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Lets gtest print the four edges when a comparison of RECTs fails.
[[maybe_unused]] static std::ostream& operator<<(std::ostream& o, const RECT& r) {
    return o << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// Deletes its regions at the end of a test.
struct Regions {
    // Every handle added here is owned by this list, so a test must not delete one itself. A zero
    // from a failed creation may be added and is skipped at the end.
    std::vector<HRGN> all;
    HRGN add(HRGN r) {
        all.push_back(r);
        return r;
    }
    HRGN rect(int l, int t, int r, int b) { return add(CreateRectRgn(l, t, r, b)); }
    ~Regions() {
        for (HRGN r : all)
            if (r) DeleteObject(r);
    }
};

// The rectangle starts as all ones, so a call that writes nothing can't pass for the all-zero box
// of an empty region. The kind goes out through the pointer only when the caller asks for it.
RECT box(HRGN r, int* kind = nullptr) {
    RECT rc{1, 1, 1, 1};
    int k = GetRgnBox(r, &rc);
    if (kind) *kind = k;
    return rc;
}


TEST(RegionApi, RectRegionsNormaliseCornersAndCount) {
    // Only the difference is checked, so regions that exist already don't matter.
    int before = W16ObjectCount(W16_OBJ_REGION);
    Regions g;
    HRGN r = g.rect(10, 20, 2, 4);  // corners in the wrong order
    ASSERT_NE(r, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_REGION), before + 1);
    int kind = 0;
    EXPECT_EQ(box(r, &kind), (RECT{2, 4, 10, 20}));
    EXPECT_EQ(kind, SIMPLEREGION);
    // Right and bottom edges are outside.
    EXPECT_TRUE(PtInRegion(r, 2, 4));
    EXPECT_TRUE(PtInRegion(r, 9, 19));
    EXPECT_FALSE(PtInRegion(r, 10, 19));
    EXPECT_FALSE(PtInRegion(r, 9, 20));

    RECT rc{5, 5, 0, 0};
    HRGN ind = g.add(CreateRectRgnIndirect(&rc));
    EXPECT_EQ(box(ind), (RECT{0, 0, 5, 5}));
    EXPECT_EQ(CreateRectRgnIndirect(nullptr), 0);

    // Zero width makes an empty region, whose box is all zeros rather than the coordinates given.
    HRGN flat = g.rect(3, 3, 3, 9);
    EXPECT_EQ(box(flat, &kind), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(kind, NULLREGION);
}

TEST(RegionApi, SetRectRgnReplacesTheShape) {
    Regions g;
    HRGN r = g.rect(0, 0, 10, 10);
    HRGN hole = g.rect(2, 2, 4, 4);
    // The region is made complex first, so that the later checks show the old rectangles are gone:
    // the point (3, 3) lay in this hole and must be inside after SetRectRgn.
    ASSERT_EQ(CombineRgn(r, r, hole, RGN_DIFF), COMPLEXREGION);
    SetRectRgn(r, 8, 9, 1, 2);
    int kind = 0;
    EXPECT_EQ(box(r, &kind), (RECT{1, 2, 8, 9}));
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 3, 3));
    SetRectRgn(r, 0, 0, 0, 0);
    EXPECT_EQ(box(r, &kind), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(kind, NULLREGION);
    SetRectRgn(0, 0, 0, 1, 1);  // harmless
}

TEST(RegionApi, CombineModesAndResultKinds) {
    // Sources, mode and expected outcome. Rectangles that share only the edge x = 10 have no
    // common pixel, so AND gives nothing, while OR joins them into one rectangle. Cutting a hole
    // leaves the bounds as they were and changes only the kind.
    struct Case {
        int mode;
        RECT a, b;
        int kind;
        RECT bounds;
    } cases[] = {
        {RGN_AND, {0, 0, 10, 10}, {5, 5, 15, 15}, SIMPLEREGION, {5, 5, 10, 10}},
        {RGN_AND, {0, 0, 10, 10}, {10, 0, 20, 10}, NULLREGION, {0, 0, 0, 0}},
        {RGN_OR, {0, 0, 10, 10}, {5, 5, 15, 15}, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_OR, {0, 0, 10, 10}, {10, 0, 20, 10}, SIMPLEREGION, {0, 0, 20, 10}},
        {RGN_XOR, {0, 0, 10, 10}, {0, 0, 10, 10}, NULLREGION, {0, 0, 0, 0}},
        {RGN_XOR, {0, 0, 10, 10}, {0, 0, 10, 5}, SIMPLEREGION, {0, 5, 10, 10}},
        {RGN_DIFF, {0, 0, 10, 10}, {2, 2, 4, 4}, COMPLEXREGION, {0, 0, 10, 10}},
        {RGN_DIFF, {0, 0, 10, 10}, {-5, -5, 20, 20}, NULLREGION, {0, 0, 0, 0}},
        {RGN_COPY, {1, 2, 3, 4}, {0, 0, 50, 50}, SIMPLEREGION, {1, 2, 3, 4}},
    };
    Regions g;
    // One destination serves all cases without being cleared in between, so each call must replace
    // what the previous one left, even when the result is empty.
    HRGN dst = g.rect(0, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        HRGN a = g.add(CreateRectRgnIndirect(&c.a)), b = g.add(CreateRectRgnIndirect(&c.b));
        EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.kind);
        EXPECT_EQ(box(dst), c.bounds);
    }
}

TEST(RegionApi, CombineIntoOneOfItsSources) {
    Regions g;
    HRGN a = g.rect(0, 0, 10, 10), b = g.rect(5, 0, 15, 10);
    ASSERT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(box(a), (RECT{0, 0, 15, 10}));
    // Here the destination is the second source. Both must be read before it is overwritten:
    // (0,0,15,10) minus (5,0,15,10) leaves (0,0,5,10), whereas clearing b first would leave all of
    // a.
    ASSERT_EQ(CombineRgn(b, a, b, RGN_DIFF), SIMPLEREGION);
    EXPECT_EQ(box(b), (RECT{0, 0, 5, 10}));
    // All three handles name the same region.
    ASSERT_EQ(CombineRgn(a, a, a, RGN_XOR), NULLREGION);
}

TEST(RegionApi, CombineRejectsBadArguments) {
    Regions g;
    HRGN a = g.rect(0, 0, 10, 10), b = g.rect(5, 0, 15, 10), dst = g.rect(1, 1, 2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // The valid modes run from RGN_AND, 1, to RGN_COPY, 5; these two calls try the values just
    // outside.
    EXPECT_EQ(CombineRgn(dst, a, b, 0), RGN_ERROR);
    EXPECT_EQ(CombineRgn(dst, a, b, 6), RGN_ERROR);
    EXPECT_EQ(CombineRgn(dst, a, 0, RGN_AND), RGN_ERROR);
    EXPECT_EQ(CombineRgn(dst, a, brush, RGN_OR), RGN_ERROR);  // not a region
    EXPECT_EQ(CombineRgn(0, a, b, RGN_OR), RGN_ERROR);
    EXPECT_EQ(CombineRgn(dst, 0, b, RGN_OR), RGN_ERROR);
    EXPECT_EQ(box(dst), (RECT{1, 1, 2, 2}));  // untouched by failures
    EXPECT_EQ(CombineRgn(dst, a, 0, RGN_COPY), SIMPLEREGION);  // the second source is unused
    EXPECT_TRUE(EqualRgn(dst, a));
    // Deleted by hand, since the brush was never added to g.
    DeleteObject(brush);
}

TEST(RegionApi, EqualRgnComparesShapesNotHistory) {
    Regions g;
    // The same L shape built two ways.
    HRGN l1 = g.rect(0, 0, 10, 4), part = g.rect(0, 4, 4, 10);
    CombineRgn(l1, l1, part, RGN_OR);
    // The first L was a wide bar plus a leg below it; this one is a full square with its lower
    // right quarter cut away.
    HRGN l2 = g.rect(0, 0, 10, 10), cut = g.rect(4, 4, 10, 10);
    CombineRgn(l2, l2, cut, RGN_DIFF);
    EXPECT_TRUE(EqualRgn(l1, l2));
    // A third way, split by a vertical line at x = 4. Equality holds because every result is
    // stored in the same bands, here (0,0,10,4) and (0,4,4,10), whatever the pieces were.
    HRGN a = g.rect(0, 0, 4, 10), b = g.rect(4, 0, 10, 4);
    HRGN l3 = g.rect(0, 0, 0, 0);
    CombineRgn(l3, a, b, RGN_OR);
    EXPECT_TRUE(EqualRgn(l1, l3));
    OffsetRgn(l3, 1, 0);
    EXPECT_FALSE(EqualRgn(l1, l3));
    EXPECT_FALSE(EqualRgn(l1, 0));
    EXPECT_TRUE(EqualRgn(g.rect(0, 0, 0, 0), g.rect(5, 5, 5, 9)));  // both empty
}

TEST(RegionApi, OffsetAndQueries) {
    Regions g;
    HRGN r = g.rect(0, 0, 10, 10), hole = g.rect(3, 3, 6, 6);
    CombineRgn(r, r, hole, RGN_DIFF);
    // The result kind describes the moved region. The outer square becomes (5,-2,15,8) and the
    // hole (8,1,11,4), which the points and rectangles below are chosen around.
    EXPECT_EQ(OffsetRgn(r, 5, -2), COMPLEXREGION);
    EXPECT_EQ(box(r), (RECT{5, -2, 15, 8}));
    EXPECT_FALSE(PtInRegion(r, 9, 2));  // inside the hole
    EXPECT_TRUE(PtInRegion(r, 9, 0));
    // The first equals the hole exactly, so it lies within the bounds yet meets no pixel. The
    // second starts in the hole but reaches past its right and bottom edges. The third begins at x
    // = 15, the exclusive right edge. The last is the second with its corners swapped.
    RECT inHole{8, 1, 11, 4}, touching{10, 3, 14, 6}, outside{15, 0, 20, 5}, inverted{14, 6, 10, 3};
    EXPECT_FALSE(RectInRegion(r, &inHole));
    EXPECT_TRUE(RectInRegion(r, &touching));
    EXPECT_FALSE(RectInRegion(r, &outside));
    EXPECT_TRUE(RectInRegion(r, &inverted));  // corners in any order
    EXPECT_FALSE(RectInRegion(r, nullptr));
    EXPECT_EQ(OffsetRgn(0, 1, 1), RGN_ERROR);
    EXPECT_EQ(GetRgnBox(r, nullptr), RGN_ERROR);
    EXPECT_FALSE(PtInRegion(0, 0, 0));
}

TEST(RegionApi, HugeCoordinatesDoNotOverflow) {
    Regions g;
    // The creation and point calls take full ints, so this region keeps its real size; only the
    // RECT used to report its box is narrower.
    HRGN r = g.rect(-40000, -40000, 40000, 40000);
    ASSERT_NE(r, 0);
    EXPECT_TRUE(PtInRegion(r, 39999, -40000));
    EXPECT_FALSE(PtInRegion(r, 40000, 0));
    // The box does not fit 16 bits; it saturates.
    EXPECT_EQ(box(r), (RECT{-32768, -32768, 32767, 32767}));
    HRGN wild = g.rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    ASSERT_NE(wild, 0);
    HRGN hole = g.rect(-10, -10, 10, 10);
    EXPECT_EQ(CombineRgn(wild, wild, hole, RGN_DIFF), COMPLEXREGION);
    // Coordinates stay within the internal limit: what is pushed past it is
    // pinned there, and what is pushed wholly past it flattens away.
    const int lim = w16::kCoordLimit;
    // The outer square moves to 0..2*lim and is pinned to 0..lim. The hole moves to lim-10..lim+10
    // and is pinned to lim-10..lim, becoming a notch in the lower right corner. So lim-11 is just
    // left of the notch and lim-1 inside it.
    EXPECT_EQ(OffsetRgn(wild, lim, lim), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(wild, lim - 11, lim - 1));
    EXPECT_FALSE(PtInRegion(wild, lim - 1, lim - 1));
    EXPECT_EQ(OffsetRgn(wild, INT_MAX, INT_MAX), NULLREGION);
    // Losing all width is enough to empty the region, even with no vertical move.
    EXPECT_EQ(OffsetRgn(r, INT_MIN, 0), NULLREGION);
}

TEST(RegionApi, DeletedRegionsAreGone) {
    // Kept out of a Regions list, whose destructor would delete the handle a second time.
    HRGN r = CreateRectRgn(0, 0, 5, 5);
    EXPECT_TRUE(DeleteObject(r));
    EXPECT_EQ(GetRgnBox(r, nullptr), RGN_ERROR);
    // A null box is an error for a live region too, so this call with a real RECT shows that the
    // handle itself no longer works.
    RECT rc{};
    EXPECT_EQ(GetRgnBox(r, &rc), RGN_ERROR);
    EXPECT_FALSE(PtInRegion(r, 1, 1));
}

// The shape constructors are thin: argument checks, corner order and the
// point conversion are theirs; the pixels belong to the scan converters.
TEST(RegionApi, ShapeConstructorsWrapTheScanConverters) {
    Regions g;
    HRGN e = g.add(CreateEllipticRgn(10, 8, 0, 0));  // corners in the wrong order
    RECT rc{0, 0, 10, 8};
    HRGN ei = g.add(CreateEllipticRgnIndirect(&rc));
    ASSERT_NE(e, 0);
    EXPECT_TRUE(EqualRgn(e, ei));
    EXPECT_TRUE(PtInRegion(e, 5, 4));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    RECT b = box(e);
    // Only containment is asked for, not the exact extent, which is up to the scan converter.
    EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= 10 && b.bottom <= 8);
    EXPECT_EQ(CreateEllipticRgnIndirect(nullptr), 0);

    // A ring: outer minus inner ellipse.
    HRGN inner = g.add(CreateEllipticRgn(3, 3, 7, 5));
    HRGN ring = g.rect(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(ring, e, inner, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(ring, 5, 4));

    // The last two arguments are the width and height of the corner ellipse. The middle of the top
    // edge stays filled while the corner pixel is cut off.
    HRGN rr = g.add(CreateRoundRectRgn(0, 0, 20, 10, 6, 6));
    ASSERT_NE(rr, 0);
    EXPECT_TRUE(PtInRegion(rr, 10, 0));
    EXPECT_FALSE(PtInRegion(rr, 0, 0));

    const POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
    // The second triangle is the first moved right by 20, and counts splits the six points into
    // three and three. That lets the poly-polygon be checked against the union of a plain triangle
    // and its shifted copy.
    const POINT two[] = {{0, 0}, {8, 0}, {0, 8}, {20, 0}, {28, 0}, {20, 8}};
    const int counts[] = {3, 3};
    HRGN t1 = g.add(CreatePolygonRgn(tri, 3, ALTERNATE));
    HRGN t2 = g.add(CreatePolygonRgn(tri, 3, WINDING));
    ASSERT_NE(t1, 0);
    EXPECT_TRUE(EqualRgn(t1, t2));  // no self-overlap: the fill modes agree
    EXPECT_TRUE(PtInRegion(t1, 1, 1));
    // The slanted side runs along x + y = 8, so (6, 6) is within the triangle's bounding box but
    // beyond that side.
    EXPECT_FALSE(PtInRegion(t1, 6, 6));
    HRGN pp = g.add(CreatePolyPolygonRgn(two, counts, 2, ALTERNATE));
    HRGN moved = g.add(CreatePolygonRgn(tri, 3, ALTERNATE));
    OffsetRgn(moved, 20, 0);
    HRGN both = g.rect(0, 0, 0, 0);
    CombineRgn(both, t1, moved, RGN_OR);
    EXPECT_TRUE(EqualRgn(pp, both));

    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), 0);
    EXPECT_EQ(CreatePolygonRgn(tri, 3, 7), 0);  // no such fill mode
    EXPECT_EQ(CreatePolyPolygonRgn(two, nullptr, 2, ALTERNATE), 0);
    // The first count is valid, so a check of the first entry alone would miss the negative one.
    const int bad[] = {3, -1};
    EXPECT_EQ(CreatePolyPolygonRgn(two, bad, 2, ALTERNATE), 0);
}

}  // namespace
