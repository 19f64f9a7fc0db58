// Rendering of a graph window: layout and painting of the main window, the
// plot child, curves and symbols, axes, tics and grid, and the coordinate
// read-out. The same painting routines draw on a printer page (bPrint).
//
// Shared drawing · layout and main painting · plot child · curves and
// symbols · axes, tics and grid · mouse
#pragma once

#include <plotix.h>

#ifndef PX_ENGINE_API
#define PX_ENGINE_API __attribute__((visibility("default")))
#endif

// ==== Shared drawing ======================================================================
// One-pixel 3-D border along the inside of lpRect; bDug: sunken, else raised.
PX_ENGINE_API void DRAWBORDER(HDC hDC, LPRECT lpRect, BOOL bDug);
// The whole bitmap copied to (x, y).
PX_ENGINE_API void DRAWBITMAP(HDC hDC, HBITMAP hBitmap, int x, int y);
// Shows (SW_RESTORE) or hides, enables or disables, moves and repaints a child.
PX_ENGINE_API void MOVESHOWENABLEWINDOW(HWND hWnd, int x, int y, int cx, int cy,
                                        BOOL bShowEnable);

// ==== Layout and main painting =============================================================
// Plot area, x label line and scales from rcClient, the fonts and the texts.
// hDC: any DC of the target (window or printer); its font is restored.
PX_ENGINE_API void CALCULATEDIMENSIONS(LPGRAPH lpGraph, HDC hDC, BOOL bPrint);
// WM_SIZE and WM_PAINT of the Plotix window.
PX_ENGINE_API void _HANDLESIZE(HWND hWnd, HGLOBAL hGraph);
PX_ENGINE_API void _HANDLEPAINT(HWND hWnd, HGLOBAL hGraph);
// Frames, tics, labels, title and logo; nothing while bUpdatable is 0.
PX_ENGINE_API void PAINTMAINWINDOW(LPGRAPH lpGraph, HDC hDC, BOOL bPrint);
// Plays every logo record except palette selection and realisation; always 1.
PX_ENGINE_API int ENUMMETA(HDC hDC, HANDLETABLE* lpht, METARECORD* lpmr, int cObj,
                           LPARAM lParam);

// ==== Plot child ("Display") ===============================================================
PX_ENGINE_API LRESULT DISPLAYWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// ==== Curves and symbols ===================================================================
// Symbol codes (CURVE.nSymbol, ALARM.nSymbol).
#define PXSYM_NONE 0
#define PXSYM_CIRCLE 1
#define PXSYM_SQUARE 2
#define PXSYM_PLUS 3
#define PXSYM_CROSS 4
#define PXSYM_DIAMOND 5
#define PXSYM_DOT 6
#define PXSYM_STAR 7
#define PXSYM_TRIANGLE 8
// Most points handed to one Polyline.
#define PX_CHUNK 1024

// Grid and curves inside lpRect (plot-area coordinates).
PX_ENGINE_API void PAINTCURVES(LPGRAPH lpGraph, HDC hDC, LPRECT lpRect, BOOL bPrint);
// PAINTCURVES on a rectangle first filled with hErase (none when 0). A wide
// plot goes band by band, each erased and painted while it is in the cache.
PX_ENGINE_API void _PAINTPLOT(LPGRAPH lpGraph, HDC hDC, LPRECT lpRect, BOOL bPrint, HBRUSH hErase);
// Sets the band width (128 when nWidth ≤ 0; wider than the plot: one pass);
// returns the previous one.
PX_ENGINE_API int _SETPLOTBANDWIDTH(int nWidth);
// Absolute index near the first sample at or past limit (bJustBeforeLimit:
// at or before the last sample left of it), clamped to the search range.
PX_ENGINE_API LONG _FINDINDEX(LPVALUE lpData, LONG lBufferLen, LONG lSearchFrom, LONG lSearchTo,
                              BOOL bJustBeforeLimit, double limit);
// One curve between two absolute indices, inclusive, with the pen selected.
PX_ENGINE_API void _PLOTLINEANDSYMBOLS(LPGRAPH lpGraph, HDC hDC, LPCURVE lpCurve, HGLOBAL hData,
                                       LONG lFirstPoint, LONG lLastPoint);
// Clamps a coordinate to [-30000, 30000].
PX_ENGINE_API LONG ReasonablePixel(LONG y);
PX_ENGINE_API void _DRAWALARMLINE(LPGRAPH lpGraph, HDC hDC, LPALARM lpAlarm, int y, int xLeft,
                                  int xRight);
// One symbol centred on (x, y), nSymbolWidth as half-size; outline with the
// DC's pen, inside with its brush.
PX_ENGINE_API void DRAWSYMBOL(LPGRAPH lpGraph, HDC hDC, int x, int y, int nSymbol);

// ==== Axes, tics and grid ==================================================================
// y tics and labels from start to end by incr; bNoDraw only measures and
// stores the widest label (relayout when it changed).
PX_ENGINE_API void DRAWYTICS(LPGRAPH lpGraph, HDC hDC, double start, double incr, double end,
                             BOOL bNoDraw);
// One y tic; the label's width, 0 without label or outside the plot.
PX_ENGINE_API int _DOYTIC(LPGRAPH lpGraph, HDC hDC, double yPlace, BOOL bLabel,
                          int nHalfCharHeight, BOOL bNoDraw);
PX_ENGINE_API void _DRAWXTICS(LPGRAPH lpGraph, HDC hDC, double start, double incr, double end,
                              BOOL bPrint);
PX_ENGINE_API void _DOXTIC(LPGRAPH lpGraph, HDC hDC, double xPlace, int xPixel, int nTextHeight);
// x tics and labels over the visible range.
PX_ENGINE_API void _PAINTJUSTXSCALE(LPGRAPH lpGraph, HDC hDC, BOOL bPrint);
// Horizontal grid lines (plot coordinates), filling the row cache.
PX_ENGINE_API void _DRAWYGRID(LPGRAPH lpGraph, HDC hDC, double start, double incr, double end,
                              int xLeft, int xRight);
// From the cache when it is valid.
PX_ENGINE_API void _REDRAWYGRID(LPGRAPH lpGraph, HDC hDC, int xLeft, int xRight);
// Vertical grid lines whose column lies in xLeft..xRight.
PX_ENGINE_API void _DRAWXGRID(LPGRAPH lpGraph, HDC hDC, double start, double incr, double end,
                              int xLeft, int xRight);

// ==== Mouse ================================================================================
// Ends a zoom drag in progress.
PX_ENGINE_API void CANCELZOOMING(LPGRAPH lpGraph);
// The coordinate read-out: x and y under the pointer when it is over the plot.
PX_ENGINE_API void HANDLEMOUSETRACK(LPGRAPH lpGraph);
