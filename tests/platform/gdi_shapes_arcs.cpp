// Arc, Chord and Pie: counter-clockwise sweeps between radials, full
// turns, the dial face's 45° arcs, and the filled chord and pie areas.
#include <gtest/gtest.h>

#include <functional>

#include "pixels.h"

namespace {

using w16test::TinyDC;

// Colours are compared as exact COLORREF values, so the checks depend on black and white reaching
// the surface unchanged.
const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// Pixels of a 20 × 20 picture as a predicate.
using Pixels = std::function<bool(int, int)>;

// Checks both ways at once: a missing pixel of colour c fails, and so does an extra one. ASSERT_EQ
// leaves only this helper at the first mismatch, and the calling test carries on.
void expectPixels(const TinyDC& t, COLORREF c, const Pixels& want, const char* what) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            ASSERT_EQ(t.at(x, y) == c, want(x, y)) << what << " at " << x << "," << y;
}

// The 1-pixel outline of Ellipse(0, 0, 20, 20), the arcs' reference.
class ArcTest : public testing::Test {
protected:
    // Draws with the pen the DC starts with, which must be black for ring() to find anything. The
    // null brush keeps the interior from being painted over.
    void SetUp() override {
        HGDIOBJ old = SelectObject(outline_.dc(), GetStockObject(NULL_BRUSH));
        Ellipse(outline_.dc(), 0, 0, 20, 20);
        SelectObject(outline_.dc(), old);
    }
    bool ring(int x, int y) const { return outline_.at(x, y) == kBlack; }
    TinyDC outline_{20, 20};
};

// The centre is (10, 10). The start radial through (20, 10) points right and the end radial
// through (10, 0) points up, so the counter-clockwise sweep covers the upper right quarter.
TEST_F(ArcTest, QuarterFromTheRightRadialToTheTop) {
    TinyDC t(20, 20);
    EXPECT_TRUE(Arc(t.dc(), 0, 0, 20, 20, 20, 10, 10, 0));
    // The centre falls between pixels 9 and 10, so x >= 10 and y < 10 split the ring evenly, with
    // no pixel on the dividing lines.
    expectPixels(t, kBlack, [&](int x, int y) { return ring(x, y) && x >= 10 && y < 10; }, "quarter");
}

TEST_F(ArcTest, RadialsAreRaysNotPointsOnTheCurve) {
    TinyDC a(20, 20), b(20, 20);
    Arc(a.dc(), 0, 0, 20, 20, 20, 10, 10, 0);
    // From the centre (10, 10), the point (13, 10) lies 3 to the right and (10, 7) lies 3 up. Only
    // the direction counts, not the distance.
    Arc(b.dc(), 0, 0, 20, 20, 13, 10, 10, 7);  // the same rays, nearer the centre
    EXPECT_EQ(a.ascii(), b.ascii());
}

TEST_F(ArcTest, RunsCounterClockwise) {
    TinyDC t(20, 20);
    Arc(t.dc(), 0, 0, 20, 20, 10, 0, 20, 10);  // top to right: three quarters
    // The predicate is the exact negation of the first test's quadrant, so swapping the two
    // radials must give the rest of the ring.
    expectPixels(t, kBlack, [&](int x, int y) { return ring(x, y) && !(x >= 10 && y < 10); },
                 "three quarters");
}

TEST_F(ArcTest, EqualRadialsDrawTheWholeEllipse) {
    TinyDC t(20, 20);
    // Equal start and end radials mean a full turn, not an empty arc.
    Arc(t.dc(), 0, 0, 20, 20, 20, 10, 20, 10);
    EXPECT_EQ(t.ascii(), outline_.ascii());
}

TEST_F(ArcTest, ConsecutiveArcsTileTheOutline) {
    // XOR shows any pixel drawn by two of the four quarters.
    TinyDC t(20, 20, kBlack);
    // White XORed onto black gives white, and a second time gives black again. A pixel shared by
    // two arcs would therefore go missing from the final ring.
    HPEN white = CreatePen(PS_SOLID, 1, kWhite);
    HGDIOBJ old = SelectObject(t.dc(), white);
    SetROP2(t.dc(), R2_XORPEN);
    // The radials are listed counter-clockwise: right, top, left, bottom. The index (i + 1) % 4
    // closes the circle, so i = 3 runs from (10, 20) back to (20, 10).
    const POINT radial[4] = {{20, 10}, {10, 0}, {0, 10}, {10, 20}};
    for (int i = 0; i < 4; ++i)
        Arc(t.dc(), 0, 0, 20, 20, radial[i].x, radial[i].y, radial[(i + 1) % 4].x, radial[(i + 1) % 4].y);
    SelectObject(t.dc(), old);
    DeleteObject(white);
    expectPixels(t, kWhite, [&](int x, int y) { return ring(x, y); }, "tiled");
}

TEST(Arc, DialFaceArcsSplitAtFortyFiveDegrees) {
    // With d = r − 16 the grey arc runs from (c + d, c) to (c + d, c − d)
    // and the white one from (c + d, c − d) to (c − d, c).
    const int c = 40, d = 30;
    const COLORREF bg = RGB(192, 192, 192), grey = RGB(128, 128, 128);
    TinyDC t(80, 80, bg);
    HPEN pen = CreatePen(PS_SOLID, 1, grey);
    HGDIOBJ old = SelectObject(t.dc(), pen);
    // The box is (10, 10) to (70, 70). The end radial passes through (70, 10), which is 30 right
    // and 30 up from the centre: exactly 45°.
    Arc(t.dc(), c - d, c - d, c + d, c + d, c + d, c, c + d, c - d);
    // The returned handle is the grey pen and can be dropped. The original pen is still in old and
    // goes back before the grey one is deleted.
    SelectObject(t.dc(), GetStockObject(WHITE_PEN));
    Arc(t.dc(), c - d, c - d, c + d, c + d, c + d, c - d, c - d, c);
    SelectObject(t.dc(), old);
    DeleteObject(pen);

    TinyDC ref(80, 80, bg);
    old = SelectObject(ref.dc(), GetStockObject(NULL_BRUSH));
    Ellipse(ref.dc(), c - d, c - d, c + d, c + d);
    SelectObject(ref.dc(), old);
    int greys = 0, whites = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            // Directions from the centre (between pixels) to the pixel's centre.
            double vx = x + 0.5 - c, vy = c - (y + 0.5);
            bool onRing = ref.at(x, y) == kBlack;
            COLORREF p = t.at(x, y);
            // Here vy grows upwards. Pixel (69, 39) has vx = 29.5 and vy = 0.5, so it lies under
            // the diagonal and belongs to the grey arc.
            bool wantGrey = onRing && vy > 0 && vy < vx;
            // A pixel whose centre is exactly on the diagonal, such as (60, 19) with vx = vy =
            // 20.5, counts for the white arc, which starts there.
            bool wantWhite = onRing && vy > 0 && vy >= vx;
            ASSERT_EQ(p == grey, wantGrey) << x << "," << y;
            ASSERT_EQ(p == kWhite, wantWhite) << x << "," << y;
            greys += p == grey;
            whites += p == kWhite;
        }
    // Without these counts, the loop would also pass if neither the arcs nor the reference had
    // drawn anything.
    EXPECT_GT(greys, 15);
    // White sweeps 135° against 45° for grey, about three times as much. Asking for more than
    // twice leaves room for rounding.
    EXPECT_GT(whites, 2 * greys);
}

TEST(Arc, NoPenDrawsNothing) {
    TinyDC t(10, 10);
    HGDIOBJ old = SelectObject(t.dc(), GetStockObject(NULL_PEN));
    // The call still reports success although no pixel changes, since an arc has no interior for a
    // brush to fill.
    EXPECT_TRUE(Arc(t.dc(), 0, 0, 10, 10, 10, 5, 0, 5));
    SelectObject(t.dc(), old);
    EXPECT_EQ(t.count(kBlack), 0);
}

TEST(Arc, DottedPenFollowsTheOutline) {
    TinyDC solid(40, 30), dotted(40, 30);
    Arc(solid.dc(), 2, 3, 38, 27, 38, 15, 38, 15);
    HPEN dot = CreatePen(PS_DOT, 1, kBlack);
    HGDIOBJ old = SelectObject(dotted.dc(), dot);
    // The gaps of the dotted pen stay untouched instead of being painted in the background colour.
    SetBkMode(dotted.dc(), TRANSPARENT);
    Arc(dotted.dc(), 2, 3, 38, 27, 38, 15, 38, 15);
    SelectObject(dotted.dc(), old);
    DeleteObject(dot);
    int dots = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            if (dotted.at(x, y) != kBlack) continue;
            ++dots;
            bool near = false;
            // A dot may lie one pixel off the solid outline in any direction, so the 3 × 3
            // neighbourhood is searched.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near |= x + dx >= 0 && y + dy >= 0 && solid.at(x + dx, y + dy) == kBlack;
            EXPECT_TRUE(near) << x << "," << y;
        }
    int ring = solid.count(kBlack);
    // Dots and gaps should share the outline about equally. The bounds of a quarter and three
    // quarters reject both a nearly empty and a nearly solid line.
    EXPECT_GT(dots, ring / 4);
    EXPECT_LT(dots, ring * 3 / 4);
}

// ---- Chord and Pie --------------------------------------------------------------------

class FilledArcTest : public testing::Test {
protected:
    // Fills the reference disc by brush alone. The null pen keeps any outline out of it, so disc()
    // describes just the area that pen-less chords and pies are cut from.
    void SetUp() override {
        HGDIOBJ op = SelectObject(disc_.dc(), GetStockObject(NULL_PEN));
        HGDIOBJ ob = SelectObject(disc_.dc(), GetStockObject(BLACK_BRUSH));
        Ellipse(disc_.dc(), 0, 0, 20, 20);
        SelectObject(disc_.dc(), op);
        SelectObject(disc_.dc(), ob);
    }
    bool disc(int x, int y) const { return disc_.at(x, y) == kBlack; }
    TinyDC disc_{20, 20};
};

TEST_F(FilledArcTest, ChordWithoutAPenFillsTheCutOffPart) {
    TinyDC t(20, 20);
    SelectObject(t.dc(), GetStockObject(NULL_PEN));
    SelectObject(t.dc(), GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Chord(t.dc(), 0, 0, 20, 20, 20, 10, 0, 10));  // the upper half
    expectPixels(t, kBlack, [&](int x, int y) { return disc(x, y) && y < 10; }, "half");
    t.clear(kWhite);
    // The chord runs from (20, 10) to (10, 0), which is the line x - y = 10.
    Chord(t.dc(), 0, 0, 20, 20, 20, 10, 10, 0);  // the corner beyond the chord
    // Pixels whose centres lie on the chord are filled: (15, 5) with difference 10 is in, (14, 5)
    // with 9 is out.
    expectPixels(t, kBlack, [&](int x, int y) { return disc(x, y) && x - y >= 10; }, "corner");
    // Puts back the pen and brush a DC starts with. All four are stock objects, so nothing has to
    // be freed.
    SelectObject(t.dc(), GetStockObject(BLACK_PEN));
    SelectObject(t.dc(), GetStockObject(WHITE_BRUSH));
}

TEST_F(FilledArcTest, PieWithoutAPenFillsTheSector) {
    TinyDC t(20, 20);
    SelectObject(t.dc(), GetStockObject(NULL_PEN));
    SelectObject(t.dc(), GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Pie(t.dc(), 0, 0, 20, 20, 20, 10, 10, 0));
    expectPixels(t, kBlack, [&](int x, int y) { return disc(x, y) && x >= 10 && y < 10; }, "quarter");
    t.clear(kWhite);
    Pie(t.dc(), 0, 0, 20, 20, 10, 0, 20, 10);  // three quarters
    expectPixels(t, kBlack, [&](int x, int y) { return disc(x, y) && !(x >= 10 && y < 10); }, "rest");
    t.clear(kWhite);
    // Both radials point left from the centre, so the full turn does not depend on starting at the
    // right.
    Pie(t.dc(), 0, 0, 20, 20, 3, 10, 3, 10);  // a full turn
    expectPixels(t, kBlack, [&](int x, int y) { return disc(x, y); }, "full");
    SelectObject(t.dc(), GetStockObject(BLACK_PEN));
    SelectObject(t.dc(), GetStockObject(WHITE_BRUSH));
}

TEST_F(FilledArcTest, PieAndChordWithAPenOutlineTheirArea) {
    TinyDC t(20, 20);
    // Red tells the interior from the black outline drawn by the DC's initial pen.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(t.dc(), red);
    Pie(t.dc(), 0, 0, 20, 20, 20, 10, 10, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            COLORREF p = t.at(x, y);
            // Nothing beyond the quadrant's pixels and its two radii.
            if (!(x >= 10 && y <= 10)) {
                EXPECT_EQ(p, kWhite) << x << "," << y;
            }
            if (p != kWhite) {
                // A pixel outside the disc is allowed only on column 10 or row 10, where the two
                // radii run.
                EXPECT_TRUE(disc(x, y) || x == 10 || y == 10) << x << "," << y;
            }
        }
    // A quarter of the disc is about 78 pixels. Outline and radii take some of them, so more than
    // 40 must stay red.
    EXPECT_GT(t.count(RGB(255, 0, 0)), 40);
    EXPECT_EQ(t.at(10, 10), kBlack);  // the radii meet at the centre
    EXPECT_EQ(t.at(10, 0), kBlack);
    EXPECT_EQ(t.at(18, 10), kBlack);
    EXPECT_EQ(t.at(19, 10), kWhite);  // the stroke leaves out its last point
    t.clear(kWhite);
    Chord(t.dc(), 0, 0, 20, 20, 20, 10, 0, 10);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(t.at(x, 10) == kBlack, x < 19) << x;  // the chord line, end excluded
        // The chord's flat side is on row 10, so two rows lower nothing may be painted.
        EXPECT_EQ(t.at(x, 12), kWhite) << x;
    }
    EXPECT_EQ(t.at(10, 5), RGB(255, 0, 0));
    SelectObject(t.dc(), old);
    DeleteObject(red);
}

}  // namespace
