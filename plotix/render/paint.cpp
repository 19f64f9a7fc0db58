// Layout and painting of the graph window.
//
// Shared drawing · layout · resize · main window painting · title and logo ·
// plot child · refresh
#include "render/render.h"
#include "render/zoom.h"

#include <cmath>
#include <cstring>

#include "engine/common.h"
#include "engine/date.h"
#include "engine/engine.h"
#include "render/legend.h"

namespace {

// Serves both as the text background of the main window and as the face colour of a graved or
// embossed title.
const COLORREF kLightGrey = RGB(192, 192, 192);
const COLORREF kDarkGrey = RGB(128, 128, 128);
const COLORREF kWhite = RGB(255, 255, 255);

// Height of the button bar and of its children.
const int kBarHeight = 40;

const WORD kMetaSelectPalette = 0x0234;
const WORD kMetaRealizePalette = 0x0035;

// GetTextExtent packs the width into the low word and the height into the high word.
int textWidth(HDC hDC, LPCSTR s) { return LOWORD(GetTextExtent(hDC, s, (int)std::strlen(s))); }
int textHeight(HDC hDC, LPCSTR s) { return HIWORD(GetTextExtent(hDC, s, (int)std::strlen(s))); }

// Both branches of CALCULATEDIMENSIONS come through here, so a time axis gets its own spacing with
// or without autoscale.
void refreshXTic(LPGRAPH g) {
    if (g->wTimeFormat != 0)
        TIMETICSSPACING(g);
    else
        g->xtic = TICSSPACING(g->xMin, g->xMax, 0, 0);
}

// The title (and the logo beside it) inside the band above the plot.
void paintTitle(LPGRAPH g, HDC hDC, BOOL bPrint) {
    const int sep = g->nSeparation;
    const BOOL bBorder = g->title.bBorder;
    // With right alignment the x given to TextOut is where the title ends, so the title grows
    // leftward from box.right.
    UINT oldAlign = SetTextAlign(hDC, TA_RIGHT | TA_TOP);
    HGDIOBJ oldFont = SelectObject(hDC, g->hfontTitle);

    RECT box;
    box.top = (int16_t)(g->rcClient.top + sep);
    box.bottom = (int16_t)(g->yTop - sep);
    box.right = g->xRight;
    int logoWidth = 0;
    if (HMETAFILELOGO) {
        // Keeps the logo's proportions at the height it is drawn with. For a 200 by 100 RECTMETA,
        // a box 30 high and nSeparation 8, a bordered title on screen gives 200 * 38 / 100 = 76;
        // without the border it is 60.
        logoWidth = MulDiv(RECTMETA.right - RECTMETA.left,
                           ((bBorder && !bPrint) ? sep : 0) + (box.bottom - box.top),
                           RECTMETA.bottom - RECTMETA.top);
        box.right = (int16_t)(box.right - (sep + logoWidth));
    }
    int left = box.right - textWidth(hDC, g->title.szTitle);
    if (bBorder) left -= sep;
    // A long title stops at the plot's left edge; the clip below cuts off its beginning, as the
    // text is right aligned.
    if (left < g->xLeft) left = g->xLeft;
    box.left = (int16_t)left;

    if (bBorder && !bPrint) {
        // The frame grows only in height, the text box then shrinks only in width. A title 100
        // wide with nSeparation 8 has a frame of 108, and 4 off each side leaves exactly the 100
        // for the text.
        RECT frame = box;
        InflateRect(&frame, 0, sep / 2);
        DRAWBORDER(hDC, &frame, g->title.bEmbossed);
        InflateRect(&box, -(sep / 2), 0);
    }
    // The extra pixel at right and bottom leaves room for the relief copy that is shifted by one
    // in that direction.
    IntersectClipRect(hDC, box.left, box.top, box.right + 1, box.bottom + 1);

    const int len = (int)std::strlen(g->title.szTitle);
    COLORREF oldColor;
    if ((g->title.bGraved || g->title.bEmbossed) && !bPrint) {
        // Graved wins when both are set.
        int d = g->title.bGraved ? 1 : -1;
        // Transparent, so that each copy leaves the one below visible. The grey copy goes last and
        // covers all but one-pixel edges: white at the lower right and dark at the upper left when
        // graved, the reverse when embossed.
        int oldMode = SetBkMode(hDC, TRANSPARENT);
        oldColor = SetTextColor(hDC, kWhite);
        TextOut(hDC, box.right + d, box.top + d, g->title.szTitle, len);
        SetTextColor(hDC, kDarkGrey);
        TextOut(hDC, box.right - d, box.top - d, g->title.szTitle, len);
        SetTextColor(hDC, kLightGrey);
        TextOut(hDC, box.right, box.top, g->title.szTitle, len);
        SetBkMode(hDC, oldMode);
    } else {
        oldColor = SetTextColor(hDC, g->title.color);
        TextOut(hDC, box.right, box.top, g->title.szTitle, len);
    }
    SetTextColor(hDC, oldColor);
    SelectObject(hDC, oldFont);
    SetTextAlign(hDC, oldAlign);
    // The logo lies to the right of the title's box, so the clip must go before it is drawn.
    SelectClipRgn(hDC, 0);

    if (!HMETAFILELOGO) return;
    // With a border the box grows back to the frame, so the logo is as tall.
    if (bBorder && !bPrint) InflateRect(&box, sep / 2, sep / 2);
    // The mode comes first because extents take effect only in a scalable mapping mode. The logo
    // starts at box.right + sep and so ends at xRight, from which its width was taken off above.
    int oldMode = SetMapMode(hDC, MM_ANISOTROPIC);
    DWORD oldVpExt = SetViewportExt(hDC, logoWidth, box.bottom - box.top);
    DWORD oldVpOrg = SetViewportOrg(hDC, box.right + sep, box.top);
    DWORD oldWinExt = SetWindowExt(hDC, RECTMETA.right - RECTMETA.left,
                                   RECTMETA.bottom - RECTMETA.top);
    DWORD oldWinOrg = SetWindowOrg(hDC, RECTMETA.left, RECTMETA.top);
    EnumMetaFile(hDC, HMETAFILELOGO, ENUMMETA, 0);
    // Origins can be negative, hence the signed casts of the packed words. The old extents go back
    // before the old mapping mode for the same reason that the mode was set first.
    SetWindowOrg(hDC, (int16_t)LOWORD(oldWinOrg), (int16_t)HIWORD(oldWinOrg));
    SetWindowExt(hDC, (int16_t)LOWORD(oldWinExt), (int16_t)HIWORD(oldWinExt));
    SetViewportOrg(hDC, (int16_t)LOWORD(oldVpOrg), (int16_t)HIWORD(oldVpOrg));
    SetViewportExt(hDC, (int16_t)LOWORD(oldVpExt), (int16_t)HIWORD(oldVpExt));
    SetMapMode(hDC, oldMode);
}

}  // namespace

// ==== Shared drawing =========================================================================

PX_ENGINE_API void DRAWBORDER(HDC hDC, LPRECT lpRect, BOOL bDug) {
    // Light falls from the upper left: a raised box has white top and left edges and dark bottom
    // and right ones, and bDug swaps them. LineTo leaves out its end point, so for a box of 10 by
    // 6 at 0,0 the corners (0,5) and (9,0) stay undrawn. All strokes lie inside the rectangle.
    HPEN hDark = CreatePen(PS_SOLID, 1, kDarkGrey);
    HGDIOBJ hWhite = GetStockObject(WHITE_PEN);
    HGDIOBJ oldPen = SelectObject(hDC, bDug ? hDark : hWhite);
    MoveTo(hDC, lpRect->right - 2, lpRect->top);
    LineTo(hDC, lpRect->left, lpRect->top);
    LineTo(hDC, lpRect->left, lpRect->bottom - 1);
    SelectObject(hDC, bDug ? hWhite : hDark);
    MoveTo(hDC, lpRect->left + 1, lpRect->bottom - 1);
    LineTo(hDC, lpRect->right - 1, lpRect->bottom - 1);
    LineTo(hDC, lpRect->right - 1, lpRect->top);
    // The dark pen must be out of the DC before it is deleted; the white one is a stock object and
    // is not deleted.
    SelectObject(hDC, oldPen);
    DeleteObject(hDark);
}

PX_ENGINE_API void DRAWBITMAP(HDC hDC, HBITMAP hBitmap, int x, int y) {
    BITMAP bm;
    // Supplies the size to copy; when it fails, nothing is drawn.
    if (!GetObject(hBitmap, sizeof bm, &bm)) return;
    HDC hMem = CreateCompatibleDC(hDC);
    if (!hMem) return;
    HGDIOBJ old = SelectObject(hMem, hBitmap);
    BitBlt(hDC, x, y, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
    // Frees the caller's bitmap from the memory DC, as a bitmap can be selected into only one DC
    // at a time.
    SelectObject(hMem, old);
    DeleteDC(hMem);
}

PX_ENGINE_API void MOVESHOWENABLEWINDOW(HWND hWnd, int x, int y, int cx, int cy,
                                        BOOL bShowEnable) {
    ShowWindow(hWnd, bShowEnable ? SW_RESTORE : SW_HIDE);
    EnableWindow(hWnd, bShowEnable != 0);
    MoveWindow(hWnd, x, y, cx, cy, TRUE);
    InvalidateRect(hWnd, nullptr, TRUE);
    // Paints the window before returning. _HANDLESIZE therefore places the plot with separate
    // calls, to put off its painting.
    UpdateWindow(hWnd);
}

// ==== Layout =================================================================================

PX_ENGINE_API void CALCULATEDIMENSIONS(LPGRAPH lpGraph, HDC hDC, BOOL bPrint) {
    // Works inward from rcClient, measuring text in hDC, and sets the scales only once the plot's
    // four edges are known. rcClient, the fonts and yAxisLabelWidth must be filled in beforehand.
    LPGRAPH g = lpGraph;
    const int sep = g->nSeparation;
    const int tic = g->nTicSize;

    g->xRight = (int16_t)(g->rcClient.right - sep);

    HGDIOBJ oldFont = SelectObject(hDC, g->hfontTitle);
    int yTop = g->rcClient.top + sep;
    // With a client top of 0, nSeparation 8 and a title 20 high, yTop is 36; paintTitle then gets
    // a box from 8 to 28, just the title's height.
    if (g->title.szTitle[0]) yTop += textHeight(hDC, g->title.szTitle) + sep;
    g->yTop = (int16_t)yTop;

    int xLeft = g->rcClient.left + (3 * sep) / 2 + g->yAxisLabelWidth + tic;
    if (g->szYLabel[0]) {
        // The vertical font's height is the label's thickness across the page.
        SelectObject(hDC, g->hfontv);
        xLeft += textHeight(hDC, g->szYLabel) + sep;
    }
    g->xLeft = (int16_t)xLeft;

    SelectObject(hDC, g->hfonth);
    // Digits stand for the height of any scale label.
    const int h = textHeight(hDC, "100");
    int yScaleTop = g->rcClient.bottom - sep;
    // Traced with a client bottom of 400, nSeparation 8, tics of 5 and text 16 high: the button
    // bar brings yScaleTop from 392 to 336, and yBottom is 336 - 16 - 4 - 5 = 311. An x label
    // moves them to 320 and 287, so the label fills 320 to 336 and the scale the band above it.
    if (!bPrint && g->bShowAllObjects) yScaleTop -= 2 * sep + kBarHeight;
    int yBottom = yScaleTop - h - sep / 2 - tic;
    // When both bytes of the time format are set, one more text row is reserved under the axis.
    if (LOBYTE(g->wTimeFormat) && HIBYTE(g->wTimeFormat)) yBottom -= h;
    if (g->szXLabel[0]) {
        int hX = textHeight(hDC, g->szXLabel);
        yBottom -= hX + sep;
        yScaleTop -= hX;
    }
    g->yScaleTop = (int16_t)yScaleTop;
    g->yBottom = (int16_t)yBottom;
    SelectObject(hDC, oldFont);

    if (g->bAutoscale) {
        refreshXTic(g);
        REAUTOSCALE(g, bPrint);
    } else {
        // Without autoscale the grid count is cleared before the scale is worked out, and ytic is
        // settled before the y values are calculated.
        g->nNumGridLines = 0;
        CALCULATESCALE(g);
        double ytic = g->ytic;
        ADJUSTSMARTYSCALE(g, &ytic, g->yMin, g->yMax);
        g->ytic = ytic;
        refreshXTic(g);
        CALCULATEALLYVALUES(g);
    }
}

// ==== Resize =================================================================================

PX_ENGINE_API void _HANDLESIZE(HWND hWnd, HGLOBAL hGraph) {
    HCURSOR oldCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    GraphLock lock(hGraph);
    if (!lock) {
        SetCursor(oldCursor);
        return;
    }
    LPGRAPH g = lock.get();
    // A zoom under way refers to the old layout, so it is ended before any coordinate changes.
    CANCELZOOMING(g);
    // A new y range found on the way paints nothing before the end.
    LayoutScope layout(g);

    GetClientRect(hWnd, &g->rcClient);
    // The old size must be taken before CALCULATEDIMENSIONS overwrites the edges; it decides what
    // is recalculated below.
    const int oldWidth = g->xRight - g->xLeft;
    const int oldHeight = g->yBottom - g->yTop;
    HDC hDC = GetDC(hWnd);
    CALCULATEDIMENSIONS(g, hDC, FALSE);
    ReleaseDC(hWnd, hDC);
    if (g->xRight - g->xLeft != oldWidth) CALCULATESCALE(g);
    if (g->yBottom - g->yTop != oldHeight) {
        g->nNumGridLines = 0;
        CALCULATESCALE(g);
        CALCULATEALLYVALUES(g);
    }

    const int sep = g->nSeparation;
    const int row = g->rcClient.bottom - sep - kBarHeight;
    const BOOL show = g->bShowAllObjects;
    // One separation lies before each child. With nSeparation 8 the scroll bar spans 8 to 258, the
    // next buttons start at 266, 338, 410 and 482, and the tracking field's frame starts at 554.
    MOVESHOWENABLEWINDOW(g->hWndScroll, sep, row, 250, kBarHeight, show);
    MOVESHOWENABLEWINDOW(g->hWndPrint, 2 * sep + 250, row, 64, kBarHeight, show);
    MOVESHOWENABLEWINDOW(g->hWndSettings, 3 * sep + 314, row, 64, kBarHeight, show);
    MOVESHOWENABLEWINDOW(g->hWndShowLegend, 4 * sep + 378, row + 1, 64, kBarHeight, show);
    MOVESHOWENABLEWINDOW(g->hWndUnzoom, 5 * sep + 442, row, 64, kBarHeight, show);
    // The call above enabled the button along with showing it; this disables it again when hUnzoom
    // is 0.
    EnableWindow(g->hWndUnzoom, g->hUnzoom != 0);
    POPUPORDOWNTHELEGEND(hGraph);
    // The field sits 3 pixels inside the frame PAINTMAINWINDOW draws, and 3 + 34 + 3 makes the
    // bar's 40. In a narrow window the width would turn negative: xRight 500 with nSeparation 8
    // gives -60, taken as 0.
    int trackWidth = g->xRight - (6 * sep + 506) - 6;
    if (trackWidth < 0) trackWidth = 0;
    MOVESHOWENABLEWINDOW(g->hWndMouseTrack, 6 * sep + 506 + 3, row + 3, trackWidth, 34, show);
    // The plot is placed like the others but painted after the window: when
    // the window's y labels come out wider or narrower, their painting lays
    // the window out again, which moves the plot once more and paints it
    // there. The plot is then painted once, where it stays.
    const HWND hDisplay = g->hWndDisplay;
    ShowWindow(hDisplay, SW_RESTORE);
    EnableWindow(hDisplay, TRUE);
    MoveWindow(hDisplay, g->xLeft, g->yTop, g->xRight - g->xLeft, g->yBottom - g->yTop, TRUE);
    InvalidateRect(hDisplay, nullptr, TRUE);

    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
    UpdateWindow(hDisplay);
    SetCursor(oldCursor);
}

// ==== Main window painting ===================================================================

PX_ENGINE_API void _HANDLEPAINT(HWND hWnd, HGLOBAL hGraph) {
    PAINTSTRUCT ps;
    HDC hDC = BeginPaint(hWnd, &ps);
    GraphLock lock(hGraph);
    if (lock) {
        LPGRAPH g = lock.get();
        HPALETTE oldPal = SelectPalette(hDC, g->hPal, FALSE);
        RealizePalette(hDC);
        SetBkColor(hDC, kLightGrey);
        // Short path for an update that lies wholly in the x scale's band. With yBottom 287 and
        // yScaleTop 320, an area from 288 to 320 redraws just the scale; one starting at 287 or
        // ending at 321 repaints the whole window.
        if (ps.rcPaint.top > g->yBottom && ps.rcPaint.bottom <= g->yScaleTop) {
            // Scrolling erased this band edge to edge: the window's frame
            // crosses it at both ends and must come back with the labels.
            DRAWBORDER(hDC, &g->rcClient, FALSE);
            _PAINTJUSTXSCALE(g, hDC, FALSE);
        } else {
            PAINTMAINWINDOW(g, hDC, FALSE);
        }
        if (oldPal) SelectPalette(hDC, oldPal, FALSE);
    }
    EndPaint(hWnd, &ps);
}

PX_ENGINE_API void PAINTMAINWINDOW(LPGRAPH lpGraph, HDC hDC, BOOL bPrint) {
    LPGRAPH g = lpGraph;
    // Holds back printing as well as screen painting.
    if (!g->bUpdatable) return;
    const int sep = g->nSeparation;

    if (!bPrint) {
        DRAWBORDER(hDC, &g->rcClient, FALSE);
        // One pixel outside the plot on each side, because the plot child covers everything from
        // xLeft to xRight and would hide a frame drawn on its own edge.
        RECT plot = {(int16_t)(g->xLeft - 1), (int16_t)(g->yTop - 1), (int16_t)(g->xRight + 1),
                     (int16_t)(g->yBottom + 1)};
        DRAWBORDER(hDC, &plot, TRUE);
        if (g->bShowAllObjects) {
            const int b = g->rcClient.bottom - sep - kBarHeight;
            RECT track = {(int16_t)(6 * sep + 506), (int16_t)b, g->xRight,
                          (int16_t)(b + kBarHeight)};
            DRAWBORDER(hDC, &track, TRUE);
            // A sunken border only two pixels high comes out as a dark line with a white one
            // beneath it, separating the bar from the graph.
            RECT groove = {0, (int16_t)(b - sep), g->rcClient.right, (int16_t)(b - sep + 2)};
            DRAWBORDER(hDC, &groove, TRUE);
        }
    } else {
        HGDIOBJ oldPen = SelectObject(hDC, g->hpenTics);
        // The empty brush draws only the outline and leaves what is already on the page inside it.
        HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
        Rectangle(hDC, g->xLeft, g->yTop, g->xRight, g->yBottom);
        SelectObject(hDC, oldBrush);
        SelectObject(hDC, oldPen);
    }

    if (g->bTics) {
        const double ytic = g->ytic;
        // Widens the range to whole multiples of ytic so that tics fall on round values: yMin 3,
        // yMax 47 and ytic 10 give 0 to 50.
        DRAWYTICS(g, hDC, std::floor(g->yMin / ytic) * ytic, ytic, std::ceil(g->yMax / ytic) * ytic,
                  FALSE);
        _PAINTJUSTXSCALE(g, hDC, bPrint);
    }

    if (g->szYLabel[0]) {
        HGDIOBJ oldFont = SelectObject(hDC, g->hfontv);
        const int len = (int)std::strlen(g->szYLabel);
        // The width is the label's length up the page, so the text starts half of it below the
        // centre: with edges 36 and 287 and a length of 60 it runs from 191 up to 131.
        const int w = textWidth(hDC, g->szYLabel);
        // Written upward, centred on the middle of the plot.
        TextOut(hDC, g->rcClient.left + sep, (g->yTop + g->yBottom) / 2 + w / 2, g->szYLabel, len);
        SelectObject(hDC, oldFont);
    }

    if (g->szXLabel[0]) {
        UINT oldAlign = SetTextAlign(hDC, TA_CENTER | TA_TOP);
        HGDIOBJ oldFont = SelectObject(hDC, g->hfonth);
        TextOut(hDC, (g->xLeft + g->xRight) / 2, g->yScaleTop, g->szXLabel,
                (int)std::strlen(g->szXLabel));
        SelectObject(hDC, oldFont);
        SetTextAlign(hDC, oldAlign);
    }

    if (g->title.szTitle[0]) paintTitle(g, hDC, bPrint);
}

PX_ENGINE_API int ENUMMETA(HDC hDC, HANDLETABLE* lpht, METARECORD* lpmr, int cObj,
                           LPARAM /*lParam*/) {
    // The graph's palette stays selected: the logo may not swap in its own.
    if (lpmr->rdFunction != kMetaSelectPalette && lpmr->rdFunction != kMetaRealizePalette)
        PlayMetaFileRecord(hDC, lpht, lpmr, (UINT)cObj);
    // A nonzero result keeps EnumMetaFile going; 0 would end the logo at this record.
    return 1;
}

// ==== Plot child =============================================================================

namespace {
// The plot window inside its own BeginPaint: its erase then waits for the
// painting, which does it band by band (see _PAINTPLOT).
HWND g_displayInPaint = 0;
// Set by WM_ERASEBKGND during BeginPaint and read by WM_PAINT right after it.
bool g_eraseDeferred = false;
}  // namespace

PX_ENGINE_API LRESULT DISPLAYWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            // Returning 1 reports the background as erased, although _PAINTPLOT will do it later.
            if (hWnd == g_displayInPaint) {
                g_eraseDeferred = true;
                return 1;
            }
            GraphLock lock(GraphOfWindow(GetParent(hWnd)));
            if (!lock) break;
            HDC hDC = (HDC)wParam;
            RECT rc;
            GetClientRect(hWnd, &rc);
            HPALETTE oldPal = SelectPalette(hDC, lock->hPal, FALSE);
            RealizePalette(hDC);
            FillRect(hDC, &rc, lock->hbrush);
            if (oldPal) SelectPalette(hDC, oldPal, FALSE);
            return 1;
        }
        case WM_PAINT: {
            GraphLock lock(GraphOfWindow(GetParent(hWnd)));
            if (!lock) break;
            PAINTSTRUCT ps;
            // Must be set before BeginPaint, which sends WM_ERASEBKGND from inside the call, and
            // cleared straight after, so that an erase at another time fills the window at once.
            g_displayInPaint = hWnd;
            g_eraseDeferred = false;
            HDC hDC = BeginPaint(hWnd, &ps);
            g_displayInPaint = 0;
            const bool erase = g_eraseDeferred;
            g_eraseDeferred = false;
            SetBkColor(hDC, lock->background);
            // The brush is passed only if an erase was asked for; 0 means that none was.
            _PAINTPLOT(lock.get(), hDC, &ps.rcPaint, FALSE, erase ? lock->hbrush : 0);
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE: {
            GraphLock lock(GraphOfWindow(GetParent(hWnd)));
            if (!lock) break;
            if (message == WM_LBUTTONDOWN) SetCapture(hWnd);
            HANDLEMOUSETRACK(lock.get());
            // Set before the test below, so the press itself is handed on as the first point of
            // the drag. Later moves reach the zoom only while the flag stays set, but every one
            // updates the mouse tracking.
            if (message == WM_LBUTTONDOWN) lock->bZooming = 1;
            if (lock->bZooming)
                HANDLEZOOMMOUSEDRAG(hWnd, (int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam));
            return 0;
        }
        case WM_LBUTTONUP:
            HANDLEZOOMRELEASEMOUSE(hWnd, (int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam));
            return 0;
        default:
            break;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// ==== Refresh ================================================================================

PLOTIX_API int PXREFRESH(HWND hWnd) {
    if (!CHECKPLOTIXWINDOW(hWnd)) return 0;
    InvalidateRect(hWnd, nullptr, TRUE);
    // _HANDLESIZE reads the size with GetClientRect, so the zero size sent here does not matter.
    // SendMessage returns only after the message has been handled.
    SendMessage(hWnd, WM_SIZE, 0, 0);
    return 1;
}
