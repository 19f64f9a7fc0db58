// Rectangle, Ellipse and RoundRect with 1-pixel pens: the half-open box
// convention, exact pixels on tiny boxes, symmetry and degenerate boxes.
#include <gtest/gtest.h>

#include "pixels.h"

namespace {

using w16test::rows;
using w16test::TinyDC;

// A DC with a pen and brush selected for one test; restores and frees them.
class Figure {
public:
    // Takes over both handles, so a caller can pass CreatePen(...) directly and must not delete
    // it. The TinyDC has to outlive this object, which holds for tests that declare it first.
    Figure(TinyDC& t, HPEN pen, HBRUSH brush) : t_(t), pen_(pen), brush_(brush) {
        oldPen_ = SelectObject(t.dc(), pen);
        oldBrush_ = SelectObject(t.dc(), brush);
    }
    ~Figure() {
        // The old objects go back first, because GDI does not allow deleting a pen or brush that
        // is still selected into a DC.
        SelectObject(t_.dc(), oldPen_);
        SelectObject(t_.dc(), oldBrush_);
        // Stock handles from stockPen and stockBrush arrive here too. The tests rely on
        // DeleteObject leaving stock objects usable, as later tests fetch them again.
        DeleteObject(pen_);
        DeleteObject(brush_);
    }

private:
    TinyDC& t_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_, oldBrush_;
};

// GetStockObject returns a generic handle. The cast gives it the pen type that Figure's
// constructor asks for.
HPEN stockPen(int i) { return static_cast<HPEN>(GetStockObject(i)); }
HBRUSH stockBrush(int i) { return static_cast<HBRUSH>(GetStockObject(i)); }

TEST(Rectangle, ExcludesRightAndBottom) {
    TinyDC t(5, 5);
    Figure f(t, stockPen(BLACK_PEN), stockBrush(NULL_BRUSH));
    EXPECT_TRUE(Rectangle(t.dc(), 0, 0, 3, 3));
    // The box from 0 to 3 covers columns and rows 0 to 2, so the outline is 3 pixels wide, not 4.
    EXPECT_EQ(t.ascii(), rows({"###..", "#.#..", "###..", ".....", "....."}));
}

TEST(Rectangle, OutlineWithThePenInteriorWithTheBrush) {
    TinyDC t(6, 5);
    Figure f(t, CreatePen(PS_SOLID, 1, RGB(0, 0, 255)), CreateSolidBrush(RGB(255, 0, 0)));
    // Columns 1 to 5 and rows 0 to 3 are covered. The one-pixel border leaves a 3 × 2 interior for
    // the brush.
    Rectangle(t.dc(), 1, 0, 6, 4);
    EXPECT_EQ(t.ascii("B:0000ff R:ff0000"),
              rows({".BBBBB", ".BRRRB", ".BRRRB", ".BBBBB", "......"}));
}

TEST(Rectangle, CornersInAnyOrderGiveTheSamePixels) {
    // The same box, (1, 1) to (5, 4), named from each of its four corners.
    const int corners[4][4] = {{1, 1, 5, 4}, {5, 1, 1, 4}, {1, 4, 5, 1}, {5, 4, 1, 1}};
    for (const auto& c : corners) {
        TinyDC t(6, 5);
        Figure f(t, stockPen(BLACK_PEN), stockBrush(NULL_BRUSH));
        Rectangle(t.dc(), c[0], c[1], c[2], c[3]);
        // The excluded edges are the larger coordinates, whichever corner comes first: even {5, 4,
        // 1, 1} leaves out column 5 and row 4.
        EXPECT_EQ(t.ascii(), rows({"......", ".####.", ".#..#.", ".####.", "......"})) << c[0] << c[2];
    }
}

TEST(Rectangle, SquareSymbolCoversItsFullSide) {
    for (int w = 0; w <= 6; ++w) {
        TinyDC t(20, 20);
        Figure f(t, stockPen(BLACK_PEN), stockBrush(BLACK_BRUSH));
        const int x = 9, y = 9;
        // The + 1 makes up for the excluded right and bottom edges. With w = 2 the box runs from 7
        // to 12 and covers 7 to 11, which is 5 pixels a side and 25 in all.
        Rectangle(t.dc(), x - w, y - w, x + w + 1, y + w + 1);
        EXPECT_EQ(t.count(RGB(0, 0, 0)), (2 * w + 1) * (2 * w + 1)) << w;
        // The count alone would accept a shifted square. The two opposite corners pin down its
        // place.
        EXPECT_EQ(GetPixel(t.dc(), x - w, y - w), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(t.dc(), x + w, y + w), RGB(0, 0, 0));
    }
}

TEST(Rectangle, WithoutAPenFillsOnePixelLessRightAndBottom) {
    TinyDC t(5, 5);
    Figure f(t, stockPen(NULL_PEN), stockBrush(BLACK_BRUSH));
    Rectangle(t.dc(), 1, 1, 4, 4);
    // With a pen the box would reach column and row 3. Without one the fill ends at 2, leaving 2 ×
    // 2 pixels.
    EXPECT_EQ(t.ascii(), rows({".....", ".##..", ".##..", ".....", "....."}));
}

TEST(Rectangle, DegenerateBoxes) {
    TinyDC t(5, 5);
    Figure f(t, stockPen(BLACK_PEN), stockBrush(BLACK_BRUSH));
    Rectangle(t.dc(), 2, 1, 2, 4);  // no width: nothing
    Rectangle(t.dc(), 0, 4, 5, 4);
    // Must be counted before the next call, which draws on the same surface.
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 0);
    // Left and right outline fall on the same column, so width 1 still draws rows 1 to 3.
    Rectangle(t.dc(), 1, 1, 2, 4);  // one pixel wide: a column of outline
    EXPECT_EQ(t.ascii(), rows({".....", ".#...", ".#...", ".#...", "....."}));
}

TEST(Rectangle, DottedOutlineRunsAroundTheBorderPixels) {
    TinyDC t(14, 10);
    Figure f(t, CreatePen(PS_DOT, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)));
    // The dot gaps keep what was there before, which lets the loop see whether the brush reached
    // under the border.
    SetBkMode(t.dc(), TRANSPARENT);
    Rectangle(t.dc(), 1, 1, 13, 9);
    int dots = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x) {
            bool border = (x == 1 || x == 12 || y == 1 || y == 8) && x >= 1 && x <= 12 && y >= 1 && y <= 8;
            bool inside = x > 1 && x < 12 && y > 1 && y < 8;
            COLORREF c = t.at(x, y);
            if (border) {
                // Red in a gap would mean the interior fill runs under the outline. It has to stop
                // one pixel inside.
                EXPECT_NE(c, RGB(255, 0, 0)) << x << "," << y;
                dots += c == RGB(0, 0, 0);
            } else {
                EXPECT_EQ(c, inside ? RGB(255, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
            }
        }
    // The box has 12 × 8 pixels and the interior 10 × 6, so the border has 96 - 60 = 36. The
    // pattern has to run on round the corners: restarting it on sides of 11, 7, 11 and 7 pixels
    // would give 6 + 4 + 6 + 4 = 20 dots.
    EXPECT_EQ(dots, 18);  // 36 border pixels, three on and three off
}

TEST(Ellipse, TinyBoxesExactPixels) {
    struct Case {
        // The size of the box and also of the surface, so a figure that fills its box touches
        // every edge of the picture.
        int w, h;
        std::string want;
    } cases[] = {
        {1, 1, rows({"#"})},
        {2, 2, rows({"##", "##"})},
        {3, 2, rows({"###", "###"})},
        {4, 4, rows({".##.", "####", "####", ".##."})},
        {5, 5, rows({".###.", "#####", "#####", "#####", ".###."})},
        {8, 3, rows({".######.", "########", ".######."})},
        {6, 4, rows({".####.", "######", "######", ".####."})},
    };
    for (const Case& c : cases) {
        TinyDC t(c.w, c.h);
        // Pen and brush are both black, so the pictures show outline and interior as one shape.
        Figure f(t, stockPen(BLACK_PEN), stockBrush(BLACK_BRUSH));
        Ellipse(t.dc(), 0, 0, c.w, c.h);
        EXPECT_EQ(t.ascii(), c.want) << c.w << "x" << c.h;
    }
}

TEST(Ellipse, OutlineAndInteriorTogetherAreTheFilledEllipse) {
    TinyDC a(14, 14), b(14, 14);
    {
        // Each block ends the Figure's life, which frees the red brush and puts back the DC's own
        // objects before the comparison.
        Figure f(a, stockPen(BLACK_PEN), CreateSolidBrush(RGB(255, 0, 0)));
        Ellipse(a.dc(), 0, 0, 13, 11);
    }
    {
        Figure f(b, stockPen(NULL_PEN), stockBrush(BLACK_BRUSH));
        Ellipse(b.dc(), 0, 0, 13, 11);
    }
    int outline = 0, interior = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            bool in = b.at(x, y) == RGB(0, 0, 0);
            COLORREF c = a.at(x, y);
            // A pixel counts as painted in either colour. A gap between outline and interior, or
            // an outline outside the pen-less shape, fails here.
            EXPECT_EQ(c != RGB(255, 255, 255), in) << x << "," << y;
            outline += c == RGB(0, 0, 0);
            interior += c == RGB(255, 0, 0);
        }
    // Both pictures being blank would satisfy the loop, so outline and interior must each have a
    // fair number of pixels.
    EXPECT_GT(outline, 30);
    EXPECT_GT(interior, 50);
}

TEST(Ellipse, KnobDiscWithoutAPen) {
    TinyDC t(16, 16);
    Figure f(t, stockPen(NULL_PEN), stockBrush(BLACK_BRUSH));
    // The box covers pixels 1 to 14, and the pen-less ellipse reaches all of them. It does not
    // lose a row and column as a pen-less rectangle does.
    Ellipse(t.dc(), 1, 1, 15, 15);
    EXPECT_EQ(t.ascii(), rows({
                             "................",
                             ".....######.....",
                             "....########....",
                             "...##########...",
                             "..############..",
                             ".##############.",
                             ".##############.",
                             ".##############.",
                             ".##############.",
                             ".##############.",
                             ".##############.",
                             "..############..",
                             "...##########...",
                             "....########....",
                             ".....######.....",
                             "................",
                         }));
}

TEST(Ellipse, CircleSymbolIsSymmetricAndTouchesItsBox) {
    for (int w = 1; w <= 12; ++w) {
        // The centre w + 2 is the middle pixel of the surface and leaves a margin of two. For w =
        // 1, n is 7, the centre is 3 and the circle covers 2 to 4.
        const int n = 2 * w + 5, x = w + 2, y = w + 2;
        TinyDC t(n, n);
        Figure f(t, stockPen(BLACK_PEN), stockBrush(BLACK_BRUSH));
        Ellipse(t.dc(), x - w, y - w, x + w + 1, y + w + 1);
        for (int py = 0; py < n; ++py)
            for (int px = 0; px < n; ++px) {
                bool on = t.at(px, py) == RGB(0, 0, 0);
                bool inBox = px >= x - w && px <= x + w && py >= y - w && py <= y + w;
                if (!inBox) {
                    EXPECT_FALSE(on) << w << ": " << px << "," << py;
                }
                // Since 2 * x equals n - 1, the mirrored column stays between 0 and n - 1.
                EXPECT_EQ(on, t.at(2 * x - px, py) == RGB(0, 0, 0)) << w << ": " << px << "," << py;
                EXPECT_EQ(on, t.at(px, 2 * y - py) == RGB(0, 0, 0)) << w << ": " << px << "," << py;
                // Swapping the coordinates mirrors on the diagonal, which works because x and y
                // are equal.
                EXPECT_EQ(on, t.at(py, px) == RGB(0, 0, 0)) << w << ": " << px << "," << py;
            }
        // Left and top are enough: the mirror checks above carry the result to the right and
        // bottom.
        EXPECT_EQ(t.at(x - w, y), RGB(0, 0, 0));
        EXPECT_EQ(t.at(x, y - w), RGB(0, 0, 0));
    }
}

TEST(Ellipse, DegenerateBoxesDrawNothingOrALine) {
    TinyDC t(6, 6);
    Figure f(t, stockPen(BLACK_PEN), stockBrush(BLACK_BRUSH));
    // No width here and no height in the next call: both draw nothing, even with pen and brush
    // set.
    Ellipse(t.dc(), 3, 0, 3, 6);
    Ellipse(t.dc(), 0, 2, 6, 2);
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 0);
    // One pixel high is not empty. The ellipse becomes a full row from column 0 to 5.
    Ellipse(t.dc(), 0, 2, 6, 3);
    EXPECT_EQ(t.ascii(), rows({"......", "......", "######", "......", "......", "......"}));
}

TEST(RoundRect, SpansRectangleAndEllipse) {
    struct Case {
        // The size of the corner ellipse. The box is 13 × 9, so a 13 × 9 corner ellipse makes the
        // whole figure an ellipse, and 40 × 40 acts as if cut down to the box. Sizes 0 and 1 round
        // nothing off.
        int ew, eh;
        bool ellipse;
    } cases[] = {{0, 0, false}, {1, 1, false}, {13, 9, true}, {40, 40, true}};
    for (const Case& c : cases) {
        TinyDC a(15, 11), b(15, 11);
        {
            Figure f(a, stockPen(BLACK_PEN), CreateSolidBrush(RGB(255, 0, 0)));
            RoundRect(a.dc(), 1, 1, 14, 10, c.ew, c.eh);
        }
        {
            Figure f(b, stockPen(BLACK_PEN), CreateSolidBrush(RGB(255, 0, 0)));
            if (c.ellipse) Ellipse(b.dc(), 1, 1, 14, 10);
            else Rectangle(b.dc(), 1, 1, 14, 10);
        }
        // Compares outline and interior separately, since the brush is red and the pen black.
        EXPECT_EQ(a.ascii("R:ff0000"), b.ascii("R:ff0000")) << c.ew << "x" << c.eh;
    }
}

TEST(RoundRect, CornersAreQuarterEllipses) {
    TinyDC t(12, 8);
    Figure f(t, stockPen(NULL_PEN), stockBrush(BLACK_BRUSH));
    // Each corner is a quarter of the 4 × 4 ellipse, which lacks just its corner pixel. The
    // pen-less figure still reaches column 11 and row 7.
    RoundRect(t.dc(), 0, 0, 12, 8, 4, 4);
    EXPECT_EQ(t.ascii(), rows({
                             ".##########.",
                             "############",
                             "############",
                             "############",
                             "############",
                             "############",
                             "############",
                             ".##########.",
                         }));
    // The next figure lies inside this one, so without clearing, the old corner pixels would stay
    // and spoil the picture.
    t.clear(RGB(255, 255, 255));
    // The corner height equals the box height, so the upper and lower corners meet and the left
    // and right ends become half circles.
    RoundRect(t.dc(), 0, 0, 12, 8, 8, 8);
    EXPECT_EQ(t.ascii(), rows({
                             "..########..",
                             ".##########.",
                             "############",
                             "############",
                             "############",
                             "############",
                             ".##########.",
                             "..########..",
                         }));
}

}  // namespace
