// Captions of the controls that show their window text: a normal-weight
// copy of the parent's font, drawn navy on light grey.
#include "gkkit.h"

// Copies the parent's font and draws a window's text with the copy. The font that
// KitMakeCaptionFont returns belongs to the caller, who passes it, or 0, to KitDrawCaption and
// deletes it later; drawing leaves the DC's font and colours as they were.
HFONT KitMakeCaptionFont(HWND hwnd) {
    HFONT parentFont = (HFONT)SendMessage(GetParent(hwnd), WM_GETFONT, 0, 0);
    if (!parentFont) return 0;
    LOGFONT lf;
    if (!GetObject(parentFont, sizeof(lf), &lf)) return 0;
    lf.lfWeight = FW_NORMAL;
    return CreateFontIndirect(&lf);
}

void KitDrawCaption(HWND hwnd, HDC hdc, const RECT* rc, HFONT font) {
    int length = GetWindowTextLength(hwnd);
    // The extra byte holds the terminating zero that DrawText needs when its length is -1.
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, length + 1);
    if (!block) return;
    char* text = static_cast<char*>(LocalLock(block));
    if (text) {
        GetWindowText(hwnd, text, length + 1);
        HGDIOBJ oldFont = font ? SelectObject(hdc, font) : 0;
        COLORREF oldText = SetTextColor(hdc, GK_CAPTION_COLOR);
        COLORREF oldBack = SetBkColor(hdc, GK_FACE_COLOR);
        RECT box = *rc;
        DrawText(hdc, text, -1, &box, GK_CAPTION_FORMAT);
        SetBkColor(hdc, oldBack);
        SetTextColor(hdc, oldText);
        if (oldFont) SelectObject(hdc, oldFont);
        LocalUnlock(block);
    }
    LocalFree(block);
}
