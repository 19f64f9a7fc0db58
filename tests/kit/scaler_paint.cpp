// The scaler's pictures: face, groove, ticks and etches, caption, the
// partial repaint after the thumb moves, fonts, and freeing everything.
#include <string>

#include "gkscaler.h"
#include "kit_support.h"

using namespace kittest;

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kFace = RGB(192, 192, 192);
const COLORREF kEdge = RGB(128, 128, 128);
const COLORREF kNavy = RGB(0, 0, 128);

class ScalerPaint : public KitTest {
protected:
    int count(HWND hwnd, int x, int y, int w, int h, COLORREF c) {
        int n = 0;
        for (COLORREF p : pixels(hwnd, x, y, w, h)) n += p == c;
        return n;
    }
};

// 120 x 40: L = 54, the groove at y 18 ... 25, ticks at 43 + (33 i) / 10.
// The value sits at the maximum so the thumb (x 66 ... 86) leaves the left
// ticks free.
TEST_F(ScalerPaint, GrooveTicksAndFaceOfASmallScaler) {
    HWND s = scaler(SCS_ETCHRIGHT, 120, 40);
    SendMessage(s, GKM_SETVALUE, 0, 100);
    W16PumpMessages();
    // The groove: three black rows, four grey, one black.
    const COLORREF groove[8] = {kBlack, kBlack, kBlack, kEdge, kEdge, kEdge, kEdge, kBlack};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pixel(s, 40, 18 + i), groove[i]) << i;
        EXPECT_EQ(pixel(s, 64, 18 + i), groove[i]) << i;
    }
    // Its left end is the "GrooveLeft" picture at (33, 18).
    HBITMAP end = LoadBitmap(kitModule("GKSCALER"), "GrooveLeft");
    EXPECT_EQ(pixels(s, 33, 18, 5, 8), bitmapPixels(end));
    DeleteObject(end);
    // Short tick 1 at x 46: rows 7 ... 17 (the end point is excluded), with
    // its white etch on the right; long tick 5 at x 59 rises to row 1.
    EXPECT_EQ(pixel(s, 46, 6), kFace);
    EXPECT_EQ(count(s, 46, 7, 1, 11, kBlack), 11);
    EXPECT_EQ(count(s, 47, 7, 1, 11, kWhite), 11);
    EXPECT_EQ(pixel(s, 45, 10), kFace);
    EXPECT_EQ(count(s, 59, 1, 1, 17, kBlack), 17);
    EXPECT_EQ(pixel(s, 59, 0), kEdge);  // the face's top edge
    for (int x : {43, 46, 49, 52, 56, 59, 62}) EXPECT_EQ(pixel(s, x, 12), kBlack) << x;
    EXPECT_EQ(pixel(s, 51, 12), kFace);
    // The sunken face: grey top and left edge, white bottom and right.
    EXPECT_EQ(pixel(s, 0, 0), kEdge);
    EXPECT_EQ(pixel(s, 0, 38), kEdge);
    EXPECT_EQ(pixel(s, 118, 0), kEdge);
    EXPECT_EQ(pixel(s, 1, 39), kWhite);
    EXPECT_EQ(pixel(s, 119, 1), kWhite);
    EXPECT_EQ(pixel(s, 119, 0), kFace);
}

TEST_F(ScalerPaint, EtchStyles) {
    struct Case {
        DWORD style;
        COLORREF left, right;
    } cases[] = {{0, kFace, kFace},
                 {SCS_ETCHLEFT, kWhite, kFace},
                 {SCS_ETCHRIGHT, kFace, kWhite},
                 {SCS_ETCHLEFT | SCS_ETCHRIGHT, kFace, kFace}};
    for (const Case& c : cases) {
        HWND s = scaler(c.style, 120, 40);
        SendMessage(s, GKM_SETVALUE, 0, 100);
        EXPECT_EQ(pixel(s, 45, 12), c.left) << c.style;
        EXPECT_EQ(pixel(s, 46, 12), kBlack) << c.style;
        EXPECT_EQ(pixel(s, 47, 12), c.right) << c.style;
        DestroyWindow(s);
    }
}

// However the thumb got where it is — set, stepped or dragged — the control
// looks exactly like one painted afresh at that value.
TEST_F(ScalerPaint, MovedThumbLeavesNoTrace) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | GKS_READOUT | SCS_ETCHRIGHT;
    HWND moved = control("GKScaler", "Blue:", style, 10, 10, 287, 60);
    HWND fresh = control("GKScaler", "Blue:", style, 10, 90, 287, 60);
    for (LONG v : {100L, 3L, 97L, 50L, 51L}) SendMessage(moved, GKM_SETVALUE, 0, v);
    SendMessage(moved, GKM_STEP, 1, 0);
    // A drag puts the thumb where the mouse is; it ends on d = 104, which
    // is also where the value it gives (52) puts the thumb.
    HWND thumb = childOfClass(moved, "GKSliderWC");
    mouseDown(thumb, 4, 4);
    for (int d : {140, 10, 111, 105, 104}) mouseMove(moved, 33 + 4 + d, 20);
    mouseUp(moved, 33 + 4 + 104, 20);
    LONG v = getLong(moved, GKM_GETVALUE);
    EXPECT_EQ(v, 52);
    SendMessage(fresh, GKM_SETVALUE, 0, v);
    InvalidateRect(fresh, nullptr, TRUE);
    UpdateWindow(fresh);
    EXPECT_EQ(pixels(moved, 0, 0, 287, 60), pixels(fresh, 0, 0, 287, 60));
    EXPECT_EQ(pixels(thumb, 0, 0, 21, 26), pixels(childOfClass(fresh, "GKSliderWC"), 0, 0, 21, 26));
}

// The palette creates its scalers hidden and shows them later.
TEST_F(ScalerPaint, ScalerShownLaterLooksLikeOneCreatedVisible) {
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | GKS_READOUT | SCS_ETCHRIGHT;
    HWND hidden = control("GKScaler", "Red:", style, 10, 10, 287, 60);
    SendMessage(hidden, GKM_SETMAX, 0, 255);
    SendMessage(hidden, GKM_SETVALUE, 0, 200);
    ShowWindow(hidden, SW_SHOW);
    W16PumpMessages();
    HWND shown = control("GKScaler", "Red:", style | WS_VISIBLE, 10, 90, 287, 60);
    SendMessage(shown, GKM_SETMAX, 0, 255);
    SendMessage(shown, GKM_SETVALUE, 0, 200);
    W16PumpMessages();
    EXPECT_EQ(pixels(hidden, 0, 0, 287, 60), pixels(shown, 0, 0, 287, 60));
    for (HWND c = GetWindow(hidden, GW_CHILD), d = GetWindow(shown, GW_CHILD); c && d;
         c = GetWindow(c, GW_HWNDNEXT), d = GetWindow(d, GW_HWNDNEXT)) {
        RECT rc;
        GetClientRect(c, &rc);
        EXPECT_EQ(pixels(c, 0, 0, rc.right, rc.bottom), pixels(d, 0, 0, rc.right, rc.bottom));
    }
}

// Moving the value repaints only the thumb, the strip it left and the
// readout: a mark elsewhere on the face survives.
TEST_F(ScalerPaint, ValueChangesRepaintOnlyTheMovingParts) {
    HWND s = scaler(GKS_READOUT, 287, 60, "Red:");
    HDC hdc = GetDC(s);
    SetPixel(hdc, 5, 3, RGB(255, 0, 0));
    SetPixel(hdc, 150, 50, RGB(255, 0, 0));  // beside the groove, away from the thumb
    ReleaseDC(s, hdc);
    for (LONG v : {10L, 90L, 40L}) SendMessage(s, GKM_SETVALUE, 0, v);
    EXPECT_EQ(pixel(s, 5, 3), RGB(255, 0, 0));
    EXPECT_EQ(pixel(s, 150, 50), RGB(255, 0, 0));
    InvalidateRect(s, nullptr, TRUE);
    UpdateWindow(s);
    EXPECT_EQ(pixel(s, 5, 3), kFace);
}

TEST_F(ScalerPaint, CaptionInNavyWithANormalWeightCopyOfTheParentsFont) {
    hostFont = CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HWND s = scaler(GKS_READOUT, 287, 60, "Green:");
    HFONT own = (HFONT)SendMessage(s, WM_GETFONT, 0, 0);
    ASSERT_NE(own, 0);
    EXPECT_NE(own, hostFont);
    LOGFONT mine, parents;
    GetObject(own, sizeof(mine), &mine);
    GetObject(hostFont, sizeof(parents), &parents);
    EXPECT_EQ(mine.lfWeight, FW_NORMAL);
    EXPECT_EQ(mine.lfHeight, parents.lfHeight);
    EXPECT_STREQ(mine.lfFaceName, parents.lfFaceName);
    // The caption box runs from (10, 5) to (cx - 120, cy - 36).
    EXPECT_GT(count(s, 10, 5, 157, 19, kNavy), 10);
    EXPECT_EQ(count(s, 0, 0, 10, 60, kNavy), 0);
    // New text lays out and repaints; the result is DefWindowProc's.
    EXPECT_EQ(SendMessage(s, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("")), TRUE);
    EXPECT_EQ(count(s, 10, 5, 157, 19, kNavy), 0);
    savePicture(s, "scaler_caption.png");
    DestroyWindow(s);
    DeleteObject(hostFont);
    hostFont = 0;
}

TEST_F(ScalerPaint, NoCaptionWithoutTheReadoutStyleOrAParentFont) {
    HWND plain = scaler(0, 287, 60, "Green:");
    EXPECT_EQ(count(plain, 10, 5, 157, 19, kNavy), 0);
    EXPECT_EQ(SendMessage(plain, WM_GETFONT, 0, 0), 0);  // the host has no font
    HWND system = scaler(GKS_READOUT, 287, 60, "Green:");
    EXPECT_GT(count(system, 10, 5, 157, 19, kNavy), 10);  // in the system font
}

TEST_F(ScalerPaint, DestroyingAScalerFreesEverything) {
    int before = W16LeakCount();
    hostFont = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    for (DWORD style : {0u, unsigned(GKS_FLOAT | GKS_READOUT | 5)}) {
        HWND s = scaler(style, 287, 60, "Blue:");
        ASSERT_NE(s, 0);
        SendMessage(s, GKM_STEP, 1, 0);
        mouseDown(childOfClass(s, "GKSliderWC"), 3, 3);
        mouseMove(s, 100, 3);
        mouseUp(s, 100, 3);
        DestroyWindow(s);
    }
    DeleteObject(hostFont);
    hostFont = 0;
    W16PumpMessages();
    EXPECT_EQ(W16LeakCount(), before) << W16LeakReport();
}

// Pictures to look at: a palette-style scaler with readout and the graph's
// history slider.
TEST_F(ScalerPaint, Pictures) {
    hostFont = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HWND a = control("GKScaler", "Green:",
                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | GKS_READOUT | SCS_ETCHRIGHT, 10, 10,
                     287, 64);
    HWND b = control("GKScaler", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | GKS_FLOAT | SCS_ETCHRIGHT,
                     10, 80, 287, 40);
    SendMessage(a, GKM_SETMAX, 0, 255);
    SendMessage(a, GKM_SETVALUE, 0, 128);
    sendDouble(b, GKM_SETVALUE, 37.5);
    savePicture(a, "scaler_readout.png");
    savePicture(b, "scaler_graph.png");
    for (int n = 0; n < 10; ++n) {
        HWND t = control("GKScaler", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | GKS_FLOAT | SCS_ETCHRIGHT | n,
                         10, 130, 287, 40);
        sendDouble(t, GKM_SETVALUE, 10.0 * n);
        savePicture(t, "scaler_thumb" + std::to_string(100 + n) + ".png");
        DestroyWindow(t);
    }
    DestroyWindow(a);
    DestroyWindow(b);
    DeleteObject(hostFont);
    hostFont = 0;
}

}  // namespace
