// Polygon and PolyPolygon fills: the fill modes, the pixel-centre rule
// against a per-pixel reference, shared edges, huge and degenerate input,
// and the regions built from the same scan.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gdi/raster/scan.h"
#include "gdi/region.h"
#include "pixels.h"

namespace {

using w16test::rows;
using w16test::TinyDC;

// The reference: a pixel is inside when the horizontal ray to the left of
// its centre (x + 0.5, y + 0.5) crosses the edges an odd number of times
// (ALTERNATE) or with a nonzero winding (WINDING); a centre exactly on an
// edge counts as right of it. Exact integer arithmetic.
bool referenceInside(const std::vector<std::vector<w16::IPoint>>& polys, int fillMode, int64_t px,
                     int64_t py) {
    int crossings = 0, winding = 0;
    for (const auto& poly : polys) {
        size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            w16::IPoint a = poly[i], b = poly[(i + 1) % n];
            int64_t lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            if (!(lo <= py && py < hi)) continue;  // the centre row y + 0.5 misses the edge
            int64_t dy = int64_t(b.y) - a.y, dx = int64_t(b.x) - a.x;
            // crossing x = a.x + (py + 0.5 − a.y)·dx/dy ≤ px + 0.5 ?
            int64_t num = 2 * int64_t(a.x) * dy + (2 * (py - a.y) + 1) * dx;
            int64_t lim = (2 * px + 1) * dy;
            bool left = dy > 0 ? num <= lim : num >= lim;
            if (!left) continue;
            ++crossings;
            winding += dy > 0 ? 1 : -1;
        }
    }
    return fillMode == WINDING ? winding != 0 : (crossings & 1) != 0;
}

class DrawPolygon {
public:
    explicit DrawPolygon(TinyDC& t) : t_(t) {
        oldPen_ = SelectObject(t.dc(), GetStockObject(NULL_PEN));
        oldBrush_ = SelectObject(t.dc(), GetStockObject(BLACK_BRUSH));
    }
    ~DrawPolygon() {
        SelectObject(t_.dc(), oldPen_);
        SelectObject(t_.dc(), oldBrush_);
    }

private:
    TinyDC& t_;
    HGDIOBJ oldPen_, oldBrush_;
};

std::string referencePicture(const std::vector<std::vector<w16::IPoint>>& polys, int mode, int w, int h) {
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) s += referenceInside(polys, mode, x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

TEST(Polygon, PentagramFillModes) {
    const POINT star[5] = {{20, 0}, {32, 19}, {1, 7}, {39, 7}, {8, 19}};
    TinyDC a(40, 20), w(40, 20);
    {
        DrawPolygon d(a);
        SetPolyFillMode(a.dc(), ALTERNATE);
        EXPECT_TRUE(Polygon(a.dc(), star, 5));
    }
    {
        DrawPolygon d(w);
        SetPolyFillMode(w.dc(), WINDING);
        EXPECT_TRUE(Polygon(w.dc(), star, 5));
    }
    // The centre pentagon is a hole only in ALTERNATE mode; the tips are
    // filled in both.
    EXPECT_EQ(a.at(20, 11), RGB(255, 255, 255));
    EXPECT_EQ(w.at(20, 11), RGB(0, 0, 0));
    for (POINT tip : {POINT{20, 3}, POINT{5, 7}, POINT{34, 7}, POINT{10, 17}, POINT{30, 17}}) {
        EXPECT_EQ(a.at(tip.x, tip.y), RGB(0, 0, 0));
        EXPECT_EQ(w.at(tip.x, tip.y), RGB(0, 0, 0));
    }
    std::vector<std::vector<w16::IPoint>> ref{{{20, 0}, {32, 19}, {1, 7}, {39, 7}, {8, 19}}};
    EXPECT_EQ(a.ascii(), referencePicture(ref, ALTERNATE, 40, 20));
    EXPECT_EQ(w.ascii(), referencePicture(ref, WINDING, 40, 20));
    EXPECT_GT(w.count(RGB(0, 0, 0)) - a.count(RGB(0, 0, 0)), 40);
}

TEST(Polygon, CentresOnTheEdgesFollowTheHalfOpenRule) {
    // An axis-aligned square covers [1, 4) × [1, 3) exactly, like FillRect.
    TinyDC t(5, 4);
    DrawPolygon d(t);
    const POINT sq[4] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
    Polygon(t.dc(), sq, 4);
    EXPECT_EQ(t.ascii(), rows({".....", ".###.", ".###.", "....."}));
}

TEST(Polygon, SharedEdgesNeitherOverlapNorLeaveGaps) {
    // A square cut along a shallow diagonal and a fan: XOR painting shows
    // any pixel painted twice, and the union must be the square.
    TinyDC t(24, 24, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(t.dc(), GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(t.dc(), GetStockObject(WHITE_BRUSH));
    SetROP2(t.dc(), R2_XORPEN);
    const POINT a[3] = {{2, 2}, {22, 2}, {2, 21}}, b[3] = {{22, 2}, {22, 21}, {2, 21}};
    Polygon(t.dc(), a, 3);
    Polygon(t.dc(), b, 3);
    const POINT c = {12, 11};
    const POINT ring[4] = {{2, 2}, {22, 2}, {22, 21}, {2, 21}};
    for (int i = 0; i < 4; ++i) {  // and a fan of four triangles over the square again
        const POINT tri[3] = {ring[i], ring[(i + 1) % 4], c};
        Polygon(t.dc(), tri, 3);
    }
    SetROP2(t.dc(), R2_COPYPEN);
    SelectObject(t.dc(), oldPen);
    SelectObject(t.dc(), oldBrush);
    EXPECT_EQ(t.count(RGB(255, 255, 255)), 0);  // every pixel of the square flipped twice
}

TEST(Polygon, SeededRandomPolygonsMatchThePerPixelReference) {
    std::mt19937 rng(1234567);
    std::uniform_int_distribution<int> coord(-6, 45), verts(3, 14), polys(1, 3);
    TinyDC t(40, 32);
    DrawPolygon d(t);
    for (int iter = 0; iter < 300; ++iter) {
        int mode = iter % 2 ? WINDING : ALTERNATE;
        std::vector<std::vector<w16::IPoint>> shape(polys(rng));
        std::vector<POINT> pts;
        std::vector<int> counts;
        for (auto& poly : shape) {
            int n = verts(rng);
            for (int i = 0; i < n; ++i) {
                w16::IPoint p{coord(rng), coord(rng) * 32 / 40};
                poly.push_back(p);
                pts.push_back(POINT{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)});
            }
            counts.push_back(n);
        }
        t.clear(RGB(255, 255, 255));
        SetPolyFillMode(t.dc(), mode);
        PolyPolygon(t.dc(), pts.data(), counts.data(), static_cast<int>(counts.size()));
        ASSERT_EQ(t.ascii(), referencePicture(shape, mode, 40, 32)) << "iteration " << iter;
    }
}

TEST(PolygonScan, HugeCoordinatesMatchTheReferenceInAWindow) {
    // Vertices far outside a 64 × 64 window at the coordinate limit: the
    // scan starts mid-edge and must stay exact.
    struct Sink : w16::SpanSink {
        std::string pic = std::string(64 * 65, '.');
        Sink() {
            for (int y = 0; y < 64; ++y) pic[y * 65 + 64] = '\n';
        }
        void row(int32_t y, const w16::Span* s, int n) override {
            for (int i = 0; i < n; ++i)
                for (int32_t x = std::max(s[i].x0, 0); x < std::min(s[i].x1, 64); ++x) pic[y * 65 + x] = '#';
        }
    };
    const int32_t L = w16::kCoordLimit;
    std::mt19937 rng(99);
    std::uniform_int_distribution<int32_t> far(-L, L), near(-20, 84);
    for (int iter = 0; iter < 60; ++iter) {
        std::vector<w16::IPoint> poly;
        for (int i = 0; i < 6; ++i) {
            bool f = (i + iter) % 3 != 0;
            poly.push_back({f ? far(rng) : near(rng), f ? far(rng) : near(rng)});
        }
        int mode = iter % 2 ? WINDING : ALTERNATE;
        w16::PolygonScan scan(poly.data(), static_cast<int>(poly.size()), mode);
        Sink sink;
        scan.scan(0, 64, sink);
        std::string want;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) want += referenceInside({poly}, mode, x, y) ? '#' : '.';
            want += '\n';
        }
        ASSERT_EQ(sink.pic, want) << "iteration " << iter;
    }
}

TEST(Polygon, HugeAndDegenerateInputIsSafe) {
    TinyDC t(16, 16);
    DrawPolygon d(t);
    const POINT cover[3] = {{-32768, -32768}, {32767, -32768}, {-32768, 32767}};  // x + y < 0
    EXPECT_TRUE(Polygon(t.dc(), cover, 3));
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 0);
    const POINT cover2[3] = {{-32768, 32767}, {32767, -32768}, {32767, 32767}};  // x + y ≥ 0
    EXPECT_TRUE(Polygon(t.dc(), cover2, 3));
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 16 * 16);
    t.clear(RGB(255, 255, 255));
    const POINT same[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    const POINT line[3] = {{0, 0}, {8, 8}, {15, 15}};
    EXPECT_TRUE(Polygon(t.dc(), same, 4));
    EXPECT_TRUE(Polygon(t.dc(), line, 3));
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 0);
    EXPECT_FALSE(Polygon(t.dc(), same, 1));
    EXPECT_FALSE(Polygon(t.dc(), nullptr, 3));
    // A huge scale maps everything to the coordinate limit.
    SetMapMode(t.dc(), MM_ANISOTROPIC);
    SetWindowExt(t.dc(), 1, 1);
    SetViewportExt(t.dc(), 30000, 30000);
    EXPECT_TRUE(Polygon(t.dc(), cover2, 3));
    SetMapMode(t.dc(), MM_TEXT);
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 16 * 16);
}

TEST(PolyPolygon, OverlapsFollowTheFillModeAndDirection) {
    // Two overlapping squares: same direction fills the overlap in WINDING
    // mode; opposite directions cancel there.
    const POINT same[8] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}, {3, 2}, {9, 2}, {9, 6}, {3, 6}};
    const POINT opposite[8] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}, {3, 2}, {3, 6}, {9, 6}, {9, 2}};
    const int counts[2] = {4, 4};
    struct Case {
        const POINT* pts;
        int mode;
        bool overlapFilled;
    } cases[] = {{same, ALTERNATE, false}, {same, WINDING, true}, {opposite, WINDING, false}};
    for (const Case& c : cases) {
        TinyDC t(10, 7);
        DrawPolygon d(t);
        SetPolyFillMode(t.dc(), c.mode);
        EXPECT_TRUE(PolyPolygon(t.dc(), c.pts, counts, 2));
        EXPECT_EQ(t.at(4, 3) == RGB(0, 0, 0), c.overlapFilled);
        EXPECT_EQ(t.at(1, 1), RGB(0, 0, 0));
        EXPECT_EQ(t.at(8, 5), RGB(0, 0, 0));
    }
}

TEST(Polygon, OutlineUsesThePenAroundTheFill) {
    TinyDC t(7, 7);
    HGDIOBJ oldBrush = SelectObject(t.dc(), GetStockObject(NULL_BRUSH));
    const POINT diamond[4] = {{0, 3}, {3, 0}, {6, 3}, {3, 6}};  // the diamond symbol, w = 3
    Polygon(t.dc(), diamond, 4);
    SelectObject(t.dc(), oldBrush);
    EXPECT_EQ(t.ascii(), rows({"...#...", "..#.#..", ".#...#.", "#.....#", ".#...#.", "..#.#..",
                               "...#..."}));
}

TEST(PolygonRegion, HoldsThePixelsThePolygonFills) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> coord(-4, 36);
    for (int iter = 0; iter < 40; ++iter) {
        std::vector<w16::IPoint> poly;
        for (int i = 0; i < 7; ++i) poly.push_back({coord(rng), coord(rng)});
        int mode = iter % 2 ? WINDING : ALTERNATE;
        w16::Region rgn = w16::Region::fromPolygon(poly.data(), 7, mode);
        for (int y = -5; y < 38; ++y)
            for (int x = -5; x < 38; ++x)
                ASSERT_EQ(rgn.contains(x, y), referenceInside({poly}, mode, x, y)) << x << "," << y;
        // Canonical banded form: building it from its own rectangles changes nothing.
        EXPECT_TRUE(rgn == w16::Region::fromRects(rgn.rects()));
    }
}

}  // namespace
