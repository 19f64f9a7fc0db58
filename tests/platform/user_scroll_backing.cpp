// Sideways scrolling of a whole child client (a strip chart): the pixels
// stay where they are and an offset moves, yet everything that looks at
// the window sees what moving the pixels would have shown. The child paints
// column x of its client in a colour of the content position x + shift,
// so that a complete repaint must give the same picture as scrolls and
// strips.
#include <gtest/gtest.h>

#include <w16/headless.h>

#include "user/internal.h"
#include "user_support.h"

namespace usertest {
namespace {

int g_shift = 0;   // content columns scrolled out on the left so far
int g_paints = 0;

COLORREF contentColor(int column, int row) {
    const int c = column + g_shift;
    return RGB((c * 37) & 0xFF, (c * 11 + row * 5) & 0xFF, (c / 3) & 0xFF);
}

LRESULT stripProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        for (int x = ps.rcPaint.left; x < ps.rcPaint.right; ++x)
            for (int y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y) SetPixel(dc, x, y, contentColor(x, y));
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class ScrollBacking : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_shift = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = stripProc;
        wc.lpszClassName = "BackedStrip";
        RegisterClass(&wc);
        top = popup("top", 0, 0, 220, 60, WS_CLIPCHILDREN, "RecBrush");
        strip = CreateWindow("BackedStrip", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 160, 30,
                             top, 0, 0, nullptr);
        W16PumpMessages();
    }
    void TearDown() override {
        DestroyWindow(top);
        W16PumpMessages();
        UnregisterClass("BackedStrip", 0);
        UserTest::TearDown();
    }
    // Scrolls the content left by d columns and paints the new strip.
    void scroll(int d) {
        ScrollWindow(strip, -d, 0, nullptr, nullptr);
        g_shift += d;
        UpdateWindow(strip);
    }
    bool backed() const { return w16::wnd(strip)->backing != nullptr; }
    // Client pixels of the strip as the top-level surface holds them,
    // where no other window covers them.
    int wrongPixels(const RECT& covered = RECT{}) {
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 160; ++x) {
                if (x + 10 >= covered.left && x + 10 < covered.right && y + 10 >= covered.top &&
                    y + 10 < covered.bottom)
                    continue;
                wrong += pixelAt(top, 10 + x, 10 + y) != contentColor(x, y);
            }
        return wrong;
    }
    HWND top = 0, strip = 0;
};

// Far more scrolling than the backing's slack holds, in steps of several
// sizes and both directions: every pixel as a complete repaint paints it,
// with only the uncovered strips painted.
TEST_F(ScrollBacking, ScrolledPixelsAreThoseOfACompleteRepaint) {
    ASSERT_EQ(wrongPixels(), 0);
    const int steps[] = {1, 2, 7, 1, 30, 3};
    g_paints = 0;
    for (int k = 0; k < 120; ++k) scroll(steps[k % 6]);
    EXPECT_TRUE(backed());
    EXPECT_EQ(g_paints, 120);
    EXPECT_EQ(wrongPixels(), 0);
    for (int k = 0; k < 40; ++k) scroll(-steps[k % 6]);
    EXPECT_EQ(wrongPixels(), 0);
    // GetPixel through the strip's own DC sees the same.
    HDC dc = GetDC(strip);
    EXPECT_EQ(GetPixel(dc, 5, 7), contentColor(5, 7));
    EXPECT_EQ(GetPixel(dc, 159, 29), contentColor(159, 29));
    ReleaseDC(strip, dc);
}

// A sibling over the strip keeps its own pixels; what it uncovers when it
// moves away is painted anew; moving the strip itself hands its pixels back
// to the window surface and a later scroll starts a new backing.
TEST_F(ScrollBacking, CoveringWindowsAndMovesKeepThePicture) {
    HWND cover = CreateWindowEx(WS_EX_TOPMOST, "RecBrush", "", WS_CHILD | WS_VISIBLE, 40, 15, 30, 15, top, 0,
                                0, nullptr);
    W16PumpMessages();
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (int k = 0; k < 50; ++k) scroll(3);
    const RECT under{40, 15, 70, 30};
    EXPECT_EQ(wrongPixels(under), 0);
    // The window over it paints without taking the pixels back.
    InvalidateRect(cover, nullptr, TRUE);
    UpdateWindow(cover);
    EXPECT_TRUE(backed());
    const COLORREF coverColor = pixelAt(top, 45, 20);
    for (int y = 15; y < 30; ++y)
        for (int x = 40; x < 70; ++x) ASSERT_EQ(pixelAt(top, x, y), coverColor) << x << "," << y;
    MoveWindow(cover, 180, 15, 30, 15, TRUE);
    W16PumpMessages();
    EXPECT_EQ(wrongPixels(), 0);

    MoveWindow(strip, 12, 10, 160, 30, TRUE);
    EXPECT_FALSE(backed());
    W16PumpMessages();
    for (int k = 0; k < 5; ++k) scroll(4);
    EXPECT_TRUE(backed());
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 160; ++x) wrong += pixelAt(top, 12 + x, 10 + y) != contentColor(x, y);
    EXPECT_EQ(wrong, 0);
}

// A parent that does not clip its children paints over them: its DC ends
// the backing first, so that what it paints is not hidden by pixels kept
// apart.
TEST_F(ScrollBacking, AParentPaintingOverTheStripEndsTheBacking) {
    for (int k = 0; k < 10; ++k) scroll(5);
    ASSERT_TRUE(backed());
    SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) & ~WS_CLIPCHILDREN);
    for (int k = 0; k < 3; ++k) scroll(5);
    ASSERT_TRUE(backed());
    HDC dc = GetDC(top);
    EXPECT_FALSE(backed());
    RECT all{0, 0, 220, 60};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(top, dc);
    EXPECT_EQ(pixelAt(top, 50, 20), RGB(255, 0, 0));
}

}  // namespace
}  // namespace usertest
