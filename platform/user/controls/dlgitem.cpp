// Dialog item calls. They work on any parent window: items are its direct
// children, found by id.
#include <algorithm>

#include "user/controls/controls.h"

using namespace w16;

// Finds a child of a parent window by its id and passes text or button messages on to it. The
// search compares the low 16 bits of both ids, so -1 finds a child whose id reads as 0xFFFF, and
// the first match in sibling order wins. The other calls build on it and do nothing or return 0
// when no child matches, except CheckRadioButton, which walks the children itself.
HWND GetDlgItem(HWND parent, int id) {
    if (!IsWindow(parent)) return 0;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (static_cast<WORD>(GetDlgCtrlID(c)) == static_cast<WORD>(id)) return c;
    return 0;
}

void SetDlgItemText(HWND parent, int id, LPCSTR text) {
    if (HWND c = GetDlgItem(parent, id)) SetWindowText(c, text);
}

int GetDlgItemText(HWND parent, int id, LPSTR buffer, int maxCount) {
    HWND c = GetDlgItem(parent, id);
    if (!c) {
        // Leaves the caller an empty string instead of old buffer contents.
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(c, buffer, maxCount);
}

LRESULT SendDlgItemMessage(HWND parent, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(parent, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void CheckDlgButton(HWND parent, int id, UINT check) {
    SendDlgItemMessage(parent, id, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

UINT IsDlgButtonChecked(HWND parent, int id) {
    return static_cast<UINT>(SendDlgItemMessage(parent, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND parent, int first, int last, int check) {
    if (!IsWindow(parent)) return;
    // Accepts the bounds in either order. A check outside them clears the whole range.
    const int lo = std::min(first, last), hi = std::max(first, last);
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int id = static_cast<WORD>(GetDlgCtrlID(c));
        if (id >= lo && id <= hi) SendMessage(c, BM_SETCHECK, id == check ? 1 : 0, 0);
    }
}
