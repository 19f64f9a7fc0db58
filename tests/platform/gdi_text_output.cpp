// Text output: solid colours, alignment, background modes, ExtTextOut
// options, rotation, clipping, the current position and decorations.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "gdi/dc.h"
#include "pixels.h"

namespace {

using w16test::TinyDC;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kBack = RGB(0, 160, 0);

// Starts inverted so that min and max can grow it from the first matching pixel; with no match it
// stays inverted and empty() is true.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // half-open
    bool empty() const { return right <= left; }
    // Width and height mean something only once a pixel has matched, because subtracting the
    // starting values overflows int.
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Bounds of the pixels of one colour (or of every colour but `not` when
// `match` is false).
Box boxOf(const TinyDC& t, COLORREF c, bool match = true) {
    Box b;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if ((t.at(x, y) == c) == match) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

// Copies the surface row by row, so pixel (x, y) is at index y * width + x. Tests compare two
// snapshots whole or look up single pixels by that formula.
std::vector<COLORREF> snapshot(const TinyDC& t) {
    std::vector<COLORREF> v;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) v.push_back(t.at(x, y));
    return v;
}

// Gives each test a 200 × 200 surface with red text, a green background colour and transparent
// mode. No font is selected at first; tests pick one with font(), several times if needed, and the
// fixture owns whichever is current.
class GdiTextOut : public testing::Test {
protected:
    GdiTextOut() : t_(200, 200) {
        SetTextColor(dc(), kInk);
        SetBkColor(dc(), kBack);
        SetBkMode(dc(), TRANSPARENT);
    }
    // Runs before t_ is destroyed, so the DC still exists when the last font is deselected and
    // deleted.
    ~GdiTextOut() override { useFont(0); }
    HDC dc() const { return t_.dc(); }
    // Takes ownership of f and releases the font before it; passing 0 just releases. The old font
    // is deselected first, both because a selected object may not be deleted and so that old_
    // again receives the DC's initial font, not one about to be deleted.
    void useFont(HFONT f) {
        if (font_) {
            SelectObject(dc(), old_);
            DeleteObject(font_);
            font_ = 0;
        }
        if (f) {
            font_ = f;
            old_ = SelectObject(dc(), f);
        }
    }
    // Escapement is in tenths of a degree. A negative height asks for that character height, so
    // the cell height must be read from metrics() and not assumed.
    void font(const char* face, int height, int escapement = 0, bool underline = false,
              bool strike = false) {
        useFont(CreateFont(height, 0, escapement, 0, FW_NORMAL, 0, underline, strike,
                           DEFAULT_CHARSET, 0, 0, 0, 0, face));
    }
    // Queried anew at each call because tests change fonts midway.
    TEXTMETRIC metrics() const {
        TEXTMETRIC tm{};
        GetTextMetrics(dc(), &tm);
        return tm;
    }
    int width(const char* s) const { return LOWORD(GetTextExtent(dc(), s, (int)std::strlen(s))); }
    void out(int x, int y, const char* s) { TextOut(dc(), x, y, s, (int)std::strlen(s)); }

    TinyDC t_;
    HFONT font_ = 0;
    HGDIOBJ old_ = 0;
};

TEST_F(GdiTextOut, PixelsAreTheTextColourOnly) {
    font("Arial", -20);
    out(5, 5, "Quick brown fox, jumps 0123456789");
    int ink = t_.count(kInk), white = t_.count(kWhite);
    EXPECT_GT(ink, 100);
    // Ink and white together account for all 40000 pixels, so an antialiased edge pixel would make
    // the sum fall short.
    EXPECT_EQ(ink + white, 200 * 200);  // no blended pixels
    // The DC's raster operation is for pens and brushes, not for text.
    t_.clear(kWhite);
    // If the XOR mode applied to text, red (200, 0, 0) over white would give (55, 255, 255), which
    // is neither counted colour.
    SetROP2(dc(), R2_XORPEN);
    out(5, 5, "Quick brown fox");
    EXPECT_EQ(t_.count(kInk) + t_.count(kWhite), 200 * 200);
    SetROP2(dc(), R2_COPYPEN);
}

TEST_F(GdiTextOut, AlignmentPlacesTheCellAroundTheReferencePoint) {
    font("Arial", -16);
    const char* s = "Label 42";
    const int w = width(s);
    TEXTMETRIC tm = metrics();
    SetBkMode(dc(), OPAQUE);  // the opaque cell shows exactly where the text sits
    struct Case {
        UINT align;
        int left, top;  // expected cell origin relative to the point
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_RIGHT | TA_TOP, -w, 0},
        {TA_CENTER | TA_TOP, -w / 2, 0},
        {TA_LEFT | TA_BOTTOM, 0, -tm.tmHeight},
        {TA_RIGHT | TA_BOTTOM, -w, -tm.tmHeight},
        {TA_CENTER | TA_BASELINE, -w / 2, -tm.tmAscent},
    };
    // For each alignment the text goes to (100, 100), and the bounds of everything not white give
    // the cell. For example, TA_RIGHT with w = 60 puts the left side at 40, and TA_BASELINE puts
    // the top tmAscent above the point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        t_.clear(kWhite);
        SetTextAlign(dc(), c.align);
        out(100, 100, s);
        Box cell = boxOf(t_, kWhite, false);
        EXPECT_EQ(cell.left, 100 + c.left);
        EXPECT_EQ(cell.top, 100 + c.top);
        EXPECT_EQ(cell.width(), w);
        EXPECT_EQ(cell.height(), tm.tmHeight);
    }
    // Ink of right/bottom-aligned tic labels lies left of and above the point.
    SetBkMode(dc(), TRANSPARENT);
    t_.clear(kWhite);
    SetTextAlign(dc(), TA_RIGHT | TA_BOTTOM);
    out(100, 100, "-12.5");
    Box ink = boxOf(t_, kInk);
    EXPECT_LE(ink.right, 100);
    EXPECT_LE(ink.bottom, 100);
    // The ink must also end close to the point: a right side of 97 to 100 leaves room for the
    // blank margin after the last digit.
    EXPECT_GT(ink.right, 96);
    SetTextAlign(dc(), TA_LEFT | TA_TOP);
}

TEST_F(GdiTextOut, OpaqueModeFillsTheCellsTransparentDoesNot) {
    font("Arial", -16);
    const char* s = "Cells";
    SetBkMode(dc(), OPAQUE);
    out(10, 10, s);
    int w = width(s), h = metrics().tmHeight;
    // Background and ink together equal the cell's area; with the bounds checked below, the cell
    // is filled without holes and nothing is painted outside it.
    EXPECT_EQ(t_.count(kBack) + t_.count(kInk), w * h);
    Box b = boxOf(t_, kWhite, false);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.width(), w);
    EXPECT_EQ(b.height(), h);

    t_.clear(kWhite);
    SetBkMode(dc(), TRANSPARENT);
    out(10, 10, s);
    EXPECT_EQ(t_.count(kBack), 0);
    EXPECT_GT(t_.count(kInk), 0);
}

TEST_F(GdiTextOut, ExtTextOutFillsAndClipsToItsRectangle) {
    font("Arial", -24);
    RECT rc{20, 20, 60, 35};
    // The text starts at (10, 10), above and to the left of the rectangle, so clipping has
    // something to cut on those sides. The background bounds show that the rectangle itself is
    // filled, not the text cell.
    ExtTextOut(dc(), 10, 10, ETO_OPAQUE | ETO_CLIPPED, &rc, "Clipped", 7, nullptr);
    Box ink = boxOf(t_, kInk), back = boxOf(t_, kBack);
    EXPECT_GE(ink.left, 20);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.right, 60);
    EXPECT_LE(ink.bottom, 35);
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right, 60);
    EXPECT_EQ(back.bottom, 35);

    // Without ETO_CLIPPED the text leaves the (still filled) rectangle.
    t_.clear(kWhite);
    ExtTextOut(dc(), 10, 10, ETO_OPAQUE, &rc, "Clipped", 7, nullptr);
    // Ink left of x = 20 can come only from glyphs that were not clipped.
    EXPECT_LT(boxOf(t_, kInk).left, 20);

    // Advances given per character.
    t_.clear(kWhite);
    int16_t dx[3] = {30, 30, 30};
    ExtTextOut(dc(), 10, 50, 0, nullptr, "iii", 3, dx);
    Box spread = boxOf(t_, kInk);
    // With advances of 30 the third "i" starts 60 pixels after the first. The ink therefore spans
    // 60 plus the width of one thin glyph, less than 10.
    EXPECT_GE(spread.width(), 60);
    EXPECT_LT(spread.width(), 70);
}

TEST_F(GdiTextOut, EscapementTurnsGlyphsAndCellAroundTheReferencePoint) {
    SetBkMode(dc(), OPAQUE);
    const char* s = "Rot8";
    font("Arial", -18);
    out(100, 100, s);
    // The unrotated picture is the reference that each turned one is compared with, pixel by
    // pixel.
    std::vector<COLORREF> upright = snapshot(t_);
    const int w = width(s), h = metrics().tmHeight;

    // x and y map an offset (a, b) from the reference point to its turned pixel. The turn is about
    // the corner of pixel (100, 100), not its centre, hence the 99: at 900, offset (0, 0) lands on
    // (100, 99) and offset (w − 1, 0) on (100, 100 − w), which is the top row of the expected
    // cell.
    struct Case {
        int escapement;
        // Where the upright pixel (100 + a, 100 + b) must land.
        int (*x)(int a, int b);
        int (*y)(int a, int b);
        Box cell;
    } cases[] = {
        {900, [](int, int b) { return 100 + b; }, [](int a, int) { return 99 - a; },
         Box{100, 100 - w, 100 + h, 100}},
        {1800, [](int a, int) { return 99 - a; }, [](int, int b) { return 99 - b; },
         Box{100 - w, 100 - h, 100, 100}},
        {2700, [](int, int b) { return 99 - b; }, [](int a, int) { return 100 + a; },
         Box{100 - h, 100, 100, 100 + w}},
        {850, [](int, int b) { return 100 + b; }, [](int a, int) { return 99 - a; },
         Box{100, 100 - w, 100 + h, 100}},  // rounded to a quarter turn
        {-900, [](int, int b) { return 99 - b; }, [](int a, int) { return 100 + a; },
         Box{100 - h, 100, 100, 100 + w}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapement);
        // Replaces the previous case's font, which useFont() releases.
        font("Arial", -18, c.escapement);
        // Extents stay unturned: along the baseline, then the cell height.
        EXPECT_EQ(width(s), w);
        EXPECT_EQ(HIWORD(GetTextExtent(dc(), s, 4)), h);
        t_.clear(kWhite);
        out(100, 100, s);
        Box cell = boxOf(t_, kWhite, false);
        EXPECT_EQ(cell.left, c.cell.left);
        EXPECT_EQ(cell.top, c.cell.top);
        EXPECT_EQ(cell.right, c.cell.right);
        EXPECT_EQ(cell.bottom, c.cell.bottom);
        int mismatches = 0;
        // The range is wider than the text, so stray paint around the cell counts as a mismatch
        // too. Offsets up to 60 from the point keep both the source and the turned pixel within
        // the 200 × 200 surface.
        for (int b = -40; b < 40; ++b)
            for (int a = -60; a < 60; ++a) {
                COLORREF want = upright[(100 + b) * 200 + 100 + a];
                if (t_.at(c.x(a, b), c.y(a, b)) != want) ++mismatches;
            }
        // Mismatches are counted and checked once, so a wrong turn gives one failure instead of
        // thousands.
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(GdiTextOut, VerticalLabelCentredByItsWidth) {
    // Axis labels: escapement 900 at (x, mid + width / 2) read upwards,
    // centred on mid.
    font("Arial", -16, 900);
    const char* s = "Amplitude";
    int w = width(s);
    // The text runs upwards from its starting point. With w = 70 it starts at y = 135 and ends at
    // 65, which centres it on 100.
    out(20, 100 + w / 2, s);
    Box ink = boxOf(t_, kInk);
    // The tolerance covers the unequal blank margins at the two ends and the rounding of w / 2.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 100, 3);
    EXPECT_GE(ink.left, 20);
    EXPECT_LT(ink.right, 20 + metrics().tmHeight + 1);
}

TEST_F(GdiTextOut, RotatedTextIsClippedLikeAnyOther) {
    font("Arial", -20, 900);
    IntersectClipRect(dc(), 0, 0, 200, 80);
    // Starts at y = 150, below the clip's bottom at 80, so the first 70 pixels of the line are cut
    // off and only the later part shows.
    out(100, 150, "Clipped upward");
    Box ink = boxOf(t_, kInk);
    // Needed for the next check to mean anything: an empty box has a bottom of INT_MIN and would
    // pass it.
    EXPECT_FALSE(ink.empty());
    EXPECT_LE(ink.bottom, 80);
    SelectClipRgn(dc(), 0);
}

TEST_F(GdiTextOut, ClipRegionAndDCOriginApply) {
    font("Arial", -20);
    IntersectClipRect(dc(), 30, 0, 60, 200);
    // The row of letters starts at x = 10 and is wide enough to run past 60, so both sides of the
    // clip cut into it.
    out(10, 10, "WWWWWWWWWW");
    Box ink = boxOf(t_, kInk);
    EXPECT_GE(ink.left, 30);
    EXPECT_LE(ink.right, 60);
    SelectClipRgn(dc(), 0);

    // Logical coordinates go through the mapping.
    t_.clear(kWhite);
    SetBkMode(dc(), OPAQUE);
    SetViewportOrg(dc(), 50, 60);
    out(0, 0, "Org");
    SetViewportOrg(dc(), 0, 0);  // pixels are read back in logical units too
    Box cell = boxOf(t_, kWhite, false);
    EXPECT_EQ(cell.left, 50);
    EXPECT_EQ(cell.top, 60);
}

TEST_F(GdiTextOut, UpdateCPContinuesWhereTheLastTextEnded) {
    font("Arial", -16);
    out(10, 10, "Tic label");
    std::vector<COLORREF> once = snapshot(t_);

    t_.clear(kWhite);
    SetTextAlign(dc(), TA_UPDATECP);
    MoveTo(dc(), 10, 10);
    // The first piece includes the blank, so the current position advances over it and "label"
    // starts where it would in the unbroken string.
    out(999, 999, "Tic ");  // the point is ignored
    out(999, 999, "label");
    DWORD cp = GetCurrentPosition(dc());
    // The position packs two signed 16-bit coordinates into a DWORD, hence the casts.
    EXPECT_EQ((int16_t)LOWORD(cp), 10 + width("Tic label"));
    EXPECT_EQ((int16_t)HIWORD(cp), 10);
    // Drawing in two pieces must give the same pixels as drawing in one, which catches a rounding
    // step or a gap at the join.
    EXPECT_EQ(snapshot(t_), once);

    SetTextAlign(dc(), TA_UPDATECP | TA_RIGHT);
    MoveTo(dc(), 150, 50);
    out(0, 0, "abc");
    // With right alignment the position moves to the left end of the text, so it decreases by the
    // width: from 150 to 150 − w.
    EXPECT_EQ((int16_t)LOWORD(GetCurrentPosition(dc())), 150 - width("abc"));
    SetTextAlign(dc(), TA_LEFT | TA_TOP);
}

TEST_F(GdiTextOut, CharacterExtraSpreadsTheGlyphs) {
    font("Arial", -16);
    out(10, 10, "iiii");
    int plain = boxOf(t_, kInk).width();
    t_.clear(kWhite);
    SetTextCharacterExtra(dc(), 5);
    out(10, 10, "iiii");
    // Four glyphs have three gaps, and 3 × 5 = 15. The extra space after the last glyph adds no
    // ink and so does not show in the bounds.
    EXPECT_EQ(boxOf(t_, kInk).width(), plain + 15);
    SetTextCharacterExtra(dc(), 0);
}

TEST_F(GdiTextOut, UnderlineAndStrikeOutSpanTheText) {
    const char* s = "under";
    for (bool strike : {false, true}) {
        SCOPED_TRACE(strike);
        // Exactly one decoration is on in each pass, so the full row found below can be attributed
        // to it.
        font("Arial", -20, 0, !strike, strike);
        TEXTMETRIC tm = metrics();
        EXPECT_EQ(tm.tmUnderlined, strike ? 0 : 1);
        EXPECT_EQ(tm.tmStruckOut, strike ? 1 : 0);
        t_.clear(kWhite);
        out(10, 10, s);
        int w = width(s);
        // Find a full row of ink the width of the text.
        int fullRow = -1;
        // Searches from the top of the cell for a row with ink in every column of the text's
        // width. Gaps between letters break up ordinary glyph rows, so a full row marks the
        // decoration.
        for (int y = 10; y < 10 + tm.tmHeight && fullRow < 0; ++y) {
            int n = 0;
            for (int x = 10; x < 10 + w; ++x) n += t_.at(x, y) == kInk;
            if (n == w) fullRow = y;
        }
        ASSERT_GE(fullRow, 0);
        int baseline = 10 + tm.tmAscent;
        // A strike-out line crosses the letters above the baseline, while an underline lies at or
        // below it.
        if (strike) EXPECT_LT(fullRow, baseline);
        else EXPECT_GE(fullRow, baseline);
    }
}

TEST_F(GdiTextOut, DrawsOnMonochromeBitmapsInBlackAndWhite) {
    HDC mdc = CreateCompatibleDC(0);
    HBITMAP bmp = CreateBitmap(64, 32, 1, 1, nullptr);
    HGDIOBJ oldBmp = SelectObject(mdc, bmp);
    // The bitmap was created without initial bits, so it must be whitened before black pixels can
    // be counted as text.
    PatBlt(mdc, 0, 0, 64, 32, WHITENESS);
    SetTextColor(mdc, RGB(0, 0, 0));
    SetBkMode(mdc, TRANSPARENT);
    TextOut(mdc, 2, 2, "Mono", 4);
    int black = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) black += GetPixel(mdc, x, y) == RGB(0, 0, 0);
    EXPECT_GT(black, 20);
    // The bitmap leaves the DC first, since it may not be deleted while selected.
    SelectObject(mdc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mdc);
}

TEST_F(GdiTextOut, BadArgumentsFail) {
    EXPECT_FALSE(TextOut(0, 0, 0, "x", 1));
    EXPECT_FALSE(TextOut(dc(), 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOut(dc(), 0, 0, "x", -1));
    // Zero characters is a valid request that draws nothing, unlike the null text and the negative
    // count above.
    EXPECT_TRUE(TextOut(dc(), 0, 0, "", 0));
    // None of the calls, failed or empty, may have touched the surface.
    EXPECT_EQ(t_.count(kWhite), 200 * 200);
}

}  // namespace
