// A GRAPH record for painting tests without a window: a plot of a given
// size at (0, 0) of a memory bitmap, its own pens, brush and font, and
// curves whose buffers are filled the way the point intake fills them.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/common.h"
#include "pixels.h"
#include "render/render.h"

namespace rendertest {

const COLORREF kBack = RGB(0, 0, 0);
const COLORREF kGridColor = RGB(255, 255, 255);
const COLORREF kTicsColor = RGB(0, 0, 0);

class RenderGraph {
public:
    // A plot of w × h pixels drawn at (0, 0): xLeft 0, yTop 0.
    RenderGraph(int w, int h) {
        std::memset(&g, 0, sizeof g);
        g.logBase = 10;
        g.logBaseLog = std::log(10.0);
        g.xMin = 0;
        g.xMax = 100;
        g.yMin = 0;
        g.yMax = 100;
        g.ytic = 10;
        g.xtic = 10;
        g.bufferLen = 500;
        g.bUpdatable = 1;
        g.nSeparation = 10;
        g.nTicSize = 6;
        g.nSymbolWidth = 6;
        g.nLegendWidth = 30;
        g.nDotLength = 120;
        g.xLastTic = -8653.34623753;
        setPlot(0, 0, w, h);
        g.background = kBack;
        g.hbrush = CreateSolidBrush(kBack);
        g.penGrid.lopnStyle = PS_DOT;
        g.penGrid.lopnWidth.x = 1;
        g.penGrid.lopnColor = kGridColor;
        g.hpenGrid = CreatePen(PS_DOT, 1, kGridColor);
        g.penTics.lopnColor = kTicsColor;
        g.hpenTics = CreatePen(PS_SOLID, 1, kTicsColor);
        g.hfonth = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    }
    ~RenderGraph() {
        for (int c = 0; c < 16; ++c) {
            if (g.hCurveData[c]) GlobalFree(g.hCurveData[c]);
            if (g.curves[c].hPen) DeleteObject(g.curves[c].hPen);
            if (g.curves[c].alarmLow.hPen) DeleteObject(g.curves[c].alarmLow.hPen);
            if (g.curves[c].alarmHigh.hPen) DeleteObject(g.curves[c].alarmHigh.hPen);
        }
        DeleteObject(g.hbrush);
        DeleteObject(g.hpenGrid);
        DeleteObject(g.hpenTics);
        DeleteObject(g.hfonth);
    }
    RenderGraph(const RenderGraph&) = delete;
    RenderGraph& operator=(const RenderGraph&) = delete;

    void setPlot(int left, int top, int right, int bottom) {
        g.xLeft = (int16_t)left;
        g.yTop = (int16_t)top;
        g.xRight = (int16_t)right;
        g.yBottom = (int16_t)bottom;
        CALCULATESCALE(&g);
    }
    void setX(double xMin, double xMax) {
        g.xMin = xMin;
        g.xMax = xMax;
        CALCULATESCALE(&g);
    }
    void setY(double yMin, double yMax) {
        g.yMin = yMin;
        g.yMax = yMax;
        CALCULATESCALE(&g);
    }

    // Curve c in use with an empty buffer and a solid pen.
    CURVE& useCurve(int c, COLORREF color, int width = 1) {
        g.hCurveData[c] = GlobalAlloc(GHND, (DWORD)g.bufferLen * sizeof(VALUE));
        CURVE& cv = g.curves[c];
        cv.lCurData = -1;
        cv.lLastDrawnData = -1;
        cv.pen.lopnColor = color;
        cv.pen.lopnWidth.x = (int16_t)width;
        cv.hPen = CreatePen(PS_SOLID, width, color);
        if (g.numCurves < c + 1) g.numCurves = (uint16_t)(c + 1);
        return cv;
    }
    void setAlarmPen(ALARM& a, int style, COLORREF color) {
        if (a.hPen) DeleteObject(a.hPen);
        a.pen.lopnStyle = (uint16_t)style;
        a.pen.lopnWidth.x = 1;
        a.pen.lopnColor = color;
        a.hPen = CreatePen(style, 1, color);
    }
    // The next sample of curve c, its row computed by the scaling code.
    void store(int c, double x, double y) {
        CURVE& cv = g.curves[c];
        ++cv.lCurData;
        auto* v = (LPVALUE)GlobalLock(g.hCurveData[c]);
        VALUE& slot = v[cv.lCurData % g.bufferLen];
        slot.value = (float)y;
        slot.xValue = x;
        CALCULATEYVALUE(&g, &slot);
        GlobalUnlock(g.hCurveData[c]);
    }
    // The newest sample's row set by hand.
    void setNewestRow(int c, LONG row) {
        auto* v = (LPVALUE)GlobalLock(g.hCurveData[c]);
        v[g.curves[c].lCurData % g.bufferLen].y = row;
        GlobalUnlock(g.hCurveData[c]);
    }

    // PAINTCURVES over the whole plot, or over a strip with drawing
    // clipped to it as an update region would clip it.
    void paint(HDC dc, BOOL bPrint = FALSE) {
        RECT rc = {0, 0, (int16_t)(g.xRight - g.xLeft), (int16_t)(g.yBottom - g.yTop)};
        paintStrip(dc, rc, bPrint);
    }
    void paintStrip(HDC dc, RECT rc, BOOL bPrint = FALSE) {
        int saved = SaveDC(dc);
        IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
        SetBkColor(dc, g.background);
        PAINTCURVES(&g, dc, &rc, bPrint);
        RestoreDC(dc, saved);
    }

    GRAPH g;
};

// Pixels of two pictures that differ, as "(x,y)" items, at most `limit`.
inline std::string differences(const w16test::TinyDC& a, const w16test::TinyDC& b,
                               int limit = 20) {
    std::string out;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) {
                if (n < limit) out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                ++n;
            }
    if (n > limit) out += " and " + std::to_string(n - limit) + " more";
    return out;
}

}  // namespace rendertest
