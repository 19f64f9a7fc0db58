// Settings of a graph window: the curve defaults, the drawing objects made
// from the settings and the settings exports for applications.
//
// Curve defaults · pens, brush, fonts, palette · curve and alarm replacement ·
// settings exports
#include <cmath>
#include <cstring>

#include "engine/common.h"
#include "engine/engine.h"

// ==== Curve defaults ====================================================================
const COLORREF DEFCOLORS[16] = {
    RGB(0, 0, 255),     RGB(0, 255, 0),     RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(128, 128, 128), RGB(0, 0, 128),
    RGB(0, 128, 0),     RGB(128, 0, 0),     RGB(128, 128, 0),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(255, 255, 255), RGB(192, 192, 192), RGB(0, 0, 0),
};

namespace {

// Pen handles sit at odd offsets of the packed records, so they travel to
// STOREPEN through an aligned copy: the new handle is returned.
HPEN replacePen(LPLOGPEN lpLP, HPEN hOld, COLORREF ref, int nStyle, int nWidth) {
    HPEN h = hOld;
    // STOREPEN deletes the pen behind hOld, so the old handle is dead on return and the caller
    // must overwrite its field with the result.
    STOREPEN(lpLP, &h, ref, nStyle, nWidth);
    return h;
}

HPEN replacePen(LPLOGPEN lpLP, HPEN hOld, const LOGPEN& from) {
    LOGPEN lp = from;  // from may be *lpLP itself
    return replacePen(lpLP, hOld, lp.lopnColor, lp.lopnStyle, lp.lopnWidth.x);
}

// Puts 0x02 in the high byte, the PALETTERGB form that GDI matches against the selected logical
// palette: 0x000000FF (red) becomes 0x020000FF. Applying it twice changes nothing, so colours that
// already went through it may be passed again.
inline COLORREF paletteRelative(COLORREF c) { return (c & 0x00FFFFFFu) | 0x02000000u; }

inline void deleteObject(HGDIOBJ h) {
    if (h) DeleteObject(h);
}

}  // namespace

// With bAllocate the alarm's hPen must be 0 or a live pen, since it is deleted and replaced.
// Without it only the pen description is filled in and hPen stays untouched.
void InitAlarm(LPALARM lpAlarm, BOOL bHigh, BOOL bAllocate) {
    lpAlarm->limit = bHigh ? 100.0 : 1.0;
    lpAlarm->nSymbol = 0;
    lpAlarm->bHorizontalLineAtLimit = 0;
    COLORREF color = bHigh ? RGB(255, 0, 0) : RGB(0, 0, 255);
    if (bAllocate)
        lpAlarm->hPen = replacePen(&lpAlarm->pen, lpAlarm->hPen, color, PS_SOLID, 1);
    else
        STOREPEN(&lpAlarm->pen, nullptr, color, PS_SOLID, 1);
}

void InitCurve(LPGRAPH lpGraph, int nCurve, BOOL bAllocate) {
    // Both curves and DEFCOLORS are indexed with nCurve, so an index outside 0 to 15 is ignored.
    if (nCurve < 0 || nCurve >= 16) return;
    LPCURVE c = &lpGraph->curves[nCurve];
    c->bNoLine = 0;
    c->nSymbol = 0;
    c->bAlarms = 0;
    wsprintf(c->szLegend, "Curve %d", nCurve + 1);
    if (bAllocate)
        c->hPen = replacePen(&c->pen, c->hPen, DEFCOLORS[nCurve], PS_SOLID, 1);
    else
        STOREPEN(&c->pen, nullptr, DEFCOLORS[nCurve], PS_SOLID, 1);
    InitAlarm(&c->alarmLow, FALSE, bAllocate);
    InitAlarm(&c->alarmHigh, TRUE, bAllocate);
    // The palette holds copies of the pen colours, so it is rebuilt once all three pens are set.
    // It covers numCurves curves only; ALLOCATECURVE raises that count before it calls here, which
    // gets a new curve's colours in.
    MAKEPALETTE(lpGraph);
}

// ==== Pens, brush, fonts, palette ========================================================
void STOREPEN(LPLOGPEN lpLP, HPEN FAR* lphPen, COLORREF ref, int nStyle, int nWidth) {
    // Every style but PS_DOT becomes solid, and a dotted pen is held to width 1 because GDI draws
    // wider styled pens as solid lines. A dashed pen of width 3 thus becomes solid at 3, a dotted
    // one of width 3 stays dotted at 1.
    int style = nStyle == PS_DOT ? PS_DOT : PS_SOLID;
    // A width below 1 is no width a pen can have.
    int width = (style == PS_DOT || nWidth <= 0) ? 1 : nWidth;
    lpLP->lopnStyle = static_cast<uint16_t>(style);
    lpLP->lopnWidth.x = static_cast<int16_t>(width);
    lpLP->lopnWidth.y = 0;
    lpLP->lopnColor = paletteRelative(ref);
    // A null lphPen asks for the description alone. Otherwise the old pen goes first, so it must
    // not be selected into a DC at this point; if creation fails, the handle is left 0, which the
    // next call accepts.
    if (lphPen) {
        if (*lphPen) DeleteObject(*lphPen);
        LOGPEN lp = *lpLP;
        *lphPen = CreatePenIndirect(&lp);
    }
}

void MAKEBKBRUSH(LPGRAPH lpGraph) {
    if (lpGraph->hbrush) DeleteObject(lpGraph->hbrush);
    // The brush names a palette slot, not a colour, so what it paints depends on the palette
    // selected into the DC.
    lpGraph->hbrush = CreateSolidBrush(PALETTEINDEX(PX_PALBACKGROUND));
}

void FILLLOGFONTSTRUCT(LPLOGFONT lpLF, HDC hDC, LPCSTR szFontName, int nFontSize) {
    // Clearing the whole structure also resets weight, italics and rotation, which MAKEFONTS
    // relies on when it fills the same LOGFONT a second time.
    std::memset(lpLF, 0, sizeof(LOGFONT));
    lstrcpyn(lpLF->lfFaceName, szFontName, LF_FACESIZE);
    // Converts points to pixels; the minus sign asks for character height rather than cell height.
    // 12 points at 96 dpi give -16.
    lpLF->lfHeight = static_cast<int16_t>(-MulDiv(nFontSize, GetDeviceCaps(hDC, LOGPIXELSY), 72));
    lpLF->lfCharSet = DEFAULT_CHARSET;
    // Italic first: "Arial Bold Italic" loses " Italic" and then " Bold".
    if (char* p = std::strstr(lpLF->lfFaceName, " Italic")) {
        *p = 0;
        lpLF->lfItalic = 1;
    }
    if (char* p = std::strstr(lpLF->lfFaceName, " Bold")) {
        *p = 0;
        lpLF->lfWeight = FW_BOLD;
    }
}

void MAKEFONTS(LPGRAPH lpGraph, HDC hDC) {
    LOGFONT lf;
    FILLLOGFONTSTRUCT(&lf, hDC, lpGraph->szFontName, lpGraph->nFontSize);
    deleteObject(lpGraph->hfonth);
    lpGraph->hfonth = CreateFontIndirect(&lf);
    // The tracking window is handed the new font at once, as the one it was given before has just
    // been deleted.
    if (lpGraph->hWndMouseTrack)
        SendMessage(lpGraph->hWndMouseTrack, WM_SETFONT, lpGraph->hfonth, 0);
    // Angles are in tenths of a degree: the vertical font is the label font turned by 90 degrees,
    // with everything else in lf kept.
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    deleteObject(lpGraph->hfontv);
    lpGraph->hfontv = CreateFontIndirect(&lf);
    // Refilling lf drops the rotation again before the title font is made from it.
    FILLLOGFONTSTRUCT(&lf, hDC, lpGraph->title.szFontName, lpGraph->title.nFontSize);
    deleteObject(lpGraph->hfontTitle);
    lpGraph->hfontTitle = CreateFontIndirect(&lf);
}

void _SETPALENTRY(LPPALETTEENTRY lpPalEntry, COLORREF color, BYTE flag) {
    // The Get macros read only the low three bytes, so the 0x02 marker of a palette-relative
    // colour does not get into the entry.
    lpPalEntry->peRed = GetRValue(color);
    lpPalEntry->peGreen = GetGValue(color);
    lpPalEntry->peBlue = GetBValue(color);
    lpPalEntry->peFlags = flag;
}

void MAKEPALETTE(LPGRAPH lpGraph) {
    if (!lpGraph->hPal) return;
    // Capped at 16 because pe has room for 7 fixed entries and three for each of 16 curves.
    int curves = lpGraph->numCurves > 16 ? 16 : lpGraph->numCurves;
    PALETTEENTRY pe[7 + 3 * 16];
    // PC_RESERVED keeps these entries out of colour matching by other windows and lets
    // AnimatePalette change them.
    for (int i = 0; i < 3; ++i) _SETPALENTRY(&pe[i], RGB(0, 0, 0), PC_RESERVED);
    _SETPALENTRY(&pe[3], lpGraph->background, 0);
    _SETPALENTRY(&pe[4], lpGraph->penTics.lopnColor, 0);
    _SETPALENTRY(&pe[5], lpGraph->penGrid.lopnColor, 0);
    _SETPALENTRY(&pe[6], lpGraph->title.color, 0);
    // Each curve takes three entries in a row: line, low alarm, high alarm. Curve 2 fills pe[13],
    // pe[14] and pe[15].
    for (int i = 0; i < curves; ++i) {
        const CURVE& c = lpGraph->curves[i];
        _SETPALENTRY(&pe[7 + 3 * i], c.pen.lopnColor, 0);
        _SETPALENTRY(&pe[8 + 3 * i], c.alarmLow.pen.lopnColor, 0);
        _SETPALENTRY(&pe[9 + 3 * i], c.alarmHigh.pen.lopnColor, 0);
    }
    // Only curves in use are written: 4 curves make 19 entries, and slots after those keep their
    // former colours.
    SetPaletteEntries(lpGraph->hPal, PX_PALGREYS, 7 + 3 * curves, pe);
    // The grey ramp, written here directly rather than by a tuner control.
    PALETTEENTRY greys[PX_PALGREYS];
    for (int i = 0; i < PX_PALGREYS; ++i) {
        // White at index 0, then 5 darker per step; index 51 reaches 0, so the ramp has room for
        // at most 52 entries.
        int v = 255 - 5 * i;
        _SETPALENTRY(&greys[i], RGB(v, v, v), PC_NOCOLLAPSE);
    }
    SetPaletteEntries(lpGraph->hPal, 0, PX_PALGREYS, greys);
}

// ==== Curve and alarm replacement =======================================================
void ReplaceAlarmSettings(LPALARM lpAlarm0, LPALARM lpAlarm, BOOL bLog) {
    // Copied first, so the source may be the very alarm being changed.
    ALARM from = *lpAlarm;
    lpAlarm0->nSymbol = from.nSymbol > 8 ? 0 : from.nSymbol;
    lpAlarm0->limit = from.limit;
    lpAlarm0->bHorizontalLineAtLimit = from.bHorizontalLineAtLimit;
    // The limit is adjusted through a local double because the record is packed and
    // PREVENTLOGERROR needs a pointer to an aligned value.
    if (bLog) {
        double limit = lpAlarm0->limit;
        PREVENTLOGERROR(&limit);
        lpAlarm0->limit = limit;
    }
    // Only the pen description is taken over. A handle in the source is ignored, and the target's
    // own pen is replaced.
    lpAlarm0->hPen = replacePen(&lpAlarm0->pen, lpAlarm0->hPen, from.pen);
}

void ReplaceCurveSettings(LPCURVE lpCurve0, LPCURVE lpCurve, BOOL bLog) {
    CURVE from = *lpCurve;
    lstrcpyn(lpCurve0->szLegend, from.szLegend, sizeof lpCurve0->szLegend);
    lpCurve0->bNoLine = from.bNoLine;
    lpCurve0->nSymbol = from.nSymbol > 8 ? 0 : from.nSymbol;
    lpCurve0->bAlarms = from.bAlarms;
    // The alarms go first, so the comparison below sees limits already adjusted for a logarithmic
    // axis.
    ReplaceAlarmSettings(&lpCurve0->alarmLow, &from.alarmLow, bLog);
    ReplaceAlarmSettings(&lpCurve0->alarmHigh, &from.alarmHigh, bLog);
    // Keeps the high limit above the low one: low 50 with high 20 gives high 51. The negated test
    // also catches equal limits and a high limit that is NaN.
    if (!(lpCurve0->alarmHigh.limit > lpCurve0->alarmLow.limit))
        lpCurve0->alarmHigh.limit = lpCurve0->alarmLow.limit + 1;
    lpCurve0->hPen = replacePen(&lpCurve0->pen, lpCurve0->hPen, from.pen);
}

// ==== Settings exports ===================================================================
int PXGETSETTINGS(HWND hWnd, LPGRAPH lpGraph) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph || !lpGraph) return 0;
    GraphLock g(hGraph);
    if (!g) return 0;
    // A raw copy, GDI and buffer handles included. They still belong to the window, so the caller
    // must not delete them.
    std::memcpy(lpGraph, g.get(), sizeof(GRAPH));
    return 1;
}

// Takes the settings over field by field instead of copying the record, so the window's own
// handles, buffers and curve positions survive whatever the caller's record holds there.
int PXSETSETTINGS(HWND hWnd, LPGRAPH lpGraph) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph || !lpGraph) return 0;
    {
        GraphLock lock(hGraph);
        if (!lock) return 0;
        LPGRAPH g = lock.get();
        const GRAPH& s = *lpGraph;

        lstrcpyn(g->szIniFile, s.szIniFile, sizeof g->szIniFile);
        std::memcpy(&g->title, &s.title, sizeof(TITLE));
        g->title.color = paletteRelative(g->title.color);
        lstrcpyn(g->szXLabel, s.szXLabel, sizeof g->szXLabel);
        lstrcpyn(g->szYLabel, s.szYLabel, sizeof g->szYLabel);

        g->xRange = s.xRange > 0 ? s.xRange : 100.0;  // NaN too

        g->bAutoscale = s.bAutoscale;
        g->bLogarithmic = s.bLogarithmic;
        g->logBase = s.logBase;
        g->yMin = s.yMin;
        g->yMax = s.yMax;
        g->bGrid = s.bGrid;
        g->bTics = s.bTics;
        g->bShowAllObjects = s.bShowAllObjects;
        g->wTimeFormat = s.wTimeFormat;

        // A length of 0 or less counts as a change and ends up as 500, as
        // the reallocation below would make it; it is set at once so that
        // no curve is allocated at that length in between.
        LONG len = s.bufferLen > 60000 ? 60000 : s.bufferLen;
        BOOL bLengthChanged = len != g->bufferLen;
        g->bufferLen = len > 0 ? len : 500;

        // A count above 16 is taken as no curves, upon which ADJUSTNUMCURVES below releases every
        // buffer. PXSETNUMCURVES caps at 16 instead.
        g->numCurves = s.numCurves > 16 ? 0 : s.numCurves;

        lstrcpyn(g->szFontName, s.szFontName, sizeof g->szFontName);
        g->nFontSize = s.nFontSize;
        g->background = paletteRelative(s.background);
        g->penGrid = s.penGrid;
        g->penTics = s.penTics;

        // The DC serves only to read the vertical resolution for the font heights.
        HDC hDC = GetDC(hWnd);
        MAKEFONTS(g, hDC);
        ReleaseDC(hWnd, hDC);
        MAKEBKBRUSH(g);
        // The descriptions copied above are passed as both source and target: this normalises
        // their style, width and colour and makes the matching pens.
        g->hpenTics = replacePen(&g->penTics, g->hpenTics, g->penTics);
        g->hpenGrid = replacePen(&g->penGrid, g->hpenGrid, g->penGrid);

        // The right edge stays and the left one moves: xMax 200 with a range of 50 gives xMin 150.
        g->xMin = g->xMax - g->xRange;

        double base = g->logBase;
        PREVENTLOGERROR(&base);
        // Base 1 has logarithm 0, which would make the divisions by logBaseLog below fail, so it
        // falls back to 10, as does a base that is not finite.
        if (base == 1.0 || !std::isfinite(base)) base = 10.0;
        g->logBase = base;
        g->logBaseLog = std::log(base);

        double yMin = std::isfinite(g->yMin) ? g->yMin : 0.0;
        double yMax = std::isfinite(g->yMax) ? g->yMax : 100.0;
        if (g->bLogarithmic) {
            PREVENTLOGERROR(&yMin);
            PREVENTLOGERROR(&yMax);
        }
        // Reversed limits collapse onto yMin and are then spread by 1: 80 and 20 become 80 and 81.
        // This comes before the logarithms, so the exponents differ as well.
        if (yMax < yMin) yMax = yMin;
        if (yMax == yMin) yMax = yMin + 1;
        // On a logarithmic axis the record holds exponents from here on: limits 1 and 1000 at base
        // 10 are stored as 0 and 3.
        if (g->bLogarithmic) {
            yMin = std::log(yMin) / g->logBaseLog;
            yMax = std::log(yMax) / g->logBaseLog;
        }
        g->yMin = yMin;
        g->yMax = yMax;

        g->szLastXTicLabel1[0] = 0;
        g->szLastXTicLabel2[0] = 0;
        g->xLastTic = PX_NOTIC;

        CALCULATESCALE(g);
        // Must precede the curve loop: a curve allocated here gets its InitCurve defaults, which
        // would otherwise overwrite the caller's settings.
        ADJUSTNUMCURVES(g);
        // Reallocating discards all samples, so it is done only when the length really differs.
        if (bLengthChanged) ADJUSTBUFFERLENGTH(g);

        for (int i = 0; i < g->numCurves && i < 16; ++i) {
            CURVE c = s.curves[i];
            ReplaceCurveSettings(&g->curves[i], &c, s.bLogarithmic);
        }
        // Runs last, once the background, tic, grid, title and curve colours it copies are all
        // final.
        MAKEPALETTE(g);
    }
    SendMessage(hWnd, WM_SIZE, 0, 0);
    return 1;
}

int PXGETCURVESETTINGS(HWND hWnd, LPCURVE lpCurve, int nCurve) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph || !lpCurve) return 0;
    GraphLock g(hGraph);
    // The curve must be in use and have a buffer; otherwise the caller's record is left as it was.
    if (!g || nCurve < 0 || nCurve >= g->numCurves || nCurve >= 16 || !g->hCurveData[nCurve])
        return 0;
    std::memcpy(lpCurve, &g->curves[nCurve], sizeof(CURVE));
    return 1;
}

int PXSETCURVESETTINGS(HWND hWnd, LPCURVE lpCurve, int nCurve) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph || !lpCurve) return 0;
    {
        GraphLock g(hGraph);
        if (!g || nCurve < 0 || nCurve >= g->numCurves || nCurve >= 16 ||
            !g->hCurveData[nCurve])
            return 0;
        CURVE c = *lpCurve;
        // The alarm limits follow the axis mode the window has now, since a single curve carries
        // no such flag.
        ReplaceCurveSettings(&g->curves[nCurve], &c, g->bLogarithmic);
        MAKEPALETTE(g.get());
    }
    SendMessage(hWnd, WM_SIZE, 0, 0);
    return 1;
}

int PXGETTITLE(HWND hWnd, LPTITLE lpTitle) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph || !lpTitle) return 0;
    GraphLock g(hGraph);
    if (!g) return 0;
    std::memcpy(lpTitle, &g->title, sizeof(TITLE));
    return 1;
}

int PXSETTITLE(HWND hWnd, LPTITLE lpTitle) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph || !lpTitle) return 0;
    {
        GraphLock g(hGraph);
        if (!g) return 0;
        std::memcpy(&g->title, lpTitle, sizeof(TITLE));
        g->title.color = paletteRelative(g->title.color);
        MAKEPALETTE(g.get());
    }
    SendMessage(hWnd, WM_SIZE, 0, 0);
    return 1;
}

int PXSHOWALLOBJECTS(HWND hWnd, BOOL bShow) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    BOOL bChanged;
    {
        GraphLock g(hGraph);
        if (!g) return 0;
        // Reduced to 0 or 1, so that a bShow of 5 matches a stored 1 and triggers no needless
        // WM_SIZE.
        int16_t v = bShow ? 1 : 0;
        bChanged = g->bShowAllObjects != v;
        g->bShowAllObjects = v;
    }
    if (bChanged) SendMessage(hWnd, WM_SIZE, 0, 0);
    return 1;
}

int PXSETBUFFERLENGTH(HWND hWnd, long lBufferLength) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    GraphLock g(hGraph);
    if (!g) return 0;
    // Setting the present length again succeeds without touching the samples; any other value
    // empties the buffers.
    if (lBufferLength == g->bufferLen) return 1;
    // Clamped to 32 bits before the cast, as long may be wider than LONG. Zero and negative
    // lengths pass through and become 500 in ADJUSTBUFFERLENGTH.
    g->bufferLen = lBufferLength < INT32_MIN ? INT32_MIN
                   : lBufferLength > INT32_MAX ? INT32_MAX
                                               : static_cast<LONG>(lBufferLength);
    ADJUSTBUFFERLENGTH(g.get());
    // ADJUSTBUFFERLENGTH returns nothing, so a failed allocation shows only as a curve in use
    // without a buffer.
    for (int i = 0; i < g->numCurves && i < 16; ++i)
        if (!g->hCurveData[i]) return 0;
    return 1;
}

int PXSETNUMCURVES(HWND hWnd, int nNumCurves) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    GraphLock g(hGraph);
    if (!g) return 0;
    // Clamped before narrowing to 16 bits, where -1 would turn into 65535 and 65536 into 0.
    g->numCurves = static_cast<uint16_t>(nNumCurves > 15 ? 16 : nNumCurves < 0 ? 0 : nNumCurves);
    // Lowering the count frees the curves above it along with their samples; raising it adds empty
    // curves with default settings. The result is 0 if any of them got no buffer.
    return ADJUSTNUMCURVES(g.get());
}
