// Support for the control tests: a fixture with a plain parent window,
// clicks and keys, and comparing a control's pixels with a picture drawn
// by GDI directly.
#pragma once

#include <functional>
#include <string>

#include "pixels.h"
#include "user_support.h"

namespace ctltest {

class ControlTest : public usertest::UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        parent = popup("parent", 0, 0, 300, 200, 0, "RecBrush");
    }

    // Screen point of a client point of a window.
    static POINT screenOf(HWND h, int x, int y) {
        POINT p{int16_t(x), int16_t(y)};
        ClientToScreen(h, &p);
        return p;
    }
    static void press(HWND h, int x, int y) {
        POINT p = screenOf(h, x, y);
        W16InjectMouseMove(p.x, p.y);
        W16InjectMouseButton(p.x, p.y, 1, TRUE);
        W16PumpMessages();
    }
    static void moveTo(HWND h, int x, int y) {
        POINT p = screenOf(h, x, y);
        W16InjectMouseMove(p.x, p.y);
        W16PumpMessages();
    }
    static void release(HWND h, int x, int y) {
        POINT p = screenOf(h, x, y);
        W16InjectMouseButton(p.x, p.y, 1, FALSE);
        W16PumpMessages();
    }
    static void click(HWND h, int x, int y) {
        press(h, x, y);
        release(h, x, y);
    }
    static void key(int vk) {
        W16InjectKey(vk, TRUE);
        W16InjectKey(vk, FALSE);
        W16PumpMessages();
    }

    // The pixel of a child window (its client coordinates) on its top-level window.
    static COLORREF at(HWND h, int x, int y) {
        POINT p = screenOf(h, x, y);
        HWND top = h;
        while (GetWindowLong(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
        RECT tr;
        GetWindowRect(top, &tr);
        return usertest::pixelAt(top, p.x - tr.left, p.y - tr.top);
    }
    // Pixels of a window's client area differing from what draw() paints
    // on a bitmap of the same size filled with `fill`.
    static int differences(HWND h, COLORREF fill, const std::function<void(HDC)>& draw) {
        RECT rc;
        GetClientRect(h, &rc);
        w16test::TinyDC t(rc.right, rc.bottom, fill);
        draw(t.dc());
        int n = 0;
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) n += at(h, x, y) != t.at(x, y);
        return n;
    }
    static int count(HWND h, COLORREF c) {
        RECT rc;
        GetClientRect(h, &rc);
        int n = 0;
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) n += at(h, x, y) == c;
        return n;
    }

    HWND parent = 0;
};

}  // namespace ctltest
