// Scaling of the graph: values to pixel rows and back, autoscale of the y
// range, tic spacing.
//
// Pixel rows · scale factors · inverse mappings · tic steps · autoscale ·
// extreme rows of a window's samples · layout in progress
//
// Every routine works on a locked GRAPH record; history buffers are reached
// through hCurveData[c] (GlobalLock gives the VALUE array). Double pointers
// may point into the packed record (&lpGraph->ytic): they need no alignment.
#pragma once

#include <cmath>
#include <cstdint>

#include <plotix.h>

// Engine routines are called across the library's modules and by the test
// suite, so they stay visible outside the shared object.
#ifndef PX_ENGINE_API
#define PX_ENGINE_API __attribute__((visibility("default")))
#endif

// Row given to a sample that has no place on the axis: a NaN or infinite
// value (or a scale that turns the value into NaN). It is never produced for
// a finite row; finite rows beyond the 32-bit range are clamped to
// PX_ROWMIN..PX_ROWMAX instead. The autoscale scan skips samples holding it,
// and the plot breaks its line there.
#define PX_NOROW ((LONG)INT32_MIN)
#define PX_ROWMIN ((LONG)(INT32_MIN + 1))
#define PX_ROWMAX ((LONG)INT32_MAX)

// ---- Pixel rows ----------------------------------------------------------------
// 0 becomes 1, a negative value its absolute value.
PX_ENGINE_API void PREVENTLOGERROR(double FAR* lpV);

// Row of a real value in the plot window (0 = top, yBottom − yTop = yMin);
// non-positive values on a logarithmic axis sit on the bottom row.
PX_ENGINE_API LONG YREALTOPIXEL(LPGRAPH lpGraph, double y);
PX_ENGINE_API void CALCULATEYVALUE(LPGRAPH lpGraph, LPVALUE lpValue);
PX_ENGINE_API void CALCULATEALLYVALUES(LPGRAPH lpGraph);

// The mapping of YREALTOPIXEL with the record's fields read once, for loops
// over many samples (the exports are reached through the library's symbol
// table, a call per sample). Valid while yMin, yScale, the plot height and
// the axis type stay as they were.
struct RowMapping {
    explicit RowMapping(const GRAPH* g)
        : h(static_cast<int16_t>(g->yBottom - g->yTop)), log(g->bLogarithmic != 0),
          logBaseLog(g->logBaseLog), yMin(g->yMin), yScale(g->yScale), hd(h) {}
    LONG operator()(double y) const {
        // The common case first: a finite value on a linear axis whose row
        // lies strictly between PX_ROWMIN and PX_ROWMAX, which are -PX_ROWMAX
        // and PX_ROWMAX (anything else, NaN too, fails the test).
        if (!log) {
            const double r = hd - (y - yMin) * yScale;
            if (std::fabs(r) < static_cast<double>(PX_ROWMAX)) return static_cast<LONG>(r);
        }
        return full(y);
    }
    LONG full(double y) const {
        if (!std::isfinite(y)) return PX_NOROW;
        double t;
        if (log) {
            if (y <= 0) return h;
            t = std::log(y) / logBaseLog;
        } else {
            t = y;
        }
        double r = h - (t - yMin) * yScale;
        if (std::isnan(r)) return PX_NOROW;
        if (r <= static_cast<double>(PX_ROWMIN)) return PX_ROWMIN;
        if (r >= static_cast<double>(PX_ROWMAX)) return PX_ROWMAX;
        return static_cast<LONG>(r);  // truncation toward zero
    }
    int16_t h;
    bool log;
    double logBaseLog, yMin, yScale;
    double hd;  // h, converted once
};

// ---- Scale factors ---------------------------------------------------------------
// xRange, yRange, xScale, yScale from the limits and the plot size.
PX_ENGINE_API void CALCULATESCALE(LPGRAPH lpGraph);

// ---- Inverse mappings --------------------------------------------------------------
// Real value y pixels above the bottom of the plot (also on a logarithmic axis).
PX_ENGINE_API double YPixelToReal(LPGRAPH lpGraph, double y);
// x value x pixels right of the plot's left edge.
PX_ENGINE_API double XPixelToReal(LPGRAPH lpGraph, double x);

// ---- Tic steps ---------------------------------------------------------------------
// x to the power y by repeated multiplication.
PX_ENGINE_API double POWER(double x, int16_t y);
// 1, 2 or 5 times a power of ten (whole decades on a logarithmic axis).
PX_ENGINE_API double TICSSPACING(double tmin, double tmax, BOOL bLog, double logBase);

// ---- Autoscale ---------------------------------------------------------------------
// Sets *lpYTic and, when autoscaling, snaps the y range to it; 1 if either changed.
PX_ENGINE_API int ADJUSTSMARTYSCALE(LPGRAPH lpGraph, double FAR* lpYTic, double min, double max);
// Fits the y range to yMin..yMax (scale units); repaints unless bPrint.
PX_ENGINE_API void UPDATEAUTOSCALE(LPGRAPH lpGraph, double yMin, double yMax, BOOL bNotEmpty,
                                   BOOL bPrint, BOOL bAbsolute);
// Refits the y range to every held sample.
PX_ENGINE_API void REAUTOSCALE(LPGRAPH lpGraph, BOOL bPrint);

// ---- Extreme rows of a window's samples -------------------------------------------
// The refit looks for the first sample with the largest row and the first
// with the smallest. For the record of a window the engine keeps, per
// curve, those two of every block of PX_ROWBLOCK slots, so that a refit
// reads again only the blocks whose samples changed since. They are kept
// beside the record (whose layout is fixed), keyed by its address, from the
// window's creation to its destruction, with the layout state below; a
// record without a window is scanned in full. Whatever writes rows or values
// into a window's buffers besides these routines must mark them.
#define PX_ROWBLOCKSHIFT 8
#define PX_ROWBLOCK (1L << PX_ROWBLOCKSHIFT)

PX_ENGINE_API void AttachWindowState(LPGRAPH lpGraph);
PX_ENGINE_API void DetachWindowState(LPGRAPH lpGraph);

// Extremes of one block, with their values.
struct RowBlock {
    LONG lowRow = 0, highRow = 0;  // largest and smallest row
    float lowValue = 0, highValue = 0;
    bool empty = true;  // every row is PX_NOROW
};

// The extremes of the PX_ROWBLOCK samples from lpValues on.
// On a logarithmic axis (bLog) values that are not positive are left out.
PX_ENGINE_API RowBlock RowBlockOf(const VALUE* lpValues, BOOL bLog);

// Curve c's blocks for the intake: a stale flag per block, to set for every
// block it writes into below `slots` (stale[slot >> PX_ROWBLOCKSHIFT] = 1),
// and the extremes, which it may store (RowBlockOf) for a block all of whose
// slots are held, clearing the flag. All null when the record keeps none;
// valid until the curve's buffer changes.
struct RowBlocks {
    uint8_t* stale = nullptr;
    RowBlock* blocks = nullptr;
    long slots = 0;
};
PX_ENGINE_API RowBlocks RowBlocksOf(LPGRAPH lpGraph, int nCurve);

// Every block of curve c (all curves for -1) changed.
PX_ENGINE_API void RowsChanged(LPGRAPH lpGraph, int nCurve);
// Curve c's buffer was freed or replaced.
PX_ENGINE_API void RowsReleased(LPGRAPH lpGraph, int nCurve);

// ---- Layout in progress -----------------------------------------------------------
// While a window lays itself out, a change of the y range only invalidates:
// the layout's own final update paints, once, with the children in place.
PX_ENGINE_API void BeginLayout(LPGRAPH lpGraph);
PX_ENGINE_API void EndLayout(LPGRAPH lpGraph);
PX_ENGINE_API BOOL LayoutRunning(const GRAPH* lpGraph);

class LayoutScope {
public:
    explicit LayoutScope(LPGRAPH g) : g_(g) { BeginLayout(g_); }
    ~LayoutScope() { EndLayout(g_); }
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;

private:
    LPGRAPH g_;
};
