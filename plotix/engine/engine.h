// The graph engine inside PLOTIX: library-wide data, record locking, the
// window check and message routine, and the routines on curves, pens, fonts,
// palette, history buffers and the history slider that the other modules of
// the library call.
//
// Library data · records · window lifecycle · curves and buffers · lookups ·
// slider and live drawing · drawing objects · settings
#pragma once

#include <plotix.h>

// Engine routines are called across the library's modules and by the test
// suite, so they stay visible outside the shared object.
#ifndef PX_ENGINE_API
#define PX_ENGINE_API __attribute__((visibility("default")))
#endif

// ==== Library data (set by LIBMAIN unless noted) =====================================
extern PX_ENGINE_API HINSTANCE HINST;
extern PX_ENGINE_API const char* SZGRAPHCLASS;  // "Plotix"
// Button pictures: [0] normal, [1] pressed, [2] focused (the same as [0]).
extern PX_ENGINE_API HBITMAP HSETTINGSBMPS[3];
extern PX_ENGINE_API HBITMAP HPRINTBMPS[3];
extern PX_ENGINE_API HBITMAP HLEGENDBMPS[3];
extern PX_ENGINE_API HBITMAP HUNZOOMBMPS[3];
// The logo metafile shared by all graph windows, 0 = none (PXSETWMFLOGO).
// Named with a suffix because HMETAFILE is the handle type.
extern PX_ENGINE_API HMETAFILE HMETAFILELOGO;
// The logo's bounding box in its own units; (0, 0, 200, 100) for a metafile
// without placeable header.
extern PX_ENGINE_API RECT RECTMETA;
// Help file of the dialogs ("Plotix" HelpFile of the system settings).
extern PX_ENGINE_API char SZHELPFILE[81];
// SZDATESEP and SZTIMESEP live with the date formatting (date.h).

// Child window ids of a graph window.
#define PXID_DISPLAY 1
#define PXID_MOUSETRACK 2
#define PXID_SCROLL 134
#define PXID_SETTINGS 505
#define PXID_PRINT 513
#define PXID_SHOWLEGEND 520
#define PXID_UNZOOM 521

// Set-bitmaps message of the bitmap push button (also in bwcc.h).
#ifndef BBM_SETBITS
#define BBM_SETBITS (WM_USER + 14)
#endif

// xLastTic when no x tic has been drawn yet.
#define PX_NOTIC (-8653.34623753)
// Palette layout: grey ramp 0..39, animation 40..42, then the colours.
#define PX_PALSIZE 95
#define PX_PALGREYS 40
#define PX_PALBACKGROUND 43
#define PX_PALTICS 44
#define PX_PALGRID 45
#define PX_PALTITLE 46
#define PX_PALCURVE(i) (47 + 3 * (i))

// ==== Records ===========================================================================
// Record handle of a window (window word 0); 0 when it has none.
inline HGLOBAL GraphOfWindow(HWND hWnd) { return (HGLOBAL)GetWindowWord(hWnd, 0); }
// Locks for the duration of one call or message; nullptr when the handle is bad.
inline LPGRAPH LockGraph(HGLOBAL hGraph) { return (LPGRAPH)GlobalLock(hGraph); }
inline void UnlockGraph(HGLOBAL hGraph) { GlobalUnlock(hGraph); }

// Holds the lock of one record for a scope.
class GraphLock {
public:
    explicit GraphLock(HGLOBAL h) : h_(h), p_(h ? LockGraph(h) : nullptr) {}
    ~GraphLock() {
        if (p_) UnlockGraph(h_);
    }
    GraphLock(const GraphLock&) = delete;
    GraphLock& operator=(const GraphLock&) = delete;
    LPGRAPH get() const { return p_; }
    LPGRAPH operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    HGLOBAL h_;
    LPGRAPH p_;
};

// Slot of a serial number in a curve's circular buffer.
inline LONG SlotOfSerial(LPGRAPH lpGraph, LONG serial) { return serial % lpGraph->bufferLen; }

// ==== Window lifecycle ===================================================================
// Run by the module loader (W16_LIBRARY); not exported.
int LIBMAIN(HINSTANCE hInstance, WORD wDataSeg, WORD cbHeapSize, LPSTR lpszCmdLine);
int WEP(int nExitType);
PX_ENGINE_API LRESULT PLOTIXWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// 0, or -1 to fail the creation.
PX_ENGINE_API LRESULT HANDLECREATE(HWND hWnd, LPCREATESTRUCT lpCreate);
PX_ENGINE_API void HANDLEDESTROY(HWND hWnd, HGLOBAL hGraph);
// Record handle of a Plotix window; 0 (after a message box) for any other window.
PX_ENGINE_API HGLOBAL CHECKPLOTIXWINDOW(HWND hWnd);
// The library's one message box: caption "Plotix", stop icon, OK.
PX_ENGINE_API void ERROR(LPCSTR str);
// Logo metafiles.
PX_ENGINE_API int _FILEISPLACEABLE(LPCSTR szFileName);
PX_ENGINE_API HMETAFILE _GETPLACEABLEMETAFILE(LPCSTR szFileName);

// ==== Curves and buffers =================================================================
// Default pen colours of curves 0..15, plain RGB.
extern PX_ENGINE_API const COLORREF DEFCOLORS[16];
// Default limit (high 100, low 1), no symbol, no line; solid pen, red for
// high, blue for low; bAllocate: (re)create hPen.
PX_ENGINE_API void InitAlarm(LPALARM lpAlarm, BOOL bHigh, BOOL bAllocate);
// Default legend "Curve n", pen, flags and alarms; remakes the palette.
PX_ENGINE_API void InitCurve(LPGRAPH lpGraph, int nCurve, BOOL bAllocate);
// 1 when the curve has a buffer afterwards.
PX_ENGINE_API int ALLOCATECURVE(LPGRAPH lpGraph, int nCurve);
// Deletes the curve's three pens and frees its buffer.
PX_ENGINE_API void DELETECURVE(LPGRAPH lpGraph, int nCurve);
// Deletes the curves from numCurves on, allocates the ones below; 1 if all
// allocations succeeded.
PX_ENGINE_API int ADJUSTNUMCURVES(LPGRAPH lpGraph);
// Re-creates every buffer empty at bufferLen (<= 0 becomes 500) and resets the slider.
PX_ENGINE_API void ADJUSTBUFFERLENGTH(LPGRAPH lpGraph);

// ==== Lookups ============================================================================
// Which sample of each curve a lookup reads.
#define PX_NEWEST 1
#define PX_OLDEST 2
#define PX_LASTDRAWN 3
// Largest / smallest x over the curves in use with a buffer; 0.0 when none holds data.
PX_ENGINE_API double XMaxAmongIndex(LPGRAPH lpGraph, int nIndex);
PX_ENGINE_API double XMinAmongIndex(LPGRAPH lpGraph, int nIndex);

// ==== Slider and live drawing ============================================================
PX_ENGINE_API void GetScalerMinMaxPos(HWND hWndScroll, double FAR* lpMin, double FAR* lpMax,
                                      double FAR* lpPos);
// bNotify 0: the slider's change notifications are ignored while it is set.
PX_ENGINE_API void SetSliderMinMaxPos(LPGRAPH lpGraph, BOOL bNotify, double min, double max,
                                      double pos);
// New range from the data; keeps live and oldest mode; notifies.
PX_ENGINE_API void AdjustScalerMinMaxPos(LPGRAPH lpGraph, double prevMin, double prevMax,
                                         double prevPos);
PX_ENGINE_API void DrawNewPoints(HWND hWnd, LPGRAPH lpGraph);
PX_ENGINE_API void DrawVisibleNewPoints(LPGRAPH lpGraph, double xFirst, double xLast);
// Scrolls the plot so that its right edge is at xPos (by whole pixels), then
// gives the slider the range xMin..xMax.
PX_ENGINE_API void MOVEDRAWING(HWND hWnd, LPGRAPH lpGraph, double xMin, double xMax, double xPos);
// The slider's change notification.
PX_ENGINE_API void _HANDLESCROLL(HWND hWnd, HGLOBAL hGraph);

// ==== Drawing objects ====================================================================
// Stores a pen normalised (dotted or solid, width >= 1, dotted width 1,
// colour palette-relative) and, with lphPen, re-creates the pen object.
PX_ENGINE_API void STOREPEN(LPLOGPEN lpLP, HPEN FAR* lphPen, COLORREF ref, int nStyle, int nWidth);
// Solid brush of palette index 43 (the background slot) into hbrush.
PX_ENGINE_API void MAKEBKBRUSH(LPGRAPH lpGraph);
// LOGFONT for a face name that may end in " Bold" and/or " Italic".
PX_ENGINE_API void FILLLOGFONTSTRUCT(LPLOGFONT lpLF, HDC hDC, LPCSTR szFontName, int nFontSize);
// hfonth (also the coordinate read-out's font), hfontv (90°), hfontTitle.
PX_ENGINE_API void MAKEFONTS(LPGRAPH lpGraph, HDC hDC);
// Palette slots 0..(46 + 3·numCurves).
PX_ENGINE_API void MAKEPALETTE(LPGRAPH lpGraph);
PX_ENGINE_API void _SETPALENTRY(LPPALETTEENTRY lpPalEntry, COLORREF color, BYTE flag);

// ==== Settings ===========================================================================
PX_ENGINE_API void ReplaceCurveSettings(LPCURVE lpCurve0, LPCURVE lpCurve, BOOL bLog);
PX_ENGINE_API void ReplaceAlarmSettings(LPALARM lpAlarm0, LPALARM lpAlarm, BOOL bLog);
