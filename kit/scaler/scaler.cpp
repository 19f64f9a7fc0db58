// GKScaler: creation, layout, placing the thumb, dragging, the value
// messages, and the library's start-up.
#include <cstdint>
#include <cstdio>

#include "scaler.h"

using namespace gkscaler;

namespace {

// Runs the scaler's window, whose state lives in its window words and value slots. Creation makes
// the children and the default range, and WM_SIZE then gives everything its place. Control flows
// two ways: value messages go through KitValueMessage and come back to placeThumb, which derives
// the thumb's position from the value, while drag derives the value from the mouse position. Both
// end in moveThumb and a fresh readout.
const KitValueSlots kSlots = {SCW_MIN, SCW_VALUE, SCW_MAX, SCW_STEP};

HWND thumbOf(HWND hwnd) { return GetWindowWord(hwnd, SCW_THUMB); }

void drawReadout(HWND hwnd) {
    if (!(GetWindowLong(hwnd, GWL_STYLE) & GKS_READOUT)) return;
    char text[64];
    KitFormatValue(hwnd, SCW_VALUE, "%10G", text, sizeof(text));
    DrawDigitReadout(hwnd, text, static_cast<int16_t>(GetWindowWord(hwnd, SCW_READOUTLEFT)), 5,
                     SCW_GLYPHS);
}

// The order matters: MoveChildWindow invalidates the strip the thumb has left, and partialPaint
// then repaints just that strip at once.
void moveThumb(HWND hwnd, int p) {
    RECT rc;
    int x = SC_TRACK_LEFT + p, y = grooveTop(hwnd) - 9;
    SetRect(&rc, x, y, x + SC_THUMB_W, y + SC_THUMB_H);
    MoveChildWindow(thumbOf(hwnd), &rc);
    partialPaint(hwnd);
}

void placeThumb(HWND hwnd) {
    moveThumb(hwnd, thumbOffset(hwnd));
    drawReadout(hwnd);
}

// Runs after a failed creation and again on WM_NCDESTROY, so each word is cleared once its handle
// is deleted.
void freeResources(HWND hwnd) {
    if (HFONT font = GetWindowWord(hwnd, SCW_FONT)) DeleteObject(font);
    SetWindowWord(hwnd, SCW_FONT, 0);
    FreeBitmapWord(hwnd, SCW_GROOVELEFT);
    FreeBitmapWord(hwnd, SCW_GROOVERIGHT);
    FreeDigitGlyphs(hwnd, SCW_GLYPHS);
}

// Children start with no size; layout gives the buttons theirs and moveThumb the thumb's.
HWND createChild(HWND hwnd, int cls, DWORD style) {
    return CreateWindow(KitClassNames[cls], "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hwnd, 0,
                        hKitInstance, nullptr);
}

LRESULT create(HWND hwnd) {
    BOOL ok = LoadBitmapWord(hwnd, SCW_GROOVELEFT, "GrooveLeft");
    // The load stands before the && so that it runs even if the first one failed.
    ok = LoadBitmapWord(hwnd, SCW_GROOVERIGHT, "GrooveRight") && ok;
    LoadDigitGlyphs(hwnd, SCW_GLYPHS);  // a missing glyph is only not drawn
    HWND decrease = createChild(hwnd, GKC_BTN, 0);
    HWND increase = createChild(hwnd, GKC_BTN, BTNS_RIGHT);
    HWND thumb = createChild(hwnd, GKC_SLIDER, 0);
    SetWindowWord(hwnd, SCW_DECREASE, decrease);
    SetWindowWord(hwnd, SCW_INCREASE, increase);
    SetWindowWord(hwnd, SCW_THUMB, thumb);
    SetWindowWord(hwnd, SCW_FONT, KitMakeCaptionFont(hwnd));
    // A missing caption font is no failure, since KitDrawCaption accepts 0. Returning -1 makes
    // CreateWindow fail.
    if (!ok || !decrease || !increase || !thumb) {
        freeResources(hwnd);
        return -1;
    }
    if (KitIsFloat(hwnd)) {
        double step = 1.0, lo = 0.0, hi = 100.0, v = 0.0;
        SendMessage(hwnd, GKM_SETSTEP, 0, reinterpret_cast<LPARAM>(&step));
        // Window words start at zero, so the minimum fits under the maximum before that is raised
        // to 100. The nonzero wParam holds back drawing until the final GKM_SETVALUE, and as the
        // value stays 0 throughout, the parent gets no notification.
        SendMessage(hwnd, GKM_SETMIN, 1, reinterpret_cast<LPARAM>(&lo));
        SendMessage(hwnd, GKM_SETMAX, 1, reinterpret_cast<LPARAM>(&hi));
        SendMessage(hwnd, GKM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    } else {
        SendMessage(hwnd, GKM_SETSTEP, 0, 1);
        SendMessage(hwnd, GKM_SETMIN, 1, 0);
        SendMessage(hwnd, GKM_SETMAX, 1, 100);
        SendMessage(hwnd, GKM_SETVALUE, 0, 0);
    }
    return 0;
}

void layout(HWND hwnd, int cx, int cy) {
    // The painting code reads these words, so they must be stored before UpdateWindow below. For a
    // client area of 400 by 60 the readout starts at 280, the groove's top is 38 and the track is
    // 334 long, which ends the groove bars at 362, ten pixels short of the right button.
    SetWindowWord(hwnd, SCW_READOUTLEFT, static_cast<WORD>(cx - 120));
    SetWindowWord(hwnd, SCW_GROOVETOP, static_cast<WORD>(cy - 22));
    HWND decrease = GetWindowWord(hwnd, SCW_DECREASE), increase = GetWindowWord(hwnd, SCW_INCREASE);
    MoveWindow(decrease, 10, cy - 27, BTN_SIZE, BTN_SIZE, FALSE);
    MoveWindow(increase, cx - 28, cy - 27, BTN_SIZE, BTN_SIZE, FALSE);
    // Moved without repaint, so they are painted with the face below.
    InvalidateRect(decrease, nullptr, FALSE);
    InvalidateRect(increase, nullptr, FALSE);
    SetWindowWord(hwnd, SCW_TRACK, static_cast<WORD>(cx - 66));
    InvalidateRect(hwnd, nullptr, TRUE);
    // Painting the face now leaves nothing large pending when the thumb moves; otherwise
    // partialPaint would fall back to a second full paint.
    UpdateWindow(hwnd);
    placeThumb(hwnd);
}

void drag(HWND hwnd, LPARAM lParam) {
    HWND thumb = thumbOf(hwnd);
    SetFocus(hwnd);
    int span = trackLength(hwnd) - SC_THUMB_W;
    // Subtracting the grab offset keeps the held point of the thumb under the pointer. The
    // coordinate is signed, so a pointer left of the window gives a negative distance, which is
    // clamped to 0.
    int d = GET_X_LPARAM(lParam) - static_cast<int16_t>(GetWindowWord(thumb, SLW_GRAB)) -
            SC_TRACK_LEFT;
    d = d < 0 ? 0 : d > span ? span : d;
    // The thumb follows the pointer, not the rounded value: with a range of 0 to 3 and a span of
    // 100, d = 50 leaves it at 50 although the value becomes 1, which placeThumb would show at 33.
    moveThumb(hwnd, d);
    if (KitIsFloat(hwnd)) {
        double a = GetWindowDouble(hwnd, SCW_MIN), b = GetWindowDouble(hwnd, SCW_MAX);
        SetWindowDouble(hwnd, SCW_VALUE, a + (b - a) * d / span);
    } else {
        int64_t a = static_cast<LONG>(GetWindowLong(hwnd, SCW_MIN));
        int64_t b = static_cast<LONG>(GetWindowLong(hwnd, SCW_MAX));
        // In a range of -100 to 100 with a span of 200, d = 50 gives 50 - 100 = -50. Since d lies
        // within 0..span, the result stays within the range.
        SetWindowLong(hwnd, SCW_VALUE, static_cast<LONG>((b - a) * d / span + a));
    }
    drawReadout(hwnd);
    // Sent for each drag move, even one that leaves the value as it was, whereas setValue compares
    // first.
    KitNotifyChanged(hwnd);
}

}  // namespace

LRESULT EDSCALERWINDOWPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: return create(hwnd);
        case WM_SIZE:
            layout(hwnd, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
            return 0;
        case WM_SETTEXT: {
            // The default handler stores the new text first, so that the repaint in layout shows
            // it.
            LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
            RECT client;
            GetClientRect(hwnd, &client);
            layout(hwnd, client.right, client.bottom);
            return result;
        }
        case WM_PAINT: fullPaint(hwnd); return 0;
        case WM_GETFONT: return GetWindowWord(hwnd, SCW_FONT);
        case WM_MOUSEMOVE:
            // The drag flag lives in the thumb's words; here it is read to tell a drag from plain
            // mouse movement and cleared when the button is released.
            if (GetWindowWord(thumbOf(hwnd), SLW_DRAG)) drag(hwnd, lParam);
            return 0;
        case WM_LBUTTONUP:
            if (GetWindowWord(thumbOf(hwnd), SLW_DRAG)) {
                ReleaseCapture();
                SetWindowWord(thumbOf(hwnd), SLW_DRAG, 0);
            }
            return 0;
        case WM_NCDESTROY: freeResources(hwnd); break;
    }
    if (KitIsValueMessage(msg)) return KitValueMessage(hwnd, msg, wParam, lParam, &kSlots, placeThumb);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

namespace {

int LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    // The thumb and button classes are registered along with the scaler's because create needs all
    // three; the count passed below must match this table.
    static const KitClass classes[] = {
        {GKC_SCALER, EDSCALERWINDOWPROC, GK_MAIN_STYLE, SC_EXTRA, -1, FALSE},
        {GKC_SLIDER, SLIDERWINDOWPROC, 0, SL_EXTRA, -1, FALSE},
        {GKC_BTN, BTNWINDOWPROC, 0, BTN_EXTRA, -1, FALSE},
    };
    return KitLibMain(hInstance, classes, 3);
}

const W16Export kExports[] = {
    {1, "WEP", reinterpret_cast<FARPROC>(WEP)},
    {2, "EDSCALERWINDOWPROC", reinterpret_cast<FARPROC>(EDSCALERWINDOWPROC)},
    {3, "SLIDERWINDOWPROC", reinterpret_cast<FARPROC>(SLIDERWINDOWPROC)},
    {4, "BTNWINDOWPROC", reinterpret_cast<FARPROC>(BTNWINDOWPROC)},
};

}  // namespace

W16_LIBRARY("GKSCALER", LibMain, WEP, kExports)
