// BitBlt and StretchBlt copies: overlapping copies within one surface,
// sources partly outside their bitmap, colour ↔ monochrome conversion,
// stretching, shrinking, mirroring and mapped extents.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/dc.h"
#include "pixels.h"

using w16test::rows;
using w16test::TinyDC;

namespace {

COLORREF tag(int x, int y) { return RGB(x * 10, y * 10, 77); }

void paintTags(const TinyDC& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) SetPixel(t.dc(), x, y, tag(x, y));
}

std::vector<COLORREF> snapshot(const TinyDC& t) {
    std::vector<COLORREF> v;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) v.push_back(t.at(x, y));
    return v;
}

struct Move {
    int x, y, w, h, xs, ys;
};

// Expected picture of a 1:1 copy within one surface, from the picture
// before; only pixels inside one of the clip rectangles change.
std::vector<COLORREF> expectedMove(const std::vector<COLORREF>& before, int W, int H, const Move& m,
                                   const std::vector<RECT>& clip = {}) {
    std::vector<COLORREF> out = before;
    auto clipped = [&](int x, int y) {
        if (clip.empty()) return false;
        for (const RECT& r : clip)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return false;
        return true;
    };
    for (int y = m.y; y < m.y + m.h; ++y)
        for (int x = m.x; x < m.x + m.w; ++x) {
            int sx = x - m.x + m.xs, sy = y - m.y + m.ys;
            if (x < 0 || y < 0 || x >= W || y >= H || sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
            if (clipped(x, y)) continue;
            out[size_t(y * W + x)] = before[size_t(sy * W + sx)];
        }
    return out;
}

TEST(BlitCopy, OverlappingMovesWithinOneSurface) {
    // Every direction, including purely horizontal and vertical moves, which
    // need the row and pixel order right.
    const Move moves[] = {{2, 3, 6, 5, 0, 0}, {0, 0, 6, 5, 2, 3}, {3, 0, 7, 8, 0, 0},
                          {0, 0, 7, 8, 3, 0}, {0, 2, 10, 6, 0, 0}, {0, 0, 10, 6, 0, 2},
                          {1, 1, 8, 8, 1, 1}, {5, 0, 5, 10, 4, 1}};
    for (const Move& m : moves) {
        TinyDC t(10, 10);
        paintTags(t);
        auto want = expectedMove(snapshot(t), 10, 10, m);
        BitBlt(t.dc(), m.x, m.y, m.w, m.h, t.dc(), m.xs, m.ys, SRCCOPY);
        EXPECT_EQ(snapshot(t), want) << m.x << "," << m.y << " from " << m.xs << "," << m.ys;
    }
}

TEST(BlitCopy, OverlappingMoveThroughAClipOfSeveralSpans) {
    // Two clip rectangles side by side on the same rows: a rightward move
    // must not read pixels the left span already wrote.
    for (int dx : {3, -3}) {
        TinyDC t(12, 4);
        paintTags(t);
        std::vector<RECT> clip = {{0, 0, 5, 4}, {6, 0, 12, 4}};
        Move m = dx > 0 ? Move{3, 0, 9, 4, 0, 0} : Move{0, 0, 9, 4, 3, 0};
        auto want = expectedMove(snapshot(t), 12, 4, m, clip);
        HRGN a = CreateRectRgnIndirect(&clip[0]), b = CreateRectRgnIndirect(&clip[1]);
        CombineRgn(a, a, b, RGN_OR);
        SelectClipRgn(t.dc(), a);
        BitBlt(t.dc(), m.x, m.y, m.w, m.h, t.dc(), m.xs, m.ys, SRCCOPY);
        SelectClipRgn(t.dc(), 0);  // GetPixel answers only inside the clip
        EXPECT_EQ(snapshot(t), want) << "dx " << dx;
        DeleteObject(a);
        DeleteObject(b);
    }
}

TEST(BlitCopy, OverlappingMoveWithOtherCodesReadsTheOldPixels) {
    TinyDC t(8, 1);
    for (int x = 0; x < 8; ++x) SetPixel(t.dc(), x, 0, RGB(1 << (x % 8), 0, 0));
    BitBlt(t.dc(), 1, 0, 7, 1, t.dc(), 0, 0, SRCPAINT);  // each pixel ORs its left neighbour
    for (int x = 1; x < 8; ++x) EXPECT_EQ(t.at(x, 0), RGB((1 << x) | (1 << (x - 1)), 0, 0));
    TinyDC m(8, 1);
    for (int x = 0; x < 8; ++x) SetPixel(m.dc(), x, 0, RGB(x, 0, 0));
    // Mirrored onto itself: the source (8, 0)-(0, 1) is the whole row.
    StretchBlt(m.dc(), 0, 0, 8, 1, m.dc(), 8, 0, -8, 1, SRCCOPY);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(m.at(x, 0), RGB(7 - x, 0, 0));
}

TEST(BlitCopy, SourceOutsideItsBitmapLeavesTheDestinationAlone) {
    TinyDC src(4, 4, RGB(0, 0, 0));
    TinyDC dst(6, 6);
    BitBlt(dst.dc(), 0, 0, 6, 6, src.dc(), -1, -2, SRCCOPY);
    EXPECT_EQ(dst.ascii(), rows({"......", "......", ".####.", ".####.", ".####.", ".####."}));
    dst.clear(RGB(255, 255, 255));
    StretchBlt(dst.dc(), 0, 0, 6, 2, src.dc(), 2, 0, 6, 2, SRCCOPY);  // runs off the right
    EXPECT_EQ(dst.ascii().substr(0, 14), "##....\n##....\n");
}

TEST(BlitCopy, MonochromeSourceTakesTheDestinationsColours) {
    uint8_t bits[4] = {0xA0, 0, 0x50, 0};  // 4×2: "W.W." / ".W.W", 1 = white
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, mono);
    TinyDC dst(4, 2);
    SetTextColor(dst.dc(), RGB(255, 0, 0));  // black source pixels
    SetBkColor(dst.dc(), RGB(0, 0, 255));    // white source pixels
    BitBlt(dst.dc(), 0, 0, 4, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.ascii("R:ff0000 B:0000ff"), rows({"BRBR", "RBRB"}));
    SelectObject(mem, old);
    DeleteObject(mono);
    DeleteDC(mem);
}

TEST(BlitCopy, ColourSourceBecomesWhiteWhereItMatchesItsBackground) {
    TinyDC src(3, 1, RGB(0, 255, 0));
    SetPixel(src.dc(), 1, 0, RGB(255, 255, 255));  // white but not the bk colour: black
    SetBkColor(src.dc(), RGB(0, 255, 0));
    HDC mem = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(mem, 3, 1);  // the DC still holds its mono bitmap
    HGDIOBJ old = SelectObject(mem, mono);
    PatBlt(mem, 0, 0, 3, 1, BLACKNESS);
    BitBlt(mem, 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mem, 2, 0), RGB(255, 255, 255));
    // Patterns on monochrome targets are black or white too.
    HBRUSH b = CreateSolidBrush(RGB(200, 200, 200));
    HGDIOBJ ob = SelectObject(mem, b);
    PatBlt(mem, 0, 0, 3, 1, PATCOPY);
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(255, 255, 255));
    DeleteObject(SelectObject(mem, ob));
    SelectObject(mem, old);
    DeleteObject(mono);
    DeleteDC(mem);
}

TEST(BlitStretch, GrowShrinkAndMirror) {
    TinyDC src(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(src.dc(), x, y, RGB(x * 50, y * 50, 0));
    TinyDC dst(8, 4);
    StretchBlt(dst.dc(), 0, 0, 8, 4, src.dc(), 0, 0, 4, 2, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.at(x, y), RGB(x / 2 * 50, y / 2 * 50, 0));
    // Shrinking with COLORONCOLOR keeps every other column.
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    dst.clear(RGB(255, 255, 255));
    StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(dst.at(1, 0), RGB(100, 0, 0));
    // Negative source or destination widths mirror; both negative do not.
    StretchBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 4, 0, -4, 1, SRCCOPY);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 0), RGB((3 - x) * 50, 0, 0));
    StretchBlt(dst.dc(), 4, 1, -4, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 1), RGB((3 - x) * 50, 0, 0));
    StretchBlt(dst.dc(), 4, 2, -4, 1, src.dc(), 4, 0, -4, 1, SRCCOPY);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 2), RGB(x * 50, 0, 0));
    // Vertical mirror.
    StretchBlt(dst.dc(), 4, 0, 1, 2, src.dc(), 1, 2, 1, -2, SRCCOPY);
    EXPECT_EQ(dst.at(4, 0), RGB(50, 50, 0));
    EXPECT_EQ(dst.at(4, 1), RGB(50, 0, 0));
}

TEST(BlitStretch, MergingModesKeepThinLinesWhenShrinking) {
    TinyDC src(4, 4);
    SetPixel(src.dc(), 1, 2, RGB(0, 0, 0));  // one black dot on white
    TinyDC dst(2, 2);
    struct Case {
        int mode;
        COLORREF bg, dot, expectAt11;
    } cases[] = {
        {BLACKONWHITE, RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)},
        {WHITEONBLACK, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        src.clear(c.bg);
        SetPixel(src.dc(), 1, 3, c.dot);  // an odd row and column: nearest sampling drops it
        SetStretchBltMode(dst.dc(), c.mode);
        dst.clear(RGB(1, 2, 3));
        StretchBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 4, 4, SRCCOPY);
        EXPECT_EQ(dst.at(0, 1), c.expectAt11) << "mode " << c.mode;
        EXPECT_EQ(dst.at(1, 1), c.bg);
        SetStretchBltMode(dst.dc(), COLORONCOLOR);
        StretchBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 4, 4, SRCCOPY);
        EXPECT_EQ(dst.at(0, 1), c.bg) << "dropped with COLORONCOLOR";
    }
}

TEST(BlitStretch, BitBltStretchesWhenTheMappingsDiffer) {
    TinyDC src(2, 2, RGB(0, 0, 0));
    SetPixel(src.dc(), 1, 1, RGB(255, 0, 0));
    TinyDC dst(4, 4);
    int saved = SaveDC(dst.dc());
    SetMapMode(dst.dc(), MM_ANISOTROPIC);
    SetWindowExt(dst.dc(), 1, 1);
    SetViewportExt(dst.dc(), 2, 2);
    BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, SRCCOPY);
    RestoreDC(dst.dc(), saved);
    EXPECT_EQ(dst.ascii("R:ff0000"), rows({"####", "####", "##RR", "##RR"}));
    // A y-up destination mapping against a y-down source mirrors vertically.
    dst.clear(RGB(255, 255, 255));
    saved = SaveDC(dst.dc());
    SetMapMode(dst.dc(), MM_ANISOTROPIC);
    SetViewportExt(dst.dc(), 2, -2);
    SetViewportOrg(dst.dc(), 0, 4);
    BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, SRCCOPY);
    RestoreDC(dst.dc(), saved);
    EXPECT_EQ(dst.at(3, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.at(3, 3), RGB(0, 0, 0));
}

}  // namespace
