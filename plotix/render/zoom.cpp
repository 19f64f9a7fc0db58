// Mouse over the plot: the zoom frame, the saved views and the coordinate
// read-out.
//
// Rubber band · saved views · coordinate read-out
#include "render/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <gkkit.h>

#include "engine/common.h"
#include "engine/date.h"
#include "engine/engine.h"

// ==== Rubber band ============================================================================

namespace {

// Frame on screen, anchor corner and moving corner, in plot-child coordinates.
BOOL bPrevFrame = 0;
// Turns a mouse drag over the plot into a new visible range, keeps the earlier views in a linked
// list headed by hUnzoom, and shows the coordinates under the pointer. Each drag step moves a
// corner and inverts the frame; the release erases it, converts the corners to scale units and
// calls DoZoom, as PXZOOM does with its own limits. DoZoom pushes the current view, HANDLEUNZOOM
// pops one, and both then set the slider and send WM_SIZE. The corners must not change while a
// frame is on screen, because erasing it means drawing the same rectangle again.
int16_t xFirst = 0, yFirst = 0, xCur = 0, yCur = 0;

// The message carries the address of the local value, which stays valid because SendMessage
// returns only after the message is handled.
void sendDouble(HWND hWnd, UINT message, WPARAM wParam, double value) {
    SendMessage(hWnd, message, wParam, reinterpret_cast<LPARAM>(&value));
}

// Raises the logarithm's base to v: with logBaseLog = ln 10, 2 gives 100, and exponentOfValue
// turns 100 back into 2.
double valueOfExponent(LPGRAPH g, double v) { return std::exp(v * g->logBaseLog); }
double exponentOfValue(LPGRAPH g, double v) { return std::log(v) / g->logBaseLog; }

}  // namespace

PX_ENGINE_API void DrawZoomFrame(HWND hWnd) {
    HDC hDC = GetDC(hWnd);
    if (!hDC) return;
    // R2_NOT inverts the pixels under the pen whatever its colour, and the null brush keeps the
    // inside untouched.
    const int oldRop = SetROP2(hDC, R2_NOT);
    HPEN hPen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(hDC, hPen);
    HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
    Rectangle(hDC, xFirst, yFirst, xCur, yCur);
    SelectObject(hDC, oldBrush);
    SelectObject(hDC, oldPen);
    SetROP2(hDC, oldRop);
    DeleteObject(hPen);
    ReleaseDC(hWnd, hDC);
}

// The first call of a drag sets the anchor; each later one erases the old frame before the corner
// moves. Going from (10, 10) to (50, 40) keeps (10, 10) as the anchor.
PX_ENGINE_API void HANDLEZOOMMOUSEDRAG(HWND hWnd, int x, int y) {
    if (bPrevFrame) {
        DrawZoomFrame(hWnd);
    } else {
        xFirst = (int16_t)x;
        yFirst = (int16_t)y;
    }
    bPrevFrame = 1;
    xCur = (int16_t)x;
    yCur = (int16_t)y;
    DrawZoomFrame(hWnd);
}

PX_ENGINE_API void EndZooming(HWND hWnd, int x, int y) {
    ReleaseCapture();
    // The frame is erased where it stands, so nothing is left behind even
    // when the button comes up away from the last drag step.
    if (bPrevFrame) DrawZoomFrame(hWnd);
    // The moving corner changes only after the erase; the anchor is kept, as
    // HANDLEZOOMRELEASEMOUSE still needs it.
    xCur = (int16_t)x;
    yCur = (int16_t)y;
    bPrevFrame = 0;
}

PX_ENGINE_API void CANCELZOOMING(LPGRAPH lpGraph) {
    if (lpGraph->bZooming) EndZooming(lpGraph->hWndDisplay, xCur, yCur);
    lpGraph->bZooming = 0;
}

PX_ENGINE_API void HANDLEZOOMRELEASEMOUSE(HWND hWnd, int x, int y) {
    GraphLock lock(GraphOfWindow(GetParent(hWnd)));
    if (!lock || !lock->bZooming) return;
    LPGRAPH g = lock.get();
    EndZooming(hWnd, x, y);

    // Sorting the corners lets the drag run in any direction. With 2 pixels per unit and xMin 100,
    // a drag from 240 to 40 gives 120 to 220.
    const double xLow = std::min<int>(x, xFirst) / g->xScale + g->xMin;
    const double xHigh = std::max<int>(x, xFirst) / g->xScale + g->xMin;
    // Pixel distances above the plot's bottom; in scale units these map
    // straight to exponents on a logarithmic axis.
    const int h = g->yBottom - g->yTop;
    // Window y grows downwards, so the smaller y is the upper limit: with h 200 and corners at 30
    // and 150, upper is 170 and lower 50.
    const int upper = h - std::min<int>(y, yFirst);
    const int lower = h - std::max<int>(y, yFirst);
    double yLow, yHigh;
    if (g->bLogarithmic) {
        yLow = lower / g->yScale + g->yMin;
        yHigh = upper / g->yScale + g->yMin;
    } else {
        yLow = YPixelToReal(g, lower);
        yHigh = YPixelToReal(g, upper);
    }
    DoZoom(g, xLow, xHigh, yLow, yHigh);
    g->bZooming = 0;
}

// ==== Saved views ============================================================================

PX_ENGINE_API void UnpadeSliderAfterZoom(LPGRAPH lpGraph) {
    // The slider clamps to the held data and would echo the clamped value
    // back as a scroll; the view asked for stays, exactly.
    ++lpGraph->bIngnoreSliderNotify;
    sendDouble(lpGraph->hWndScroll, GKM_SETVALUE, 0, lpGraph->xMax);
    sendDouble(lpGraph->hWndScroll, GKM_SETSTEP, 0, lpGraph->xRange / 100);
    --lpGraph->bIngnoreSliderNotify;
}

PX_ENGINE_API void DoZoom(LPGRAPH lpGraph, double xMin, double xMax, double yMin, double yMax) {
    LPGRAPH g = lpGraph;
    HGLOBAL hZoom = GlobalAlloc(GHND, sizeof(ZOOM));
    if (!hZoom) return;
    auto* z = static_cast<LPZOOM>(GlobalLock(hZoom));
    if (!z) {
        GlobalFree(hZoom);
        return;
    }
    z->xMax = g->xMax;
    z->xRange = g->xRange;
    // The limits are saved as plain values, and HANDLEUNZOOM converts them for the axis mode and
    // base in force by then.
    z->yMax = g->bLogarithmic ? valueOfExponent(g, g->yMax) : g->yMax;
    z->yMin = g->bLogarithmic ? valueOfExponent(g, g->yMin) : g->yMin;
    z->hUnzoom = g->hUnzoom;
    GlobalUnlock(hZoom);
    g->hUnzoom = hZoom;

    g->xMin = std::min(xMin, xMax);
    g->xMax = std::max(xMin, xMax);
    g->xRange = g->xMax - g->xMin;
    g->yMax = std::max(yMin, yMax);
    g->yMin = std::min(yMin, yMax);

    g->bAutoscale = 0;
    g->bZooming = 0;
    EnableWindow(g->hWndUnzoom, TRUE);
    UnpadeSliderAfterZoom(g);
    SendMessage(GetParent(g->hWndDisplay), WM_SIZE, 0, 0);
}

PX_ENGINE_API void HANDLEUNZOOM(HGLOBAL hGraph) {
    GraphLock lock(hGraph);
    if (!lock) return;
    LPGRAPH g = lock.get();
    if (HGLOBAL hZoom = g->hUnzoom) {
        if (auto* z = static_cast<LPZOOM>(GlobalLock(hZoom))) {
            g->xMax = z->xMax;
            g->xRange = z->xRange;
            // A record holds no xMin, so it is derived: xMax 500 and xRange 200 give 300.
            g->xMin = g->xMax - g->xRange;
            g->yMin = g->bLogarithmic ? exponentOfValue(g, z->yMin) : z->yMin;
            g->yMax = g->bLogarithmic ? exponentOfValue(g, z->yMax) : z->yMax;
            // The link to the next record must be read before this block is freed.
            g->hUnzoom = z->hUnzoom;
            GlobalUnlock(hZoom);
        } else {
            g->hUnzoom = 0;  // a chain that cannot be read is dropped
        }
        GlobalFree(hZoom);
        g->bAutoscale = 0;
    }
    EnableWindow(g->hWndUnzoom, g->hUnzoom != 0);
    UnpadeSliderAfterZoom(g);
    SendMessage(GetParent(g->hWndDisplay), WM_SIZE, 0, 0);
}

PLOTIX_API int PXZOOM(HWND hWnd, double xMin, double xMax, double yMin, double yMax) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph || xMin == xMax || yMin == yMax) return 0;
    GraphLock lock(hGraph);
    if (!lock) return 0;
    // DoZoom only clears bZooming, so a drag in progress is ended first; otherwise its capture and
    // frame would remain.
    CANCELZOOMING(lock.get());
    DoZoom(lock.get(), xMin, xMax, yMin, yMax);
    return 1;
}

PLOTIX_API int PXUNZOOM(HWND hWnd) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    HANDLEUNZOOM(hGraph);
    return 1;
}

// ==== Coordinate read-out ====================================================================

PX_ENGINE_API void HANDLEMOUSETRACK(LPGRAPH lpGraph) {
    LPGRAPH g = lpGraph;
    if (!g->bUpdatable || !g->bShowAllObjects) return;
    POINT pt;
    GetCursorPos(&pt);
    RECT rc;
    GetWindowRect(g->hWndDisplay, &rc);
    if (!PtInRect(&rc, pt)) return;

    const double x = g->xMin + (pt.x - rc.left) / g->xScale;
    // The distance is counted up from the bottom edge; it is at least 1, because PtInRect excludes
    // rc.bottom.
    const double y = YPixelToReal(g, rc.bottom - pt.y);
    char text[80];
    if (g->wTimeFormat == 0) {
        std::snprintf(text, sizeof text, "x = %.5G\ny = %.5G", x, y);
    } else {
        char date[21], time[21];
        FORMATDATETIME(x, g->wTimeFormat, date, time);
        // The low byte selects the date, the high byte the time. Two 20-character strings and a
        // 12-character number need 64 of the 80 bytes.
        if (LOBYTE(g->wTimeFormat) && HIBYTE(g->wTimeFormat))
            std::snprintf(text, sizeof text, "x = %s. %s\ny = %.5G", date, time, y);
        else
            std::snprintf(text, sizeof text, "x = %s\ny = %.5G", LOBYTE(g->wTimeFormat) ? date : time,
                          y);
    }
    SetWindowText(g->hWndMouseTrack, text);
}
