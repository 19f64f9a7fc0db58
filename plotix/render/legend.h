// The legend of a graph window: the floating "Legend" child that lists each
// curve's line, symbol and name, the show-legend button of the button bar,
// and the painting shared with the printed page.
//
// Size and painting · legend window · show-legend button
#pragma once

#include <plotix.h>

#ifndef PX_ENGINE_API
#define PX_ENGINE_API __attribute__((visibility("default")))
#endif

// ==== Size and painting ====================================================================
// Box for numCurves rows in hfonth: 2·nSeparation + widest text + nLegendWidth
// wide, nSeparation + the rows' heights high. The DC's font is restored.
PX_ENGINE_API void GETLEGENDSIZE(LPGRAPH lpGraph, HDC hDC, int FAR* lpnWidth, int FAR* lpnHeight);
// The box in lpRect: a raised border on screen; for bPrint a black frame
// filled white, symbols filled white. Leaves no clip region behind.
PX_ENGINE_API void PAINTLEGEND(LPGRAPH lpGraph, HDC hDC, LPRECT lpRect, BOOL bPrint);
// The printed legend: sized with the DC's fonts and the record's (page
// scaled) sizes, its top left corner at (x, y).
PX_ENGINE_API void PRINTLEGEND(LPGRAPH lpGraph, HDC hDC, int x, int y);

// ==== Legend window ==========================================================================
// Window words of the "Legend" class: where the mouse went down inside the
// window, and whether a drag is under way.
#define PXLW_DRAGX 0
#define PXLW_DRAGY 2
#define PXLW_DRAGGING 4
#define PXLW_EXTRA 6

PX_ENGINE_API LRESULT LEGENDWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sizes the legend window for the current curves, moves it to xLegend,
// yLegend, shows or hides it by bShowLegend and raises it.
PX_ENGINE_API void POPUPORDOWNTHELEGEND(HGLOBAL hGraph);
// Back to the top left corner of the plot area.
PX_ENGINE_API void PLACETHELEGEND(LPGRAPH lpGraph);

// ==== Show-legend button =====================================================================
// WM_DRAWITEM of the owner-drawn button: the pressed picture while the
// legend is shown, the normal one while it is hidden; then the legend
// window follows bShowLegend.
PX_ENGINE_API void HANDLESHOWLENGEND(HGLOBAL hGraph, LPDRAWITEMSTRUCT lpDIS);
// Command 520: toggles the legend, back at its first place.
PX_ENGINE_API void HANDLESHOWLEGENDCLICKED(HGLOBAL hGraph);
