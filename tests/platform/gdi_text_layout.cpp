// Laid-out text: DrawText (lines, wrapping, measuring, tabs, prefixes,
// alignment, clipping) and TabbedTextOut / GetTabbedTextExtent.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "pixels.h"

namespace {

using w16test::TinyDC;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 255);

// Starts inverted (left above right) so that the first inked pixel sets all four sides through min
// and max. If nothing is found the values stay inverted and empty() is true. Right and bottom are
// exclusive.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool empty() const { return right <= left; }
    int width() const { return right - left; }
};

// Bounds of the ink inside the half-open window [x0, x1) × [y0, y1), clamped to the surface, so
// the INT_MAX defaults mean "to the edge". A pixel must equal kInk exactly, so background paint is
// not counted. Tests narrow the window to isolate one word or one line.
Box inkIn(const TinyDC& t, int x0 = 0, int y0 = 0, int x1 = INT_MAX, int y1 = INT_MAX) {
    Box b;
    for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x)
            if (t.at(x, y) == kInk) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

// Gives each test its own 300 × 200 surface with one Arial font selected, blue text and a
// transparent background. tm_ is read after the font is selected, so the expected positions derive
// from the metrics of the font actually drawn.
class GdiTextLayout : public testing::Test {
protected:
    GdiTextLayout() : t_(300, 200) {
        font_ = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        old_ = SelectObject(dc(), font_);
        SetTextColor(dc(), kInk);
        SetBkMode(dc(), TRANSPARENT);
        GetTextMetrics(dc(), &tm_);
    }
    ~GdiTextLayout() override {
        // The font must leave the DC before it is deleted, since a selected GDI object may not be
        // deleted.
        SelectObject(dc(), old_);
        DeleteObject(font_);
    }
    HDC dc() const { return t_.dc(); }
    int width(const char* s) const { return LOWORD(GetTextExtent(dc(), s, (int)std::strlen(s))); }
    // The rectangle is passed by value, so whatever DrawText writes to it stays out of the
    // caller's copy. A count of -1 makes DrawText measure the string up to its terminator.
    int draw(const char* s, RECT rc, UINT fmt) { return DrawText(dc(), s, -1, &rc, fmt); }
    // Measures without painting: DT_CALCRECT makes DrawText adjust the local rectangle, which is
    // returned for comparison with what draw() does.
    RECT calc(const char* s, RECT rc, UINT fmt) {
        DrawText(dc(), s, -1, &rc, fmt | DT_CALCRECT);
        return rc;
    }

    TinyDC t_;
    HFONT font_;
    HGDIOBJ old_;
    TEXTMETRIC tm_{};
};

TEST_F(GdiTextLayout, SingleLineAlignsInTheRectangle) {
    const char* s = "Caption";
    const int w = width(s), h = tm_.tmHeight;
    RECT rc{10, 10, 210, 110};
    struct Case {
        UINT fmt;
        int cellLeft, cellTop;
    } cases[] = {
        {DT_SINGLELINE, 10, 10},
        {DT_SINGLELINE | DT_CENTER, 10 + (200 - w) / 2, 10},
        {DT_SINGLELINE | DT_RIGHT, 210 - w, 10},
        {DT_SINGLELINE | DT_VCENTER, 10, 10 + (100 - h) / 2},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 210 - w, 110 - h},
        {DT_VCENTER, 10, 10},  // vertical placement needs DT_SINGLELINE
    };
    // An opaque background makes the whole text cell visible, so its corners can be checked
    // exactly without depending on where the glyphs have ink.
    SetBkMode(dc(), OPAQUE);
    SetBkColor(dc(), RGB(0, 200, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fmt);
        t_.clear(kWhite);
        EXPECT_EQ(draw(s, rc, c.fmt), h);
        // Checks two opposite cell corners and their outer neighbours. With DT_CENTER in the
        // 200-wide rectangle and w = 60, the cell would start at 10 + 70 = 80, so x = 80 is
        // background and x = 79 is white.
        EXPECT_EQ(t_.at(c.cellLeft, c.cellTop), RGB(0, 200, 0));
        EXPECT_EQ(t_.at(c.cellLeft - 1, c.cellTop), kWhite);
        EXPECT_EQ(t_.at(c.cellLeft, c.cellTop - 1), kWhite);
        // The far corner may be either background or glyph ink, hence the test for "not white"
        // instead of one colour.
        EXPECT_EQ(t_.at(c.cellLeft + w - 1, c.cellTop + h - 1) != kWhite, true);
        EXPECT_EQ(t_.at(c.cellLeft + w, c.cellTop + h - 1), kWhite);
    }
}

TEST_F(GdiTextLayout, WordBreakWrapsAtBlanksAndMeasures) {
    const char* s = "the quick brown fox jumps over the lazy dog";
    // The bottom of 1 is a placeholder that DT_CALCRECT replaces; the width of 100 is what drives
    // the wrapping.
    RECT rc{0, 0, 100, 1};
    RECT m = calc(s, rc, DT_WORDBREAK | DT_NOPREFIX);
    int lines = (m.bottom - m.top) / tm_.tmHeight;
    EXPECT_EQ((m.bottom - m.top) % tm_.tmHeight, 0);
    EXPECT_GE(lines, 3);
    EXPECT_EQ(m.right, 100);  // several lines keep the width
    EXPECT_EQ(m.left, 0);
    EXPECT_EQ(m.top, 0);

    RECT box{0, 0, 100, 200};
    // The rectangle starts at y = 0, so the returned height and the measured bottom are the same
    // number.
    EXPECT_EQ(draw(s, box, DT_WORDBREAK | DT_NOPREFIX), m.bottom);
    Box all = inkIn(t_);
    EXPECT_LE(all.right, 100);
    // Every line holds ink, and nothing lies below the last.
    for (int i = 0; i < lines; ++i)
        EXPECT_FALSE(inkIn(t_, 0, i * tm_.tmHeight, 300, (i + 1) * tm_.tmHeight).empty()) << i;
    EXPECT_LE(all.bottom, lines * tm_.tmHeight);

    // A text that fits stays on one line, and the width shrinks to it.
    RECT one = calc("fits", RECT{5, 5, 200, 6}, DT_WORDBREAK);
    EXPECT_EQ(one.right, 5 + width("fits"));
    EXPECT_EQ(one.bottom, 5 + tm_.tmHeight);
}

TEST_F(GdiTextLayout, OverlongWordKeepsItsOwnLineAndOverhangs) {
    const char* s = "a extraordinarilylongword b";
    RECT rc{0, 0, 60, 200};
    // Guards the premise: if the word fitted in 60 pixels, the checks below would prove nothing
    // about overhang.
    ASSERT_GT(width("extraordinarilylongword"), 60);
    RECT m = calc(s, rc, DT_WORDBREAK);
    // The blanks on both sides of the long word become breaks, giving "a", the word and "b" on
    // three lines.
    EXPECT_EQ(m.bottom, 3 * tm_.tmHeight);
    EXPECT_EQ(draw(s, rc, DT_WORDBREAK | DT_NOCLIP), 3 * tm_.tmHeight);
    Box second = inkIn(t_, 0, tm_.tmHeight, 300, 2 * tm_.tmHeight);
    EXPECT_GT(second.right, 60);  // not cut, not clipped
    // The word starts at the left edge; two pixels allow for the blank margin before its first
    // glyph.
    EXPECT_LE(second.left, 2);

    t_.clear(kWhite);
    draw(s, rc, DT_WORDBREAK);
    EXPECT_LE(inkIn(t_).right, 60);  // clipped to the rectangle
}

TEST_F(GdiTextLayout, LineBreaksAndExternalLeading) {
    RECT rc{0, 0, 300, 200};
    // "\r\n" counts as one break and a lone "\n" as another, so three lines result, not four.
    EXPECT_EQ(draw("one\r\ntwo\nthree", rc, 0), 3 * tm_.tmHeight);
    // The measured right side is that of the widest line, not of the last or of the sum.
    EXPECT_EQ(calc("one\r\ntwo\nthree", rc, 0).right, width("three"));
    // The external leading is added to both lines, the last included.
    EXPECT_EQ(calc("one\r\ntwo", rc, DT_EXTERNALLEADING).bottom,
              2 * (tm_.tmHeight + tm_.tmExternalLeading));
    // DT_SINGLELINE takes the line break characters as ordinary text, so the height stays at one
    // line.
    EXPECT_EQ(calc("one\r\ntwo", rc, DT_SINGLELINE).bottom, tm_.tmHeight);
    EXPECT_EQ(DrawText(dc(), "one\ntwo", 3, &rc, DT_CALCRECT), tm_.tmHeight);  // count limits
}

TEST_F(GdiTextLayout, TabsExpandToEightAverageCharacters) {
    RECT rc{0, 0, 300, 100};
    int b = width("b");
    // "a" ends before the first stop, so "b" begins exactly on it and the extent is the stop plus
    // the width of "b".
    EXPECT_EQ(calc("a\tb", rc, DT_EXPANDTABS | DT_SINGLELINE).right, 8 * tm_.tmAveCharWidth + b);
    EXPECT_NE(calc("a\tb", rc, DT_SINGLELINE).right, 8 * tm_.tmAveCharWidth + b);

    draw("a\tb", rc, DT_EXPANDTABS);
    int stop = 8 * tm_.tmAveCharWidth;
    // The search starts just past "a" so that its ink does not count; the tolerance covers the
    // blank margin before "b".
    EXPECT_NEAR(inkIn(t_, width("a") + 2).left, stop, 2);
    // DT_TABSTOP: the high byte is the tab size in characters (and so can
    // carry no other flags, DT_CALCRECT included).
    t_.clear(kWhite);
    // 4 << 8 is 0x400, the same bit as DT_CALCRECT. Finding ink on the next line shows that the
    // value was taken as a tab size and the text was really painted.
    EXPECT_EQ(draw("a\tb", rc, DT_EXPANDTABS | DT_TABSTOP | (4 << 8)), tm_.tmHeight);
    EXPECT_NEAR(inkIn(t_, width("a") + 2).left, 4 * tm_.tmAveCharWidth, 2);
}

TEST_F(GdiTextLayout, PrefixUnderlinesTheNextCharacter) {
    RECT rc{0, 0, 300, 100};
    EXPECT_EQ(calc("&File", rc, 0).right, width("File"));
    EXPECT_EQ(calc("Fish && Chips", rc, 0).right, width("Fish & Chips"));
    EXPECT_EQ(calc("&File", rc, DT_NOPREFIX).right, width("&File"));

    draw("&File", rc, 0);
    int fw = width("F");
    // The underline is a row of ink below the baseline under 'F' only.
    int row = -1;
    // Looks downward from the baseline for the first row inked across the full advance width of
    // 'F', and stops there.
    for (int y = tm_.tmAscent; y < tm_.tmHeight && row < 0; ++y) {
        int n = 0;
        for (int x = 0; x < fw; ++x) n += t_.at(x, y) == kInk;
        if (n == fw) row = y;
    }
    // Must be fatal, because row is used as a y coordinate from here on.
    ASSERT_GE(row, 0);
    EXPECT_NE(t_.at(fw + 2, row), kInk);
    t_.clear(kWhite);
    draw("File", rc, 0);
    // The same row is blank without the prefix, so the row found above was the underline and not
    // part of the glyph.
    for (int x = 0; x < fw; ++x) EXPECT_NE(t_.at(x, row), kInk);
}

TEST_F(GdiTextLayout, TabbedTextOutUsesTheGivenStops) {
    int16_t stops[2] = {60, 150};
    LONG ext = TabbedTextOut(dc(), 0, 0, "a\tb\tc", 5, 2, stops, 0);
    // "b" starts at stop 60 and "c" at stop 150, so the extent is 150 plus the last character.
    EXPECT_EQ(LOWORD(ext), 150 + width("c"));
    EXPECT_EQ(HIWORD(ext), tm_.tmHeight);
    EXPECT_EQ(GetTabbedTextExtent(dc(), "a\tb\tc", 5, 2, stops), (DWORD)ext);
    // The windows separate the letters: [40, 140) holds "b" and everything from 140 on holds "c".
    Box b = inkIn(t_, 40, 0, 140), c = inkIn(t_, 140);
    EXPECT_NEAR(b.left, 60, 2);
    EXPECT_NEAR(c.left, 150, 2);

    // One stop: equal spacing by it; none: every eight average characters.
    int16_t every[1] = {25};
    // Three tabs at a spacing of 25 end at 75; below, two default tabs end at 2 × 8 = 16 average
    // characters.
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc(), "\t\t\t", 3, 1, every)), 75);
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc(), "\t\t", 2, 0, nullptr)), 16 * tm_.tmAveCharWidth);

    // Stops are measured from the tab origin, not from the text's start.
    t_.clear(kWhite);
    int16_t one[2] = {100, 200};
    TabbedTextOut(dc(), 40, 50, "x\ty", 3, 2, one, 0);
    // With the origin at 0, "y" lands at x = 100 although the text starts at 40; measured from the
    // text it would be at 140.
    EXPECT_NEAR(inkIn(t_, 80).left, 100, 2);
    // With the origin moved to 40 the stop lies at x = 140. The extent counts from the text's
    // start, so it is 140 − 40 = 100 plus "y".
    EXPECT_EQ(LOWORD(TabbedTextOut(dc(), 40, 80, "x\ty", 3, 2, one, 40)), 100 + width("y"));
}

TEST_F(GdiTextLayout, TabbedTextOutFollowsARotatedBaseline) {
    // Escapement is in tenths of a degree, so 900 is a quarter turn and the text reads upwards.
    // The height equals the fixture font's, which is why tm_ still applies.
    HFONT up = CreateFont(-16, 0, 900, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ prev = SelectObject(dc(), up);
    int16_t stops[2] = {50, 90};
    LONG ext = TabbedTextOut(dc(), 100, 180, "Up\tthe\tside", 11, 2, stops, 0);
    EXPECT_EQ(LOWORD(ext), 90 + width("side"));
    // The extent is not turned with the text: the low word runs along the baseline and the high
    // word is the line height.
    EXPECT_EQ(HIWORD(ext), tm_.tmHeight);
    Box all = inkIn(t_);
    // The turned cell reaches right from x = 100 by one line height and up from y = 180 by the
    // extent.
    EXPECT_GE(all.left, 100);
    EXPECT_LE(all.right, 100 + tm_.tmHeight);
    EXPECT_LE(all.bottom, 180);
    EXPECT_NEAR(all.top, 180 - LOWORD(ext), 2);
    // The second tab lands 90 pixels up the line.
    Box side = inkIn(t_, 0, 0, 300, 180 - 88);
    EXPECT_NEAR(side.bottom, 180 - 90, 2);
    // The fixture's font goes back in before the rotated one is deleted; the destructor then finds
    // the DC as it expects.
    SelectObject(dc(), prev);
    DeleteObject(up);
}

TEST_F(GdiTextLayout, RejectsMissingArguments) {
    RECT rc{0, 0, 10, 10};
    EXPECT_EQ(DrawText(0, "x", 1, &rc, 0), 0);
    EXPECT_EQ(DrawText(dc(), nullptr, 1, &rc, 0), 0);
    EXPECT_EQ(DrawText(dc(), "x", 1, nullptr, 0), 0);
    // An empty string has no line to measure, so its height of 0 equals the failure value.
    EXPECT_EQ(DrawText(dc(), "", -1, &rc, 0), 0);
    EXPECT_EQ(TabbedTextOut(dc(), 0, 0, nullptr, 2, 0, nullptr, 0), 0);
}

}  // namespace
