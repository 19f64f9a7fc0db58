// Scaling of the graph.
//
// Pixel rows · scale factors · inverse mappings · tic steps · autoscale
//
// NaN and infinite samples would otherwise reach a float-to-integer
// conversion, which is undefined: such a sample gets the row PX_NOROW,
// finite rows are clamped to 32 bits, and the refit leaves PX_NOROW samples
// out. Range arguments that are not finite are ignored rather than written
// into the record, and an unbounded range gets the unit tic step.
#include "common.h"

#include <cmath>
#include <cstring>

namespace {

// Pointers to doubles often point into the packed record (&lpGraph->ytic,
// &lpGraph->logBase) and need not be aligned: read and write them bytewise.
double loadDouble(const double FAR* p) {
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void storeDouble(double FAR* p, double v) { std::memcpy(p, &v, sizeof v); }

const double kMargin = 0.1;
const double kDegenerateUp = 1.01;
const double kDegenerateDown = 0.99;

// Plot sizes are signed 16-bit differences of the layout edges.
int16_t plotHeight(const GRAPH* g) { return static_cast<int16_t>(g->yBottom - g->yTop); }
int16_t plotWidth(const GRAPH* g) { return static_cast<int16_t>(g->xRight - g->xLeft); }

LONG rowFromDouble(double r) {
    if (std::isnan(r)) return PX_NOROW;
    if (r <= static_cast<double>(PX_ROWMIN)) return PX_ROWMIN;
    if (r >= static_cast<double>(PX_ROWMAX)) return PX_ROWMAX;
    return static_cast<LONG>(r);  // truncation toward zero
}

// Slots of curve c that hold samples: lCurData + 1, at most bufferLen (and
// never past the end of the block).
long heldSlots(const GRAPH* g, int c) {
    int64_t n = static_cast<int64_t>(g->curves[c].lCurData) + 1;
    if (n > g->bufferLen) n = g->bufferLen;
    int64_t fits = GlobalSize(g->hCurveData[c]) / sizeof(VALUE);
    if (n > fits) n = fits;
    return n > 0 ? static_cast<long>(n) : 0;
}

int curvesInUse(const GRAPH* g) { return g->numCurves < 16 ? g->numCurves : 16; }

}  // namespace

// ---- Pixel rows ------------------------------------------------------------------------

PX_ENGINE_API void PREVENTLOGERROR(double FAR* lpV) {
    double v = loadDouble(lpV);
    if (v == 0)
        storeDouble(lpV, 1);
    else if (v < 0)
        storeDouble(lpV, -v);
}

namespace {

// The mapping of YREALTOPIXEL with the record's fields read once, for the
// loops over whole buffers (the exports are reached through the library's
// symbol table, a call per sample).
struct RowMapping {
    explicit RowMapping(const GRAPH* g)
        : h(plotHeight(g)), log(g->bLogarithmic != 0), logBaseLog(g->logBaseLog),
          yMin(g->yMin), yScale(g->yScale) {}
    LONG operator()(double y) const {
        if (!std::isfinite(y)) return PX_NOROW;
        double t;
        if (log) {
            if (y <= 0) return h;
            t = std::log(y) / logBaseLog;
        } else {
            t = y;
        }
        return rowFromDouble(h - (t - yMin) * yScale);
    }
    int16_t h;
    bool log;
    double logBaseLog, yMin, yScale;
};

}  // namespace

PX_ENGINE_API LONG YREALTOPIXEL(LPGRAPH lpGraph, double y) { return RowMapping(lpGraph)(y); }

PX_ENGINE_API void CALCULATEYVALUE(LPGRAPH lpGraph, LPVALUE lpValue) {
    lpValue->y = YREALTOPIXEL(lpGraph, static_cast<double>(lpValue->value));
}

PX_ENGINE_API void CALCULATEALLYVALUES(LPGRAPH lpGraph) {
    const RowMapping row(lpGraph);
    for (int c = 0; c < curvesInUse(lpGraph); ++c) {
        HGLOBAL h = lpGraph->hCurveData[c];
        if (!h) continue;
        long n = heldSlots(lpGraph, c);
        auto* values = static_cast<LPVALUE>(GlobalLock(h));
        if (!values) continue;
        for (long i = 0; i < n; ++i) values[i].y = row(static_cast<double>(values[i].value));
        GlobalUnlock(h);
    }
}

// ---- Scale factors -----------------------------------------------------------------------

PX_ENGINE_API void CALCULATESCALE(LPGRAPH lpGraph) {
    lpGraph->xRange = lpGraph->xMax - lpGraph->xMin;
    lpGraph->yRange = lpGraph->yMax - lpGraph->yMin;
    lpGraph->yScale = lpGraph->yRange == 0 ? 1.0 : plotHeight(lpGraph) / lpGraph->yRange;
    lpGraph->xScale = lpGraph->xRange == 0 ? 1.0 : plotWidth(lpGraph) / lpGraph->xRange;
}

// ---- Inverse mappings ----------------------------------------------------------------------

PX_ENGINE_API double YPixelToReal(LPGRAPH lpGraph, double y) {
    double v = y / lpGraph->yScale + lpGraph->yMin;
    return lpGraph->bLogarithmic ? std::exp(v * lpGraph->logBaseLog) : v;
}

PX_ENGINE_API double XPixelToReal(LPGRAPH lpGraph, double x) {
    return lpGraph->xMin + x / lpGraph->xScale;
}

// ---- Tic steps -------------------------------------------------------------------------------

PX_ENGINE_API double POWER(double x, int16_t y) {
    double r = 1;
    int n = y < 0 ? -static_cast<int>(y) : y;
    for (int i = 0; i < n; ++i) r *= x;
    return y < 0 ? 1 / r : r;
}

PX_ENGINE_API double TICSSPACING(double tmin, double tmax, BOOL bLog, double logBase) {
    double r = std::fabs(tmin - tmax);
    if (bLog == 1 && logBase != 0) r = r / logBase;
    // An unbounded range has no decade to count; it gets the unit step.
    if (r == 0 || !std::isfinite(r)) return 1;
    double l = std::log10(r);
    // One below the truncation for every negative logarithm, including whole
    // ones: a range of exactly 0.1 gets n = −2.
    int16_t n = static_cast<int16_t>(l >= 0 ? std::trunc(l) : std::trunc(l) - 1);
    if (bLog == 1) {
        double step = POWER(logBase, n);
        if (step < 1) step = 1;
        return step;
    }
    double m = std::pow(10.0, l - n);
    double factor = m <= 2 ? 0.2 : (m <= 5 ? 0.5 : 1.0);
    return std::pow(10.0, n) * factor;
}

// ---- Autoscale -------------------------------------------------------------------------------

PX_ENGINE_API int ADJUSTSMARTYSCALE(LPGRAPH lpGraph, double FAR* lpYTic, double min, double max) {
    double step = TICSSPACING(min, max, lpGraph->bLogarithmic, lpGraph->logBase);
    bool ticChanged = step != loadDouble(lpYTic);
    storeDouble(lpYTic, step);
    bool rangeChanged = false;
    if (lpGraph->bAutoscale == 1) {
        double newMin = std::floor(min / step) * step;
        double newMax = std::ceil(max / step) * step;
        rangeChanged = newMax != lpGraph->yMax || newMin != lpGraph->yMin;
        lpGraph->yMin = newMin;
        lpGraph->yMax = newMax;
    }
    if (!ticChanged && !rangeChanged) return 0;
    lpGraph->nNumGridLines = 0;
    CALCULATESCALE(lpGraph);
    CALCULATEALLYVALUES(lpGraph);
    return 1;
}

PX_ENGINE_API void UPDATEAUTOSCALE(LPGRAPH lpGraph, double yMin, double yMax, BOOL bNotEmpty,
                                   BOOL bPrint, BOOL bAbsolute) {
    if (!std::isfinite(yMin) || !std::isfinite(yMax)) return;
    if (bNotEmpty == 1 && bAbsolute == 0) {
        if (lpGraph->yMin <= yMin && lpGraph->yMax >= yMax) return;
        if (lpGraph->yMin < yMin) yMin = lpGraph->yMin;
        if (lpGraph->yMax > yMax) yMax = lpGraph->yMax;
    }
    double margin = (yMax - yMin) * kMargin;
    yMin -= margin;
    yMax += margin;
    if (yMax == yMin) yMax = yMax * kDegenerateUp;
    if (yMax == yMin) yMin = yMin * kDegenerateDown;
    if (yMax == yMin) yMax = yMax + 1;

    if (ADJUSTSMARTYSCALE(lpGraph, &lpGraph->ytic, yMin, yMax) && !bPrint) {
        // A record filled without windows (printing setups, tests) has none
        // to repaint. Both are invalid before either is updated: when the
        // window's repaint lays it out again (wider y labels), that layout
        // repaints the plot, and the plot's own update then finds nothing
        // left to paint instead of painting it a second time.
        if (lpGraph->hWnd) InvalidateRect(lpGraph->hWnd, nullptr, TRUE);
        if (lpGraph->hWndDisplay) InvalidateRect(lpGraph->hWndDisplay, nullptr, TRUE);
        if (lpGraph->hWnd) UpdateWindow(lpGraph->hWnd);
        if (lpGraph->hWndDisplay) UpdateWindow(lpGraph->hWndDisplay);
    }
}

PX_ENGINE_API void REAUTOSCALE(LPGRAPH lpGraph, BOOL bPrint) {
    lpGraph->nRescaleCounter = 0;
    if (lpGraph->bAutoscale == 0) return;

    bool found = false;
    LONG lowRow = 0, highRow = 0;   // largest and smallest row seen
    double lowValue = 0, highValue = 0;
    for (int c = 0; c < curvesInUse(lpGraph); ++c) {
        HGLOBAL h = lpGraph->hCurveData[c];
        if (!h) continue;
        long n = heldSlots(lpGraph, c);
        auto* values = static_cast<LPVALUE>(GlobalLock(h));
        if (!values) continue;
        for (long i = 0; i < n; ++i) {
            LONG row = values[i].y;
            if (row == PX_NOROW) continue;
            if (!found) {
                found = true;
                lowRow = highRow = row;
                lowValue = highValue = values[i].value;
            } else if (row > lowRow) {
                lowRow = row;
                lowValue = values[i].value;
            } else if (row < highRow) {
                highRow = row;
                highValue = values[i].value;
            }
        }
        GlobalUnlock(h);
    }

    double min = found ? lowValue : 0;
    double max = found ? highValue : 0;
    if (lpGraph->bLogarithmic) {
        PREVENTLOGERROR(&min);
        PREVENTLOGERROR(&max);
        min = std::log(min) / lpGraph->logBaseLog;
        max = std::log(max) / lpGraph->logBaseLog;
    }
    if (min == max) max = max + 1;
    UPDATEAUTOSCALE(lpGraph, min, max, found ? 1 : 0, bPrint, 1);
}
