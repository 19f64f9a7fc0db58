// Scaling of the graph.
//
// Pixel rows · scale factors · inverse mappings · tic steps · autoscale ·
// extreme rows of a window's samples · layout in progress
//
// NaN and infinite samples would otherwise reach a float-to-integer
// conversion, which is undefined: such a sample gets the row PX_NOROW,
// finite rows are clamped to 32 bits, and the refit leaves PX_NOROW samples
// out. Range arguments that are not finite are ignored rather than written
// into the record, and an unbounded range gets the unit tic step.
#include "common.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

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

// ---- Extreme rows (what the refit finds, by block) -----------------------------------

// The refit's choice among the samples seen so far: the first with the
// largest row (lowest value) and the first with the smallest row. A later
// sample replaces one only when strictly beyond it, so the first in curve
// order, then slot order, wins among equal rows.
struct Extremes {
    bool log = false;  // values that are not positive take no part
    bool found = false;
    LONG lowRow = 0, highRow = 0;
    double lowValue = 0, highValue = 0;

    void take(LONG row, float value) {
        if (row == PX_NOROW || (log && !(value > 0))) return;
        if (!found) {
            found = true;
            lowRow = highRow = row;
            lowValue = highValue = value;
        } else if (row > lowRow) {
            lowRow = row;
            lowValue = value;
        } else if (row < highRow) {
            highRow = row;
            highValue = value;
        }
    }
    void scan(const VALUE* v, long from, long to) {
        for (long i = from; i < to; ++i) take(v[i].y, v[i].value);
    }
};

// The largest row and the smallest (as row - 1, which wraps PX_NOROW to the
// top) of a block, then the block's extremes from where each first occurs.
struct RowSpan {
    LONG low = PX_NOROW;
    LONG highKey = INT32_MAX;

    // The row the refit sees: none for a value that is not positive on a
    // logarithmic axis (it sits on the bottom row, but has no logarithm to
    // fit the range to; counting it, its absolute value and the others took
    // turns at setting the range, refit after refit).
    static LONG seen(const VALUE& v, bool log) { return log && !(v.value > 0) ? PX_NOROW : v.y; }

    void take(LONG row) {
        const LONG key = static_cast<LONG>(static_cast<uint32_t>(row) - 1u);
        low = row > low ? row : low;
        highKey = key < highKey ? key : highKey;
    }
    RowBlock block(const VALUE* v, bool log) const {
        RowBlock b;
        b.empty = low == PX_NOROW;
        if (b.empty) return b;
        b.lowRow = low;
        b.highRow = highKey + 1;
        long i = 0;
        while (seen(v[i], log) != b.lowRow) ++i;
        b.lowValue = v[i].value;
        i = 0;
        while (seen(v[i], log) != b.highRow) ++i;
        b.highValue = v[i].value;
        return b;
    }
};

// A block's extremes after those of the slots before it: the same strict
// comparisons as sample by sample (the largest row seen is never below the
// smallest, so no sample can replace both).
void takeBlock(Extremes& e, const RowBlock& b) {
    if (b.empty) return;
    if (!e.found) {
        e.found = true;
        e.lowRow = b.lowRow;
        e.lowValue = b.lowValue;
        e.highRow = b.highRow;
        e.highValue = b.highValue;
        return;
    }
    if (b.lowRow > e.lowRow) {
        e.lowRow = b.lowRow;
        e.lowValue = b.lowValue;
    }
    if (b.highRow < e.highRow) {
        e.highRow = b.highRow;
        e.highValue = b.highValue;
    }
}

// One curve's blocks, described for the buffer they were made from.
struct CurveRows {
    HGLOBAL hData = 0;
    DWORD size = 0;
    std::vector<uint8_t> stale;  // per block: its extremes must be found again
    std::vector<RowBlock> blocks;

    void release() {
        hData = 0;
        size = 0;
        std::vector<uint8_t>().swap(stale);
        std::vector<RowBlock>().swap(blocks);
    }
    // Made anew, every block stale, whenever the buffer is another one:
    // a block freed and allocated again may come back under the same handle
    // with another size, and any handle may have been replaced behind the
    // routines that mark.
    void fit(HGLOBAL h) {
        DWORD bytes = h ? GlobalSize(h) : 0;
        if (h == hData && bytes == size) return;
        release();
        hData = h;
        size = bytes;
        size_t slots = bytes / sizeof(VALUE);
        size_t n = (slots + PX_ROWBLOCK - 1) / PX_ROWBLOCK;
        stale.assign(n, 1);
        blocks.resize(n);
    }
    long slots() const { return static_cast<long>(size / sizeof(VALUE)); }
};

// What the engine keeps beside a window's record.
struct WindowState {
    HWND hWnd = 0;       // of the record when attached
    int layoutDepth = 0;
    bool log = false;  // the kind of axis the blocks were found for
    CurveRows curves[16];
};

std::unordered_map<const GRAPH*, std::unique_ptr<WindowState>>& windowStates() {
    static std::unordered_map<const GRAPH*, std::unique_ptr<WindowState>> table;
    return table;
}

// The last record looked up: the intake asks for each curve of a call.
const GRAPH* lastRecord = nullptr;
WindowState* lastState = nullptr;

WindowState* stateOf(const GRAPH* g) {
    if (!g) return nullptr;
    WindowState* ix;
    if (g == lastRecord) {
        ix = lastState;
    } else {
        auto& table = windowStates();
        if (table.empty()) return nullptr;
        auto it = table.find(g);
        ix = it == table.end() ? nullptr : it->second.get();
        lastRecord = g;
        lastState = ix;
    }
    // A copy of the record elsewhere never matches; the window check
    // guards against a record that went without being detached.
    return ix && ix->hWnd == g->hWnd ? ix : nullptr;
}

}  // namespace

// ---- Pixel rows ------------------------------------------------------------------------

PX_ENGINE_API void PREVENTLOGERROR(double FAR* lpV) {
    double v = loadDouble(lpV);
    if (v == 0)
        storeDouble(lpV, 1);
    else if (v < 0)
        storeDouble(lpV, -v);
}

PX_ENGINE_API LONG YREALTOPIXEL(LPGRAPH lpGraph, double y) { return RowMapping(lpGraph)(y); }

PX_ENGINE_API void CALCULATEYVALUE(LPGRAPH lpGraph, LPVALUE lpValue) {
    lpValue->y = YREALTOPIXEL(lpGraph, static_cast<double>(lpValue->value));
}

PX_ENGINE_API void CALCULATEALLYVALUES(LPGRAPH lpGraph) {
    const RowMapping row(lpGraph);
    // Every row changes; the extremes of the whole blocks are found on the
    // way, while the block is at hand.
    RowsChanged(lpGraph, -1);
    WindowState* ix = stateOf(lpGraph);
    const bool log = lpGraph->bLogarithmic != 0;
    if (ix) ix->log = log;  // every block is stale now, whatever it was found for
    for (int c = 0; c < curvesInUse(lpGraph); ++c) {
        HGLOBAL h = lpGraph->hCurveData[c];
        if (!h) continue;
        long n = heldSlots(lpGraph, c);
        auto* values = static_cast<LPVALUE>(GlobalLock(h));
        if (!values) continue;
        long from = 0;
        if (ix) {
            CurveRows& r = ix->curves[c];
            r.fit(h);
            const long full = n >> PX_ROWBLOCKSHIFT;
            for (long b = 0; b < full; ++b) {
                LPVALUE block = values + (b << PX_ROWBLOCKSHIFT);
                RowSpan span;
                for (long i = 0; i < PX_ROWBLOCK; ++i) {
                    const LONG y = row(static_cast<double>(block[i].value));
                    block[i].y = y;
                    span.take(RowSpan::seen(block[i], log));
                }
                r.blocks[b] = span.block(block, log);
                r.stale[b] = 0;
            }
            from = full << PX_ROWBLOCKSHIFT;
        }
        for (long i = from; i < n; ++i) values[i].y = row(static_cast<double>(values[i].value));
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
        // left to paint instead of painting it a second time. Within a
        // layout nothing is painted yet: the children are still to be moved,
        // and the layout paints everything when they are.
        if (lpGraph->hWnd) InvalidateRect(lpGraph->hWnd, nullptr, TRUE);
        if (lpGraph->hWndDisplay) InvalidateRect(lpGraph->hWndDisplay, nullptr, TRUE);
        if (LayoutRunning(lpGraph)) return;
        if (lpGraph->hWnd) UpdateWindow(lpGraph->hWnd);
        if (lpGraph->hWndDisplay) UpdateWindow(lpGraph->hWndDisplay);
    }
}

PX_ENGINE_API void REAUTOSCALE(LPGRAPH lpGraph, BOOL bPrint) {
    lpGraph->nRescaleCounter = 0;
    if (lpGraph->bAutoscale == 0) return;

    WindowState* ix = stateOf(lpGraph);
    Extremes e;
    e.log = lpGraph->bLogarithmic != 0;
    if (ix && ix->log != e.log) {
        // Blocks found for the other kind of axis count other samples.
        for (CurveRows& r : ix->curves) std::fill(r.stale.begin(), r.stale.end(), 1);
        ix->log = e.log;
    }
    for (int c = 0; c < curvesInUse(lpGraph); ++c) {
        HGLOBAL h = lpGraph->hCurveData[c];
        if (!h) continue;
        long n = heldSlots(lpGraph, c);
        auto* values = static_cast<LPVALUE>(GlobalLock(h));
        if (!values) continue;
        long from = 0;
        if (ix) {
            // Whole blocks from their extremes, found again where samples
            // changed; the block that is not yet full sample by sample.
            CurveRows& r = ix->curves[c];
            r.fit(h);
            long full = n >> PX_ROWBLOCKSHIFT;
            for (long b = 0; b < full; ++b) {
                if (r.stale[b]) {
                    r.blocks[b] = RowBlockOf(values + (b << PX_ROWBLOCKSHIFT), lpGraph->bLogarithmic);
                    r.stale[b] = 0;
                }
                takeBlock(e, r.blocks[b]);
            }
            from = full << PX_ROWBLOCKSHIFT;
        }
        e.scan(values, from, n);
        GlobalUnlock(h);
    }

    double min = e.found ? e.lowValue : 0;
    double max = e.found ? e.highValue : 0;
    if (lpGraph->bLogarithmic) {
        PREVENTLOGERROR(&min);
        PREVENTLOGERROR(&max);
        min = std::log(min) / lpGraph->logBaseLog;
        max = std::log(max) / lpGraph->logBaseLog;
    }
    if (min == max) max = max + 1;
    UPDATEAUTOSCALE(lpGraph, min, max, e.found ? 1 : 0, bPrint, 1);
}

// ---- Extreme rows of a window's samples -----------------------------------------------

PX_ENGINE_API void AttachWindowState(LPGRAPH lpGraph) {
    if (!lpGraph) return;
    auto ix = std::make_unique<WindowState>();
    ix->hWnd = lpGraph->hWnd;
    windowStates()[lpGraph] = std::move(ix);
    lastRecord = nullptr;
}

PX_ENGINE_API void DetachWindowState(LPGRAPH lpGraph) {
    windowStates().erase(lpGraph);
    lastRecord = nullptr;
}

// The largest and smallest row first, then where each first occurs: no
// branch in the pass over all samples depends on the data. For the smallest
// row PX_NOROW is moved above every other row (row - 1 wraps it to the top
// and keeps the order of the others), so that it never wins.
PX_ENGINE_API RowBlock RowBlockOf(const VALUE* lpValues, BOOL bLog) {
    RowSpan span;
    if (bLog) {
        for (long i = 0; i < PX_ROWBLOCK; ++i) span.take(RowSpan::seen(lpValues[i], true));
    } else {
        for (long i = 0; i < PX_ROWBLOCK; ++i) span.take(lpValues[i].y);
    }
    return span.block(lpValues, bLog != 0);
}

PX_ENGINE_API RowBlocks RowBlocksOf(LPGRAPH lpGraph, int nCurve) {
    RowBlocks out;
    WindowState* ix = stateOf(lpGraph);
    if (!ix || nCurve < 0 || nCurve >= 16 || !lpGraph->hCurveData[nCurve]) return out;
    CurveRows& r = ix->curves[nCurve];
    r.fit(lpGraph->hCurveData[nCurve]);
    if (r.stale.empty()) return out;
    out.stale = r.stale.data();
    out.blocks = r.blocks.data();
    out.slots = r.slots();
    return out;
}

PX_ENGINE_API void RowsChanged(LPGRAPH lpGraph, int nCurve) {
    WindowState* ix = stateOf(lpGraph);
    if (!ix) return;
    for (int c = 0; c < 16; ++c)
        if (nCurve < 0 || c == nCurve)
            std::fill(ix->curves[c].stale.begin(), ix->curves[c].stale.end(), 1);
}

PX_ENGINE_API void RowsReleased(LPGRAPH lpGraph, int nCurve) {
    WindowState* ix = stateOf(lpGraph);
    if (ix && nCurve >= 0 && nCurve < 16) ix->curves[nCurve].release();
}

// ---- Layout in progress ---------------------------------------------------------------

PX_ENGINE_API void BeginLayout(LPGRAPH lpGraph) {
    if (WindowState* ix = stateOf(lpGraph)) ++ix->layoutDepth;
}

PX_ENGINE_API void EndLayout(LPGRAPH lpGraph) {
    if (WindowState* ix = stateOf(lpGraph))
        if (ix->layoutDepth > 0) --ix->layoutDepth;
}

PX_ENGINE_API BOOL LayoutRunning(const GRAPH* lpGraph) {
    WindowState* ix = stateOf(lpGraph);
    return ix && ix->layoutDepth > 0;
}
