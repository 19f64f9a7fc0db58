// Settings files: every setting of a graph window saved to and loaded from
// a profile file, and the parsers of multi-value lines.
//
// Parsers · writing · loading · dot period · exports
//
// Loading is also how a window gets its defaults: with no file (or an empty
// name) every key is missing and takes its default. Nothing is ever deleted
// from a file, so sections of curves beyond the current count stay.
#include "file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/common.h"
#include "engine/engine.h"

namespace {

const char kTitle[] = "Title";
const char kGraph[] = "Plotix";

const int kMaxBufferLen = 60000;
const int kDefaultBufferLen = 500;
const int kDefaultDotLength = 120;
// Room for any line this module writes; longer lines are read cut.
const int kLineSize = 128;

// Black as the graph holds its colours.
const COLORREF kBlack = PALETTERGB(0, 0, 0);

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A text field written as held, but never past its array.
void copyField(char* to, const char* field, size_t size) {
    size_t n = strnlen(field, size - 1);
    std::memcpy(to, field, n);
    to[n] = '\0';
}

}  // namespace

// ==== Parsers ===============================================================================

PX_ENGINE_API LPCSTR GETINT(LPCSTR str, int16_t FAR* pval) {
    if (!str) return nullptr;
    const char* p = str;
    while (isBlank(*p)) ++p;
    bool negative = *p == '-';
    if (negative) ++p;
    if (!isDigit(*p)) return nullptr;
    uint16_t v = 0;
    for (; isDigit(*p); ++p) v = static_cast<uint16_t>(v * 10u + static_cast<unsigned>(*p - '0'));
    if (negative) v = static_cast<uint16_t>(0u - v);
    int16_t out = static_cast<int16_t>(v);
    std::memcpy(pval, &out, sizeof out);  // may point into a packed record
    return p;
}

PX_ENGINE_API LPCSTR GETLONG(LPCSTR str, LONG FAR* pval) {
    if (!str) return nullptr;
    char* end = nullptr;
    long v = std::strtol(str, &end, 10);
    // A long of the records is 32 bits; beyond it strtol would saturate there.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    LONG out = end == str ? 0 : static_cast<LONG>(v);
    std::memcpy(pval, &out, sizeof out);
    return end == str ? nullptr : end;
}

PX_ENGINE_API LPCSTR GETDOUBLE(LPCSTR str, double FAR* pval) {
    if (!str) return nullptr;
    char* end = nullptr;
    double v = std::strtod(str, &end);
    double out = end == str ? 0.0 : v;
    std::memcpy(pval, &out, sizeof out);
    return end == str ? nullptr : end;
}

namespace {

// ==== Writing ===============================================================================

class Writer {
public:
    explicit Writer(LPCSTR file) : file_(file) {}

    void text(LPCSTR section, LPCSTR key, const char* field, size_t size) {
        char buf[128];
        copyField(buf, field, size < sizeof buf ? size : sizeof buf);
        put(section, key, buf);
    }
    void integer(LPCSTR section, LPCSTR key, long v) { format(section, key, "%ld", v); }
    void number(LPCSTR section, LPCSTR key, double v) { format(section, key, "%.20G", v); }
    void color(LPCSTR section, LPCSTR key, COLORREF c) {
        format(section, key, "%d %d %d", GetRValue(c), GetGValue(c), GetBValue(c));
    }
    void pen(LPCSTR section, LPCSTR key, const LOGPEN& lp) {
        COLORREF c = lp.lopnColor;
        format(section, key, "%d %d %d %d %d", GetRValue(c), GetGValue(c), GetBValue(c),
               static_cast<int>(lp.lopnStyle), static_cast<int>(lp.lopnWidth.x));
    }
    template <typename... Args>
    void format(LPCSTR section, LPCSTR key, const char* fmt, Args... args) {
        char buf[kLineSize];
        std::snprintf(buf, sizeof buf, fmt, args...);
        put(section, key, buf);
    }

private:
    // The result of each write is ignored: a key that cannot be written
    // (a text with a line break) is left as it was.
    void put(LPCSTR section, LPCSTR key, LPCSTR value) {
        WritePrivateProfileString(section, key, value, file_);
    }

    LPCSTR file_;
};

void writeAlarm(Writer& w, LPCSTR section, const ALARM& a) {
    w.number(section, "Limit", a.limit);
    w.integer(section, "Symbol", a.nSymbol);
    w.integer(section, "HLine", a.bHorizontalLineAtLimit);
    w.pen(section, "HLinePen", a.pen);
}

void writeSettings(const GRAPH& g, LPCSTR file) {
    Writer w(file);
    const TITLE& t = g.title;
    w.text(kTitle, "Title", t.szTitle, sizeof t.szTitle);
    w.text(kTitle, "FontName", t.szFontName, sizeof t.szFontName);
    w.integer(kTitle, "FontSize", t.nFontSize);
    w.integer(kTitle, "Bold", t.bBold);
    w.integer(kTitle, "Italic", t.bItalic);
    w.integer(kTitle, "Underline", t.bUnderline);
    w.integer(kTitle, "Graved", t.bGraved);
    w.integer(kTitle, "Embossed", t.bEmbossed);
    w.integer(kTitle, "Border", t.bBorder);
    w.color(kTitle, "Color", t.color);

    w.text(kGraph, "xLabel", g.szXLabel, sizeof g.szXLabel);
    w.text(kGraph, "yLabel", g.szYLabel, sizeof g.szYLabel);
    w.format(kGraph, "Logarithmic", "%d %.20G", static_cast<int>(g.bLogarithmic), g.logBase);
    // The file holds values; a logarithmic axis holds exponents.
    double yMin = g.yMin, yMax = g.yMax;
    if (g.bLogarithmic) {
        yMin = std::exp(yMin * g.logBaseLog);
        yMax = std::exp(yMax * g.logBaseLog);
    }
    w.format(kGraph, "yScale", "%.20G %.20G", yMin, yMax);
    w.number(kGraph, "xRange", g.xRange);
    w.integer(kGraph, "ShowAllObjects", g.bShowAllObjects);
    w.integer(kGraph, "TimeFormat", g.wTimeFormat);
    w.integer(kGraph, "Autoscale", g.bAutoscale);
    w.integer(kGraph, "Grid", g.bGrid);
    w.integer(kGraph, "Tics", g.bTics);
    w.text(kGraph, "FontName", g.szFontName, sizeof g.szFontName);
    w.integer(kGraph, "FontSize", g.nFontSize);
    w.integer(kGraph, "Curves", g.numCurves);
    w.integer(kGraph, "BufferLen", g.bufferLen);
    w.color(kGraph, "Background", g.background);
    w.pen(kGraph, "GridPen", g.penGrid);
    w.pen(kGraph, "TicsPen", g.penTics);

    int n = g.numCurves < 16 ? g.numCurves : 16;
    for (int i = 0; i < n; ++i) {
        const CURVE& c = g.curves[i];
        char section[32];
        std::snprintf(section, sizeof section, "Curve%d", i + 1);
        w.text(section, "Legend", c.szLegend, sizeof c.szLegend);
        w.integer(section, "Symbol", c.nSymbol);
        w.integer(section, "NoLine", c.bNoLine);
        w.pen(section, "Color", c.pen);
        w.integer(section, "CheckAlarms", c.bAlarms);
        std::snprintf(section, sizeof section, "Curve%dAlarmLow", i + 1);
        writeAlarm(w, section, c.alarmLow);
        std::snprintf(section, sizeof section, "Curve%dAlarmHigh", i + 1);
        writeAlarm(w, section, c.alarmHigh);
    }
}

// ==== Loading ===============================================================================

class Reader {
public:
    explicit Reader(LPCSTR file) : file_(file) {}

    // GetPrivateProfileInt as a 16-bit int of the records.
    int16_t integer(LPCSTR section, LPCSTR key, int def) const {
        return static_cast<int16_t>(static_cast<int>(GetPrivateProfileInt(section, key, def, file_)));
    }
    // Into a field of size bytes; def may be that field itself.
    void text(LPCSTR section, LPCSTR key, LPCSTR def, char* field, int size) const {
        char buf[128];
        copyField(buf, def, sizeof buf);
        GetPrivateProfileString(section, key, buf, field, size, file_);
    }
    // The raw line, def when the key is missing.
    void line(LPCSTR section, LPCSTR key, char (&buf)[kLineSize], LPCSTR def = "") const {
        GetPrivateProfileString(section, key, def, buf, kLineSize, file_);
    }
    // A complete "r g b" line; each value gives its low 8 bits.
    bool color(LPCSTR section, LPCSTR key, COLORREF* out) const {
        char buf[kLineSize];
        line(section, key, buf);
        int16_t r, g, b;
        LPCSTR p = GETINT(buf, &r);
        p = GETINT(p, &g);
        p = GETINT(p, &b);
        if (!p) return false;
        *out = PALETTERGB(r & 0xFF, g & 0xFF, b & 0xFF);
        return true;
    }
    // A complete "r g b style width" line replaces the description; the
    // pen is then stored normalised and its object made again.
    void pen(LPCSTR section, LPCSTR key, LOGPEN* lp, HPEN* hPen) const {
        char buf[kLineSize];
        line(section, key, buf);
        int16_t r, g, b, style, width;
        LPCSTR p = GETINT(buf, &r);
        p = GETINT(p, &g);
        p = GETINT(p, &b);
        p = GETINT(p, &style);
        p = GETINT(p, &width);
        LOGPEN cur = *lp;
        COLORREF ref = cur.lopnColor;
        int nStyle = cur.lopnStyle, nWidth = cur.lopnWidth.x;
        if (p) {
            ref = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
            nStyle = style;
            nWidth = width;
        }
        STOREPEN(&cur, hPen, ref, nStyle, nWidth);
        *lp = cur;
    }
    // A finite number, else def (missing, unparsable or not finite).
    double number(LPCSTR section, LPCSTR key, double def) const {
        char buf[kLineSize];
        line(section, key, buf);
        double v;
        return GETDOUBLE(buf, &v) && std::isfinite(v) ? v : def;
    }

private:
    LPCSTR file_;
};

// A value the file may hold for a double setting: finite.
LPCSTR nextFinite(LPCSTR p, double* v) {
    double d;
    p = GETDOUBLE(p, &d);
    if (!p || !std::isfinite(d)) return nullptr;
    *v = d;
    return p;
}

void loadAlarm(const Reader& r, LPCSTR section, ALARM& a) {
    a.limit = r.number(section, "Limit", 1.0);
    a.nSymbol = static_cast<uint8_t>(r.integer(section, "Symbol", a.nSymbol));
    a.bHorizontalLineAtLimit = r.integer(section, "HLine", a.bHorizontalLineAtLimit);
    // Handle fields of the packed records may sit at odd addresses.
    HPEN h = a.hPen;
    r.pen(section, "HLinePen", &a.pen, &h);
    a.hPen = h;
}

void loadCurve(const Reader& r, int i, CURVE& c) {
    char section[32];
    std::snprintf(section, sizeof section, "Curve%d", i + 1);
    c.bNoLine = r.integer(section, "NoLine", c.bNoLine);
    uint8_t sym = static_cast<uint8_t>(r.integer(section, "Symbol", c.nSymbol));
    c.nSymbol = sym > 8 ? 0 : sym;
    HPEN h = c.hPen;
    r.pen(section, "Color", &c.pen, &h);
    c.hPen = h;
    r.text(section, "Legend", c.szLegend, c.szLegend, sizeof c.szLegend);
    c.bAlarms = r.integer(section, "CheckAlarms", c.bAlarms);
    std::snprintf(section, sizeof section, "Curve%dAlarmLow", i + 1);
    loadAlarm(r, section, c.alarmLow);
    std::snprintf(section, sizeof section, "Curve%dAlarmHigh", i + 1);
    loadAlarm(r, section, c.alarmHigh);
}

void loadTitle(const Reader& r, TITLE& t) {
    r.text(kTitle, "Title", "", t.szTitle, sizeof t.szTitle);
    r.text(kTitle, "FontName", "Times New Roman", t.szFontName, sizeof t.szFontName);
    t.nFontSize = r.integer(kTitle, "FontSize", 16);
    if (t.nFontSize == 0) t.nFontSize = 16;
    t.bBold = r.integer(kTitle, "Bold", 0);
    t.bItalic = r.integer(kTitle, "Italic", 0);
    t.bUnderline = r.integer(kTitle, "Underline", 0);
    t.bGraved = r.integer(kTitle, "Graved", 0);
    t.bEmbossed = r.integer(kTitle, "Embossed", 1);
    t.bBorder = r.integer(kTitle, "Border", 0);
    COLORREF color = kBlack;
    r.color(kTitle, "Color", &color);
    t.color = color;
}

// "flag base": flag 0 and base 10 when unparsable; base 0 becomes 1, a
// negative one its absolute value, and 1 becomes 10.
void loadLogarithmic(const Reader& r, GRAPH& g) {
    char buf[kLineSize];
    r.line(kGraph, "Logarithmic", buf, "0 0");
    int16_t flag = 0;
    double base = 10;
    LPCSTR p = GETINT(buf, &flag);
    if (!p) flag = 0;
    if (!nextFinite(p, &base)) base = 10;
    PREVENTLOGERROR(&base);
    if (base == 1) base = 10;
    g.logBaseLog = std::log(base);
    if (flag != g.bLogarithmic || base != g.logBase) {
        g.bLogarithmic = flag;
        g.logBase = base;
        CALCULATEALLYVALUES(&g);
    }
}

// "min max" in values; a logarithmic axis holds their exponents.
void loadYScale(const Reader& r, GRAPH& g) {
    char buf[kLineSize];
    r.line(kGraph, "yScale", buf, "0 100");
    double yMin = 0, yMax = 100;
    LPCSTR p = nextFinite(buf, &yMin);
    if (!p) yMin = 0;
    if (!nextFinite(p, &yMax)) yMax = 100;
    if (g.bLogarithmic) {
        PREVENTLOGERROR(&yMin);
        PREVENTLOGERROR(&yMax);
        yMin = std::log(yMin) / g.logBaseLog;
        yMax = std::log(yMax) / g.logBaseLog;
    }
    if (yMax < yMin) yMax = yMin;
    if (yMax == yMin) yMax = yMin + 1;
    g.yMin = yMin;
    g.yMax = yMax;
    g.yRange = yMax - yMin;
}

void loadBufferLen(const Reader& r, GRAPH& g) {
    char buf[kLineSize];
    r.line(kGraph, "BufferLen", buf, "500");
    LONG len;
    if (!GETLONG(buf, &len)) len = kDefaultBufferLen;
    if (len > kMaxBufferLen) len = kMaxBufferLen;
    // 0 or less always counts as a change (ADJUSTBUFFERLENGTH makes it 500
    // and the history is discarded), also against the 0 of a new record.
    if (len != g.bufferLen || len <= 0) {
        g.bufferLen = len;
        ADJUSTBUFFERLENGTH(&g);
    }
}

void loadSettings(HWND hWnd, GRAPH& g, LPCSTR file) {
    Reader r(file);
    loadTitle(r, g.title);
    r.text(kGraph, "xLabel", "", g.szXLabel, sizeof g.szXLabel);
    r.text(kGraph, "yLabel", "", g.szYLabel, sizeof g.szYLabel);
    loadLogarithmic(r, g);
    loadYScale(r, g);
    g.xRange = r.number(kGraph, "xRange", 100.0);
    g.xMax = g.xMin + g.xRange;

    g.bShowAllObjects = r.integer(kGraph, "ShowAllObjects", 1);
    g.wTimeFormat = static_cast<uint16_t>(r.integer(kGraph, "TimeFormat", 0));
    g.bAutoscale = r.integer(kGraph, "Autoscale", 1);
    if (g.bAutoscale) REAUTOSCALE(&g, FALSE);
    g.bGrid = r.integer(kGraph, "Grid", 1);
    g.bTics = r.integer(kGraph, "Tics", 1);

    r.text(kGraph, "FontName", "Arial", g.szFontName, sizeof g.szFontName);
    g.nFontSize = r.integer(kGraph, "FontSize", 8);
    if (g.nFontSize == 0) g.nFontSize = 8;
    if (HDC hDC = GetDC(hWnd)) {
        MAKEFONTS(&g, hDC);
        ReleaseDC(hWnd, hDC);
    }

    uint16_t curves = static_cast<uint16_t>(r.integer(kGraph, "Curves", 0));
    g.numCurves = curves > 16 ? 16 : curves;
    ADJUSTNUMCURVES(&g);
    loadBufferLen(r, g);

    COLORREF background = kBlack;
    r.color(kGraph, "Background", &background);
    g.background = background;
    MAKEBKBRUSH(&g);

    g.penGrid.lopnStyle = PS_DOT;
    g.penGrid.lopnWidth.x = 1;
    g.penGrid.lopnWidth.y = 0;
    g.penGrid.lopnColor = PALETTERGB(255, 255, 255);
    HPEN h = g.hpenGrid;
    r.pen(kGraph, "GridPen", &g.penGrid, &h);
    g.hpenGrid = h;
    g.penTics.lopnStyle = PS_SOLID;
    g.penTics.lopnWidth.x = 1;
    g.penTics.lopnWidth.y = 0;
    g.penTics.lopnColor = kBlack;
    h = g.hpenTics;
    r.pen(kGraph, "TicsPen", &g.penTics, &h);
    g.hpenTics = h;

    for (int i = 0; i < g.numCurves; ++i) loadCurve(r, i, g.curves[i]);

    _GETDEFAULTDOTSPATIALFREQUENCY(hWnd, &g);
    MAKEPALETTE(&g);
}

// The record's file name, terminated whatever the record holds.
void fileOf(const GRAPH& g, char (&file)[81]) { copyField(file, g.szIniFile, sizeof file); }

}  // namespace

// ==== Dot period ============================================================================

PX_ENGINE_API void _GETDEFAULTDOTSPATIALFREQUENCY(HWND /*hWnd*/, LPGRAPH lpGraph) {
    if (!lpGraph->bGrid || lpGraph->penGrid.lopnStyle != PS_DOT) {
        lpGraph->nDotLength = 1;
        return;
    }
    char file[81];
    fileOf(*lpGraph, file);
    char buf[kLineSize];
    GetPrivateProfileString(kGraph, "DottedPenLength", "", buf, sizeof buf, file);
    int16_t n;
    // The period divides a pixel position: it must be at least 1.
    lpGraph->nDotLength = GETINT(buf, &n) && n > 0 ? n : kDefaultDotLength;
}

// ==== Exports ===============================================================================

PLOTIX_API int PXSETINI(HWND hWnd, LPCSTR lpszIniFile) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    GraphLock g(hGraph);
    if (!g) return 0;
    char* to = g->szIniFile;
    size_t n = lpszIniFile ? strnlen(lpszIniFile, sizeof g->szIniFile - 1) : 0;
    std::memcpy(to, lpszIniFile ? lpszIniFile : "", n);
    to[n] = '\0';
    return 1;
}

PLOTIX_API int PXWRITEINI(HWND hWnd) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    GraphLock g(hGraph);
    if (!g) return 0;
    char file[81];
    fileOf(*g.get(), file);
    if (!file[0]) return 0;
    writeSettings(*g.get(), file);
    return 1;
}

PLOTIX_API int PXLOADINI(HWND hWnd) {
    HGLOBAL hGraph = CHECKPLOTIXWINDOW(hWnd);
    if (!hGraph) return 0;
    {
        GraphLock g(hGraph);
        if (!g) return 0;
        char file[81];
        fileOf(*g.get(), file);
        loadSettings(hWnd, *g.get(), file);
    }
    SendMessage(hWnd, WM_SIZE, 0, 0);
    return 1;
}
