// PLOTIX: the real-time graph window and its programming interface.
//
// Records · notification codes · exports (by family; ordinals beside them)
#pragma once

#include <w16.h>

// Declares the calls an application uses to drive a graph window, and the byte-exact records those
// calls and the settings notifications pass. GRAPH is the central record: it holds the settings,
// an embedded TITLE and sixteen CURVE entries with two ALARMs each, and also the working state
// that the axis drawing code reads and updates, such as scales, plot edges and cached tic labels.
// The compile-time checks pin the layout, so a change to a field shows up as a failed build. The
// exports are given default visibility so that they stay reachable in a library built with hidden
// symbols.
#define PLOTIX_API __attribute__((visibility("default")))

// ==== Records ========================================================================
// Byte-packed, little-endian, 16-bit integers and handles, 32-bit far
// pointers: applications and settings notifications exchange them as they
// stand.
#pragma pack(push, 1)

typedef struct tagTITLE {
    char szTitle[81];
    char szFontName[41];
    int16_t nFontSize;
    int16_t bBold;
    int16_t bItalic;
    int16_t bUnderline;
    int16_t bGraved;
    int16_t bEmbossed;
    int16_t bBorder;
    uint32_t color;
} TITLE, FAR* LPTITLE;

// With 1-byte packing the 16-bit flag after nSymbol sits at the odd offset 9, so code that takes a
// field's address must not assume natural alignment.
typedef struct tagALARM {
    double limit;
    uint8_t nSymbol;
    int16_t bHorizontalLineAtLimit;
    LOGPEN pen;
    uint16_t hPen;
} ALARM, FAR* LPALARM;

typedef struct tagCURVE {
    char szLegend[41];
    LOGPEN pen;
    uint8_t nSymbol;
    int16_t bNoLine;
    int16_t bAlarms;
    ALARM alarmLow;
    ALARM alarmHigh;
    uint16_t hPen;
    int32_t lCurData;
    int32_t lLastDrawnData;
} CURVE, FAR* LPCURVE;

// Packing matters here: natural alignment would move xValue from offset 4 to 8 and grow the record
// from 16 to 24 bytes.
typedef struct tagVALUE {
    float value;
    double xValue;
    int32_t y;
} VALUE, FAR* LPVALUE;

typedef struct tagZOOM {
    double xRange;
    double yMin;
    double yMax;
    double xMax;
    uint16_t hUnzoom;
} ZOOM, FAR* LPZOOM;

typedef struct tagPXPOINT {
    double x;
    double y;
    int16_t curve;
} PXPOINT, FAR* LPPXPOINT;

// Both pointers are held as 32-bit values, which keeps the record at 12 bytes even where native
// pointers are wider.
typedef struct tagPXNOTIFY {
    uint16_t wNotify;
    uint16_t hWnd;
    FARPTR32 lpGraph;
    FARPTR32 lpszFileName;
} PXNOTIFY, FAR* LPPXNOTIFY;

// Settings and run-time state share this one record. The tic and grid code writes into it while
// drawing (label width, grid rows, last x label), so a paint is not read-only on a GRAPH.
typedef struct tagGRAPH {
    char szIniFile[81];
    TITLE title;
    char szXLabel[41];
    char szYLabel[41];
    double xRange;
    // On a logarithmic axis the tic code treats this as an exponent of logBase, not as a data
    // value: with base 10, a yMin of 2 puts 10^2 at the bottom edge.
    double yMin;
    double yMax;
    // Y labels print the base and exponent, so base 10 at place 3 reads "10^3". The form "e^3"
    // appears only when this equals 2.718281828459045 exactly; a rounded 2.71828 is printed as a
    // number.
    double logBase;
    int16_t bAutoscale;
    // Minor marks between decades need this flag, a tic step of exactly 1 and a logBase that is a
    // multiple of 10. A span below 5 decades marks 2 to 9, a span from 5 up to 10 marks 2, 5 and
    // 8, and a span of 10 or more marks none.
    int16_t bLogarithmic;
    int16_t bGrid;
    int16_t bTics;
    int16_t bShowAllObjects;
    // Zero prints x tics as plain numbers with five significant digits, so 1234567 becomes
    // "1.2346E+06". Other values go to FORMATDATETIME, which fills up to two label lines; an empty
    // first line lets the second move up into its place.
    uint16_t wTimeFormat;
    int32_t bufferLen;
    // The curves and hCurveData arrays hold sixteen elements each, so a larger count must not be
    // used to index them.
    uint16_t numCurves;
    char szFontName[41];
    int16_t nFontSize;
    uint32_t background;
    LOGPEN penGrid;
    // The colour in this pen also colours the tic label text, while the tic lines are drawn with
    // the handle hpenTics. Changing the colour here without replacing that handle affects the
    // labels alone.
    LOGPEN penTics;
    CURVE curves[16];
    // Labels of both axes are drawn in this font, and its text height spaces the two lines of a
    // date and time label.
    uint16_t hfonth;
    uint16_t hfontv;
    uint16_t hfontTitle;
    uint16_t hpenGrid;
    uint16_t hpenTics;
    uint16_t hbrush;
    uint16_t hCurveData[16];
    RECT rcClient;
    int16_t xLeft;
    int16_t xRight;
    int16_t yTop;
    int16_t yBottom;
    int16_t yScaleTop;
    double logBaseLog;
    double yRange;
    // Pixels per x unit. A tic lands at xLeft + trunc((x - xMin) * xScale + 0.5) and is skipped
    // outside xLeft to xRight. Grid columns leave out xLeft, because the grid is drawn in
    // coordinates that start at the plot's corner.
    double xScale;
    // Pixels per y unit, counted upwards from yBottom. With yTop 20, yBottom 300, yMin 0 and
    // yScale 2.5, the value 40 gives an offset of 100: its tic is at row 200, and its grid line at
    // row 180, measured from yTop.
    double yScale;
    double xMin;
    double xMax;
    // Repainting the x scale widens the range to whole multiples of this step: xMin 3, xMax 17 and
    // a step of 5 walk from 0 to 20. A step that is not positive draws no x scale.
    double xtic;
    double ytic;
    // Receives WM_SIZE when drawing the y tics finds that the widest label has changed, so the
    // layout is worked out again.
    uint16_t hWnd;
    uint16_t hWndLegend;
    uint16_t hWndDisplay;
    uint16_t hWndMouseTrack;
    uint16_t hWndShowLegend;
    uint16_t hWndSettings;
    uint16_t hWndScroll;
    uint16_t hWndPrint;
    uint16_t hWndUnzoom;
    // Rows of the last computed y grid, relative to the plot's top, which let a repaint skip the
    // arithmetic. They hold for one scale and plot height only.
    int16_t yGridLines[120];
    // Zero means there is no usable cache, and the next grid repaint computes the rows again. A
    // grid of more than 120 lines also stores zero, so it is computed on each repaint.
    int16_t nNumGridLines;
    // The last x label is kept as text and formatted again only when the tic position differs from
    // xLastTic. In plain number format just this first string is written.
    char szLastXTicLabel1[21];
    char szLastXTicLabel2[21];
    double xLastTic;
    // The widest y label in pixels. A changed width triggers a new layout, directly in a measuring
    // pass or through WM_SIZE when drawing; an unchanged width triggers nothing, which lets the
    // cycle settle.
    uint16_t yAxisLabelWidth;
    int16_t nDotLength;
    uint16_t hPal;
    // Half of this, rounded down, is the gap between a tic and its label. With nTicSize 6 and a
    // separation of 5, a y label ends 8 pixels left of xLeft.
    int16_t nSeparation;
    int16_t nSymbolWidth;
    int16_t nTicSize;
    int16_t nLegendWidth;
    // While this is zero, the routine that repaints just the x scale returns without drawing; it
    // does the same when bTics is zero.
    int16_t bUpdatable;
    int16_t bConfigBusy;
    int16_t bIngnoreSliderNotify;
    int16_t bShowLegend;
    int16_t xLegend;
    int16_t yLegend;
    int16_t nRescaleCounter;
    uint16_t hUnzoom;
    int16_t bZooming;
    // Pads the record to 2722 bytes. A new field can be taken from here without moving the others:
    // a 16-bit one leaves 40 bytes, and the offset check for this array moves to 2682.
    uint8_t reserved[42];
} GRAPH, FAR* LPGRAPH;

#pragma pack(pop)

// Two strings take 81 + 41 = 122 bytes, seven 16-bit fields bring that to 136, and the colour
// makes 140.
static_assert(sizeof(TITLE) == 140);
static_assert(offsetof(TITLE, szFontName) == 81);
static_assert(offsetof(TITLE, nFontSize) == 122);
static_assert(offsetof(TITLE, bBold) == 124);
static_assert(offsetof(TITLE, bItalic) == 126);
static_assert(offsetof(TITLE, bUnderline) == 128);
static_assert(offsetof(TITLE, bGraved) == 130);
static_assert(offsetof(TITLE, bEmbossed) == 132);
static_assert(offsetof(TITLE, bBorder) == 134);
static_assert(offsetof(TITLE, color) == 136);

static_assert(sizeof(ALARM) == 23);
static_assert(offsetof(ALARM, nSymbol) == 8);
static_assert(offsetof(ALARM, bHorizontalLineAtLimit) == 9);
static_assert(offsetof(ALARM, pen) == 11);
// The pen starts at 11 and ends at 21, so these checks also hold LOGPEN to its 10-byte 16-bit
// form.
static_assert(offsetof(ALARM, hPen) == 21);

static_assert(sizeof(CURVE) == 112);
static_assert(offsetof(CURVE, pen) == 41);
static_assert(offsetof(CURVE, nSymbol) == 51);
static_assert(offsetof(CURVE, bNoLine) == 52);
static_assert(offsetof(CURVE, bAlarms) == 54);
static_assert(offsetof(CURVE, alarmLow) == 56);
static_assert(offsetof(CURVE, alarmHigh) == 79);
static_assert(offsetof(CURVE, hPen) == 102);
static_assert(offsetof(CURVE, lCurData) == 104);
static_assert(offsetof(CURVE, lLastDrawnData) == 108);

static_assert(sizeof(VALUE) == 16);
static_assert(offsetof(VALUE, xValue) == 4);
static_assert(offsetof(VALUE, y) == 12);

static_assert(sizeof(ZOOM) == 34);
static_assert(offsetof(ZOOM, yMin) == 8);
static_assert(offsetof(ZOOM, yMax) == 16);
static_assert(offsetof(ZOOM, xMax) == 24);
static_assert(offsetof(ZOOM, hUnzoom) == 32);

static_assert(sizeof(PXPOINT) == 18);
static_assert(offsetof(PXPOINT, y) == 8);
static_assert(offsetof(PXPOINT, curve) == 16);

static_assert(sizeof(PXNOTIFY) == 12);
static_assert(offsetof(PXNOTIFY, hWnd) == 2);
static_assert(offsetof(PXNOTIFY, lpGraph) == 4);
static_assert(offsetof(PXNOTIFY, lpszFileName) == 8);

static_assert(sizeof(GRAPH) == 2722);
static_assert(offsetof(GRAPH, title) == 81);
static_assert(offsetof(GRAPH, szXLabel) == 221);
static_assert(offsetof(GRAPH, szYLabel) == 262);
static_assert(offsetof(GRAPH, xRange) == 303);
static_assert(offsetof(GRAPH, yMin) == 311);
static_assert(offsetof(GRAPH, yMax) == 319);
static_assert(offsetof(GRAPH, logBase) == 327);
static_assert(offsetof(GRAPH, bAutoscale) == 335);
static_assert(offsetof(GRAPH, bLogarithmic) == 337);
static_assert(offsetof(GRAPH, bGrid) == 339);
static_assert(offsetof(GRAPH, bTics) == 341);
static_assert(offsetof(GRAPH, bShowAllObjects) == 343);
static_assert(offsetof(GRAPH, wTimeFormat) == 345);
static_assert(offsetof(GRAPH, bufferLen) == 347);
static_assert(offsetof(GRAPH, numCurves) == 351);
static_assert(offsetof(GRAPH, szFontName) == 353);
static_assert(offsetof(GRAPH, nFontSize) == 394);
static_assert(offsetof(GRAPH, background) == 396);
static_assert(offsetof(GRAPH, penGrid) == 400);
static_assert(offsetof(GRAPH, penTics) == 410);
static_assert(offsetof(GRAPH, curves) == 420);
// Sixteen curves of 112 bytes follow offset 420: 420 + 1792 = 2212. Changing CURVE or ALARM
// therefore shifts every later field of GRAPH.
static_assert(offsetof(GRAPH, hfonth) == 2212);
static_assert(offsetof(GRAPH, hfontv) == 2214);
static_assert(offsetof(GRAPH, hfontTitle) == 2216);
static_assert(offsetof(GRAPH, hpenGrid) == 2218);
static_assert(offsetof(GRAPH, hpenTics) == 2220);
static_assert(offsetof(GRAPH, hbrush) == 2222);
static_assert(offsetof(GRAPH, hCurveData) == 2224);
static_assert(offsetof(GRAPH, rcClient) == 2256);
static_assert(offsetof(GRAPH, xLeft) == 2264);
static_assert(offsetof(GRAPH, xRight) == 2266);
static_assert(offsetof(GRAPH, yTop) == 2268);
static_assert(offsetof(GRAPH, yBottom) == 2270);
static_assert(offsetof(GRAPH, yScaleTop) == 2272);
static_assert(offsetof(GRAPH, logBaseLog) == 2274);
static_assert(offsetof(GRAPH, yRange) == 2282);
static_assert(offsetof(GRAPH, xScale) == 2290);
static_assert(offsetof(GRAPH, yScale) == 2298);
static_assert(offsetof(GRAPH, xMin) == 2306);
static_assert(offsetof(GRAPH, xMax) == 2314);
static_assert(offsetof(GRAPH, xtic) == 2322);
static_assert(offsetof(GRAPH, ytic) == 2330);
static_assert(offsetof(GRAPH, hWnd) == 2338);
static_assert(offsetof(GRAPH, hWndLegend) == 2340);
static_assert(offsetof(GRAPH, hWndDisplay) == 2342);
static_assert(offsetof(GRAPH, hWndMouseTrack) == 2344);
static_assert(offsetof(GRAPH, hWndShowLegend) == 2346);
static_assert(offsetof(GRAPH, hWndSettings) == 2348);
static_assert(offsetof(GRAPH, hWndScroll) == 2350);
static_assert(offsetof(GRAPH, hWndPrint) == 2352);
static_assert(offsetof(GRAPH, hWndUnzoom) == 2354);
static_assert(offsetof(GRAPH, yGridLines) == 2356);
static_assert(offsetof(GRAPH, nNumGridLines) == 2596);
static_assert(offsetof(GRAPH, szLastXTicLabel1) == 2598);
static_assert(offsetof(GRAPH, szLastXTicLabel2) == 2619);
static_assert(offsetof(GRAPH, xLastTic) == 2640);
static_assert(offsetof(GRAPH, yAxisLabelWidth) == 2648);
static_assert(offsetof(GRAPH, nDotLength) == 2650);
static_assert(offsetof(GRAPH, hPal) == 2652);
static_assert(offsetof(GRAPH, nSeparation) == 2654);
static_assert(offsetof(GRAPH, nSymbolWidth) == 2656);
static_assert(offsetof(GRAPH, nTicSize) == 2658);
static_assert(offsetof(GRAPH, nLegendWidth) == 2660);
static_assert(offsetof(GRAPH, bUpdatable) == 2662);
static_assert(offsetof(GRAPH, bConfigBusy) == 2664);
static_assert(offsetof(GRAPH, bIngnoreSliderNotify) == 2666);
static_assert(offsetof(GRAPH, bShowLegend) == 2668);
static_assert(offsetof(GRAPH, xLegend) == 2670);
static_assert(offsetof(GRAPH, yLegend) == 2672);
static_assert(offsetof(GRAPH, nRescaleCounter) == 2674);
static_assert(offsetof(GRAPH, hUnzoom) == 2676);
static_assert(offsetof(GRAPH, bZooming) == 2678);
static_assert(offsetof(GRAPH, reserved) == 2680);

// ==== Notifications ===================================================================
// WM_COMMAND to the graph window's parent: wParam = the graph's control id,
// lParam = far pointer to a PXNOTIFY; a nonzero result accepts.
#define PXN_SETTINGS 1
#define PXN_FILE 2

// ==== Exports =========================================================================
// Every function that takes a window first checks that it is a Plotix
// window and returns 0 when it is not.

// Point intake and history
PLOTIX_API int PXADDPOINTS(HWND hWnd, LPPXPOINT lpPoints, int nNumCurves);               // 2
PLOTIX_API int PXADDPOINTSSERIES(HWND hWnd, LPPXPOINT lpPointsSeries, int nNumCurves,
                                 int nArrayLength);                                       // 12
PLOTIX_API int PXADDCURVESEGMENT(HWND hWnd, double FAR* lpX, double FAR* lpY,
                                 long lNumPoints, int nCurve);                            // 21
PLOTIX_API int PXCLEARBUFFERS(HWND hWnd);                                                 // 16
PLOTIX_API int PXCLEARCURVEBUFFER(HWND hWnd, int nCurve);                                 // 20
PLOTIX_API int PXSTARTDISPLAYAT(HWND hWnd, double x);                                     // 28

// Settings
PLOTIX_API int PXGETSETTINGS(HWND hWnd, LPGRAPH lpGraph);                                 // 3
PLOTIX_API int PXSETSETTINGS(HWND hWnd, LPGRAPH lpGraph);                                 // 4
PLOTIX_API int PXGETCURVESETTINGS(HWND hWnd, LPCURVE lpCurve, int nCurve);                // 22
PLOTIX_API int PXSETCURVESETTINGS(HWND hWnd, LPCURVE lpCurve, int nCurve);                // 23
PLOTIX_API int PXGETTITLE(HWND hWnd, LPTITLE lpTitle);                                    // 24
PLOTIX_API int PXSETTITLE(HWND hWnd, LPTITLE lpTitle);                                    // 25
PLOTIX_API int PXSHOWALLOBJECTS(HWND hWnd, BOOL bShow);                                   // 15
PLOTIX_API int PXSETBUFFERLENGTH(HWND hWnd, long lBufferLength);                          // 26
PLOTIX_API int PXSETNUMCURVES(HWND hWnd, int nNumCurves);                                 // 27

// Settings files (profile files, conventionally ".plx")
// The window's file name, at most 80 characters; loads nothing.
PLOTIX_API int PXSETINI(HWND hWnd, LPCSTR lpszIniFile);                                   // 7
// Every setting from the window's file, defaults for what it lacks.
PLOTIX_API int PXLOADINI(HWND hWnd);                                                      // 6
// Every setting to the window's file; 0 without a file name.
PLOTIX_API int PXWRITEINI(HWND hWnd);                                                     // 5

// Dates (forwarded to the combo control library)
PLOTIX_API void PXMAKEDATE(double FAR* lpDate, WORD nDay, WORD nMonth, WORD nYear, WORD nHour,
                           WORD nMinute, WORD nSecond, WORD nHundredth);                  // 8
PLOTIX_API void PXMAKEDURATION(double FAR* lpDuration, WORD nDays, WORD nHour, WORD nMinute,
                               WORD nSecond, WORD nHundredth);                            // 11
// The results are written through 16-bit pointers, so the caller must supply int16_t variables
// rather than native ints.
PLOTIX_API void PXEXTRACTDATE(double datetime, int16_t FAR* lpnDay, int16_t FAR* lpnMonth,
                              int16_t FAR* lpnYear);                                      // 10
PLOTIX_API void PXEXTRACTTIME(double datetime, int16_t FAR* lpnHour, int16_t FAR* lpnMinute,
                              int16_t FAR* lpnSecond, int16_t FAR* lpnHundredth);         // 9
PLOTIX_API void PXGETNOW(double FAR* now);                                                // 19

// Display
PLOTIX_API int PXREFRESH(HWND hWnd);                                                      // 17
// Takes no window, so the window check described above does not apply here.
PLOTIX_API int PXSETWMFLOGO(LPCSTR szFileName);                                           // 18
// Zoom to the given limits (either order; y in scale units, exponents of
// logBase on a logarithmic axis); 0 when a pair is equal. The previous view
// is saved for PXUNZOOM.
PLOTIX_API int PXZOOM(HWND hWnd, double xMin, double xMax, double yMin, double yMax);      // 29
// Back to the newest saved view; 1 also when none is left.
PLOTIX_API int PXUNZOOM(HWND hWnd);                                                       // 30
