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
    RowsReleased(lpGraph, nCurve);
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
    RowsReleased(lpGraph, nCurve);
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
        RowsReleased(lpGraph, c);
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
namespace {

// Smallest and largest y of one call, for autoscaling.
struct YRange {
    BOOL seen = FALSE;
    double min = 0, max = 0;
};

// The record as samples are stored into it, for one call or a whole series:
// each curve's buffer locked once, its blocks' stale flags, the slot of its
// newest serial, and one row mapping. What the loop reads of the record
// stays as it was while samples are stored: nothing rescales (autoscaling
// follows each call, and a series switches it off), and bringing a curve
// into use changes neither the scale nor the buffer length.
class Intake {
public:
    explicit Intake(LPGRAPH g)
        : g_(g), row_(g), len_(g->bufferLen), log_(g->bLogarithmic != 0),
          autoscale_(g->bAutoscale != 0) {}
    ~Intake() {
        for (Curve& k : curves_)
            if (k.values) GlobalUnlock(k.hData);
    }
    Intake(const Intake&) = delete;
    Intake& operator=(const Intake&) = delete;

    // One PXADDPOINTS worth of points; 0 if any was dropped. With r, the
    // smallest and largest finite y go there when autoscaling.
    int add(const PXPOINT FAR* lpPoints, int n, YRange* r) {
        LPGRAPH g = g_;
        const bool track = r && autoscale_;
        int result = 1;
        for (int i = 0; i < n; ++i) {
            const PXPOINT& p = lpPoints[i];
            const int c = p.curve;
            if (c < 0 || c >= 16) {
                result = 0;
                continue;
            }
            Curve& k = curves_[c];
            if (!k.values || k.hData != g->hCurveData[c]) {
                if ((!g->hCurveData[c] && !ALLOCATECURVE(g, c)) || !lock(c)) {
                    result = 0;
                    continue;
                }
            }
            CURVE& cv = g->curves[c];
            const LONG serial = nextSerial(k, cv);
            double y = p.y;
            if (log_) PREVENTLOGERROR(&y);
            // NaN and infinite samples are kept but take no part in autoscaling.
            if (track && std::isfinite(y)) {
                if (!r->seen) {
                    r->min = r->max = y;
                    r->seen = TRUE;
                } else if (y > r->max) {
                    r->max = y;
                } else if (y < r->min) {
                    r->min = y;
                }
            }
            store(k, p.x, y);
            const LONG undrawn = serial - len_;
            if (undrawn > cv.lLastDrawnData) cv.lLastDrawnData = undrawn;
        }
        return result;
    }

    // n groups of nCurves points each, as n PXADDPOINTS calls without their
    // autoscaling; 0 if any point was dropped. While the groups name the
    // curves of the first one that can run (distinct curves, all held) in
    // the same places, the per-curve bookkeeping is done once for all of
    // them; any other point goes the way of a single call.
    int addGroups(const PXPOINT FAR* lpPoints, int nCurves, int n) {
        const long total = static_cast<long>(n) * nCurves;
        int result = 1;
        long i = 0;
        while (i < total) {
            if (i % nCurves == 0 && canRun(lpPoints + i, nCurves))
                i += log_ ? addRun<true>(lpPoints + i, nCurves, total - i)
                          : addRun<false>(lpPoints + i, nCurves, total - i);
            if (i < total) {
                // The rest of this group as a call of its own would take it.
                const long end = (i / nCurves + 1) * nCurves;
                if (!add(lpPoints + i, static_cast<int>(end - i), nullptr)) result = 0;
                i = end;
            }
        }
        return result;
    }

    // Curve c's buffer locked (it must have one); FALSE when it cannot be.
    BOOL hold(int c) {
        const Curve& k = curves_[c];
        return (k.values && k.hData == g_->hCurveData[c]) || lock(c);
    }
    // The next sample of a curve held.
    void addOne(int c, double x, double y) {
        Curve& k = curves_[c];
        nextSerial(k, g_->curves[c]);
        store(k, x, y);
    }

private:
    struct Curve {
        HGLOBAL hData = 0;
        LPVALUE values = nullptr;
        RowBlocks rows;
        LONG serial = 0;  // the newest serial when last seen, and its slot
        LONG slot = 0;
    };

    BOOL lock(int c) {
        Curve& k = curves_[c];
        if (k.values) GlobalUnlock(k.hData);
        k = Curve{};
        k.hData = g_->hCurveData[c];
        k.values = static_cast<LPVALUE>(GlobalLock(k.hData));
        if (!k.values) return FALSE;
        k.rows = RowBlocksOf(g_, c);
        k.serial = g_->curves[c].lCurData;
        k.slot = k.serial >= -1 ? k.serial % len_ : 0;
        return TRUE;
    }

    // Whether a run can start with this group: distinct curves, all held,
    // with plain serials.
    bool canRun(const PXPOINT FAR* group, int nCurves) {
        unsigned seen = 0;
        for (int j = 0; j < nCurves; ++j) {
            const int c = group[j].curve;
            if (c < 0 || c >= 16 || (seen >> c & 1u)) return false;
            seen |= 1u << c;
            if (!g_->hCurveData[c] || !hold(c) || g_->curves[c].lCurData < -1) return false;
        }
        return true;
    }

    // Points from the start of a group on, as long as each names the curve
    // of its place in the first group; the number stored.
    template <bool Log>
    long addRun(const PXPOINT FAR* lpPoints, int nCurves, long total) {
        struct Column {
            LPVALUE values;
            RowBlocks rows;
            LONG slot;
            int16_t curve;
        } col[16];
        for (int j = 0; j < nCurves; ++j) {
            const int c = lpPoints[j].curve;
            Curve& k = curves_[c];
            if (g_->curves[c].lCurData != k.serial) {
                k.serial = g_->curves[c].lCurData;
                k.slot = k.serial % len_;
            }
            col[j] = {k.values, k.rows, k.slot, static_cast<int16_t>(c)};
            // The block of its next slot is written from here on.
            const LONG next = k.slot + 1 == len_ ? 0 : k.slot + 1;
            if (next >= 0 && next < k.rows.slots) k.rows.stale[next >> PX_ROWBLOCKSHIFT] = 1;
        }
        constexpr LONG kLast = PX_ROWBLOCK - 1;
        // Locals, so that the stores into the buffers cannot be taken to
        // change them.
        const RowMapping row = row_;
        const LONG len = len_;
        const PXPOINT FAR* p = lpPoints;
        long done = 0;
        int place = 0;
        for (; done < total; ++done, ++p, place = place + 1 == nCurves ? 0 : place + 1) {
            Column& q = col[place];
            if (p->curve != q.curve) break;
            const LONG slot = q.slot + 1 == len ? 0 : q.slot + 1;
            q.slot = slot;
            double y = p->y;
            if (Log) PREVENTLOGERROR(&y);
            VALUE& v = q.values[slot];
            const float f = static_cast<float>(y);
            const LONG r = row(static_cast<double>(f));
            v.value = f;
            v.xValue = p->x;
            v.y = r;
            // A block is marked where the run enters it; at its last slot,
            // which makes the whole block held, its extremes are found
            // while it is still in the cache.
            if (((slot + 1) & (kLast - 1)) != 0 || slot >= q.rows.slots) continue;
            const long b = slot >> PX_ROWBLOCKSHIFT;
            if ((slot & kLast) == 0) {
                q.rows.stale[b] = 1;
            } else {
                q.rows.blocks[b] = RowBlockOf(q.values + (b << PX_ROWBLOCKSHIFT), g_->bLogarithmic);
                q.rows.stale[b] = 0;
            }
        }
        for (int j = 0; j < nCurves; ++j) {
            // Samples stored in this place: one per group begun before the
            // point where the run ended.
            const long stored = done / nCurves + (j < place ? 1 : 0);
            const int c = col[j].curve;
            Curve& k = curves_[c];
            CURVE& cv = g_->curves[c];
            k.slot = col[j].slot;
            k.serial += static_cast<LONG>(stored);
            cv.lCurData = k.serial;
            // Raised after each sample, it ends at the last one's.
            const LONG undrawn = k.serial - len_;
            if (stored > 0 && undrawn > cv.lLastDrawnData) cv.lLastDrawnData = undrawn;
        }
        return done;
    }

    // Increments the serial; the slot follows the previous one's without a
    // division while nobody else moved the serial.
    LONG nextSerial(Curve& k, CURVE& cv) {
        const LONG prev = cv.lCurData;
        const LONG serial = prev + 1;
        cv.lCurData = serial;
        if (prev == k.serial && prev >= -1) {
            k.slot = k.slot + 1 == len_ ? 0 : k.slot + 1;
        } else {
            k.slot = serial % len_;
        }
        k.serial = serial;
        return serial;
    }

    // Value, x and row into the slot of the newest serial.
    void store(Curve& k, double x, double y) {
        const LONG slot = k.slot;
        VALUE& v = k.values[slot];
        const float f = static_cast<float>(y);
        v.value = f;
        v.xValue = x;
        v.y = row_(static_cast<double>(f));
        if (slot >= 0 && slot < k.rows.slots) k.rows.stale[slot >> PX_ROWBLOCKSHIFT] = 1;
    }

    LPGRAPH g_;
    const RowMapping row_;
    const LONG len_;
    const bool log_, autoscale_;
    Curve curves_[16];
};

// What follows the samples of one PXADDPOINTS call: autoscaling and the
// live update. Only the rescale count while bUpdatable is 0.
void afterPoints(HWND hWnd, LPGRAPH g, const YRange& r) {
    if (r.seen && g->bUpdatable && g->bAutoscale) {
        double yMin = r.min, yMax = r.max;
        if (g->bLogarithmic) {
            yMin = std::log(yMin) / g->logBaseLog;
            yMax = std::log(yMax) / g->logBaseLog;
        }
        UPDATEAUTOSCALE(g, yMin, yMax, TRUE, FALSE, FALSE);
    }
    g->nRescaleCounter = static_cast<int16_t>((g->nRescaleCounter + 1) % 100);
    if (g->bUpdatable && g->bAutoscale && g->nRescaleCounter == 0) REAUTOSCALE(g, FALSE);
    if (g->bUpdatable) DrawNewPoints(hWnd, g);
}

}  // namespace

int PXADDPOINTS(HWND hWnd, LPPXPOINT lpPoints, int nNumCurves) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    GraphLock lock(hGraph);
    if (!lock) return 0;
    LPGRAPH g = lock.get();
    if (!lpPoints && nNumCurves > 0) return 0;

    YRange r;
    int result;
    {
        Intake in(g);
        result = in.add(lpPoints, nNumCurves, &r);
    }
    afterPoints(hWnd, g, r);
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
        // Group by group as so many PXADDPOINTS calls, with the buffers
        // locked once for all of them. With live updating off what follows
        // the samples of a call is only the count of calls, and the range of
        // a call is not used.
        Intake in(g);
        if (nArrayLength > 0 && !in.addGroups(lpPointsSeries, nNumCurves, nArrayLength))
            bFailed = TRUE;
        for (int k = 0; k < nArrayLength; ++k) afterPoints(hWnd, g, YRange{});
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
        Intake in(g);
        if (in.hold(nCurve)) {
            for (long i = 0; i < lNumPoints; ++i) {
                if (g->bLogarithmic) PREVENTLOGERROR(&lpY[i]);  // in the caller's array
                in.addOne(nCurve, lpX[i], lpY[i]);
            }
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
            RowsChanged(g.get(), c);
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
        RowsChanged(g.get(), nCurve);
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
