// History buffers and point intake: the circular buffer of each curve, the
// exports that feed and clear it, the history slider kept in step with the
// data, and the live update of the plot as samples arrive.
//
// Buffers · lookups · slider · live drawing · point intake · clearing
#include <cmath>

#include <gkkit.h>

#include "engine/common.h"
#include "engine/engine.h"
#include "render/render.h"

namespace {

constexpr LONG kDefaultBufferLen = 500;

LPVALUE lockValues(LPGRAPH g, int c) { return static_cast<LPVALUE>(GlobalLock(g->hCurveData[c])); }
void unlockValues(LPGRAPH g, int c) { GlobalUnlock(g->hCurveData[c]); }

int curvesInUse(LPGRAPH g) { return g->numCurves > 16 ? 16 : g->numCurves; }

// A zeroed block for bufferLen samples, or 0.
HGLOBAL allocBuffer(LPGRAPH g) {
    if (g->bufferLen <= 0) return 0;
    uint64_t bytes = uint64_t(sizeof(VALUE)) * uint64_t(g->bufferLen);
    if (bytes > 0xFFFFFFFFu) return 0;
    return GlobalAlloc(GHND, static_cast<DWORD>(bytes));
}

// Pixel coordinate of a plot x offset, kept inside the 16-bit range of
// rectangles.
int16_t pixelOf(double v) {
    if (std::isnan(v)) return 0;
    if (v < -32768.0) return -32768;
    if (v > 32767.0) return 32767;
    return static_cast<int16_t>(v);
}

int16_t plotHeight(LPGRAPH g) { return static_cast<int16_t>(g->yBottom - g->yTop); }

// Serial of the sample a lookup reads in curve c, or -1 for none.
LONG lookupSerial(LPGRAPH g, int c, int nIndex) {
    const CURVE& cv = g->curves[c];
    switch (nIndex) {
        case PX_NEWEST:
            return cv.lCurData;
        case PX_OLDEST:
            if (cv.lCurData < 0) return -1;
            return cv.lCurData - g->bufferLen + 1 > 0 ? cv.lCurData - g->bufferLen + 1 : 0;
        case PX_LASTDRAWN:
            return cv.lLastDrawnData;
        default:
            return -1;
    }
}

// Largest (bMax) or smallest x over the curves; FALSE when no curve holds
// such a sample.
BOOL lookupX(LPGRAPH g, int nIndex, BOOL bMax, double* x) {
    BOOL found = FALSE;
    double best = 0.0;
    for (int c = 0; c < curvesInUse(g); ++c) {
        if (!g->hCurveData[c]) continue;
        LONG serial = lookupSerial(g, c, nIndex);
        if (serial < 0) continue;
        LPVALUE v = lockValues(g, c);
        if (!v) continue;
        double xv = v[SlotOfSerial(g, serial)].xValue;
        unlockValues(g, c);
        if (std::isnan(xv)) continue;
        if (!found || (bMax ? xv > best : xv < best)) best = xv;
        found = TRUE;
    }
    *x = best;
    return found;
}

void sendDouble(HWND h, UINT msg, WPARAM wParam, double v) {
    SendMessage(h, msg, wParam, reinterpret_cast<LPARAM>(&v));
}

// Slider range from the data: both 0 when no curve holds data.
void sliderRangeFromData(LPGRAPH g, double* min, double* max) {
    double oldest, newest;
    if (!lookupX(g, PX_OLDEST, TRUE, &oldest) || !lookupX(g, PX_NEWEST, TRUE, &newest)) {
        *min = *max = 0.0;
        return;
    }
    *min = oldest + g->xRange;
    *max = newest < *min ? *min : newest;
}

}  // namespace

// ==== Buffers ============================================================================
int ALLOCATECURVE(LPGRAPH lpGraph, int nCurve) {
    if (nCurve < 0 || nCurve >= 16) return 0;
    if (lpGraph->hCurveData[nCurve]) return 1;
    HGLOBAL h = allocBuffer(lpGraph);
    if (!h) return 0;
    lpGraph->hCurveData[nCurve] = h;
    lpGraph->curves[nCurve].lCurData = -1;
    lpGraph->curves[nCurve].lLastDrawnData = -1;
    if (lpGraph->numCurves < nCurve + 1) lpGraph->numCurves = static_cast<uint16_t>(nCurve + 1);
    InitCurve(lpGraph, nCurve, TRUE);
    return 1;
}

void DELETECURVE(LPGRAPH lpGraph, int nCurve) {
    if (nCurve < 0 || nCurve >= 16) return;
    CURVE& c = lpGraph->curves[nCurve];
    if (c.hPen) DeleteObject(c.hPen);
    if (c.alarmLow.hPen) DeleteObject(c.alarmLow.hPen);
    if (c.alarmHigh.hPen) DeleteObject(c.alarmHigh.hPen);
    c.hPen = c.alarmLow.hPen = c.alarmHigh.hPen = 0;
    if (lpGraph->hCurveData[nCurve]) GlobalFree(lpGraph->hCurveData[nCurve]);
    lpGraph->hCurveData[nCurve] = 0;
}

int ADJUSTNUMCURVES(LPGRAPH lpGraph) {
    if (lpGraph->numCurves > 16) lpGraph->numCurves = 16;
    for (int c = lpGraph->numCurves; c < 16; ++c) DELETECURVE(lpGraph, c);
    int ok = 1;
    for (int c = 0; c < lpGraph->numCurves; ++c)
        if (!ALLOCATECURVE(lpGraph, c)) ok = 0;
    return ok;
}

void ADJUSTBUFFERLENGTH(LPGRAPH lpGraph) {
    if (lpGraph->bufferLen <= 0) lpGraph->bufferLen = kDefaultBufferLen;
    for (int c = 0; c < curvesInUse(lpGraph); ++c) {
        if (!lpGraph->hCurveData[c]) {
            // Never allocated: it comes into use with its defaults.
            ALLOCATECURVE(lpGraph, c);
            continue;
        }
        GlobalFree(lpGraph->hCurveData[c]);
        lpGraph->hCurveData[c] = allocBuffer(lpGraph);
        lpGraph->curves[c].lCurData = -1;
        lpGraph->curves[c].lLastDrawnData = -1;
    }
    HWND hScroll = lpGraph->hWndScroll;
    sendDouble(hScroll, GKM_SETMIN, 1, 0.0);
    sendDouble(hScroll, GKM_SETMAX, 1, 0.0);
    sendDouble(hScroll, GKM_SETMIN, 0, 0.0);
    sendDouble(hScroll, GKM_SETSTEP, 0, lpGraph->xRange / 100);
}

// ==== Lookups ============================================================================
double XMaxAmongIndex(LPGRAPH lpGraph, int nIndex) {
    double x;
    lookupX(lpGraph, nIndex, TRUE, &x);
    return x;
}

double XMinAmongIndex(LPGRAPH lpGraph, int nIndex) {
    double x;
    lookupX(lpGraph, nIndex, FALSE, &x);
    return x;
}

// ==== Slider =============================================================================
void GetScalerMinMaxPos(HWND hWndScroll, double FAR* lpMin, double FAR* lpMax, double FAR* lpPos) {
    *lpMin = *lpMax = *lpPos = 0.0;
    SendMessage(hWndScroll, GKM_GETMAX, 0, reinterpret_cast<LPARAM>(lpMax));
    SendMessage(hWndScroll, GKM_GETMIN, 0, reinterpret_cast<LPARAM>(lpMin));
    SendMessage(hWndScroll, GKM_GETVALUE, 0, reinterpret_cast<LPARAM>(lpPos));
}

void SetSliderMinMaxPos(LPGRAPH lpGraph, BOOL bNotify, double min, double max, double pos) {
    if (!bNotify) ++lpGraph->bIngnoreSliderNotify;
    HWND hScroll = lpGraph->hWndScroll;
    // The maximum twice: the final range is right whichever of the old and
    // the new range is higher.
    sendDouble(hScroll, GKM_SETMAX, 1, max);
    sendDouble(hScroll, GKM_SETMIN, 1, min);
    sendDouble(hScroll, GKM_SETMAX, 1, max);
    sendDouble(hScroll, GKM_SETVALUE, 0, pos);
    if (!bNotify) --lpGraph->bIngnoreSliderNotify;
}

void AdjustScalerMinMaxPos(LPGRAPH lpGraph, double prevMin, double prevMax, double prevPos) {
    double min, max;
    sliderRangeFromData(lpGraph, &min, &max);
    double pos;
    if (prevPos == prevMax || prevMax == prevMin)
        pos = max;
    else if (prevPos == prevMin)
        pos = min;
    else
        pos = prevPos;
    SetSliderMinMaxPos(lpGraph, TRUE, min, max, pos);
}

// ==== Live drawing =======================================================================
void DrawVisibleNewPoints(LPGRAPH lpGraph, double xFirst, double xLast) {
    if (!lpGraph->bUpdatable) return;
    const LPGRAPH g = lpGraph;
    RECT r;
    r.left = pixelOf(std::trunc(g->xScale * (xFirst - g->xMin) + 0.5) - g->nSymbolWidth);
    r.right = pixelOf(std::trunc(g->xScale * (xLast - g->xMin) + 0.5) + g->nSymbolWidth);
    r.top = 0;
    r.bottom = plotHeight(g);
    InvalidateRect(g->hWndDisplay, &r, FALSE);
    UpdateWindow(g->hWndDisplay);
}

void DrawNewPoints(HWND hWnd, LPGRAPH lpGraph) {
    LPGRAPH g = lpGraph;
    CANCELZOOMING(g);
    double sMin, sMax, sPos;
    GetScalerMinMaxPos(g->hWndScroll, &sMin, &sMax, &sPos);
    double xOldest = XMaxAmongIndex(g, PX_OLDEST);
    double xFirstNew = XMinAmongIndex(g, PX_LASTDRAWN);
    double xNewest = XMaxAmongIndex(g, PX_NEWEST);

    for (int c = 0; c < curvesInUse(g); ++c)
        if (g->hCurveData[c]) g->curves[c].lLastDrawnData = g->curves[c].lCurData;

    // The left part of the plot shows x where no data is held any more.
    if (g->bUpdatable && g->xMin < xOldest) {
        RECT r;
        r.left = 0;
        r.top = 0;
        r.right = pixelOf(std::trunc(g->xScale * (xOldest - g->xMin) + 0.5) + g->nSymbolWidth);
        r.bottom = plotHeight(g);
        InvalidateRect(g->hWndDisplay, &r, TRUE);
        UpdateWindow(g->hWndDisplay);
    }

    if (xFirstNew < sMax) DrawVisibleNewPoints(g, xFirstNew, xNewest);

    if (xNewest > sMax) {
        double newMin = g->xRange + xOldest;
        double newMax = newMin >= xNewest ? newMin : xNewest;
        if (sPos == sMax)
            MOVEDRAWING(hWnd, g, newMin, newMax, newMax);  // live: follow the newest data
        else if (sPos == sMin)
            MOVEDRAWING(hWnd, g, newMin, newMax, newMin);  // stay on the oldest data
        else if (g->bUpdatable)
            SetSliderMinMaxPos(g, FALSE, newMin, newMax, sPos);  // browsing: range only
    }
}

void MOVEDRAWING(HWND hWnd, LPGRAPH lpGraph, double xMin, double xMax, double xPos) {
    LPGRAPH g = lpGraph;
    double shift = xPos - g->xMax;
    if (g->xMax != xPos && g->xScale != 0 && g->xRange != 0 && std::isfinite(shift)) {
        // Whole pixels, so that the stored range matches the moved picture.
        double pixels = shift > 0 ? std::ceil(g->xScale * shift) : std::floor(g->xScale * shift);
        double applied = pixels / g->xScale;
        g->xMin += applied;
        g->xMax += applied;

        RECT strip;
        strip.left = 0;
        strip.top = static_cast<int16_t>(g->yBottom + 1);
        strip.right = g->rcClient.right;
        strip.bottom = g->yScaleTop;
        if (g->bUpdatable) {
            if (std::fabs(pixels) > 5000) {
                InvalidateRect(hWnd, &strip, TRUE);
                InvalidateRect(g->hWndDisplay, nullptr, TRUE);
            } else {
                InvalidateRect(hWnd, &strip, TRUE);
                ScrollWindow(g->hWndDisplay, static_cast<int>(std::trunc(-pixels)), 0, nullptr,
                             nullptr);
                if (pixels > 0) {
                    // The column of the old right edge: symbols and lines cut
                    // there are completed.
                    RECT r;
                    r.right = pixelOf(std::trunc((g->xRight - g->xLeft) - pixels));
                    r.left = pixelOf(r.right - g->nSymbolWidth / 2 - 1);
                    r.top = 0;
                    r.bottom = plotHeight(g);
                    InvalidateRect(g->hWndDisplay, &r, FALSE);
                }
            }
            UpdateWindow(hWnd);
            UpdateWindow(g->hWndDisplay);
        }
        HANDLEMOUSETRACK(g);
    }
    SetSliderMinMaxPos(g, FALSE, xMin, xMax, g->xMax);
}

void _HANDLESCROLL(HWND hWnd, HGLOBAL hGraph) {
    GraphLock g(hGraph);
    if (!g) return;
    CANCELZOOMING(g.get());
    if (g->bIngnoreSliderNotify != 0) return;
    double min, max, pos;
    GetScalerMinMaxPos(g->hWndScroll, &min, &max, &pos);
    MOVEDRAWING(hWnd, g.get(), min, max, pos);
}

// ==== Point intake =======================================================================
int PXADDPOINTS(HWND hWnd, LPPXPOINT lpPoints, int nNumCurves) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    GraphLock lock(hGraph);
    if (!lock) return 0;
    LPGRAPH g = lock.get();
    if (!lpPoints && nNumCurves > 0) return 0;

    int result = 1;
    BOOL seen = FALSE;
    double yMin = 0, yMax = 0;
    for (int i = 0; i < nNumCurves; ++i) {
        PXPOINT p = lpPoints[i];
        int c = p.curve;
        if (c < 0 || c >= 16) {
            result = 0;
            continue;
        }
        if (!g->hCurveData[c] && !ALLOCATECURVE(g, c)) {
            result = 0;
            continue;
        }
        LPVALUE v = lockValues(g, c);
        if (!v) {
            result = 0;
            continue;
        }
        CURVE& cv = g->curves[c];
        ++cv.lCurData;
        LONG slot = SlotOfSerial(g, cv.lCurData);
        double y = p.y;
        if (g->bLogarithmic) PREVENTLOGERROR(&y);
        // NaN and infinite samples are kept but take no part in autoscaling.
        if (g->bAutoscale && std::isfinite(y)) {
            if (!seen) {
                yMin = yMax = y;
                seen = TRUE;
            } else if (y > yMax) {
                yMax = y;
            } else if (y < yMin) {
                yMin = y;
            }
        }
        v[slot].value = static_cast<float>(y);
        v[slot].xValue = p.x;
        CALCULATEYVALUE(g, &v[slot]);
        unlockValues(g, c);
        if (cv.lCurData - g->bufferLen > cv.lLastDrawnData)
            cv.lLastDrawnData = cv.lCurData - g->bufferLen;
    }

    if (seen && g->bUpdatable && g->bAutoscale) {
        if (g->bLogarithmic) {
            yMin = std::log(yMin) / g->logBaseLog;
            yMax = std::log(yMax) / g->logBaseLog;
        }
        UPDATEAUTOSCALE(g, yMin, yMax, TRUE, FALSE, FALSE);
    }
    g->nRescaleCounter = static_cast<int16_t>((g->nRescaleCounter + 1) % 100);
    if (g->bUpdatable && g->bAutoscale && g->nRescaleCounter == 0) REAUTOSCALE(g, FALSE);
    if (g->bUpdatable) DrawNewPoints(hWnd, g);
    return result;
}

int PXADDPOINTSSERIES(HWND hWnd, LPPXPOINT lpPointsSeries, int nNumCurves, int nArrayLength) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    if (nNumCurves > 16) return 0;
    GraphLock lock(hGraph);
    if (!lock) return 0;
    LPGRAPH g = lock.get();

    HCURSOR hOld = SetCursor(LoadCursor(0, IDC_WAIT));
    g->bUpdatable = 0;
    double min, max, pos;
    GetScalerMinMaxPos(g->hWndScroll, &min, &max, &pos);
    BOOL bFailed = FALSE;
    if (lpPointsSeries && nNumCurves > 0) {
        for (int k = 0; k < nArrayLength; ++k)
            if (!PXADDPOINTS(hWnd, lpPointsSeries + static_cast<ptrdiff_t>(k) * nNumCurves,
                             nNumCurves))
                bFailed = TRUE;
    }
    AdjustScalerMinMaxPos(g, min, max, pos);
    g->bUpdatable = 1;
    SendMessage(hWnd, WM_SIZE, 0, 0);
    SetCursor(hOld);
    return bFailed ? 0 : 1;
}

int PXADDCURVESEGMENT(HWND hWnd, double FAR* lpX, double FAR* lpY, long lNumPoints, int nCurve) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    GraphLock lock(hGraph);
    if (!lock) return 0;
    LPGRAPH g = lock.get();

    HCURSOR hOld = SetCursor(LoadCursor(0, IDC_WAIT));
    CANCELZOOMING(g);
    if (!ALLOCATECURVE(g, nCurve)) {
        SetCursor(hOld);
        return 0;
    }
    double min, max, pos;
    GetScalerMinMaxPos(g->hWndScroll, &min, &max, &pos);
    CURVE& cv = g->curves[nCurve];
    if (lpX && lpY && lNumPoints > 0) {
        LPVALUE v = lockValues(g, nCurve);
        if (v) {
            for (long i = 0; i < lNumPoints; ++i) {
                ++cv.lCurData;
                LONG slot = SlotOfSerial(g, cv.lCurData);
                if (g->bLogarithmic) PREVENTLOGERROR(&lpY[i]);  // in the caller's array
                v[slot].value = static_cast<float>(lpY[i]);
                v[slot].xValue = lpX[i];
                CALCULATEYVALUE(g, &v[slot]);
            }
            unlockValues(g, nCurve);
        }
    }
    if (cv.lCurData - g->bufferLen > cv.lLastDrawnData) cv.lLastDrawnData = cv.lCurData - g->bufferLen;
    if (g->bAutoscale) REAUTOSCALE(g, FALSE);
    AdjustScalerMinMaxPos(g, min, max, pos);
    SendMessage(hWnd, WM_SIZE, 0, 0);
    SetCursor(hOld);
    return 1;
}

// ==== Clearing and positioning ===========================================================
int PXCLEARBUFFERS(HWND hWnd) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    {
        GraphLock g(hGraph);
        if (!g) return 0;
        for (int c = 0; c < curvesInUse(g.get()); ++c) {
            g->curves[c].lCurData = -1;
            g->curves[c].lLastDrawnData = -1;
        }
        // The slider's notification moves the plot to end at x = 0.
        SetSliderMinMaxPos(g.get(), TRUE, 0.0, 0.0, 0.0);
    }
    SendMessage(hWnd, WM_SIZE, 0, 0);
    return 1;
}

int PXCLEARCURVEBUFFER(HWND hWnd, int nCurve) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    {
        GraphLock g(hGraph);
        if (!g || nCurve < 0 || nCurve >= curvesInUse(g.get()) || !g->hCurveData[nCurve])
            return 0;
        g->curves[nCurve].lCurData = -1;
        g->curves[nCurve].lLastDrawnData = -1;
        double min, max, pos;
        GetScalerMinMaxPos(g->hWndScroll, &min, &max, &pos);
        AdjustScalerMinMaxPos(g.get(), min, max, pos);
    }
    SendMessage(hWnd, WM_SIZE, 0, 0);
    return 1;
}

int PXSTARTDISPLAYAT(HWND hWnd, double x) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    GraphLock g(hGraph);
    if (!g) return 0;
    CANCELZOOMING(g.get());
    double right = x + g->xRange;
    double min, max, pos;
    GetScalerMinMaxPos(g->hWndScroll, &min, &max, &pos);
    if (right < min) min = right;
    if (right > max) max = right;
    // The slider's notification moves the plot there.
    SetSliderMinMaxPos(g.get(), TRUE, min, max, right);
    return 1;
}
