// Figures under clipping and mapping, regions built from the same scans,
// and huge coordinates.
#include <gtest/gtest.h>

#include "gdi/region.h"
#include "pixels.h"

namespace {

using w16test::TinyDC;

// White is also the surface's starting colour, so a white pixel outside a figure or clip region
// means it was left alone.
const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// Draws the same overlapping figures on whichever DC it gets and puts back its pen and brush, so
// two DCs can be compared pixel by pixel.
void drawAll(HDC dc) {
    // Three pixels wide, so strokes also cross the clip edge and are not just one-pixel outlines.
    HPEN pen = CreatePen(PS_SOLID, 3, kBlack);
    HGDIOBJ op = SelectObject(dc, pen);
    HGDIOBJ ob = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, 2, 3, 20, 15);
    Ellipse(dc, 10, 8, 38, 29);
    RoundRect(dc, 22, 1, 39, 12, 9, 7);
    // The centre is (9, 22), with the radials pointing right and up, so this is the upper right
    // quarter.
    Pie(dc, 0, 14, 18, 30, 18, 22, 9, 14);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
}

TEST(ShapeClip, ClippedFiguresAreTheUnclippedOnesCut) {
    TinyDC full(40, 30), clipped(40, 30);
    drawAll(full.dc());
    HRGN rgn = CreateEllipticRgn(5, 4, 33, 27);
    // The DC works with a copy of the region, so rgn can still be asked below and is deleted at
    // the end.
    SelectClipRgn(clipped.dc(), rgn);
    drawAll(clipped.dc());
    SelectClipRgn(clipped.dc(), 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Outside the region the surface must still be white. Inside, each pixel must match
            // the unclipped drawing, so clipping may not change a figure's shape.
            COLORREF want = PtInRegion(rgn, x, y) ? full.at(x, y) : kWhite;
            ASSERT_EQ(clipped.at(x, y), want) << x << "," << y;
        }
    DeleteObject(rgn);
}

TEST(ShapeClip, MappingMovesAndScalesTheBox) {
    TinyDC a(30, 30), b(30, 30);
    // No pen: a 1-unit pen would scale with the mapping.
    SelectObject(a.dc(), GetStockObject(NULL_PEN));
    SelectObject(b.dc(), GetStockObject(NULL_PEN));
    SelectObject(a.dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(b.dc(), GetStockObject(BLACK_BRUSH));
    // The mode comes first, because extents are ignored in MM_TEXT. Together the settings map x to
    // 2x + 4 and y to 3y + 1.
    SetMapMode(a.dc(), MM_ANISOTROPIC);
    SetWindowExt(a.dc(), 1, 1);
    SetViewportExt(a.dc(), 2, 3);
    SetViewportOrg(a.dc(), 4, 1);
    Rectangle(a.dc(), 1, 1, 9, 7);
    Ellipse(a.dc(), 3, 2, 8, 6);
    SetMapMode(a.dc(), MM_TEXT);
    SetViewportOrg(a.dc(), 0, 0);
    // The same boxes worked out by hand: (1, 1) becomes (6, 4) and (9, 7) becomes (22, 22). The
    // ellipse's corners become (10, 7) and (20, 19).
    Rectangle(b.dc(), 6, 4, 22, 22);
    Ellipse(b.dc(), 10, 7, 20, 19);
    EXPECT_EQ(a.ascii(), b.ascii());
}

TEST(ShapeRegion, EllipsesAndRoundRectsHoldThePixelsTheFiguresFill) {
    // Starts at 0 so that empty boxes are covered as well. The height step changes between 1, 2
    // and 3 with w to keep the number of cases down.
    for (int w = 0; w <= 17; ++w)
        for (int h = 0; h <= 13; h += 1 + w % 3) {
            TinyDC t(20, 16), rr(20, 16);
            HGDIOBJ op = SelectObject(t.dc(), GetStockObject(NULL_PEN));
            HGDIOBJ ob = SelectObject(t.dc(), GetStockObject(BLACK_BRUSH));
            Ellipse(t.dc(), 1, 2, 1 + w, 2 + h);
            SelectObject(t.dc(), op);
            SelectObject(t.dc(), ob);
            ob = SelectObject(rr.dc(), GetStockObject(BLACK_BRUSH));
            RoundRect(rr.dc(), 1, 2, 1 + w, 2 + h, w / 2, h - 1);  // with the black pen
            SelectObject(rr.dc(), ob);
            w16::Region e = w16::Region::fromEllipse(w16::IRect{1, 2, 1 + w, 2 + h});
            // Gets the same corner size as the drawn figure, including h - 1 = -1 when the box has
            // no height.
            w16::Region r = w16::Region::fromRoundRect(w16::IRect{1, 2, 1 + w, 2 + h}, w / 2, h - 1);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 20; ++x) {
                    ASSERT_EQ(e.contains(x, y), t.at(x, y) == kBlack) << w << "x" << h << " " << x << "," << y;
                    ASSERT_EQ(r.contains(x, y), rr.at(x, y) == kBlack) << w << "x" << h << " " << x << "," << y;
                }
            // Rebuilding a region from its own rectangles must give an equal one, so the scans
            // have to deliver them in the form fromRects produces.
            EXPECT_TRUE(e == w16::Region::fromRects(e.rects()));
            EXPECT_TRUE(r == w16::Region::fromRects(r.rects()));
        }
}

TEST(ShapeRegion, BandsOfAnEllipseAreMerged) {
    // A tall thin ellipse has long runs of equal rows; they become one band.
    w16::Region e = w16::Region::fromEllipse(w16::IRect{0, 0, 3, 40});
    // Forty rows must end up in at most four rectangles, which fails if equal neighbouring rows
    // are kept apart.
    EXPECT_LT(e.rects().size(), 5u);
    EXPECT_EQ(e.bounds(), (w16::IRect{0, 0, 3, 40}));
    // A box without width gives an empty region, just as the drawn ellipse gives no pixels.
    EXPECT_TRUE(w16::Region::fromEllipse(w16::IRect{4, 4, 4, 9}).empty());
}

TEST(ShapeHuge, HugeFiguresCoverTheSurfaceWithoutTrouble) {
    TinyDC t(16, 16);
    HPEN wide = CreatePen(PS_SOLID, 9, kBlack);
    HPEN dotted = CreatePen(PS_DOT, 1, kBlack);
    for (HGDIOBJ pen : {HGDIOBJ(GetStockObject(BLACK_PEN)), HGDIOBJ(wide), HGDIOBJ(dotted),
                        HGDIOBJ(GetStockObject(NULL_PEN))}) {
        HGDIOBJ op = SelectObject(t.dc(), pen);
        HGDIOBJ ob = SelectObject(t.dc(), GetStockObject(BLACK_BRUSH));
        // At 30000 the box is 65535 * 30000 = 1966050000 device units wide. That just fits a
        // signed 32-bit integer, but doubling or squaring it does not.
        for (int scale : {1, 30000}) {
            SetMapMode(t.dc(), MM_ANISOTROPIC);
            SetWindowExt(t.dc(), 1, 1);
            SetViewportExt(t.dc(), scale, scale);
            t.clear(kWhite);
            EXPECT_TRUE(Rectangle(t.dc(), -32768, -32768, 32767, 32767));
            EXPECT_TRUE(Ellipse(t.dc(), -32768, -32768, 32767, 32767));
            EXPECT_TRUE(RoundRect(t.dc(), -32768, -32768, 32767, 32767, 30000, 20000));
            // The radials lie just above and just below the right-hand direction, so the sweep is
            // almost a full turn.
            EXPECT_TRUE(Pie(t.dc(), -32768, -32768, 32767, 32767, 32767, -1, 32767, 1));
            // Here the radials lie on either side of straight down, from left to right, so the
            // chord cuts off a mere sliver at the bottom.
            EXPECT_TRUE(Chord(t.dc(), -32768, -32768, 32767, 32767, -3, 32767, 3, 32767));
            EXPECT_TRUE(Arc(t.dc(), -32768, -32768, 32767, 32767, 1, 1, 1, 1));
            EXPECT_TRUE(Ellipse(t.dc(), 32000, 32000, 32767, 32767));
            EXPECT_TRUE(Rectangle(t.dc(), -32768, 5, 32767, 5));
            SetMapMode(t.dc(), MM_TEXT);
            // The first rectangle alone covers all 16 × 16 = 256 pixels, and none of the later
            // figures may take any away.
            EXPECT_EQ(t.count(kBlack), 256) << "scale " << scale << " pen " << pen;
        }
        SelectObject(t.dc(), op);
        SelectObject(t.dc(), ob);
    }
    // The loop has put the old pen back after every round, so neither pen is still selected here.
    DeleteObject(wide);
    DeleteObject(dotted);
}

}  // namespace
