// Ternary raster operations through PatBlt and BitBlt: every one of the 256
// codes on every pattern/source/destination bit combination, the named
// codes on real colours, pattern brushes and alignment, and clipping.
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "pixels.h"

using w16test::TinyDC;

namespace {

void put(HDC dc, int x, int y, COLORREF c) { SetPixel(dc, x, y, c); }

// The truth table read one bit at a time, independently of the engine.
COLORREF reference(uint8_t rop, COLORREF p, COLORREF s, COLORREF d) {
    COLORREF out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        int idx = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        out |= COLORREF((rop >> idx) & 1) << bit;
    }
    return out;
}

DWORD ropOf(int code) { return DWORD(code) << 16; }

struct Fixture {
    TinyDC dst{3, 1}, src{3, 1};
    HBRUSH brush = 0;
    HGDIOBJ oldBrush = 0;

    // Each byte of P, S and D holds all eight bit combinations; the result
    // byte is then the code itself. The other pixels use plain colours.
    const COLORREF P[3] = {RGB(0xF0, 0xF0, 0xF0), RGB(255, 0, 0), RGB(0x12, 0x34, 0x56)};
    const COLORREF S[3] = {RGB(0xCC, 0xCC, 0xCC), RGB(0, 255, 0), RGB(0x9A, 0xBC, 0xDE)};
    const COLORREF D[3] = {RGB(0xAA, 0xAA, 0xAA), RGB(0, 0, 255), RGB(0x0F, 0x5A, 0xA5)};

    void setup(int i) {
        for (int x = 0; x < 3; ++x) {
            put(src.dc(), x, 0, S[i == 0 ? 0 : x]);
            put(dst.dc(), x, 0, D[i == 0 ? 0 : x]);
        }
        if (oldBrush) DeleteObject(SelectObject(dst.dc(), oldBrush));
        brush = CreateSolidBrush(P[i]);
        oldBrush = SelectObject(dst.dc(), brush);
    }
    ~Fixture() {
        if (oldBrush) DeleteObject(SelectObject(dst.dc(), oldBrush));
    }
};

TEST(BlitRop, EveryCodeFollowsItsTruthTable) {
    Fixture f;
    for (int code = 0; code < 256; ++code) {
        // 1:1 path.
        f.setup(0);
        ASSERT_TRUE(BitBlt(f.dst.dc(), 0, 0, 1, 1, f.src.dc(), 0, 0, ropOf(code)));
        EXPECT_EQ(f.dst.at(0, 0), RGB(code, code, code)) << "code " << code;
        // The general (stretching) path must agree: 1 → 2 pixels.
        f.setup(0);
        StretchBlt(f.dst.dc(), 0, 0, 2, 1, f.src.dc(), 0, 0, 1, 1, ropOf(code));
        EXPECT_EQ(f.dst.at(1, 0), RGB(code, code, code)) << "stretched code " << code;
    }
}

TEST(BlitRop, NamedCodesOnColours) {
    const DWORD named[] = {SRCCOPY,   SRCPAINT, SRCAND,   SRCINVERT, SRCERASE, NOTSRCCOPY,
                           NOTSRCERASE, MERGECOPY, MERGEPAINT, PATCOPY, PATPAINT, PATINVERT,
                           DSTINVERT, BLACKNESS, WHITENESS};
    Fixture f;
    for (DWORD rop : named) {
        uint8_t code = uint8_t(rop >> 16);
        f.setup(1);
        BitBlt(f.dst.dc(), 0, 0, 3, 1, f.src.dc(), 0, 0, rop);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(f.dst.at(x, 0), reference(code, f.P[1], f.S[x], f.D[x]))
                << std::hex << "rop " << rop << " pixel " << x;
    }
    // Spot checks written out by hand.
    f.setup(1);
    BitBlt(f.dst.dc(), 0, 0, 3, 1, f.src.dc(), 0, 0, SRCPAINT);  // green | blue
    EXPECT_EQ(f.dst.at(1, 0), RGB(0, 255, 255));
    f.setup(1);
    BitBlt(f.dst.dc(), 0, 0, 3, 1, f.src.dc(), 0, 0, MERGECOPY);  // red & green
    EXPECT_EQ(f.dst.at(1, 0), RGB(0, 0, 0));
    f.setup(1);
    PatBlt(f.dst.dc(), 0, 0, 3, 1, PATINVERT);  // red ^ blue
    EXPECT_EQ(f.dst.at(1, 0), RGB(255, 0, 255));
}

TEST(BlitRop, PatBltRefusesCodesThatNeedASource) {
    TinyDC t(2, 2);
    EXPECT_FALSE(PatBlt(t.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PatBlt(t.dc(), 0, 0, 2, 2, BLACKNESS));
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 4);
    // A source is not needed either for BitBlt with such a code.
    EXPECT_TRUE(BitBlt(t.dc(), 0, 0, 1, 1, 0, 0, 0, WHITENESS));
    EXPECT_EQ(t.at(0, 0), RGB(255, 255, 255));
}

TEST(BlitRop, NegativeExtentsCoverTheSameRectangle) {
    TinyDC t(4, 4);
    PatBlt(t.dc(), 3, 3, -2, -2, BLACKNESS);
    EXPECT_EQ(t.ascii(), w16test::rows({"....", ".##.", ".##.", "...."}));
}

TEST(BlitRop, HatchedBrushIsOpaqueAndFollowsTheBrushOrigin) {
    TinyDC t(8, 8, RGB(0, 255, 0));
    HBRUSH b = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(t.dc(), b);
    SetBkMode(t.dc(), TRANSPARENT);  // blits ignore the mode: the gaps take the bk colour
    SetBkColor(t.dc(), RGB(255, 255, 255));
    PatBlt(t.dc(), 0, 0, 8, 2, PATCOPY);
    EXPECT_EQ(t.ascii().substr(0, 18), ".......#\n.......#\n");
    SetBrushOrg(t.dc(), 2, 0);
    PatBlt(t.dc(), 0, 2, 8, 1, PATCOPY);
    EXPECT_EQ(t.ascii().substr(18, 9), ".#......\n");
    DeleteObject(SelectObject(t.dc(), old));
}

TEST(BlitRop, MonochromePatternBrushUsesTextAndBackgroundColours) {
    uint8_t rows[16] = {};  // 8 rows of 16 bits; checkerboard, 1 = white
    for (int i = 0; i < 8; ++i) rows[2 * i] = (i % 2) ? 0x55 : 0xAA;
    HBITMAP pat = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH b = CreatePatternBrush(pat);
    TinyDC t(4, 2);
    HGDIOBJ old = SelectObject(t.dc(), b);
    SetTextColor(t.dc(), RGB(255, 0, 0));
    SetBkColor(t.dc(), RGB(0, 0, 255));
    PatBlt(t.dc(), 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(t.ascii("R:ff0000 B:0000ff"), w16test::rows({"BRBR", "RBRB"}));
    DeleteObject(SelectObject(t.dc(), old));
    DeleteObject(pat);
}

TEST(BlitRop, NullBrushDrawsNothingWhereThePatternMatters) {
    TinyDC t(2, 1, RGB(10, 20, 30));
    HGDIOBJ old = SelectObject(t.dc(), GetStockObject(NULL_BRUSH));
    PatBlt(t.dc(), 0, 0, 2, 1, PATCOPY);
    EXPECT_EQ(t.at(0, 0), RGB(10, 20, 30));
    PatBlt(t.dc(), 0, 0, 2, 1, DSTINVERT);
    EXPECT_EQ(t.at(0, 0), RGB(245, 235, 225));
    SelectObject(t.dc(), old);
}

TEST(BlitRop, ClippedToTheDestinationsClipRegion) {
    TinyDC src(6, 4, RGB(0, 0, 0));
    TinyDC dst(6, 4);
    // Two rectangles in one band and one below: a complex clip.
    HRGN a = CreateRectRgn(0, 0, 2, 2), b = CreateRectRgn(4, 0, 6, 2), c = CreateRectRgn(1, 3, 5, 4);
    CombineRgn(a, a, b, RGN_OR);
    CombineRgn(a, a, c, RGN_OR);
    int saved = SaveDC(dst.dc());
    SelectClipRgn(dst.dc(), a);
    BitBlt(dst.dc(), 0, 0, 6, 4, src.dc(), 0, 0, SRCCOPY);
    RestoreDC(dst.dc(), saved);  // GetPixel answers only inside the clip
    EXPECT_EQ(dst.ascii(), w16test::rows({"##..##", "##..##", "......", ".####."}));
    // Logical clip rectangles follow the mapping; PatBlt clips the same way.
    dst.clear(RGB(255, 255, 255));
    saved = SaveDC(dst.dc());
    SetViewportOrg(dst.dc(), 1, 1);
    IntersectClipRect(dst.dc(), 0, 0, 2, 1);
    PatBlt(dst.dc(), -1, -1, 6, 4, BLACKNESS);
    RestoreDC(dst.dc(), saved);
    EXPECT_EQ(dst.ascii(), w16test::rows({"......", ".##...", "......", "......"}));
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(c);
}

}  // namespace
