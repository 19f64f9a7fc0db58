// Region algebra against a pixel-set model on seeded random rectangle sets,
// and the canonical banded form every result must have.
#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <sstream>

#include "gdi/region.h"

using w16::IRect;
using w16::Region;

namespace {

// Pixels of the square [kMin, kMax)² as a bit set.
constexpr int kMin = -4, kMax = 52, kSide = kMax - kMin;
using Pixels = std::bitset<kSide * kSide>;

// The model is half-open like the rectangles themselves: it covers coordinates -4 to 51. Random
// edges reach from -2 to 42 and grid rectangles end at 48 at most (36 + 12), so both kinds fit
// with a margin of empty pixels around them.
bool inModel(int x, int y) { return x >= kMin && x < kMax && y >= kMin && y < kMax; }
// Row-major index. The point must pass inModel first: x = 52, y = 0 would give 4 * 56 + 56 = 280,
// which is also the bit of x = -4, y = 1.
size_t bit(int x, int y) { return size_t(y - kMin) * kSide + size_t(x - kMin); }

// Clips to the model without complaint, so a region that reaches past the square yields only its
// inner part. Tests near the coordinate limit therefore use expectCanonical and point queries
// instead.
Pixels pixelsOf(const Region& r) {
    Pixels p;
    for (const IRect& rc : r.rects())
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (inModel(x, y)) p.set(bit(x, y));
    return p;
}

// The one canonical list for a pixel set: spans row by row, equal
// neighbouring rows merged.
std::vector<IRect> canonicalOf(const Pixels& p) {
    std::vector<IRect> out;
    // Index range in out of the last band kept. It starts empty, so the first row that has spans
    // can't match it.
    size_t prevStart = 0, prevEnd = 0;
    for (int y = kMin; y < kMax; ++y) {
        size_t start = out.size();
        for (int x = kMin; x < kMax;) {
            if (!p.test(bit(x, y))) {
                ++x;
                continue;
            }
            // A run extends to the first clear pixel, so two spans of a row never touch.
            int x0 = x;
            while (x < kMax && p.test(bit(x, y))) ++x;
            out.push_back(IRect{x0, y, x, y + 1});
        }
        size_t n = out.size() - start;
        // The bottom test makes sure the previous band ends right at this row. After a blank row
        // its bottom is less than y, so equal spans on both sides of the gap stay separate bands.
        bool same = n > 0 && prevEnd - prevStart == n && out[prevStart].bottom == y;
        for (size_t i = 0; same && i < n; ++i)
            same = out[prevStart + i].left == out[start + i].left &&
                   out[prevStart + i].right == out[start + i].right;
        if (same) {
            // The row's spans are dropped and the previous band grows instead. For (0,0,2,3), row
            // 0 emits (0,0,2,1); row 1 emits (0,1,2,2), finds it equal, stretches the first to
            // bottom 2 and discards its own; row 2 does the same up to 3.
            for (size_t i = prevStart; i < prevEnd; ++i) out[i].bottom = y + 1;
            out.resize(start);
        } else if (n > 0) {
            // A blank row doesn't come here, so the range keeps naming the last band that has
            // spans.
            prevStart = start;
            prevEnd = out.size();
        }
    }
    return out;
}

std::string dump(const std::vector<IRect>& rs) {
    std::ostringstream s;
    for (const IRect& r : rs)
        s << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ") ";
    return s.str();
}

// Structural rules of the banded form, checked without the model so that
// they also hold for coordinates outside it.
void expectCanonical(const Region& r) {
    const auto& rs = r.rects();
    IRect box{};
    for (size_t i = 0; i < rs.size(); ++i) {
        const IRect& c = rs[i];
        ASSERT_FALSE(c.empty()) << dump(rs);
        // The union of all rectangles, compared with the stored bounds at the end. It starts as
        // the empty rectangle, which must not pull the union towards the origin.
        box = box.unite(c);
        if (i == 0) continue;
        const IRect& p = rs[i - 1];
        if (p.top == c.top) {
            ASSERT_EQ(p.bottom, c.bottom) << "band with uneven bottoms: " << dump(rs);
            // Strictly less, since spans that meet at an edge belong in one rectangle.
            ASSERT_LT(p.right, c.left) << "spans overlap or touch: " << dump(rs);
        } else {
            // Here equality is allowed: bands may touch as long as their spans differ, which the
            // second loop checks.
            ASSERT_LE(p.bottom, c.top) << "bands overlap: " << dump(rs);
        }
    }
    // Neighbouring bands that touch must differ.
    size_t prev = 0;
    // Each pass takes one whole band, [i, j), while prev is the start of the band before it,
    // [prev, i). One rectangle's bottom can stand for its band because the loop above has ruled
    // out uneven bottoms.
    for (size_t i = 0; i < rs.size();) {
        size_t j = i;
        while (j < rs.size() && rs[j].top == rs[i].top) ++j;
        if (i > 0 && rs[prev].bottom == rs[i].top && i - prev == j - i) {
            bool same = true;
            for (size_t k = 0; k < j - i; ++k) {
                const IRect &p = rs[prev + k], &c = rs[i + k];
                same = same && p.left == c.left && p.right == c.right;
            }
            ASSERT_FALSE(same) << "equal bands not merged: " << dump(rs);
        }
        prev = i;
        i = j;
    }
    EXPECT_EQ(r.bounds(), box);
    // 1 is empty, 2 a single rectangle, 3 anything more: the values of NULLREGION, SIMPLEREGION
    // and COMPLEXREGION.
    EXPECT_EQ(r.complexity(), rs.empty() ? 1 : rs.size() == 1 ? 2 : 3);
}

// The region must be exactly the canonical form of the expected pixels.
void expectRegion(const Region& r, const Pixels& want) {
    expectCanonical(r);
    // Compared as text so that a failure prints both rectangle lists. Order counts too, because
    // the canonical list is unique for a pixel set.
    EXPECT_EQ(dump(r.rects()), dump(canonicalOf(want)));
}

class RandomRects {
public:
    explicit RandomRects(uint32_t seed) : gen_(seed) {}
    // Both ends are included, so coord(0, 9) has ten outcomes. The standard fixes the output of
    // mt19937, and the plain modulo keeps a seed's numbers the same with every standard library.
    int coord(int lo, int hi) { return lo + int(gen_() % uint32_t(hi - lo + 1)); }
    IRect rect(int lo = 0, int hi = 40) {
        int x0 = coord(lo, hi), x1 = coord(lo, hi), y0 = coord(lo, hi), y1 = coord(lo, hi);
        // Some inverted and empty ones on purpose.
        if (gen_() % 8 == 0) return IRect{x0, y0, x1, y1};
        // Corners are sorted here, but equal coordinates can still make an empty rectangle.
        return w16::normalizedRect(x0, y0, x1, y1);
    }
    std::vector<IRect> rects(int n) {
        std::vector<IRect> rs;
        for (int i = 0; i < n; ++i) rs.push_back(rect());
        return rs;
    }
    // Small rectangles on a coarse grid, so edges often meet exactly.
    std::vector<IRect> gridRects(int n) {
        std::vector<IRect> rs;
        for (int i = 0; i < n; ++i) {
            int x = coord(0, 9) * 4, y = coord(0, 9) * 4;
            // Braces evaluate from left to right, so the two width and height draws come in a
            // fixed order for a given seed. Sides are 4, 8 or 12 long.
            rs.push_back(IRect{x, y, x + coord(1, 3) * 4, y + coord(1, 3) * 4});
        }
        return rs;
    }
    std::mt19937& gen() { return gen_; }

private:
    std::mt19937 gen_;
};

// The union is formed on bits, one rectangle at a time, so the expected value doesn't depend on
// how fromRects merges its list.
Pixels pixelsOfRects(const std::vector<IRect>& rs) {
    Pixels p;
    for (const IRect& r : rs) p |= pixelsOf(Region(r));
    return p;
}

TEST(RegionAlgebra, FromRectsIsTheCanonicalUnion) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        RandomRects rnd(seed);
        // Odd seeds use free rectangles, even ones the grid. The remainders also bring in empty
        // lists, as seed 13 does with 13 % 13 = 0.
        auto rs = seed % 2 ? rnd.rects(int(seed % 13)) : rnd.gridRects(int(seed % 17));
        SCOPED_TRACE(seed);
        expectRegion(Region::fromRects(rs), pixelsOfRects(rs));
    }
}

TEST(RegionAlgebra, BinaryOperationsMatchThePixelModel) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        RandomRects rnd(seed);
        bool grid = seed % 3 == 0;
        // Different divisors vary the two counts independently. Seed 7 makes only a empty, seed 5
        // only b, and seed 35 both.
        auto ra = grid ? rnd.gridRects(int(seed % 9)) : rnd.rects(int(seed % 7));
        auto rb = grid ? rnd.gridRects(int(seed % 11)) : rnd.rects(int(seed % 5));
        Region a = Region::fromRects(ra), b = Region::fromRects(rb);
        // The operands' pixels are read back from the regions, so this test leans on fromRects
        // being right, which the test before it covers.
        Pixels pa = pixelsOf(a), pb = pixelsOf(b);
        SCOPED_TRACE(seed);
        expectRegion(a.intersect(b), pa & pb);
        expectRegion(a.unite(b), pa | pb);
        expectRegion(a.subtract(b), pa & ~pb);
        expectRegion(b.subtract(a), pb & ~pa);
        expectRegion(a.exclusiveOr(b), pa ^ pb);
        EXPECT_EQ(a.unite(b), b.unite(a));
        // Applying the same exclusive-or twice must restore a, list and all, since b's pixels flip
        // and flip back.
        EXPECT_EQ(a.exclusiveOr(b).exclusiveOr(b), a);
    }
}

TEST(RegionAlgebra, OperationsWithEmptyAndSelf) {
    RandomRects rnd(7);
    Region a = Region::fromRects(rnd.rects(6)), none;
    EXPECT_EQ(a.intersect(none), none);
    EXPECT_EQ(a.unite(none), a);
    EXPECT_EQ(none.unite(a), a);
    EXPECT_EQ(a.subtract(none), a);
    EXPECT_EQ(none.subtract(a), none);
    EXPECT_EQ(a.exclusiveOr(none), a);
    EXPECT_EQ(a.intersect(a), a);
    EXPECT_EQ(a.unite(a), a);
    EXPECT_TRUE(a.subtract(a).empty());
    EXPECT_TRUE(a.exclusiveOr(a).empty());
    EXPECT_EQ(none.bounds(), IRect{});
    EXPECT_EQ(a.subtract(a).bounds(), IRect{});
}

TEST(RegionAlgebra, RectangleClipMatchesThePixelModel) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        RandomRects rnd(seed);
        Region a = Region::fromRects(seed % 2 ? rnd.rects(8) : rnd.gridRects(10));
        // The clip's range is two wider on each side than that of the free rectangles, so it can
        // stick out past the region. It may also be inverted or empty.
        IRect clip = rnd.rect(-2, 42);
        SCOPED_TRACE(seed);
        expectRegion(a.intersect(clip), pixelsOf(a) & pixelsOf(Region(clip)));
        // The overload taking a plain rectangle must agree with the general region operation.
        EXPECT_EQ(a.intersect(clip), a.intersect(Region(clip)));
    }
}

TEST(RegionAlgebra, QueriesMatchThePixelModel) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        RandomRects rnd(seed);
        Region a = Region::fromRects(seed % 2 ? rnd.rects(8) : rnd.gridRects(10));
        Pixels p = pixelsOf(a);
        SCOPED_TRACE(seed);
        for (int y = kMin; y < kMax; ++y)
            for (int x = kMin; x < kMax; ++x)
                ASSERT_EQ(a.contains(x, y), p.test(bit(x, y))) << x << "," << y;
        for (int i = 0; i < 50; ++i) {
            IRect q = rnd.rect(-2, 42);
            EXPECT_EQ(a.intersects(q), (p & pixelsOf(Region(q))).any());
        }
        // The band lookup names the first rectangle whose band holds or
        // follows y.
        const auto& rs = a.rects();
        // The reference is a linear scan. Bottoms are exclusive, so a band with bottom == y
        // already lies above y. Below the last band the answer is rs.size().
        for (int y = kMin; y < kMax; ++y) {
            size_t want = 0;
            while (want < rs.size() && rs[want].bottom <= y) ++want;
            ASSERT_EQ(a.firstBandAtOrBelow(y), want) << y;
        }
    }
}

TEST(RegionAlgebra, OffsetMovesEveryPixel) {
    RandomRects rnd(11);
    auto rs = rnd.gridRects(12);
    Region a = Region::fromRects(rs);
    Region b = a;
    b.offset(-3, 2);
    // A region is moved in place, while a rectangle returns its moved copy, hence the assignment.
    // The shift of -3 takes some possible edges below zero.
    for (IRect& r : rs) r = r.offset(-3, 2);
    EXPECT_EQ(b, Region::fromRects(rs));
    EXPECT_EQ(b.bounds(), a.bounds().offset(-3, 2));
}

TEST(RegionAlgebra, OffsetPastTheCoordinateRangePinsAtTheLimit) {
    const int32_t lim = w16::kCoordLimit;
    Region a = Region::fromRects({{0, 0, 10, 10}, {20, 0, 30, 10}, {0, 20, 5, 30}});
    Region far = a;
    far.offset(INT32_MAX, 0);  // everything flattens onto the limit
    EXPECT_TRUE(far.empty());
    Region edge = a;
    // Sideways the shape would partly survive this shift, but vertically all edges pin to the
    // lower limit, so no height is left.
    edge.offset(lim - 25, INT32_MIN);
    expectCanonical(edge);
    EXPECT_TRUE(edge.empty());
    Region part = a;
    // The spans 0..10 and 20..30 become lim-25..lim-15 and lim-5..lim+5, the latter pinned to end
    // at lim. The point lim-6 thus falls in the gap between them.
    part.offset(lim - 25, 0);  // the right span is cut at the limit
    expectCanonical(part);
    EXPECT_TRUE(part.contains(lim - 1, 5));
    EXPECT_FALSE(part.contains(lim - 6, 5));
    EXPECT_EQ(part.bounds().right, lim);
    EXPECT_EQ(part.complexity(), 3);
}

TEST(RegionAlgebra, CoordinatesAtTheLimitsCombine) {
    const int32_t lim = w16::kCoordLimit;
    Region big(IRect{-lim, -lim, lim, lim});
    Region hole(IRect{-5, -5, 5, 5});
    Region ring = big.subtract(hole);
    expectCanonical(ring);
    // One full-width band above the hole, one below it, and a middle band split in two.
    EXPECT_EQ(ring.rects().size(), 4u);
    EXPECT_FALSE(ring.contains(0, 0));
    EXPECT_TRUE(ring.contains(lim - 1, -lim));
    EXPECT_EQ(ring.unite(hole), big);
    EXPECT_EQ(ring.exclusiveOr(big), hole);
}

TEST(RegionAlgebra, TouchingPiecesJoin) {
    // Side by side, stacked, and a checkerboard's complement.
    Region sq(IRect{0, 0, 5, 5});
    EXPECT_EQ(sq.unite(Region(IRect{5, 0, 9, 5})), Region(IRect{0, 0, 9, 5}));
    EXPECT_EQ(sq.unite(Region(IRect{0, 5, 5, 8})), Region(IRect{0, 0, 5, 8}));
    std::vector<IRect> black, white;
    // Cells of one colour meet only at corners, and neighbouring rows differ, so nothing merges
    // and each colour keeps its 8 rectangles. Together they must collapse to one.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ((x + y) % 2 ? black : white).push_back(IRect{x, y, x + 1, y + 1});
    Region b = Region::fromRects(black), w = Region::fromRects(white);
    EXPECT_EQ(b.rects().size(), 8u);
    EXPECT_EQ(b.unite(w), Region(IRect{0, 0, 4, 4}));
    EXPECT_EQ(Region(IRect{0, 0, 4, 4}).subtract(b), w);
}

}  // namespace
