// Wide pens on Rectangle, Ellipse and RoundRect: centred outlines,
// PS_INSIDEFRAME, each pixel painted once (self-inverse R2_NOT frames,
// XOR interiors), and the dial's two-pen groove.
#include <gtest/gtest.h>

#include <vector>

#include "pixels.h"

namespace {

using w16test::TinyDC;

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128);

class Selected {
public:
    Selected(HDC dc, HGDIOBJ pen, HGDIOBJ brush) : dc_(dc), pen_(pen), brush_(brush) {
        oldPen_ = SelectObject(dc, pen);
        oldBrush_ = SelectObject(dc, brush);
    }
    ~Selected() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }

private:
    HDC dc_;
    HGDIOBJ pen_, brush_, oldPen_, oldBrush_;
};

// Pixels inside [l, r) × [t, b) but outside the hole.
bool inRing(int x, int y, int l, int t, int r, int b, int hl, int ht, int hr, int hb) {
    bool out = x >= l && x < r && y >= t && y < b;
    bool hole = x >= hl && x < hr && y >= ht && y < hb;
    return out && !hole;
}

TEST(WidePen, RectangleOutlineIsCentredOnTheBorderPixels) {
    struct Case {
        int width, grow, shrink;  // ring = box grown by grow − box shrunk by shrink
    } cases[] = {{1, 0, 1}, {2, 1, 1}, {3, 1, 2}, {4, 2, 2}, {8, 4, 4}};
    for (const Case& c : cases) {
        TinyDC t(30, 30);
        Selected s(t.dc(), CreatePen(PS_SOLID, c.width, kBlack), CreateSolidBrush(RGB(255, 0, 0)));
        Rectangle(t.dc(), 8, 9, 21, 20);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                bool pen = inRing(x, y, 8 - c.grow, 9 - c.grow, 21 + c.grow, 20 + c.grow, 8 + c.shrink,
                                  9 + c.shrink, 21 - c.shrink, 20 - c.shrink);
                bool brush = x >= 8 + c.shrink && x < 21 - c.shrink && y >= 9 + c.shrink &&
                             y < 20 - c.shrink;
                COLORREF want = pen ? kBlack : brush ? RGB(255, 0, 0) : kWhite;
                ASSERT_EQ(t.at(x, y), want) << "width " << c.width << " at " << x << "," << y;
            }
    }
}

TEST(WidePen, InsideFrameStaysInsideTheBox) {
    TinyDC a(24, 24), b(24, 24);
    {
        Selected s(a.dc(), CreatePen(PS_INSIDEFRAME, 3, kBlack), GetStockObject(NULL_BRUSH));
        Rectangle(a.dc(), 4, 5, 20, 18);
        Ellipse(a.dc(), 4, 5, 20, 18);
    }
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (x < 4 || x >= 20 || y < 5 || y >= 18) {
                EXPECT_EQ(a.at(x, y), kWhite) << x << "," << y;
            }
    EXPECT_EQ(a.at(4, 5), kBlack);
    EXPECT_EQ(a.at(6, 10), kBlack);
    EXPECT_EQ(a.at(7, 10), kWhite);
    // The outer edge of an inside-frame ellipse is the box's ellipse.
    {
        Selected s(b.dc(), CreatePen(PS_NULL, 1, kBlack), GetStockObject(BLACK_BRUSH));
        Ellipse(b.dc(), 4, 5, 20, 18);
    }
    {
        Selected s(a.dc(), CreatePen(PS_INSIDEFRAME, 3, kBlack), GetStockObject(BLACK_BRUSH));
        a.clear(kWhite);
        Ellipse(a.dc(), 4, 5, 20, 18);
    }
    EXPECT_EQ(a.ascii(), b.ascii());
}

// The zoom frame: a 3-pixel black pen, no brush, R2_NOT. Drawn twice it
// must give back exactly what was there, whatever the corner order.
TEST(WidePen, NotFrameDrawnTwiceRestoresThePixels) {
    const int boxes[][4] = {
        {5, 6, 25, 20}, {25, 6, 5, 20}, {5, 20, 25, 6}, {25, 20, 5, 6},  // four corner orders
        {10, 10, 10, 10}, {10, 4, 10, 22}, {3, 12, 27, 12},               // degenerate
        {10, 10, 11, 11}, {10, 10, 12, 12}, {10, 10, 14, 13},             // smaller than the pen
        {-5, -5, 40, 40},                                                 // beyond the surface
    };
    for (const auto& bx : boxes) {
        TinyDC t(30, 26);
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 30; ++x) SetPixel(t.dc(), x, y, RGB(x * 8, y * 9, (x ^ y) * 5));
        std::vector<COLORREF> before;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 30; ++x) before.push_back(t.at(x, y));
        Selected s(t.dc(), CreatePen(PS_SOLID, 3, kBlack), GetStockObject(NULL_BRUSH));
        SetROP2(t.dc(), R2_NOT);
        Rectangle(t.dc(), bx[0], bx[1], bx[2], bx[3]);
        // Drawn once, every pixel of the ring is inverted exactly once.
        int l = std::min(bx[0], bx[2]), r = std::max(bx[0], bx[2]);
        int tp = std::min(bx[1], bx[3]), b = std::max(bx[1], bx[3]);
        for (int y = 0, i = 0; y < 26; ++y)
            for (int x = 0; x < 30; ++x, ++i) {
                bool ring = inRing(x, y, l - 1, tp - 1, r + 1, b + 1, l + 2, tp + 2, r - 2, b - 2);
                COLORREF want = ring ? (~before[i] & 0xFFFFFF) : before[i];
                ASSERT_EQ(t.at(x, y), want) << bx[0] << "," << bx[1] << "," << bx[2] << ","
                                            << bx[3] << " at " << x << "," << y;
            }
        Rectangle(t.dc(), bx[2], bx[3], bx[0], bx[1]);
        for (int y = 0, i = 0; y < 26; ++y)
            for (int x = 0; x < 30; ++x, ++i) ASSERT_EQ(t.at(x, y), before[i]) << x << "," << y;
    }
}

// With R2_XORPEN the outline and the interior must not overlap: a white
// pen and a white brush over black leave the whole figure white.
TEST(WidePen, OutlineAndInteriorNeverOverlap) {
    for (int width : {1, 2, 3, 5, 8}) {
        for (int figure = 0; figure < 3; ++figure) {
            TinyDC t(40, 40, kBlack);
            Selected s(t.dc(), CreatePen(PS_SOLID, width, kWhite), CreateSolidBrush(kWhite));
            SetROP2(t.dc(), R2_XORPEN);
            if (figure == 0) Rectangle(t.dc(), 8, 7, 31, 29);
            if (figure == 1) Ellipse(t.dc(), 8, 7, 31, 29);
            if (figure == 2) RoundRect(t.dc(), 8, 7, 31, 29, 12, 9);
            TinyDC ref(40, 40, kBlack);
            Selected rs(ref.dc(), CreatePen(PS_SOLID, width, kWhite), CreateSolidBrush(kWhite));
            if (figure == 0) Rectangle(ref.dc(), 8, 7, 31, 29);
            if (figure == 1) Ellipse(ref.dc(), 8, 7, 31, 29);
            if (figure == 2) RoundRect(ref.dc(), 8, 7, 31, 29, 12, 9);
            EXPECT_EQ(t.ascii(), ref.ascii()) << "width " << width << " figure " << figure;
        }
    }
}

// The dial groove: the ellipse (c − (r − 4)) … (c + (r − 4) + 1) drawn
// hollow with an 8-pixel black pen and then a 6-pixel grey pen, clipped to
// the upper half, leaves a 1-pixel black edge on each side of the channel.
TEST(WidePen, DialGrooveLeavesOnePixelBlackEdges) {
    for (int r : {20, 33, 47, 64}) {
        const int c = r + 3, n = 2 * r + 7;
        TinyDC t(n, n, RGB(192, 192, 192));
        const COLORREF bg = RGB(192, 192, 192);
        IntersectClipRect(t.dc(), c - r, c - r, c + r + 1, c + 1);
        for (auto [width, colour] : {std::pair{8, kBlack}, std::pair{6, kGrey}}) {
            Selected s(t.dc(), CreatePen(PS_SOLID, width, colour), GetStockObject(NULL_BRUSH));
            Ellipse(t.dc(), c - (r - 4), c - (r - 4), c + (r - 4) + 1, c + (r - 4) + 1);
        }
        SelectClipRgn(t.dc(), 0);
        // On the centre row: black, six grey, black on each side.
        for (int side : {-1, 1}) {
            for (int i = 0; i < 8; ++i) {
                COLORREF want = (i == 0 || i == 7) ? kBlack : kGrey;
                EXPECT_EQ(t.at(c + side * (r - i), c), want) << "r " << r << " i " << i;
            }
            EXPECT_EQ(t.at(c + side * (r - 8), c), bg);
            EXPECT_EQ(t.at(c + side * (r + 1), c), bg);
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(t.at(c, c - r + i), (i == 0 || i == 7) ? kBlack : kGrey) << "r " << r << " i " << i;
        // Everywhere above the centre row: grey never touches the
        // background, and every black pixel lies next to the channel (no
        // black wider than one pixel).
        int blacks = 0;
        for (int y = 1; y < c; ++y)
            for (int x = 1; x < n - 1; ++x) {
                COLORREF p = t.at(x, y);
                if (p == kGrey) {
                    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (const auto& d : steps)
                        EXPECT_NE(t.at(x + d[0], y + d[1]), bg) << "r " << r << " at " << x << "," << y;
                }
                if (p == kBlack) {
                    ++blacks;
                    bool nearGrey = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) nearGrey |= t.at(x + dx, y + dy) == kGrey;
                    EXPECT_TRUE(nearGrey) << "r " << r << " at " << x << "," << y;
                }
            }
        EXPECT_GT(blacks, 2 * r);
        for (int x = 0; x < n; ++x) EXPECT_EQ(t.at(x, c + 1), bg);  // clipped below the centre row
    }
}

}  // namespace
