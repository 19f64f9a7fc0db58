// The legend window of a graph window on the screen: shown and hidden by
// its button, sized for the curves, dragged with the mouse (also partly
// out of the graph, where the graph clips it), kept above the plot, and
// its place kept over relayouts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <w16.h>
#include <w16/headless.h>

#include "engine/engine.h"
#include "pixels.h"
#include "render/legend.h"

namespace {

const COLORREF kHostColor = RGB(255, 255, 255);
const COLORREF kGrey = RGB(192, 192, 192);

// Plain RGB of a colour the graph keeps palette-relative.
COLORREF plain(COLORREF c) { return c & 0xFFFFFF; }

LRESULT hostProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

class LegendWindow : public ::testing::Test {
protected:
    void SetUp() override {
        W16HeadlessReset();
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "LegendHost";
        ASSERT_NE(RegisterClass(&wc), 0);
        host = CreateWindow("LegendHost", "legend", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                            800, 500, 0, 0, 0, nullptr);
        ASSERT_NE(host, 0);
        makeGraph(0);
    }
    // The graph window, with extra styles.
    void makeGraph(DWORD style) {
        if (graphWnd) DestroyWindow(graphWnd);
        graphWnd = CreateWindow("Plotix", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style, 20, 20,
                                700, 440, host, (HMENU)77, 0, nullptr);
        ASSERT_NE(graphWnd, 0);
        W16PumpMessages();
        GRAPH g = settings();
        legend = g.hWndLegend;
        button = g.hWndShowLegend;
        display = g.hWndDisplay;
        ASSERT_NE(legend, 0);
        ASSERT_NE(button, 0);
    }
    void TearDown() override {
        if (GetCapture()) ReleaseCapture();
        if (IsWindow(host)) DestroyWindow(host);
        W16PumpMessages();
        EXPECT_TRUE(UnregisterClass("LegendHost", 0));
        W16HeadlessReset();
    }

    GRAPH settings() {
        GRAPH g;
        std::memset(&g, 0, sizeof g);
        EXPECT_EQ(PXGETSETTINGS(graphWnd, &g), 1);
        return g;
    }
    // Curves 0..n-1 in use, each with a name and symbol c mod 9.
    void useCurves(int n) {
        for (int c = 0; c < n; ++c) {
            PXPOINT p = {0.0, 50.0, (int16_t)c};
            ASSERT_EQ(PXADDPOINTS(graphWnd, &p, 1), 1);
            CURVE cv;
            ASSERT_EQ(PXGETCURVESETTINGS(graphWnd, &cv, c), 1);
            std::snprintf(cv.szLegend, sizeof cv.szLegend, "Sensor %c%s", 'A' + c,
                          c == 3 ? " (long name)" : "");
            cv.nSymbol = (uint8_t)(c % 9);
            ASSERT_EQ(PXSETCURVESETTINGS(graphWnd, &cv, c), 1);
        }
        PXREFRESH(graphWnd);
        W16PumpMessages();
    }

    // Mouse input at a point in a window's client coordinates.
    static POINT screenOf(HWND hWnd, int x, int y) {
        POINT pt = {(int16_t)x, (int16_t)y};
        ClientToScreen(hWnd, &pt);
        return pt;
    }
    void click(HWND hWnd) {
        RECT rc;
        GetClientRect(hWnd, &rc);
        POINT pt = screenOf(hWnd, rc.right / 2, rc.bottom / 2);
        W16InjectMouseMove(pt.x, pt.y);
        W16InjectMouseButton(pt.x, pt.y, 1, TRUE);
        W16PumpMessages();
        W16InjectMouseButton(pt.x, pt.y, 1, FALSE);
        W16PumpMessages();
    }
    // Presses inside the legend at (x, y), moves the pointer by (dx, dy) in
    // a few steps and lets go.
    void drag(int x, int y, int dx, int dy) {
        POINT pt = screenOf(legend, x, y);
        W16InjectMouseMove(pt.x, pt.y);
        W16InjectMouseButton(pt.x, pt.y, 1, TRUE);
        W16PumpMessages();
        for (int step = 1; step <= 4; ++step) {
            W16InjectMouseMove(pt.x + dx * step / 4, pt.y + dy * step / 4);
            W16PumpMessages();
        }
        W16InjectMouseButton(pt.x + dx, pt.y + dy, 1, FALSE);
        W16PumpMessages();
    }

    // Where a child is in its parent's client coordinates, and its size.
    static RECT placeOf(HWND child) {
        RECT rc;
        GetWindowRect(child, &rc);
        POINT origin = {0, 0};
        ClientToScreen(GetParent(child), &origin);
        OffsetRect(&rc, -origin.x, -origin.y);
        return rc;
    }
    // A pixel as a window's DC sees it: CLR_INVALID where the window is
    // clipped away.
    static COLORREF pixel(HWND hWnd, int x, int y) {
        HDC dc = GetDC(hWnd);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hWnd, dc);
        return c;
    }
    // The size the legend must have for the current curves.
    void expectedSize(int& w, int& h) {
        GRAPH g = settings();
        HDC dc = GetDC(graphWnd);
        HGDIOBJ old = SelectObject(dc, g.hfonth);
        int widest = 0;
        h = g.nSeparation;
        for (int c = 0; c < g.numCurves; ++c) {
            DWORD e = GetTextExtent(dc, g.curves[c].szLegend, (int)std::strlen(g.curves[c].szLegend));
            widest = std::max<int>(widest, LOWORD(e));
            h += HIWORD(e);
        }
        SelectObject(dc, old);
        ReleaseDC(graphWnd, dc);
        w = 2 * g.nSeparation + widest + g.nLegendWidth;
    }
    // Row of each curve's line sample inside the legend.
    std::vector<int> lineRows() {
        GRAPH g = settings();
        HDC dc = GetDC(graphWnd);
        HGDIOBJ old = SelectObject(dc, g.hfonth);
        std::vector<int> out;
        int y = g.nSeparation / 2;
        for (int c = 0; c < g.numCurves; ++c) {
            int h = HIWORD(GetTextExtent(dc, g.curves[c].szLegend, (int)std::strlen(g.curves[c].szLegend)));
            out.push_back(y + h / 2);
            y += h;
        }
        SelectObject(dc, old);
        ReleaseDC(graphWnd, dc);
        return out;
    }
    // The line samples show in their curves' colours.
    void expectLineSamples() {
        GRAPH g = settings();
        std::vector<int> ys = lineRows();
        const int x = g.nSeparation / 2 + 2;
        for (int c = 0; c < g.numCurves; ++c)
            EXPECT_EQ(pixel(legend, x, ys[c]), plain(g.curves[c].pen.lopnColor)) << "curve " << c;
    }
    // The button shows bitmap i of its pictures.
    void expectButtonPicture(int i) {
        BITMAP bm;
        ASSERT_NE(HLEGENDBMPS[i], 0);
        GetObject(HLEGENDBMPS[i], sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(mem, HLEGENDBMPS[i]);
        HDC dc = GetDC(button);
        int diff = 0;
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int x = 0; x < bm.bmWidth; ++x) diff += GetPixel(mem, x, y) != GetPixel(dc, x, y);
        ReleaseDC(button, dc);
        SelectObject(mem, old);
        DeleteDC(mem);
        EXPECT_EQ(diff, 0) << "button picture " << i;
    }
    void save(const std::string& name) {
        ASSERT_TRUE(W16SaveWindowPNG(host, w16test::outputPath(name).c_str()));
    }

    HWND host = 0, graphWnd = 0, legend = 0, button = 0, display = 0;
};

TEST_F(LegendWindow, ButtonShowsAndHidesTheLegendAtTheTopLeftOfThePlot) {
    useCurves(3);
    EXPECT_FALSE(IsWindowVisible(legend));
    EXPECT_EQ(settings().bShowLegend, 0);
    expectButtonPicture(0);

    click(button);
    GRAPH g = settings();
    EXPECT_EQ(g.bShowLegend, 1);
    ASSERT_TRUE(IsWindowVisible(legend));
    EXPECT_TRUE(IsWindowEnabled(legend));
    RECT rc = placeOf(legend);
    EXPECT_EQ(rc.left, g.xLeft);
    EXPECT_EQ(rc.top, g.rcClient.top + g.nSeparation / 2);
    EXPECT_EQ(g.xLegend, rc.left);
    EXPECT_EQ(g.yLegend, rc.top);
    expectButtonPicture(1);
    expectLineSamples();
    EXPECT_EQ(pixel(graphWnd, rc.left + 2, rc.top + 2), CLR_INVALID);
    save("legend_window_shown.png");

    click(button);
    EXPECT_EQ(settings().bShowLegend, 0);
    EXPECT_FALSE(IsWindowVisible(legend));
    expectButtonPicture(0);
    // The graph shows again where the legend was.
    EXPECT_NE(pixel(graphWnd, rc.left + 2, rc.top + 2), CLR_INVALID);
}

TEST_F(LegendWindow, SizedForNoneOneAndSixteenCurves) {
    click(button);
    ASSERT_TRUE(IsWindowVisible(legend));
    // No curves: only the frame, 2·sep + line length wide, sep high.
    RECT rc = placeOf(legend);
    EXPECT_EQ(rc.right - rc.left, 50);
    EXPECT_EQ(rc.bottom - rc.top, 10);
    for (int n : {1, 16}) {
        SCOPED_TRACE("curves " + std::to_string(n));
        useCurves(n);
        int w = 0, h = 0;
        expectedSize(w, h);
        rc = placeOf(legend);
        EXPECT_EQ(rc.right - rc.left, w);
        EXPECT_EQ(rc.bottom - rc.top, h);
        EXPECT_GT(h, 10 + 8 * n);
        expectLineSamples();
        save("legend_window_" + std::to_string(n) + ".png");
    }
}

TEST_F(LegendWindow, DraggedWithTheMouseAndKeptOverRelayouts) {
    useCurves(3);
    click(button);
    RECT start = placeOf(legend);
    drag(8, 4, 230, 160);
    GRAPH g = settings();
    EXPECT_EQ(g.xLegend, start.left + 230);
    EXPECT_EQ(g.yLegend, start.top + 160);
    RECT rc = placeOf(legend);
    EXPECT_EQ(rc.left, g.xLegend);
    EXPECT_EQ(rc.top, g.yLegend);
    EXPECT_EQ(rc.right - rc.left, start.right - start.left);
    EXPECT_EQ(GetCapture(), 0);
    // The button is up: moving the pointer does not move the legend.
    POINT pt = screenOf(legend, 8, 4);
    W16InjectMouseMove(pt.x + 40, pt.y + 40);
    W16PumpMessages();
    EXPECT_EQ(placeOf(legend).left, rc.left);
    save("legend_window_dragged.png");

    // A relayout keeps the place and fits the size to longer names.
    CURVE cv;
    ASSERT_EQ(PXGETCURVESETTINGS(graphWnd, &cv, 0), 1);
    std::strcpy(cv.szLegend, "A much longer name than before");
    ASSERT_EQ(PXSETCURVESETTINGS(graphWnd, &cv, 0), 1);
    PXREFRESH(graphWnd);
    W16PumpMessages();
    rc = placeOf(legend);
    EXPECT_EQ(rc.left, g.xLegend);
    EXPECT_EQ(rc.top, g.yLegend);
    int w = 0, h = 0;
    expectedSize(w, h);
    EXPECT_EQ(rc.right - rc.left, w);
    EXPECT_GT(w, start.right - start.left);

    // Hiding and showing again puts it back at the top left of the plot.
    click(button);
    click(button);
    g = settings();
    rc = placeOf(legend);
    EXPECT_EQ(rc.left, g.xLeft);
    EXPECT_EQ(rc.top, g.rcClient.top + g.nSeparation / 2);
}

// The spot grabbed stays under the pointer, also in a graph window with a
// border (positions are client coordinates of the graph).
TEST_F(LegendWindow, DragMovesByThePointerInABorderedGraph) {
    makeGraph(WS_BORDER);
    useCurves(2);
    click(button);
    RECT start = placeOf(legend);
    drag(6, 6, 37, 21);
    RECT rc = placeOf(legend);
    EXPECT_EQ(rc.left, start.left + 37);
    EXPECT_EQ(rc.top, start.top + 21);
    EXPECT_EQ(settings().xLegend, rc.left);
    EXPECT_EQ(settings().yLegend, rc.top);
}

// A drag whose capture is taken away ends: the legend does not follow a
// pointer whose button is no longer held for it.
TEST_F(LegendWindow, DragEndsWhenTheCaptureIsLost) {
    useCurves(1);
    click(button);
    RECT start = placeOf(legend);
    POINT pt = screenOf(legend, 4, 4);
    W16InjectMouseMove(pt.x, pt.y);
    W16InjectMouseButton(pt.x, pt.y, 1, TRUE);
    W16PumpMessages();
    ASSERT_EQ(GetCapture(), legend);
    SetCapture(display);
    ReleaseCapture();
    W16InjectMouseMove(pt.x + 1, pt.y + 1);  // still over the legend
    W16PumpMessages();
    W16InjectMouseMove(pt.x + 2, pt.y + 2);
    W16PumpMessages();
    EXPECT_EQ(placeOf(legend).left, start.left);
    EXPECT_EQ(GetWindowWord(legend, PXLW_DRAGGING), 0);
    W16InjectMouseButton(pt.x + 2, pt.y + 2, 1, FALSE);
    W16PumpMessages();
}

TEST_F(LegendWindow, DraggedPartlyOutsideTheGraphIsClippedByIt) {
    useCurves(2);
    click(button);
    RECT start = placeOf(legend);
    const int w = start.right - start.left;
    RECT client;
    GetClientRect(graphWnd, &client);
    // Right edge: the legend's right half lies beyond the graph window.
    const int dx = client.right - w / 2 - start.left;
    drag(5, 5, dx, 100);
    GRAPH g = settings();
    EXPECT_EQ(g.xLegend, client.right - w / 2);
    RECT rc = placeOf(legend);
    EXPECT_EQ(rc.left, g.xLegend);
    EXPECT_GT(rc.right, client.right);
    EXPECT_NE(pixel(legend, 2, 5), CLR_INVALID);
    EXPECT_EQ(pixel(legend, w - 3, 5), CLR_INVALID);
    // On the host, right of the graph: the host's own colour, no legend.
    RECT graphPlace = placeOf(graphWnd);
    HDC dc = GetDC(host);
    for (int x = graphPlace.right; x < graphPlace.right + w / 2 - 1; ++x)
        EXPECT_EQ(GetPixel(dc, x, graphPlace.top + rc.top + 5), kHostColor) << x;
    ReleaseDC(host, dc);
    save("legend_window_clipped_right.png");

    // Left edge: negative positions are kept as such.
    drag(5, 5, -(w / 2) - rc.left, 0);
    g = settings();
    EXPECT_EQ(g.xLegend, -(w / 2));
    rc = placeOf(legend);
    EXPECT_EQ(rc.left, g.xLegend);
    EXPECT_EQ(pixel(legend, 1, 5), CLR_INVALID);
    EXPECT_NE(pixel(legend, w - 3, 5), CLR_INVALID);
    save("legend_window_clipped_left.png");
}

TEST_F(LegendWindow, StaysAboveThePlotWhenThePlotRepaints) {
    useCurves(4);
    click(button);
    // Into the middle of the plot.
    GRAPH g = settings();
    RECT start = placeOf(legend);
    drag(5, 5, (g.xLeft + g.xRight) / 2 - start.left, (g.yTop + g.yBottom) / 2 - start.top);
    ASSERT_EQ(GetWindow(graphWnd, GW_CHILD), legend);
    expectLineSamples();

    // The plot repaints all over, new samples arrive, the graph lays out again.
    InvalidateRect(display, nullptr, TRUE);
    UpdateWindow(display);
    expectLineSamples();
    for (int i = 1; i <= 50; ++i) {
        PXPOINT pts[4];
        for (int c = 0; c < 4; ++c) pts[c] = {(double)i, 10.0 + 20 * c + (i % 7), (int16_t)c};
        ASSERT_EQ(PXADDPOINTS(graphWnd, pts, 4), 1);
        W16PumpMessages();
    }
    expectLineSamples();
    PXREFRESH(graphWnd);
    W16PumpMessages();
    EXPECT_EQ(GetWindow(graphWnd, GW_CHILD), legend);
    expectLineSamples();
    // The plot itself is painted around the legend, never over it.
    g = settings();
    RECT rc = placeOf(legend);
    POINT below = {(int16_t)(rc.left + 3 - g.xLeft), (int16_t)(rc.bottom + 3 - g.yTop)};
    EXPECT_NE(pixel(display, below.x, below.y), CLR_INVALID);
    EXPECT_EQ(pixel(display, rc.left + 3 - g.xLeft, rc.top + 3 - g.yTop), CLR_INVALID);
    save("legend_window_over_plot.png");
}

}  // namespace
