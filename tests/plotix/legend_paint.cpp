// The legend box drawn on a bitmap: its size for 0, 1 and 16 curves, each
// row's line sample, symbol and name, the raised frame on screen and the
// black frame with white inside on a printed page.
#include <algorithm>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "render/legend.h"
#include "render_graph.h"

namespace {

using rendertest::RenderGraph;
using w16test::TinyDC;

const COLORREF kGrey = RGB(192, 192, 192);
const COLORREF kDark = RGB(128, 128, 128);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

const COLORREF kColors[16] = {
    RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(255, 0, 255), RGB(0, 255, 255), RGB(128, 128, 128), RGB(0, 0, 128),
    RGB(0, 128, 0),   RGB(128, 0, 0),   RGB(128, 128, 0),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(255, 255, 255), RGB(160, 160, 160), RGB(64, 64, 64)};

// Names of varying length, one of them empty: an empty name still takes a
// row of the font's height.
const char* const kNames[16] = {"Pressure", "T",        "Flow rate in l/min", "Level",
                                "",         "Curve 6",  "Valve 7",            "Speed",
                                "Torque",   "Curve 10", "Power",              "Curve 12",
                                "Humidity", "White",    "Grey",               "Dark"};

// Curves 0..n-1 with the colours and names above; curve c has symbol c mod 9.
void addCurves(RenderGraph& rg, int n) {
    for (int c = 0; c < n; ++c) {
        CURVE& cv = rg.useCurve(c, kColors[c]);
        std::strcpy(cv.szLegend, kNames[c]);
        cv.nSymbol = (uint8_t)(c % 9);
    }
}

DWORD extent(RenderGraph& rg, HDC dc, const char* s) {
    HGDIOBJ old = SelectObject(dc, rg.g.hfonth);
    DWORD e = GetTextExtent(dc, s, (int)std::strlen(s));
    SelectObject(dc, old);
    return e;
}

// Top of each row in a box drawn at (0, 0).
std::vector<int> rowTops(RenderGraph& rg, HDC dc) {
    std::vector<int> out;
    int y = rg.g.nSeparation / 2;
    for (int c = 0; c < rg.g.numCurves; ++c) {
        out.push_back(y);
        y += HIWORD(extent(rg, dc, rg.g.curves[c].szLegend));
    }
    return out;
}

// The box drawn on screen as the legend window draws it, at (0, 0) of a
// bitmap of its size on the window grey.
struct Drawn {
    Drawn(RenderGraph& rg, BOOL bPrint = FALSE) : probe(4, 4) {
        GETLEGENDSIZE(&rg.g, probe.dc(), &w, &h);
        dc = std::make_unique<TinyDC>(w, h, kGrey);
        RECT rc = {0, 0, (int16_t)w, (int16_t)h};
        SetBkColor(dc->dc(), kGrey);
        PAINTLEGEND(&rg.g, dc->dc(), &rc, bPrint);
    }
    TinyDC probe;
    std::unique_ptr<TinyDC> dc;
    int w = 0, h = 0;
};

// The picture magnified three times, for a look by eye.
void savePicture(const TinyDC& dc, const std::string& name) {
    TinyDC big(dc.width() * 3, dc.height() * 3);
    StretchBlt(big.dc(), 0, 0, big.width(), big.height(), dc.dc(), 0, 0, dc.width(), dc.height(),
               SRCCOPY);
    big.save(name);
}

TEST(LegendPaint, SizeFollowsCurvesTextsAndScale) {
    struct Case {
        int curves, sep, lineLen;
    };
    for (Case k : {Case{0, 10, 30}, Case{1, 10, 30}, Case{16, 10, 30}, Case{16, 30, 90}}) {
        SCOPED_TRACE("curves " + std::to_string(k.curves) + " sep " + std::to_string(k.sep));
        RenderGraph rg(200, 200);
        addCurves(rg, k.curves);
        rg.g.nSeparation = (int16_t)k.sep;
        rg.g.nLegendWidth = (int16_t)k.lineLen;
        TinyDC dc(4, 4);
        int widest = 0, height = 0;
        for (int c = 0; c < k.curves; ++c) {
            widest = std::max<int>(widest, LOWORD(extent(rg, dc.dc(), kNames[c])));
            height += HIWORD(extent(rg, dc.dc(), kNames[c]));
        }
        if (k.curves) {
            ASSERT_GT(height, 0);
        }
        HGDIOBJ fontBefore = GetCurrentObject(dc.dc(), OBJ_FONT);
        int w = -1, h = -1;
        GETLEGENDSIZE(&rg.g, dc.dc(), &w, &h);
        EXPECT_EQ(w, 2 * k.sep + widest + k.lineLen);
        EXPECT_EQ(h, k.sep + height);
        EXPECT_EQ(GetCurrentObject(dc.dc(), OBJ_FONT), fontBefore);
    }
}

TEST(LegendPaint, NoCurvesShowsOnlyTheFrame) {
    RenderGraph rg(200, 200);
    Drawn d(rg);
    ASSERT_EQ(d.w, 50);
    ASSERT_EQ(d.h, 10);
    const TinyDC& dc = *d.dc;
    savePicture(dc, "legend_none.png");
    // Raised: lit along the top and left, shadowed along the bottom and right.
    EXPECT_EQ(dc.at(1, 0), kWhite);
    EXPECT_EQ(dc.at(0, 5), kWhite);
    EXPECT_EQ(dc.at(25, 9), kDark);
    EXPECT_EQ(dc.at(49, 5), kDark);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 49; ++x) ASSERT_EQ(dc.at(x, y), kGrey) << x << "," << y;
}

TEST(LegendPaint, EveryRowShowsLineSymbolAndName) {
    for (int n : {1, 16}) {
        SCOPED_TRACE("curves " + std::to_string(n));
        RenderGraph rg(200, 200);
        addCurves(rg, n);
        // A curve drawn without lines still has its line sample.
        rg.g.curves[0].bNoLine = 1;
        Drawn d(rg);
        const TinyDC& dc = *d.dc;
        savePicture(dc, "legend_" + std::to_string(n) + ".png");

        const int left = rg.g.nSeparation / 2;
        const int lineLen = rg.g.nLegendWidth;
        const int mid = left + lineLen / 2;
        const int sw = rg.g.nSymbolWidth;
        const int textLeft = left + rg.g.nSeparation + lineLen;
        std::vector<int> tops = rowTops(rg, dc.dc());
        for (int c = 0; c < n; ++c) {
            SCOPED_TRACE("row " + std::to_string(c));
            const COLORREF col = kColors[c];
            const DWORD e = extent(rg, dc.dc(), kNames[c]);
            const int rowH = HIWORD(e), tw = LOWORD(e);
            const int y = tops[c] + rowH / 2;
            // Both ends of the line sample, clear of any symbol, and nothing
            // in the gap before the name.
            EXPECT_EQ(dc.at(left + 1, y), col);
            EXPECT_EQ(dc.at(left + lineLen - 1, y), col);
            EXPECT_EQ(dc.at(left + lineLen + 2, y), kGrey);
            // The symbol: "none" and "dot" leave the space above the line
            // empty; the cross reaches its corner; the others cover the
            // point halfway up.
            const int s = c % 9;
            const COLORREF above = dc.at(mid, y - sw / 2);
            if (s == PXSYM_NONE || s == PXSYM_DOT) EXPECT_EQ(above, kGrey);
            else if (s == PXSYM_CROSS) EXPECT_EQ(dc.at(mid - sw / 2, y - sw / 2), col);
            else EXPECT_NE(above, kGrey);
            // The name: black ink in its place within the row.
            int ink = 0;
            for (int yy = tops[c]; yy < tops[c] + rowH; ++yy)
                for (int xx = textLeft; xx < textLeft + tw; ++xx) ink += dc.at(xx, yy) == kBlack;
            if (kNames[c][0]) EXPECT_GT(ink, 3);
            else EXPECT_EQ(ink, 0);
        }
        // The margin under the last row stays empty.
        for (int x = 1; x < d.w - 1; ++x) EXPECT_EQ(dc.at(x, d.h - 2), kGrey) << x;
        // No clip is left behind: the whole bitmap can be drawn on.
        RECT box;
        GetClipBox(dc.dc(), &box);
        EXPECT_EQ(box.right - box.left, d.w);
        EXPECT_EQ(box.bottom - box.top, d.h);
    }
}

TEST(LegendPaint, TextsLongerThanTheBoxAreClippedInsideTheFrame) {
    RenderGraph rg(200, 200);
    addCurves(rg, 2);
    TinyDC probe(4, 4);
    int w = 0, h = 0;
    GETLEGENDSIZE(&rg.g, probe.dc(), &w, &h);
    // A box narrower than the texts: nothing may reach the frame or beyond.
    const int narrow = w - 30;
    TinyDC dc(w, h, kGrey);
    RECT rc = {0, 0, (int16_t)narrow, (int16_t)h};
    SetBkColor(dc.dc(), kGrey);
    PAINTLEGEND(&rg.g, dc.dc(), &rc, FALSE);
    for (int y = 1; y < h - 1; ++y) {
        EXPECT_EQ(dc.at(narrow - 1, y), kDark) << y;
        for (int x = narrow - rg.g.nSeparation / 2; x < narrow - 1; ++x)
            EXPECT_EQ(dc.at(x, y), kGrey) << x << "," << y;
        for (int x = narrow; x < w; ++x) EXPECT_EQ(dc.at(x, y), kGrey) << x << "," << y;
    }
}

TEST(LegendPaint, SymbolsAreFilledWithThePlotBackground) {
    RenderGraph rg(200, 200);
    addCurves(rg, 3);  // curve 2 has the square
    Drawn d(rg);
    const int mid = rg.g.nSeparation / 2 + rg.g.nLegendWidth / 2;
    const int y = rowTops(rg, d.dc->dc())[2] + HIWORD(extent(rg, d.dc->dc(), kNames[2])) / 2;
    EXPECT_EQ(d.dc->at(mid - 2, y - 2), rendertest::kBack);
    EXPECT_EQ(d.dc->at(mid - rg.g.nSymbolWidth, y - 2), kColors[2]);
}

TEST(LegendPaint, PrintedWithBlackFrameAndWhiteInside) {
    RenderGraph rg(200, 200);
    addCurves(rg, 3);
    const COLORREF page = RGB(230, 230, 200);
    TinyDC dc(180, 90, page);
    int w = 0, h = 0;
    GETLEGENDSIZE(&rg.g, dc.dc(), &w, &h);
    ASSERT_LT(20 + w, dc.width());
    ASSERT_LT(15 + h, dc.height());
    SetBkColor(dc.dc(), kWhite);
    PRINTLEGEND(&rg.g, dc.dc(), 20, 15);
    savePicture(dc, "legend_print.png");
    // Frame along the whole rectangle, interior white, outside untouched.
    EXPECT_EQ(dc.at(20, 15), kBlack);
    EXPECT_EQ(dc.at(20 + w - 1, 15 + h - 1), kBlack);
    EXPECT_EQ(dc.at(20 + w / 2, 15), kBlack);
    EXPECT_EQ(dc.at(21, 16), kWhite);
    EXPECT_EQ(dc.at(20 + w - 2, 15 + h - 2), kWhite);
    EXPECT_EQ(dc.at(19, 15), page);
    EXPECT_EQ(dc.at(20 + w, 15 + h), page);
    // The square of curve 2 is white inside, where the screen has the plot colour.
    const int left = 20 + rg.g.nSeparation / 2;
    const int mid = left + rg.g.nLegendWidth / 2;
    const int y = 15 + rowTops(rg, dc.dc())[2] + HIWORD(extent(rg, dc.dc(), kNames[2])) / 2;
    EXPECT_EQ(dc.at(mid - 2, y - 2), kWhite);
    EXPECT_EQ(dc.at(mid - rg.g.nSymbolWidth, y - 2), kColors[2]);
    EXPECT_EQ(dc.at(left + 1, y), kColors[2]);
}

}  // namespace
