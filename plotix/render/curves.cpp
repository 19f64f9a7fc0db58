// Curve plotting: grid and curves of a rectangle of the plot, the search
// for the samples inside it, lines in chunks, symbols and alarm lines.
//
// Pixel helpers · symbols · alarm lines · sample search · one curve · the plot
//
// A sample whose row is PX_NOROW (a NaN or infinite value) has no place on
// the plot: the line is broken there and it gets no symbol.
#include "render/render.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/common.h"
#include "engine/engine.h"

namespace {

const LONG kPixelLimit = 30000;

// ReasonablePixel for the loops here: the export goes through the
// library's symbol table, one call a sample.
inline LONG clampPixel(LONG y) {
    return y > kPixelLimit ? kPixelLimit : y < -kPixelLimit ? -kPixelLimit : y;
}

// trunc(v + 0.5) as a coordinate GDI accepts; infinities clamp, NaN is 0 so
// that no undefined conversion happens.
LONG roundedPixel(double v) {
    v += 0.5;
    if (std::isnan(v)) return 0;
    if (v >= (double)kPixelLimit) return kPixelLimit;
    if (v <= -(double)kPixelLimit) return -kPixelLimit;
    return (LONG)v;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four samples a step where the processor has AVX2 (without FMA, so that
// the rounding is that of the plain expression): the first k of m samples
// at bytes done, the rest left to the caller; gap set when one has no row.
__attribute__((target("avx2"))) int toPointsAvx2(const char* bytes, int m, double xMin,
                                                 double xScale, POINT* p, bool& gap) {
    const double limit = (double)kPixelLimit;
    const __m256d vMin = _mm256_set1_pd(xMin), vScale = _mm256_set1_pd(xScale),
                  vHalf = _mm256_set1_pd(0.5), vHigh = _mm256_set1_pd(limit),
                  vLow = _mm256_set1_pd(-limit);
    const __m128i noRow = _mm_set1_epi32(PX_NOROW), high16 = _mm_set1_epi16(kPixelLimit),
                  low16 = _mm_set1_epi16(-kPixelLimit);
    __m128i gaps = _mm_setzero_si128();
    int k = 0;
    for (; k + 4 <= m; k += 4) {
        const char* a = bytes + 16 * k;
        const size_t ox = offsetof(VALUE, xValue), oy = offsetof(VALUE, y);
        const __m128i x01 = _mm_unpacklo_epi64(_mm_loadu_si64(a + ox), _mm_loadu_si64(a + 16 + ox));
        const __m128i x23 =
            _mm_unpacklo_epi64(_mm_loadu_si64(a + 32 + ox), _mm_loadu_si64(a + 48 + ox));
        const __m256d x = _mm256_set_m128d(_mm_castsi128_pd(x23), _mm_castsi128_pd(x01));
        const __m128i y = _mm_set_epi32(*reinterpret_cast<const int32_t*>(a + 48 + oy),
                                        *reinterpret_cast<const int32_t*>(a + 32 + oy),
                                        *reinterpret_cast<const int32_t*>(a + 16 + oy),
                                        *reinterpret_cast<const int32_t*>(a + oy));
        __m256d t = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(x, vMin), vScale), vHalf);
        t = _mm256_and_pd(t, _mm256_cmp_pd(t, t, _CMP_ORD_Q));  // NaN → 0
        t = _mm256_max_pd(_mm256_min_pd(t, vHigh), vLow);
        const __m128i xi = _mm256_cvttpd_epi32(t);
        __m128i packed = _mm_packs_epi32(_mm_unpacklo_epi32(xi, y), _mm_unpackhi_epi32(xi, y));
        packed = _mm_max_epi16(_mm_min_epi16(packed, high16), low16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), packed);
        gaps = _mm_or_si128(gaps, _mm_cmpeq_epi32(y, noRow));
    }
    gap = _mm_movemask_epi8(gaps) != 0;
    return k;
}

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

// Points of `count` samples from `slot` on, wrapping at the buffer's end,
// rounded as roundedPixel rounds and clamped as clampPixel clamps; true when
// every sample has a row. Only then is `placed` left unfilled. This is the
// one pass over every sample of a repaint, so fours go through AVX2 where
// the processor has it, pairs through SSE2.
bool toPoints(const VALUE* data, LONG bufferLen, LONG slot, int count, double xMin,
              double xScale, POINT* pts, bool* placed) {
    const double limit = (double)kPixelLimit;
    const LONG firstSlot = slot;
    bool missing = false;
    for (int i = 0; i < count;) {
        const int m = (int)std::min<LONG>(count - i, bufferLen - slot);
        const VALUE* v = data + slot;
        POINT* p = pts + i;
        int k = 0;
#ifdef __SSE2__
        static_assert(sizeof(POINT) == 4 && sizeof(VALUE) == 16);
        const auto* bytes = reinterpret_cast<const char*>(v);
#if defined(__x86_64__) && defined(__GNUC__)
        if (haveAvx2()) {
            bool gap = false;
            k = toPointsAvx2(bytes, m, xMin, xScale, p, gap);
            missing |= gap;
        }
#endif
        const __m128d vMin = _mm_set1_pd(xMin), vScale = _mm_set1_pd(xScale),
                      vHalf = _mm_set1_pd(0.5), vHigh = _mm_set1_pd(limit),
                      vLow = _mm_set1_pd(-limit);
        const __m128i noRow = _mm_set1_epi32(PX_NOROW), high16 = _mm_set1_epi16(kPixelLimit),
                      low16 = _mm_set1_epi16(-kPixelLimit);
        __m128i gaps = _mm_setzero_si128();
        for (; k + 2 <= m; k += 2) {  // what AVX2 left, or all without it
            const char* a = bytes + 16 * k;
            const __m128d x = _mm_castsi128_pd(_mm_unpacklo_epi64(
                _mm_loadu_si64(a + offsetof(VALUE, xValue)),
                _mm_loadu_si64(a + 16 + offsetof(VALUE, xValue))));
            const __m128i y = _mm_unpacklo_epi32(_mm_loadu_si32(a + offsetof(VALUE, y)),
                                                 _mm_loadu_si32(a + 16 + offsetof(VALUE, y)));
            __m128d t = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(x, vMin), vScale), vHalf);
            t = _mm_and_pd(t, _mm_cmpord_pd(t, t));  // NaN → 0
            t = _mm_max_pd(_mm_min_pd(t, vHigh), vLow);
            const __m128i xy = _mm_unpacklo_epi32(_mm_cvttpd_epi32(t), y);
            __m128i packed = _mm_packs_epi32(xy, xy);
            packed = _mm_max_epi16(_mm_min_epi16(packed, high16), low16);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p + k), packed);
            gaps = _mm_or_si128(gaps, _mm_cmpeq_epi32(y, noRow));
        }
        missing |= _mm_movemask_epi8(gaps) != 0;
#endif
        for (; k < m; ++k) {
            missing |= v[k].y == PX_NOROW;
            p[k].y = (int16_t)clampPixel(v[k].y);
            p[k].x = (int16_t)roundedPixel((v[k].xValue - xMin) * xScale);
        }
        i += m;
        slot += m;
        if (slot == bufferLen) slot = 0;
    }
    if (missing) {
        slot = firstSlot;
        for (int i = 0; i < count; ++i) {
            placed[i] = data[slot].y != PX_NOROW;
            if (++slot == bufferLen) slot = 0;
        }
    }
    return !missing;
}

// Start of a dotted line left of x that keeps the pattern in step with the
// x origin of the data, so strips painted apart join without a phase jump.
int dottedStart(LPGRAPH g, int x) {
    int period = g->nDotLength > 0 ? g->nDotLength : 1;
    double s = std::fmod(g->xMin * g->xScale + x, (double)period);
    if (s < 0) s += period;
    return (int)roundedPixel(x - s);
}

}  // namespace

PX_ENGINE_API LONG ReasonablePixel(LONG y) {
    if (y > kPixelLimit) return kPixelLimit;
    if (y < -kPixelLimit) return -kPixelLimit;
    return y;
}

// ==== Symbols ================================================================================

PX_ENGINE_API void DRAWSYMBOL(LPGRAPH lpGraph, HDC hDC, int x, int y, int nSymbol) {
    const int w = lpGraph->nSymbolWidth;
    switch (nSymbol) {
        case PXSYM_CIRCLE:
            Ellipse(hDC, x - w, y - w, x + w + 1, y + w + 1);
            break;
        case PXSYM_SQUARE:
            Rectangle(hDC, x - w, y - w, x + w + 1, y + w + 1);
            break;
        case PXSYM_PLUS:
            MoveTo(hDC, x - w, y);
            LineTo(hDC, x + w, y);
            MoveTo(hDC, x, y - w);
            LineTo(hDC, x, y + w);
            break;
        case PXSYM_CROSS:
            MoveTo(hDC, x - w, y - w);
            LineTo(hDC, x + w, y + w);
            MoveTo(hDC, x - w, y + w);
            LineTo(hDC, x + w, y - w);
            break;
        case PXSYM_DIAMOND: {
            POINT pts[4] = {{(int16_t)(x - w), (int16_t)y},
                            {(int16_t)x, (int16_t)(y - w)},
                            {(int16_t)(x + w), (int16_t)y},
                            {(int16_t)x, (int16_t)(y + w)}};
            Polygon(hDC, pts, 4);
            break;
        }
        case PXSYM_DOT:
            MoveTo(hDC, x, y);
            LineTo(hDC, x + 1, y);
            break;
        case PXSYM_STAR:
            DRAWSYMBOL(lpGraph, hDC, x, y, PXSYM_PLUS);
            DRAWSYMBOL(lpGraph, hDC, x, y, PXSYM_CROSS);
            break;
        case PXSYM_TRIANGLE: {
            const int a = 4 * w / 3, b = 2 * w / 3;
            POINT pts[3] = {{(int16_t)x, (int16_t)(y - a)},
                            {(int16_t)(x - a), (int16_t)(y + b)},
                            {(int16_t)(x + a), (int16_t)(y + b)}};
            Polygon(hDC, pts, 3);
            break;
        }
        default:
            break;
    }
}

// ==== Alarm lines ============================================================================

PX_ENGINE_API void _DRAWALARMLINE(LPGRAPH lpGraph, HDC hDC, LPALARM lpAlarm, int y, int xLeft,
                                  int xRight) {
    if (!lpAlarm->bHorizontalLineAtLimit) return;
    HGDIOBJ oldPen = SelectObject(hDC, lpAlarm->hPen);
    int start = xLeft;
    if (lpAlarm->pen.lopnStyle != PS_SOLID) start = dottedStart(lpGraph, xLeft);
    MoveTo(hDC, start, y);
    LineTo(hDC, xRight, y);
    SelectObject(hDC, oldPen);
}

// ==== Sample search ==========================================================================

PX_ENGINE_API LONG _FINDINDEX(LPVALUE lpData, LONG lBufferLen, LONG lSearchFrom, LONG lSearchTo,
                              BOOL bJustBeforeLimit, double limit) {
    if (lSearchTo < lSearchFrom || lSearchTo < 0 || lBufferLen <= 0) return lSearchTo;
    int64_t from = lSearchFrom, to = lSearchTo;
    do {
        int64_t mid = (from + to) / 2;
        double x = lpData[mid % lBufferLen].xValue;
        if (bJustBeforeLimit) {
            if (x < limit)
                from = mid;
            else
                to = mid;
        } else {
            if (x > limit)
                to = mid;
            else
                from = mid;
        }
    } while (to - from > 2);
    int64_t result = (from + to) / 2 + (bJustBeforeLimit ? -1 : 1);
    if (result < lSearchFrom) result = lSearchFrom;
    if (result > lSearchTo) result = lSearchTo;
    return (LONG)result;
}

// ==== One curve ==============================================================================

namespace {
// The drawing of _PLOTLINEANDSYMBOLS with a point block of room for
// `room` points (chunks are at most that long).
void plotCurve(LPGRAPH g, HDC hDC, LPCURVE lpCurve, HGLOBAL hData, LONG lFirstPoint,
               LONG lLastPoint, POINT* pts, LONG room);
}  // namespace

PX_ENGINE_API void _PLOTLINEANDSYMBOLS(LPGRAPH lpGraph, HDC hDC, LPCURVE lpCurve, HGLOBAL hData,
                                       LONG lFirstPoint, LONG lLastPoint) {
    LPGRAPH g = lpGraph;
    if (!hData) return;
    if (lFirstPoint < 0) lFirstPoint = 0;
    if (lLastPoint < lFirstPoint) return;
    if (g->bufferLen <= 0) return;

    const int64_t span = (int64_t)lLastPoint - lFirstPoint + 1;
    const LONG n = (LONG)(span < PX_CHUNK ? span : PX_CHUNK);
    HGLOBAL hPoints = GlobalAlloc(GHND, (DWORD)n * sizeof(POINT));
    if (!hPoints) {
        ERROR("Out of memory");
        return;
    }
    if (auto* pts = (POINT*)GlobalLock(hPoints)) {
        plotCurve(g, hDC, lpCurve, hData, lFirstPoint, lLastPoint, pts, n);
        GlobalUnlock(hPoints);
    }
    GlobalFree(hPoints);
}

namespace {

void plotCurve(LPGRAPH g, HDC hDC, LPCURVE lpCurve, HGLOBAL hData, LONG lFirstPoint,
               LONG lLastPoint, POINT* pts, LONG room) {
    const LONG bufferLen = g->bufferLen;
    const bool alarms = lpCurve->bAlarms != 0;
    const bool symbols =
        !(lpCurve->nSymbol == 0 &&
          !(alarms && (lpCurve->alarmLow.nSymbol != 0 || lpCurve->alarmHigh.nSymbol != 0)));
    const LONG highRow = ReasonablePixel(YREALTOPIXEL(g, lpCurve->alarmHigh.limit));
    const LONG lowRow = ReasonablePixel(YREALTOPIXEL(g, lpCurve->alarmLow.limit));
    const int64_t span = (int64_t)lLastPoint - lFirstPoint + 1;
    const LONG n = (LONG)std::min<int64_t>(std::min<int64_t>(span, PX_CHUNK), room);
    if (n < 1) return;
    auto* data = (LPVALUE)GlobalLock(hData);
    if (!data) return;
    // Whether each point of the chunk has a place on the plot.
    bool placed[PX_CHUNK];

    const double xMin = g->xMin, xScale = g->xScale;
    LONG start = lFirstPoint;
    for (;;) {
        const LONG end = (LONG)std::min<int64_t>((int64_t)start + n - 1, lLastPoint);
        const int count = (int)(end - start + 1);
        const bool allPlaced =
            toPoints(data, bufferLen, start % bufferLen, count, xMin, xScale, pts, placed);

        if (alarms) {
            _DRAWALARMLINE(g, hDC, &lpCurve->alarmLow, (int)lowRow, pts[0].x, pts[count - 1].x);
            _DRAWALARMLINE(g, hDC, &lpCurve->alarmHigh, (int)highRow, pts[0].x,
                           pts[count - 1].x);
        }

        if (!lpCurve->bNoLine && allPlaced) {
            if (count >= 2) Polyline(hDC, pts, count);
        } else if (!lpCurve->bNoLine) {
            // One polyline per run of placed points: the line breaks at the others.
            int i = 0;
            while (i < count) {
                while (i < count && !placed[i]) ++i;
                int j = i;
                while (j < count && placed[j]) ++j;
                if (j - i >= 2) Polyline(hDC, pts + i, j - i);
                i = j;
            }
        }

        if (symbols) {
            for (int i = count - 1; i >= 0; --i) {
                if (!allPlaced && !placed[i]) continue;
                int sym = lpCurve->nSymbol;
                if (alarms) {
                    const float value = data[((int64_t)start + i) % bufferLen].value;
                    const LONG row = pts[i].y;
                    if (row < highRow || (row == highRow && value > lpCurve->alarmHigh.limit))
                        sym = lpCurve->alarmHigh.nSymbol;
                    else if (row > lowRow || (row == lowRow && value < lpCurve->alarmLow.limit))
                        sym = lpCurve->alarmLow.nSymbol;
                }
                DRAWSYMBOL(g, hDC, pts[i].x, pts[i].y, sym);
            }
        }

        if (end >= lLastPoint) break;
        // The next chunk starts on this one's last point, so the line goes on.
        start = end;
    }

    GlobalUnlock(hData);
}

}  // namespace

// ==== The plot ===============================================================================

namespace {

// Width of the bands a wide plot is painted in: one band's pixels stay in
// the core's cache while all the curves cross it.
int g_bandWidth = 128;

// Whether bands give exactly the pixels of one pass: only when every curve
// draws plain 1-pixel solid lines. (The grid's rows start where one pass
// starts them in every band, so their dots stay in step.) Symbols, alarm lines and styled or wide
// pens reach into a band from samples outside it, or change with where a
// polyline starts.
bool paintsInBands(LPGRAPH g) {
    const int numCurves = g->numCurves < 16 ? g->numCurves : 16;
    for (int n = 0; n < numCurves; ++n) {
        const CURVE& c = g->curves[n];
        if (!g->hCurveData[n]) continue;
        if (c.nSymbol != 0) return false;
        if (c.bAlarms && (c.alarmLow.nSymbol != 0 || c.alarmHigh.nSymbol != 0 ||
                          c.alarmLow.bHorizontalLineAtLimit || c.alarmHigh.bHorizontalLineAtLimit))
            return false;
        if (!c.bNoLine && (c.pen.lopnStyle != PS_SOLID || c.pen.lopnWidth.x > 1)) return false;
    }
    return true;
}

// Samples a band found for each curve: the next band, further right,
// searches near them instead of through the whole history.
struct BandSearch {
    LONG first[16], last[16];
    bool valid = false;
    // One point block a curve for all the bands (skip: it could not be had).
    HGLOBAL block[16]{};
    POINT* pts[16]{};
    LONG room[16]{};
    bool skip[16]{};
};

void paintCurvesIn(LPGRAPH lpGraph, HDC hDC, LPRECT lpRect, BOOL bPrint, BandSearch* near,
                   int gridStart);

// Curve n's buffer locked, or null when it has none to plot (a buffer
// shorter than bufferLen would be read past its end).
LPVALUE lockPlottable(LPGRAPH g, int n) {
    HGLOBAL hData = g->hCurveData[n];
    if (!hData || g->bufferLen <= 0) return nullptr;
    if (GlobalSize(hData) / sizeof(VALUE) < (DWORD)g->bufferLen) return nullptr;
    return (LPVALUE)GlobalLock(hData);
}

// The samples of curve n that reach the rectangle: the one left of it to
// the one right of it. With a band's search (near), near the samples the
// band before found.
void sampleRange(LPGRAPH g, int n, const VALUE* data, const RECT& r, const BandSearch* near,
                 LONG& first, LONG& last) {
    const CURVE& c = g->curves[n];
    const LONG oldest = std::max<LONG>(0, c.lCurData - g->bufferLen + 1);
    // Half a pixel further left than the plain edge: a sample that rounds
    // onto the strip's first column but lies just left of its x would
    // otherwise become the first one drawn, and the segment coming in from
    // its predecessor would be lost from that column.
    const double leftX = g->xMin + (r.left - 0.5) / g->xScale;
    const double rightX = g->xMin + r.right / g->xScale;
    LONG lo = oldest, hi = c.lCurData;
    if (near && near->valid) {
        // This band's first sample lies between the last band's first and
        // last ones (which bracket its left edge); its last one a little
        // further on: widen by doubling until a sample lies right of the
        // band. Neighbouring samples, so cached ones.
        lo = std::max(lo, near->first[n]);
        hi = std::min(hi, near->last[n] + 1);
    }
    first = _FINDINDEX((LPVALUE)data, g->bufferLen, lo, hi, TRUE, leftX);
    LONG end = c.lCurData;
    if (near) {
        for (int64_t step = 64; first + step < c.lCurData; step *= 2) {
            const LONG at = (LONG)(first + step);
            if (data[SlotOfSerial(g, at)].xValue > rightX) {
                end = at;
                break;
            }
        }
    }
    last = _FINDINDEX((LPVALUE)data, g->bufferLen, first, end, FALSE, rightX);
}

}  // namespace

PX_ENGINE_API int _SETPLOTBANDWIDTH(int nWidth) {
    const int old = g_bandWidth;
    g_bandWidth = nWidth > 0 ? nWidth : 128;
    return old;
}

PX_ENGINE_API void PAINTCURVES(LPGRAPH lpGraph, HDC hDC, LPRECT lpRect, BOOL bPrint) {
    _PAINTPLOT(lpGraph, hDC, lpRect, bPrint, 0);
}

PX_ENGINE_API void _PAINTPLOT(LPGRAPH lpGraph, HDC hDC, LPRECT lpRect, BOOL bPrint, HBRUSH hErase) {
    auto erase = [&](const RECT& r) {
        if (!hErase) return;
        HPALETTE oldPal = SelectPalette(hDC, lpGraph->hPal, FALSE);
        RealizePalette(hDC);
        FillRect(hDC, &r, hErase);
        if (oldPal) SelectPalette(hDC, oldPal, FALSE);
    };
    // A page is drawn once, in one pass; so is a narrow strip.
    if (bPrint || lpRect->right - lpRect->left <= 2 * g_bandWidth || !paintsInBands(lpGraph)) {
        erase(*lpRect);
        paintCurvesIn(lpGraph, hDC, lpRect, bPrint, nullptr, dottedStart(lpGraph, lpRect->left));
        return;
    }
    BandSearch near;
    // The point blocks of one pass, sized for the whole rectangle's samples,
    // taken before the bands and used by all of them.
    LPGRAPH g = lpGraph;
    const int numCurves = g->numCurves < 16 ? g->numCurves : 16;
    for (int n = 0; n < numCurves; ++n) {
        const LPVALUE data = lockPlottable(g, n);
        if (!data) continue;
        LONG first, last;
        sampleRange(g, n, data, *lpRect, nullptr, first, last);
        GlobalUnlock(g->hCurveData[n]);
        if (first < 0 || last < first) continue;
        // A band may reach a sample or two further than the whole.
        near.room[n] = (LONG)std::min<int64_t>((int64_t)last - first + 1 + 4, PX_CHUNK);
        near.block[n] = GlobalAlloc(GHND, (DWORD)near.room[n] * sizeof(POINT));
        if (!near.block[n]) {
            ERROR("Out of memory");
            near.skip[n] = true;
            continue;
        }
        near.pts[n] = (POINT*)GlobalLock(near.block[n]);
    }
    const int gridStart = dottedStart(lpGraph, lpRect->left);
    for (int left = lpRect->left; left < lpRect->right; left += g_bandWidth) {
        RECT band = *lpRect;
        band.left = (int16_t)left;
        band.right = (int16_t)std::min<int>(left + g_bandWidth, lpRect->right);
        const int saved = SaveDC(hDC);
        IntersectClipRect(hDC, band.left, band.top, band.right, band.bottom);
        erase(band);
        paintCurvesIn(lpGraph, hDC, &band, bPrint, &near, gridStart);
        near.valid = true;
        RestoreDC(hDC, saved);
    }
    for (HGLOBAL block : near.block) {
        if (!block) continue;
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

namespace {

void paintCurvesIn(LPGRAPH lpGraph, HDC hDC, LPRECT lpRect, BOOL bPrint, BandSearch* near,
                   int gridStart) {
    LPGRAPH g = lpGraph;
    HPALETTE oldPal = SelectPalette(hDC, g->hPal, FALSE);
    RealizePalette(hDC);

    if (g->bGrid) {
        HGDIOBJ oldPen = SelectObject(hDC, g->hpenGrid);
        _REDRAWYGRID(g, hDC, gridStart, lpRect->right);
        const double xtic = g->xtic;
        if (xtic > 0)
            _DRAWXGRID(g, hDC, std::floor(g->xMin / xtic) * xtic, xtic,
                       std::ceil(g->xMax / xtic) * xtic, lpRect->left, lpRect->right);
        SelectObject(hDC, oldPen);
    }

    HGDIOBJ oldBrush = SelectObject(hDC, bPrint ? GetStockObject(WHITE_BRUSH) : g->hbrush);
    const int numCurves = g->numCurves < 16 ? g->numCurves : 16;
    for (int n = 0; n < numCurves; ++n) {
        const LPVALUE data = lockPlottable(g, n);
        if (!data) continue;
        HGLOBAL hData = g->hCurveData[n];
        LPCURVE c = &g->curves[n];
        LONG first, last;
        sampleRange(g, n, data, *lpRect, near, first, last);
        if (near) {
            near->first[n] = first;
            near->last[n] = last;
        }
        GlobalUnlock(hData);

        // A white line would vanish on paper.
        const bool white = (c->pen.lopnColor & 0x00FFFFFFu) == RGB(255, 255, 255);
        HGDIOBJ oldPen = SelectObject(hDC, (bPrint && white) ? GetStockObject(BLACK_PEN) : c->hPen);
        if (!near || !near->pts[n]) {
            if (!near || !near->skip[n]) _PLOTLINEANDSYMBOLS(g, hDC, c, hData, first, last);
        } else if (first >= 0 && last >= first) {
            plotCurve(g, hDC, c, hData, first, last, near->pts[n], near->room[n]);
        }
        SelectObject(hDC, oldPen);
    }
    SelectObject(hDC, oldBrush);
    if (oldPal) SelectPalette(hDC, oldPal, FALSE);
}

}  // namespace
