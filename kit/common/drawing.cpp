// Drawing routines shared by the controls: bitmap blits, bitmaps kept in
// window words, the sunken face, clipping, and moving a child without
// flicker.
#include "gkkit.h"

// Draws into a DC the caller supplies, keeps bitmap handles in window words and moves child
// windows. A word owns its bitmap from LoadBitmapWord until FreeBitmapWord deletes it, and the
// digit glyph pair applies these two to a run of words. MoveChildWindow paints the child at its
// new place and leaves the uncovered strip invalid for the parent.
void DrawBitmapAt(HDC hdc, HBITMAP bitmap, int x, int y) {
    BITMAP bm;
    if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm)) return;
    RECT rc;
    SetRect(&rc, x, y, x + bm.bmWidth, y + bm.bmHeight);
    if (!RectVisible(hdc, &rc)) return;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

BOOL LoadBitmapWord(HWND hwnd, int offset, LPCSTR name) {
    HBITMAP bitmap = LoadBitmap(hKitInstance, name);
    SetWindowWord(hwnd, offset, bitmap);
    return bitmap != 0;
}

void FreeBitmapWord(HWND hwnd, int offset) {
    HBITMAP bitmap = GetWindowWord(hwnd, offset);
    if (!bitmap) return;
    DeleteObject(bitmap);
    // Clearing the word lets a second call return early instead of deleting the handle twice.
    SetWindowWord(hwnd, offset, 0);
}

int LoadDigitGlyphs(HWND hwnd, int base) {
    int failures = 0;
    for (int c = 0; c < GK_GLYPH_COUNT; ++c)
        if (!LoadBitmapWord(hwnd, base + 2 * c, MAKEINTRESOURCE(GK_GLYPH_FIRST + c))) ++failures;
    return failures;
}

void FreeDigitGlyphs(HWND hwnd, int base) {
    for (int c = 0; c < GK_GLYPH_COUNT; ++c) FreeBitmapWord(hwnd, base + 2 * c);
}

void DrawSunkenPanel(HDC hdc, const RECT* rc) {
    FillRect(hdc, rc, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    HPEN grey = CreatePen(PS_SOLID, 1, GK_EDGE_COLOR);
    HGDIOBJ old = SelectObject(hdc, grey);
    // LineTo leaves out its end point. In a panel from (0, 0) to (100, 50) the grey covers x 98 to
    // 1, then y 0 to 48, and the corners (99, 0) and (0, 49) keep the face colour.
    MoveTo(hdc, rc->right - 2, rc->top);
    LineTo(hdc, rc->left, rc->top);
    LineTo(hdc, rc->left, rc->bottom - 1);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    MoveTo(hdc, rc->left + 1, rc->bottom - 1);
    LineTo(hdc, rc->right - 1, rc->bottom - 1);
    LineTo(hdc, rc->right - 1, rc->top);
    SelectObject(hdc, old);
    DeleteObject(grey);
}

void ClipToRect(HDC hdc, const RECT* rc) {
    POINT corners[2] = {{rc->left, rc->top}, {rc->right, rc->bottom}};
    // Clip regions are in device units, so the logical corners are converted first.
    LPtoDP(hdc, corners, 2);
    RECT device;
    SetRect(&device, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    HRGN rgn = CreateRectRgnIndirect(&device);
    SelectClipRgn(hdc, rgn);
    DeleteObject(rgn);
}

void MoveChildWindow(HWND child, const RECT* rc) {
    HWND parent = GetParent(child);
    RECT old;
    GetWindowRect(child, &old);
    InvalidateRect(child, nullptr, FALSE);
    MoveWindow(child, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, FALSE);
    UpdateWindow(child);
    // The old place in the parent's client coordinates, less what the child
    // covers now: only that strip needs the parent's paint.
    MapWindowPoints(0, parent, reinterpret_cast<POINT*>(&old), 2);
    RECT strip;
    // A sideways move from x 40-60 to 45-65 leaves 40-45; when the rest is no rectangle,
    // SubtractRect gives the whole old place.
    if (SubtractRect(&strip, &old, rc)) InvalidateRect(parent, &strip, FALSE);
}
