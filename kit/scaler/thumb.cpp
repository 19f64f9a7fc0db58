// GKSliderWC: the scaler's thumb, a child window showing one of ten icons
// over a copy of the groove and ticks beneath it.
#include "scaler.h"

LRESULT SLIDERWINDOWPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            HWND scaler = GetParent(hwnd);
            int n = (GetWindowLong(scaler, GWL_STYLE) & SCS_THUMBMASK) % 10;
            HICON icon = LoadIcon(hKitInstance, MAKEINTRESOURCE(GKSCALER_THUMB_ICON + n));
            if (!icon) return -1;
            HDC hdc = GetDC(hwnd);
            HBITMAP bitmap = CreateCompatibleBitmap(hdc, SC_THUMB_W, SC_THUMB_H);
            ReleaseDC(hwnd, hdc);
            if (!bitmap) {
                DestroyIcon(icon);
                return -1;
            }
            SetWindowWord(hwnd, SLW_ICON, icon);
            SetWindowWord(hwnd, SLW_BITMAP, bitmap);
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            HWND scaler = GetParent(hwnd);
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ oldBitmap = SelectObject(mem, GetWindowWord(hwnd, SLW_BITMAP));
            RECT all;
            SetRect(&all, 0, 0, SC_THUMB_W, SC_THUMB_H);
            FillRect(mem, &all, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
            // The face under the thumb, drawn in scaler coordinates, shows
            // through the icon's transparent parts.
            POINT at{0, 0};
            MapWindowPoints(hwnd, scaler, &at, 1);
            SetWindowOrg(mem, at.x, at.y);
            gkscaler::drawTicks(scaler, mem);
            gkscaler::drawGroove(scaler, mem);
            SetWindowOrg(mem, 0, 0);
            DrawIcon(mem, 0, 0, GetWindowWord(hwnd, SLW_ICON));
            BitBlt(hdc, 0, 0, SC_THUMB_W, SC_THUMB_H, mem, 0, 0, SRCCOPY);
            SelectObject(mem, oldBitmap);
            DeleteDC(mem);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            SetWindowWord(hwnd, SLW_DRAG, 1);
            SetWindowWord(hwnd, SLW_GRAB, LOWORD(lParam));
            // The scaler follows the drag, wherever the mouse goes.
            SetCapture(GetParent(hwnd));
            return 0;
        case WM_NCDESTROY:
            if (HBITMAP bitmap = GetWindowWord(hwnd, SLW_BITMAP)) DeleteObject(bitmap);
            if (HICON icon = GetWindowWord(hwnd, SLW_ICON)) DestroyIcon(icon);
            SetWindowWord(hwnd, SLW_BITMAP, 0);
            SetWindowWord(hwnd, SLW_ICON, 0);
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
