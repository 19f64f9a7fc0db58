// Layout and painting of the graph window: the plot area for the edge cases
// of titles, the button bar and label lines, the children's places, the
// partial repaint of the x label band, titles and logo, the label width
// feedback, the shared drawing routines and PXREFRESH.
#include <string>

#include "live_window.h"

namespace livetest {
namespace {

using w16test::rows;
using w16test::TinyDC;

const COLORREF kLightGrey = RGB(192, 192, 192);
const COLORREF kMagenta = RGB(255, 0, 255);

class Layout : public LiveTest {
protected:
    // Fixed y axis 0..100, so that the y labels (and the plot's left edge)
    // stay put whatever else changes.
    void SetUp() override {
        LiveTest::SetUp();
        change([](GRAPH& g) {
            g.bAutoscale = 0;
            g.yMin = 0;
            g.yMax = 100;
        });
    }
    // Height of a text in one of the record's fonts.
    int textHeight(HFONT font, const char* s) {
        HDC dc = GetDC(graph);
        HGDIOBJ old = SelectObject(dc, font);
        int h = HIWORD(GetTextExtent(dc, s, (int)std::strlen(s)));
        SelectObject(dc, old);
        ReleaseDC(graph, dc);
        return h;
    }
    int textWidth(HFONT font, const char* s) {
        HDC dc = GetDC(graph);
        HGDIOBJ old = SelectObject(dc, font);
        int w = LOWORD(GetTextExtent(dc, s, (int)std::strlen(s)));
        SelectObject(dc, old);
        ReleaseDC(graph, dc);
        return w;
    }
    void setTitle(const char* text, int graved = 0, int embossed = 0, int border = 0) {
        TITLE t;
        ASSERT_EQ(PXGETTITLE(graph, &t), 1);
        std::strcpy(t.szTitle, text);
        t.bGraved = (int16_t)graved;
        t.bEmbossed = (int16_t)embossed;
        t.bBorder = (int16_t)border;
        ASSERT_EQ(PXSETTITLE(graph, &t), 1);
        W16PumpMessages();
    }
    // Where a child sits in the graph window's client area.
    RECT placeOf(HWND child) {
        RECT rc;
        GetWindowRect(child, &rc);
        POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
        MapWindowPoints(0, graph, pts, 2);
        return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
    }
};

void expectRect(RECT r, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(r.left, x) << what;
    EXPECT_EQ(r.top, y) << what;
    EXPECT_EQ(r.right - r.left, w) << what;
    EXPECT_EQ(r.bottom - r.top, h) << what;
}

// ---- Plot area ------------------------------------------------------------------------

// No title: the plot starts one margin below the top. A title adds its
// height and another margin.
TEST_F(Layout, TitleBandOnlyWithATitle) {
    EXPECT_EQ(record()->yTop, record()->rcClient.top + 10);
    setTitle("Temperatures");
    const int h = textHeight(record()->hfontTitle, "Temperatures");
    EXPECT_GT(h, 10);
    EXPECT_EQ(record()->yTop, record()->rcClient.top + 10 + h + 10);
}

// Margins around the plot: right one margin; left 3/2 margin, the label
// column and the tic; bottom: the tics, half a margin, one label line, the
// margin, and the bar of 2 margins and 40 pixels.
TEST_F(Layout, PlotAreaFromTheMargins) {
    GraphLock g = record();
    const int h = textHeight(g->hfonth, "100");
    const int w = textWidth(g->hfonth, "100");
    EXPECT_EQ(+g->yAxisLabelWidth, w);
    EXPECT_EQ(g->xRight, g->rcClient.right - 10);
    EXPECT_EQ(g->xLeft, 15 + w + 6);
    EXPECT_EQ(g->yScaleTop, g->rcClient.bottom - 10 - 60);
    EXPECT_EQ(g->yBottom, g->yScaleTop - h - 5 - 6);
}

// Without the bar the children are hidden and disabled and the plot reaches
// 2 margins and 40 pixels lower; there is no groove.
TEST_F(Layout, WithoutTheBar) {
    const int yBottom = record()->yBottom;
    const int groove = record()->rcClient.bottom - 10 - 40 - 10;
    EXPECT_NE(Picture(graph).at(300, groove), kLightGrey);
    ASSERT_EQ(PXSHOWALLOBJECTS(graph, FALSE), 1);
    W16PumpMessages();
    GraphLock g = record();
    EXPECT_EQ(g->yBottom, yBottom + 60);
    for (HWND child : {g->hWndScroll, g->hWndPrint, g->hWndSettings, g->hWndShowLegend,
                       g->hWndUnzoom, g->hWndMouseTrack}) {
        EXPECT_FALSE(IsWindowVisible(child)) << child;
        EXPECT_FALSE(IsWindowEnabled(child)) << child;
    }
    EXPECT_TRUE(IsWindowVisible(g->hWndDisplay));
    // The groove ran the whole width; the plot now covers the middle of its
    // row, the right margin shows it is gone.
    Picture p(graph);
    for (int x = g->xRight + 2; x < p.width() - 1; ++x)
        EXPECT_EQ(p.at(x, groove), kLightGrey) << x;
}

// A date line and a time line under each tic: one more line reserved.
TEST_F(Layout, DateAndTimeReserveTwoLabelLines) {
    change([](GRAPH& g) { g.wTimeFormat = 0x0001; });
    const int oneLine = record()->yBottom;
    change([](GRAPH& g) { g.wTimeFormat = 0x0100; });
    EXPECT_EQ(record()->yBottom, oneLine);
    change([](GRAPH& g) { g.wTimeFormat = 0x0301; });
    EXPECT_EQ(record()->yBottom, oneLine - textHeight(record()->hfonth, "100"));
}

// An x label goes under the tic labels, a y label left of the tic labels.
TEST_F(Layout, AxisLabelsTakeTheirBands) {
    GRAPH before = settings();
    change([](GRAPH& g) {
        std::strcpy(g.szXLabel, "seconds");
        std::strcpy(g.szYLabel, "volts");
    });
    GraphLock g = record();
    const int hx = textHeight(g->hfonth, "seconds");
    const int hy = textHeight(g->hfontv, "volts");
    EXPECT_EQ(g->yBottom, before.yBottom - hx - 10);
    EXPECT_EQ(g->yScaleTop, before.yScaleTop - hx);
    EXPECT_EQ(g->xLeft, before.xLeft + hy + 10);
}

// Fixed labels up to "100", then up to "10000": after the automatic
// relayout the left edge has moved by the difference of their widths.
TEST_F(Layout, PlotFollowsTheWidthOfTheYLabels) {
    const int left = record()->xLeft;
    change([](GRAPH& g) { g.yMax = 10000; });
    GraphLock g = record();
    const int w100 = textWidth(g->hfonth, "100"), w10000 = textWidth(g->hfonth, "10000");
    EXPECT_EQ(+g->yAxisLabelWidth, w10000);
    EXPECT_EQ(g->xLeft, left + w10000 - w100);
    EXPECT_EQ(placeOf(g->hWndDisplay).left, g->xLeft);
}

// ---- Children ----------------------------------------------------------------------------

TEST_F(Layout, ChildrenOnTheButtonBar) {
    GraphLock g = record();
    const int row = g->rcClient.bottom - 50;
    expectRect(placeOf(g->hWndScroll), 10, row, 250, 40, "scaler");
    expectRect(placeOf(g->hWndPrint), 270, row, 64, 40, "print");
    expectRect(placeOf(g->hWndSettings), 344, row, 64, 40, "settings");
    expectRect(placeOf(g->hWndShowLegend), 418, row + 1, 64, 40, "legend");
    expectRect(placeOf(g->hWndUnzoom), 492, row, 64, 40, "unzoom");
    expectRect(placeOf(g->hWndMouseTrack), 569, row + 3, g->xRight - 566 - 6, 34, "read-out");
    expectRect(placeOf(g->hWndDisplay), g->xLeft, g->yTop, g->xRight - g->xLeft,
               g->yBottom - g->yTop, "plot");
    for (HWND child : {g->hWndScroll, g->hWndPrint, g->hWndSettings, g->hWndShowLegend,
                       g->hWndMouseTrack})
        EXPECT_TRUE(IsWindowVisible(child) && IsWindowEnabled(child)) << child;
    // Nothing to unzoom: shown but disabled.
    EXPECT_TRUE(IsWindowVisible(g->hWndUnzoom));
    EXPECT_FALSE(IsWindowEnabled(g->hWndUnzoom));
}

class NarrowLayout : public Layout {
protected:
    NarrowLayout() { hostSize(500, 400); }
};

TEST_F(NarrowLayout, ReadOutWidthNeverNegative) {
    GraphLock g = record();
    ASSERT_LT(g->xRight - 566 - 6, 0);
    RECT r = placeOf(g->hWndMouseTrack);
    EXPECT_EQ(r.right - r.left, 0);
}

// ---- Painting --------------------------------------------------------------------------------

// A paint request inside the x label band redraws the tics and labels
// there (and the window frame's ends crossing it), nothing else.
TEST_F(Layout, XLabelBandRepaintsOnlyTheXScale) {
    setTitle("Title");
    Picture before(graph);
    GraphLock g = record();
    HDC dc = GetDC(graph);
    HBRUSH magenta = CreateSolidBrush(kMagenta);
    FillRect(dc, &g->rcClient, magenta);
    DeleteObject(magenta);
    ReleaseDC(graph, dc);
    RECT band = {0, (int16_t)(g->yBottom + 1), g->rcClient.right, g->yScaleTop};
    InvalidateRect(graph, &band, TRUE);
    UpdateWindow(graph);
    Picture after(graph);
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); x += (y > g->yBottom && y < g->yScaleTop) ? 1 : 5) {
            if (y > g->yBottom && y < g->yScaleTop) {
                ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
            } else if (y < g->yTop - 1 || (x < g->xLeft - 1 && y < g->yBottom)) {
                ASSERT_EQ(after.at(x, y), kMagenta) << x << "," << y;
            }
        }
}

TEST_F(Layout, NothingIsPaintedWhileNotUpdatable) {
    setTitle("Title", 0, 0, 1);
    GRAPH g = settings();
    TinyDC dc(g.rcClient.right, g.rcClient.bottom);
    g.bUpdatable = 0;
    PAINTMAINWINDOW(&g, dc.dc(), FALSE);
    EXPECT_EQ(dc.count(RGB(255, 255, 255)), dc.width() * dc.height());
    g.bUpdatable = 1;
    PAINTMAINWINDOW(&g, dc.dc(), FALSE);
    EXPECT_LT(dc.count(RGB(255, 255, 255)), dc.width() * dc.height());
}

// Graved (white below right, grey above left) wins over embossed.
TEST_F(Layout, GravedAndEmbossedIsDrawnGraved) {
    setTitle("Relief");
    auto title = [&](int graved, int embossed) {
        GRAPH g = settings();
        g.title.bGraved = (int16_t)graved;
        g.title.bEmbossed = (int16_t)embossed;
        auto dc = std::make_unique<TinyDC>(g.rcClient.right, g.yTop, kLightGrey);
        PAINTMAINWINDOW(&g, dc->dc(), FALSE);
        return dc;
    };
    auto both = title(1, 1), graved = title(1, 0), embossed = title(0, 1), plain = title(0, 0);
    EXPECT_EQ(differences(*both, *graved), "");
    EXPECT_NE(differences(*both, *embossed), "");
    EXPECT_NE(differences(*graved, *plain), "");
}

// A bordered title longer than the room left of it starts at the plot's
// left edge, clipped to its box: nothing of it left of xLeft.
TEST_F(NarrowLayout, LongBorderedTitleIsClampedToThePlot) {
    setTitle("A very long title that cannot possibly fit into the room above the plot area..",
             0, 0, 1);
    GraphLock g = record();
    Picture p(graph);
    bool drawn = false;
    // Above the top y tic label, which rises from the plot's top edge.
    const int labelTop = g->yTop - textHeight(g->hfonth, "100");
    for (int y = g->rcClient.top + 5; y < labelTop; ++y) {
        for (int x = 1; x < g->xLeft; ++x) ASSERT_EQ(p.at(x, y), kLightGrey) << x << "," << y;
        drawn = drawn || p.at(g->xLeft + 20, y) != kLightGrey;
    }
    EXPECT_TRUE(drawn);
}

// The logo ends at the plot's right edge, as tall as the title box; it is
// drawn only with a title.
TEST_F(Layout, LogoBesideTheTitleOnly) {
    ASSERT_EQ(PXSETWMFLOGO((w16test::dataPath("wmf/fish.wmf")).c_str()), 1);
    PXREFRESH(graph);
    W16PumpMessages();
    auto titleBand = [&]() {
        GraphLock g = record();
        Picture p(graph);
        int painted = 0;
        for (int y = 1; y < g->yTop - 1; ++y)
            for (int x = g->xLeft; x < p.width() - 1; ++x) painted += p.at(x, y) != kLightGrey;
        return painted;
    };
    EXPECT_EQ(titleBand(), 0);
    setTitle("Fish");
    {
        GraphLock g = record();
        Picture p(graph);
        const int top = g->rcClient.top + 10, bottom = g->yTop - 10;
        const int width = MulDiv(RECTMETA.right - RECTMETA.left, bottom - top,
                                 RECTMETA.bottom - RECTMETA.top);
        int logo = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = g->xRight - width; x < g->xRight; ++x) logo += p.at(x, y) != kLightGrey;
            for (int x = g->xRight + 1; x < p.width() - 1; ++x)
                ASSERT_EQ(p.at(x, y), kLightGrey) << x << "," << y;
        }
        EXPECT_GT(logo, width);
    }
    DeleteMetaFile(HMETAFILELOGO);
    HMETAFILELOGO = 0;
}

// ---- Shared drawing ---------------------------------------------------------------------------

TEST(SharedDrawing, BordersRaisedAndSunken) {
    TinyDC raised(5, 4, kLightGrey), sunken(5, 4, kLightGrey);
    RECT rc = {0, 0, 5, 4};
    DRAWBORDER(raised.dc(), &rc, FALSE);
    DRAWBORDER(sunken.dc(), &rc, TRUE);
    EXPECT_EQ(raised.ascii("W:ffffff D:808080 g:c0c0c0"), rows({"WWWWg", "WgggD", "WgggD", "gDDDD"}));
    EXPECT_EQ(sunken.ascii("W:ffffff D:808080 g:c0c0c0"), rows({"DDDDg", "DgggW", "DgggW", "gWWWW"}));
}

TEST(SharedDrawing, BitmapCopiedWhole) {
    HBITMAP bmp = W16LoadBMPFile(w16test::dataPath("res/rgb3x2.bmp").c_str());
    ASSERT_NE(bmp, 0);
    TinyDC src(3, 2), dst(6, 4);
    HGDIOBJ old = SelectObject(src.dc(), bmp);
    std::vector<COLORREF> want;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) want.push_back(src.at(x, y));
    SelectObject(src.dc(), old);
    DRAWBITMAP(dst.dc(), bmp, 2, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.at(2 + x, 1 + y), want[y * 3 + x]);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            if (x < 2 || y < 1 || y > 2) {
                EXPECT_EQ(dst.at(x, y), RGB(255, 255, 255)) << x << y;
            }
    DeleteObject(bmp);
}

TEST_F(Layout, MoveShowEnableWindow) {
    HWND child = CreateWindow("STATIC", "x", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, host, (HMENU)9, 0,
                              nullptr);
    MOVESHOWENABLEWINDOW(child, 3, 4, 20, 10, FALSE);
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_FALSE(IsWindowEnabled(child));
    MOVESHOWENABLEWINDOW(child, 7, 8, 30, 12, TRUE);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(IsWindowEnabled(child));
    RECT rc;
    GetWindowRect(child, &rc);
    POINT pt = {rc.left, rc.top};
    ScreenToClient(host, &pt);
    EXPECT_EQ(pt.x, 7);
    EXPECT_EQ(pt.y, 8);
    EXPECT_EQ(rc.right - rc.left, 30);
    DestroyWindow(child);
}

// ---- Refresh ----------------------------------------------------------------------------------

std::string g_box;
int recordBox(HWND, LPCSTR text, LPCSTR, UINT) {
    g_box = text;
    return IDOK;
}

TEST_F(Layout, RefreshRepaintsEverything) {
    Picture before(graph);
    HDC dc = GetDC(display());
    RECT rc = {0, 0, 50, 50};
    HBRUSH magenta = CreateSolidBrush(kMagenta);
    FillRect(dc, &rc, magenta);
    DeleteObject(magenta);
    ReleaseDC(display(), dc);
    EXPECT_EQ(PXREFRESH(graph), 1);
    W16PumpMessages();
    EXPECT_EQ(differences(Picture(graph).dc(), before.dc()), "");

    W16MSGBOXHOOK old = W16SetMessageBoxHook(recordBox);
    g_box.clear();
    EXPECT_EQ(PXREFRESH(host), 0);
    W16SetMessageBoxHook(old);
    EXPECT_EQ(g_box, "This is not a Plotix window");
}

}  // namespace
}  // namespace livetest
