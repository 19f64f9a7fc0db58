// Axes: tic marks and tic labels around the plot, grid lines inside it.
//
// Pixel helpers · y tics · x tics · grid
//
// Every walk from start to end stops when the step no longer moves the
// value (a step of 0, NaN or one lost in the value's precision), which the
// tic steps of the scaling code never give but a hand-made record could.
#include "render/render.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/date.h"
#include "engine/engine.h"

namespace {

const double kLogBaseE = 2.718281828459045;
const int kMaxGridLines = 120;
const int kMaxLabel = 30;

// trunc(v + 0.5); false when v is not a number. Huge values clamp to a range
// that every caller then rejects or clips.
bool roundPixel(double v, long* out) {
    v += 0.5;
    if (std::isnan(v)) return false;
    if (v > 1e9) v = 1e9;
    if (v < -1e9) v = -1e9;
    *out = (long)v;
    return true;
}

// An axis that would need more steps than any screen or page can show (a
// logarithm base barely above 1 makes ranges of 10^16 decades) is not
// walked at all: the loop would never end.
constexpr double kMaxAxisSteps = 100000;

bool walkable(double start, double incr, double end) {
    return incr > 0 && std::isfinite(incr) && std::isfinite(start) && std::isfinite(end) &&
           (end - start) / incr <= kMaxAxisSteps;
}

// Minor tics and grid lines of a logarithmic axis: decades of base 10 (or a
// multiple of 10) walked one at a time get marks at the logarithms of
// 2..9, fewer as the span grows.
bool minorPlaces(LPGRAPH g, double start, double incr, double end, int* first, int* step) {
    if (!g->bLogarithmic || incr != 1 || std::fmod(g->logBase, 10) != 0) return false;
    const double span = end - start;
    if (span >= 10) {
        *first = 10;
        *step = 5;
    } else if (span >= 5) {
        *first = 2;
        *step = 3;
    } else {
        *first = 2;
        *step = 1;
    }
    return true;
}

}  // namespace

// ==== Y tics =================================================================================

PX_ENGINE_API int _DOYTIC(LPGRAPH lpGraph, HDC hDC, double yPlace, BOOL bLabel,
                          int nHalfCharHeight, BOOL bNoDraw) {
    LPGRAPH g = lpGraph;
    long offset;
    if (!roundPixel((yPlace - g->yMin) * g->yScale, &offset)) return 0;
    const long y = g->yBottom - offset;
    if (y > g->yBottom || y < g->yTop) return 0;
    if (!bNoDraw) {
        MoveTo(hDC, g->xLeft, (int)y);
        LineTo(hDC, g->xLeft - g->nTicSize, (int)y);
    }
    if (!bLabel) return 0;

    char label[kMaxLabel + 1];
    if (!g->bLogarithmic)
        std::snprintf(label, sizeof label, "%.5G", yPlace);
    else if (g->logBase == kLogBaseE)
        std::snprintf(label, sizeof label, "e^%.5G", yPlace);
    else
        std::snprintf(label, sizeof label, "%.5G^%.5G", g->logBase, yPlace);
    const int len = (int)std::strlen(label);
    const int w = LOWORD(GetTextExtent(hDC, label, len));
    if (!bNoDraw)
        TextOut(hDC, g->xLeft - g->nTicSize - g->nSeparation / 2, (int)y - nHalfCharHeight, label,
                len);
    return w;
}

PX_ENGINE_API void DRAWYTICS(LPGRAPH lpGraph, HDC hDC, double start, double incr, double end,
                             BOOL bNoDraw) {
    LPGRAPH g = lpGraph;
    HGDIOBJ oldFont = SelectObject(hDC, g->hfonth);
    UINT oldAlign = SetTextAlign(hDC, TA_RIGHT | TA_BOTTOM);
    COLORREF oldColor = SetTextColor(hDC, g->penTics.lopnColor);
    HGDIOBJ oldPen = SelectObject(hDC, g->hpenTics);

    int widest = 0;
    if (walkable(start, incr, end)) {
        int first = 0, step = 0;
        const bool minors = !bNoDraw && minorPlaces(g, start, incr, end, &first, &step);
        for (double t = start; t <= end;) {
            // A residue of the repeated addition near zero is labelled 0.
            if (!g->bLogarithmic && t != 0 && std::log10(std::fabs(t / incr)) < -10) t = 0;
            int w = _DOYTIC(g, hDC, t, TRUE, 0, bNoDraw);
            if (w > widest) widest = w;
            if (minors) {
                for (int k = first; k < 10; k += step) {
                    double p = t + std::log10((double)k);
                    if (start < p && p < end) _DOYTIC(g, hDC, p, FALSE, 0, FALSE);
                }
            }
            double next = t + incr;
            if (next == t) break;
            t = next;
        }
    }

    SelectObject(hDC, oldPen);
    SetTextColor(hDC, oldColor);
    SetTextAlign(hDC, oldAlign);
    SelectObject(hDC, oldFont);

    if (widest != g->yAxisLabelWidth) {
        g->yAxisLabelWidth = (uint16_t)widest;
        // The plot's left edge follows the labels' width.
        if (bNoDraw)
            CALCULATEDIMENSIONS(g, hDC, TRUE);
        else
            SendMessage(g->hWnd, WM_SIZE, 0, 0);
    }
}

// ==== X tics =================================================================================

PX_ENGINE_API void _DOXTIC(LPGRAPH lpGraph, HDC hDC, double xPlace, int xPixel, int nTextHeight) {
    LPGRAPH g = lpGraph;
    MoveTo(hDC, xPixel, g->yBottom + 1);
    LineTo(hDC, xPixel, g->yBottom + g->nTicSize);
    int y = g->yBottom + g->nTicSize + g->nSeparation / 2;

    char* line1 = g->szLastXTicLabel1;
    char* line2 = g->szLastXTicLabel2;
    if (g->wTimeFormat == 0) {
        if (xPlace != g->xLastTic) {
            std::snprintf(line1, sizeof g->szLastXTicLabel1, "%.5G", xPlace);
            g->xLastTic = xPlace;
        }
        TextOut(hDC, xPixel, y, line1, (int)std::strlen(line1));
        return;
    }
    if (xPlace != g->xLastTic) {
        g->xLastTic = xPlace;
        FORMATDATETIME(xPlace, g->wTimeFormat, line1, line2);
    }
    // The date line above the time line; a missing line leaves no gap.
    if (line1[0]) {
        TextOut(hDC, xPixel, y, line1, (int)std::strlen(line1));
        y += nTextHeight;
    }
    if (line2[0]) TextOut(hDC, xPixel, y, line2, (int)std::strlen(line2));
}

PX_ENGINE_API void _DRAWXTICS(LPGRAPH lpGraph, HDC hDC, double start, double incr, double end,
                              BOOL /*bPrint*/) {
    LPGRAPH g = lpGraph;
    HGDIOBJ oldFont = SelectObject(hDC, g->hfonth);
    UINT oldAlign = SetTextAlign(hDC, TA_CENTER | TA_TOP);
    COLORREF oldColor = SetTextColor(hDC, g->penTics.lopnColor);
    HGDIOBJ oldPen = SelectObject(hDC, g->hpenTics);
    const int h = HIWORD(GetTextExtent(hDC, "23:59:59.99", 11));

    if (walkable(start, incr, end)) {
        const double last = end + incr;
        for (double t = start - incr; t <= last;) {
            long col;
            if (roundPixel((t - g->xMin) * g->xScale, &col)) {
                col += g->xLeft;
                if (g->xLeft <= col && col <= g->xRight) _DOXTIC(g, hDC, t, (int)col, h);
            }
            double next = t + incr;
            if (next == t) break;
            t = next;
        }
    }

    SelectObject(hDC, oldPen);
    SetTextColor(hDC, oldColor);
    SetTextAlign(hDC, oldAlign);
    SelectObject(hDC, oldFont);
}

PX_ENGINE_API void _PAINTJUSTXSCALE(LPGRAPH lpGraph, HDC hDC, BOOL bPrint) {
    LPGRAPH g = lpGraph;
    if (!g->bUpdatable || !g->bTics) return;
    const double xtic = g->xtic;
    if (!(xtic > 0)) return;
    _DRAWXTICS(g, hDC, std::floor(g->xMin / xtic) * xtic, xtic, std::ceil(g->xMax / xtic) * xtic,
               bPrint);
}

// ==== Grid ===================================================================================

PX_ENGINE_API void _DRAWYGRID(LPGRAPH lpGraph, HDC hDC, double start, double incr, double end,
                              int xLeft, int xRight) {
    LPGRAPH g = lpGraph;
    const int h = g->yBottom - g->yTop;
    int count = 0;
    auto line = [&](double t) {
        long offset;
        if (!roundPixel((t - g->yMin) * g->yScale, &offset)) return;
        const int row = (int)ReasonablePixel((LONG)(h - offset));
        if (count < kMaxGridLines) g->yGridLines[count] = (int16_t)row;
        ++count;
        MoveTo(hDC, xLeft, row);
        LineTo(hDC, xRight, row);
    };
    if (walkable(start, incr, end)) {
        for (double t = start; t <= end;) {
            line(t);
            double next = t + incr;
            if (next == t) break;
            t = next;
        }
        int first = 0, step = 0;
        if (minorPlaces(g, start, incr, end, &first, &step)) {
            for (double t = start; t <= end;) {
                for (int k = first; k < 10; k += step) {
                    double p = t + std::log10((double)k);
                    if (start < p && p < end) line(p);
                }
                double next = t + incr;
                if (next == t) break;
                t = next;
            }
        }
    }
    // Too many lines for the cache: every repaint computes them again.
    g->nNumGridLines = (int16_t)(count <= kMaxGridLines ? count : 0);
}

PX_ENGINE_API void _REDRAWYGRID(LPGRAPH lpGraph, HDC hDC, int xLeft, int xRight) {
    LPGRAPH g = lpGraph;
    if (g->nNumGridLines > 0) {
        const int n = g->nNumGridLines < kMaxGridLines ? g->nNumGridLines : kMaxGridLines;
        for (int i = 0; i < n; ++i) {
            MoveTo(hDC, xLeft, g->yGridLines[i]);
            LineTo(hDC, xRight, g->yGridLines[i]);
        }
        return;
    }
    const double ytic = g->ytic;
    _DRAWYGRID(g, hDC, std::floor(g->yMin / ytic) * ytic, ytic, std::ceil(g->yMax / ytic) * ytic,
               xLeft, xRight);
}

PX_ENGINE_API void _DRAWXGRID(LPGRAPH lpGraph, HDC hDC, double start, double incr, double end,
                              int xLeft, int xRight) {
    LPGRAPH g = lpGraph;
    if (!walkable(start, incr, end)) return;
    const int bottom = g->yBottom - g->yTop;
    for (double t = start; t <= end;) {
        long col;
        if (roundPixel((t - g->xMin) * g->xScale, &col) && xLeft <= col && col <= xRight) {
            MoveTo(hDC, (int)col, 0);
            LineTo(hDC, (int)col, bottom);
        }
        double next = t + incr;
        if (next == t) break;
        t = next;
    }
}
