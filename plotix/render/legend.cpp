// The legend of a graph window.
//
// Size and painting · legend window (painting, dragging) · show and hide ·
// show-legend button
#include "render/legend.h"

#include <cstring>

#include "engine/engine.h"
#include "render/render.h"

namespace {

// The colour TextOut fills behind each name in the legend window; paintLegendWindow sets it before
// PAINTLEGEND draws the rows.
const COLORREF kWindowGrey = RGB(192, 192, 192);

// Handles of records that were never filled (a window still being created,
// settings not yet loaded) are 0: nothing is selected for them.
HGDIOBJ selectIf(HDC hDC, HGDIOBJ obj) { return obj ? SelectObject(hDC, obj) : 0; }
// old is 0 when selectIf selected nothing, so the two can be paired without a test at each call.
void restoreIf(HDC hDC, HGDIOBJ old) {
    if (old) SelectObject(hDC, old);
}

// The bound of size - 1 keeps the read inside szLegend even when the array holds no terminator.
int legendLength(const CURVE& c) { return (int)strnlen(c.szLegend, sizeof c.szLegend - 1); }

// Mouse coordinates are signed: under capture they go negative left of and
// above the window.
int signedLow(LPARAM lParam) { return (int16_t)LOWORD(lParam); }
// A high word of 0xFFFB becomes -5 rather than 65531.
int signedHigh(LPARAM lParam) { return (int16_t)HIWORD(lParam); }

}  // namespace

// ==== Size and painting ====================================================================

void GETLEGENDSIZE(LPGRAPH lpGraph, HDC hDC, int FAR* lpnWidth, int FAR* lpnHeight) {
    // Measured in the font PAINTLEGEND writes with, otherwise names would be cut off or the box
    // left too wide.
    HGDIOBJ oldFont = selectIf(hDC, lpGraph->hfonth);
    int widest = 0, height = 0;
    // PAINTLEGEND uses the same limit of 16, so the rows measured here are the rows drawn there.
    for (int n = 0; n < lpGraph->numCurves && n < 16; ++n) {
        const CURVE& c = lpGraph->curves[n];
        DWORD extent = GetTextExtent(hDC, c.szLegend, legendLength(c));
        if ((int)LOWORD(extent) > widest) widest = LOWORD(extent);
        height += HIWORD(extent);
    }
    restoreIf(hDC, oldFont);
    *lpnWidth = 2 * lpGraph->nSeparation + widest + lpGraph->nLegendWidth;
    *lpnHeight = lpGraph->nSeparation + height;
}

void PAINTLEGEND(LPGRAPH lpGraph, HDC hDC, LPRECT lpRect, BOOL bPrint) {
    // A copy, because the inset below would otherwise change the caller's rectangle.
    RECT rc = *lpRect;
    HPALETTE oldPal = lpGraph->hPal ? SelectPalette(hDC, lpGraph->hPal, FALSE) : 0;
    if (lpGraph->hPal) RealizePalette(hDC);
    UINT oldAlign = SetTextAlign(hDC, TA_LEFT | TA_TOP);
    HGDIOBJ oldFont = selectIf(hDC, lpGraph->hfonth);
    // Stays selected through all rows: it fills the printed frame and is the brush in place when
    // DRAWSYMBOL is called.
    HGDIOBJ oldBrush = selectIf(hDC, bPrint ? GetStockObject(WHITE_BRUSH) : lpGraph->hbrush);
    HGDIOBJ oldPen = 0;

    if (bPrint) {
        oldPen = SelectObject(hDC, GetStockObject(BLACK_PEN));
        Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
    } else {
        DRAWBORDER(hDC, &rc, FALSE);
    }

    const int sep = lpGraph->nSeparation;
    const int lineLen = lpGraph->nLegendWidth;
    // With nSeparation 8, nLegendWidth 30, a widest name of 50 and three rows of 16, GETLEGENDSIZE
    // gives 96 by 56. The inset of 4 on each side leaves 88 by 48, which the rows fill exactly,
    // and the widest name runs from 42 to 92, the right edge of the clip.
    InflateRect(&rc, -(sep / 2), -(sep / 2));
    IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);

    int y = rc.top;
    for (int n = 0; n < lpGraph->numCurves && n < 16; ++n) {
        const CURVE& c = lpGraph->curves[n];
        HGDIOBJ prev = selectIf(hDC, c.hPen);
        // Only the first pen replaced belongs to the DC; later ones are pens of earlier curves.
        // When printing, oldPen is already set by the black frame pen.
        if (!oldPen) oldPen = prev;
        const int len = legendLength(c);
        TextOut(hDC, rc.left + sep + lineLen, y, c.szLegend, len);
        const int h = HIWORD(GetTextExtent(hDC, c.szLegend, len));
        // The sample line is drawn also for curves plotted without lines.
        MoveTo(hDC, rc.left, y + h / 2);
        LineTo(hDC, rc.left + lineLen, y + h / 2);
        DRAWSYMBOL(lpGraph, hDC, rc.left + lineLen / 2, y + h / 2, c.nSymbol);
        y += h;
    }

    restoreIf(hDC, oldPen);
    restoreIf(hDC, oldBrush);
    restoreIf(hDC, oldFont);
    SetTextAlign(hDC, oldAlign);
    if (oldPal) SelectPalette(hDC, oldPal, FALSE);
    // Removes clipping altogether instead of putting an earlier region back, so a caller with its
    // own clip must set it again.
    SelectClipRgn(hDC, 0);
}

void PRINTLEGEND(LPGRAPH lpGraph, HDC hDC, int x, int y) {
    int w = 0, h = 0;
    GETLEGENDSIZE(lpGraph, hDC, &w, &h);
    RECT rc = {(int16_t)x, (int16_t)y, (int16_t)(x + w), (int16_t)(y + h)};
    PAINTLEGEND(lpGraph, hDC, &rc, TRUE);
}

// ==== Legend window ==========================================================================

namespace {

void paintLegendWindow(HWND hWnd) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    PAINTSTRUCT ps;
    // Called even when there is no graph: without BeginPaint the area stays invalid and Windows
    // keeps sending WM_PAINT.
    HDC hDC = BeginPaint(hWnd, &ps);
    GraphLock graph(GraphOfWindow(GetParent(hWnd)));
    if (graph) {
        SetBkColor(hDC, kWindowGrey);
        PAINTLEGEND(graph.get(), hDC, &rc, FALSE);
    }
    EndPaint(hWnd, &ps);
}

void endDrag(HWND hWnd) {
    // Releases only its own capture, so another window that has taken the mouse meanwhile keeps
    // it.
    if (GetCapture() == hWnd) ReleaseCapture();
    SetWindowWord(hWnd, PXLW_DRAGGING, 0);
}

// The pointer keeps the spot of the legend where it went down. Positions
// are in the graph window's client coordinates, so its client origin (not
// its outer edge) is the reference.
void dragTo(HWND hWnd, LPARAM lParam) {
    // A drag whose capture was taken away (a message box, another window)
    // must not go on following a released button.
    if (GetCapture() != hWnd) {
        SetWindowWord(hWnd, PXLW_DRAGGING, 0);
        return;
    }
    HWND hParent = GetParent(hWnd);
    RECT rcLegend;
    GetWindowRect(hWnd, &rcLegend);
    POINT origin = {0, 0};
    ClientToScreen(hParent, &origin);
    // lParam is relative to the legend, so it is turned into the parent's client coordinates. With
    // the legend at screen 340, the parent's origin at 300, the grab at 10 and the pointer now at
    // 25, x = 25 + 340 - 300 - 10 = 55: 15 right of the old 40.
    const int x = signedLow(lParam) + rcLegend.left - origin.x -
                  (int16_t)GetWindowWord(hWnd, PXLW_DRAGX);
    const int y = signedHigh(lParam) + rcLegend.top - origin.y -
                  (int16_t)GetWindowWord(hWnd, PXLW_DRAGY);
    {
        // Storing the position makes the next POPUPORDOWNTHELEGEND, for instance after a resize,
        // leave the legend where it was dropped. The lock ends before MoveWindow, whose repainting
        // takes it again.
        GraphLock graph(GraphOfWindow(hParent));
        if (graph) {
            graph->xLegend = (int16_t)x;
            graph->yLegend = (int16_t)y;
        }
    }
    MoveWindow(hWnd, x, y, rcLegend.right - rcLegend.left, rcLegend.bottom - rcLegend.top, TRUE);
    BringWindowToTop(hWnd);
}

}  // namespace

LRESULT LEGENDWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paintLegendWindow(hWnd);
            return 0;
        case WM_LBUTTONDOWN:
            SetWindowWord(hWnd, PXLW_DRAGX, LOWORD(lParam));
            SetWindowWord(hWnd, PXLW_DRAGY, HIWORD(lParam));
            SetWindowWord(hWnd, PXLW_DRAGGING, 1);
            // Capture keeps the moves and the button release coming here while the pointer is
            // outside the legend.
            SetCapture(hWnd);
            return 0;
        case WM_MOUSEMOVE:
            if (GetWindowWord(hWnd, PXLW_DRAGGING)) dragTo(hWnd, lParam);
            return 0;
        case WM_LBUTTONUP:
            endDrag(hWnd);
            return 0;
        default:
            return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

// ==== Show and hide ==========================================================================

void POPUPORDOWNTHELEGEND(HGLOBAL hGraph) {
    GraphLock graph(hGraph);
    // Nothing to place while the graph has no legend window.
    if (!graph || !graph->hWndLegend) return;
    int w = 0, h = 0;
    HDC hDC = GetDC(graph->hWnd);
    GETLEGENDSIZE(graph.get(), hDC, &w, &h);
    ReleaseDC(graph->hWnd, hDC);
    const HWND hWndLegend = graph->hWndLegend;
    MOVESHOWENABLEWINDOW(hWndLegend, graph->xLegend, graph->yLegend, w, h, graph->bShowLegend);
    BringWindowToTop(hWndLegend);
}

void PLACETHELEGEND(LPGRAPH lpGraph) {
    lpGraph->xLegend = lpGraph->xLeft;
    // Needs a finished layout, since xLeft and rcClient come from it. With nSeparation 8 and a
    // client top of 0 the legend starts 4 down.
    lpGraph->yLegend = (int16_t)(lpGraph->rcClient.top + lpGraph->nSeparation / 2);
}

// ==== Show-legend button =====================================================================

void HANDLESHOWLENGEND(HGLOBAL hGraph, LPDRAWITEMSTRUCT lpDIS) {
    {
        GraphLock graph(hGraph);
        if (!graph) return;
        HBITMAP hBitmap = HLEGENDBMPS[graph->bShowLegend ? 1 : 0];
        if (hBitmap) DRAWBITMAP(lpDIS->hDC, hBitmap, 0, 0);
    }
    POPUPORDOWNTHELEGEND(hGraph);
}

void HANDLESHOWLEGENDCLICKED(HGLOBAL hGraph) {
    GraphLock graph(hGraph);
    if (!graph) return;
    graph->bShowLegend = graph->bShowLegend ? 0 : 1;
    PLACETHELEGEND(graph.get());
    // The redraw of the button carries out the toggle: it leads to HANDLESHOWLENGEND, which shows
    // or hides the legend window. Here only the flag and the position change.
    InvalidateRect(graph->hWndShowLegend, nullptr, FALSE);
}
