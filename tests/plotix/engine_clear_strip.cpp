// The control strip after the buffers are cleared.
#include "engine_window.h"

namespace {

using enginetest::EngineTest;

// The history slider's arrow buttons stay drawn when clearing collapses
// the slider's range to 0..0.
TEST_F(EngineTest, ClearingKeepsTheSlidersArrowButtonsDrawn) {
    for (int i = 0; i < 50; ++i) {
        PXPOINT p = enginetest::point(i, i % 10, 0);
        PXADDPOINTS(graph, &p, 1);
    }
    W16PumpMessages();
    HWND scaler;
    {
        GraphLock g(GraphOfWindow(graph));
        scaler = g->hWndScroll;
    }
    // The decrease button is the 18 × 18 child at x = 10.
    HWND decrease = 0;
    for (HWND c = GetWindow(scaler, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT rc, sc;
        GetWindowRect(c, &rc);
        GetWindowRect(scaler, &sc);
        if (rc.right - rc.left == 18 && rc.left - sc.left == 10) decrease = c;
    }
    ASSERT_NE(decrease, 0);
    auto buttonPixels = [&]() {
        HDC dc = GetDC(decrease);
        int dark = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) dark += GetPixel(dc, x, y) == RGB(0, 0, 0);
        ReleaseDC(decrease, dc);
        return dark;
    };
    const int before = buttonPixels();
    ASSERT_GT(before, 20);  // frame and triangle
    EXPECT_TRUE(PXCLEARBUFFERS(graph));
    W16PumpMessages();
    EXPECT_EQ(buttonPixels(), before);
}

}  // namespace
