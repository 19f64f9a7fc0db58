// BtnWC: the small arrow button with press-and-hold auto-repeat that the
// dial, tuner and scaler place inside themselves. It posts its steps to the
// parent, so the parent handles them after the button's message returned.
#include "gkkit.h"

namespace {

// Keeps all of the button's state in window words: two bitmaps and a counter that is 0 while
// released and non-zero while pressed. A press sets the counter to 1, starts the timer and posts
// the first step; ticks raise the counter to BTN_REPEAT, and from then on each tick posts another
// step. Release stops the timer and clears the counter, and painting picks the bitmap from it.
void postStep(HWND hwnd) {
    WORD increase = (GetWindowLong(hwnd, GWL_STYLE) & BTNS_RIGHT) ? 1 : 0;
    PostMessage(GetParent(hwnd), GKM_STEP, increase, 0);
}

// UpdateWindow paints at once, so even a quick click shows the pressed picture.
void showCounter(HWND hwnd, WORD counter) {
    SetWindowWord(hwnd, BTNW_COUNTER, counter);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

LRESULT create(HWND hwnd) {
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    LPCSTR released, pressed;
    // BTNS_DOWN wins over BTNS_RIGHT for the picture, while postStep looks at BTNS_RIGHT alone.
    if (style & BTNS_DOWN) {
        released = "RecordDown0";
        pressed = "RecordDown1";
    } else if (style & BTNS_RIGHT) {
        released = "RecordRight0";
        pressed = "RecordRight1";
    } else {
        released = "RecordLeft0";
        pressed = "RecordLeft1";
    }
    BOOL ok = LoadBitmapWord(hwnd, BTNW_RELEASED, released);
    // The load stands before && so that it runs even if the first one failed.
    ok = LoadBitmapWord(hwnd, BTNW_PRESSED, pressed) && ok;
    if (!ok) {
        FreeBitmapWord(hwnd, BTNW_RELEASED);
        FreeBitmapWord(hwnd, BTNW_PRESSED);
        // Returning -1 from WM_CREATE makes the window's creation fail.
        return -1;
    }
    SetWindowWord(hwnd, BTNW_COUNTER, 0);
    return 0;
}

}  // namespace

LRESULT BTNWINDOWPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: return create(hwnd);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            int word = GetWindowWord(hwnd, BTNW_COUNTER) ? BTNW_PRESSED : BTNW_RELEASED;
            DrawBitmapAt(hdc, GetWindowWord(hwnd, word), 0, 0);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            // With the capture, the button-up arrives even if the pointer has left the button.
            SetCapture(hwnd);
            showCounter(hwnd, 1);
            SetTimer(hwnd, BTN_TIMER, BTN_TICK, nullptr);
            postStep(hwnd);
            SetFocus(GetParent(hwnd));
            return 0;
        case WM_TIMER: {
            // The first ten ticks only count, so a click never repeats.
            WORD counter = GetWindowWord(hwnd, BTNW_COUNTER);
            // A tick can still arrive after the release; it must not step.
            if (counter == 0) return 0;
            if (counter < BTN_REPEAT) SetWindowWord(hwnd, BTNW_COUNTER, counter + 1);
            else postStep(hwnd);
            return 0;
        }
        case WM_LBUTTONUP:
            KillTimer(hwnd, BTN_TIMER);
            showCounter(hwnd, 0);
            ReleaseCapture();
            return 0;
        // The bitmaps go with the window's last message, when no more painting can follow.
        case WM_NCDESTROY:
            FreeBitmapWord(hwnd, BTNW_RELEASED);
            FreeBitmapWord(hwnd, BTNW_PRESSED);
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
