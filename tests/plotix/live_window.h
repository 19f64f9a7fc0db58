// A Plotix window on the headless backend for the rendering tests: a
// top-level host holding one graph, its record, settings changes through
// the exports, and pictures of its plot child and of the graph window.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <w16/bwcc.h>
#include <w16/headless.h>

#include "engine/common.h"
#include "engine/engine.h"
#include "pixels.h"
#include "render/render.h"

namespace livetest {

inline LRESULT liveHostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

inline const char* liveHostClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = liveHostProc;
        wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = "RenderHost";
        registered = RegisterClass(&wc) != 0;
    }
    return "RenderHost";
}

inline int silentBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

// A picture of a window's client area, read through a window DC.
class Picture {
public:
    Picture(HWND hWnd) {
        RECT rc;
        GetClientRect(hWnd, &rc);
        dc_ = std::make_unique<w16test::TinyDC>(rc.right, rc.bottom);
        HDC src = GetDC(hWnd);
        BitBlt(dc_->dc(), 0, 0, rc.right, rc.bottom, src, 0, 0, SRCCOPY);
        ReleaseDC(hWnd, src);
    }
    const w16test::TinyDC& dc() const { return *dc_; }
    COLORREF at(int x, int y) const { return dc_->at(x, y); }
    int width() const { return dc_->width(); }
    int height() const { return dc_->height(); }

private:
    std::unique_ptr<w16test::TinyDC> dc_;
};

class LiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        W16HeadlessReset();
        previousHook_ = W16SetMessageBoxHook(silentBox);
        host = CreateWindow(liveHostClass(), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            hostWidth_, hostHeight_, 0, 0, 0, nullptr);
        ASSERT_NE(host, 0);
        RECT rc;
        GetClientRect(host, &rc);
        graph = CreateWindow("Plotix", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, rc.right,
                             rc.bottom, host, (HMENU)1, 0, nullptr);
        ASSERT_NE(graph, 0);
        W16PumpMessages();
    }
    void TearDown() override {
        if (host) DestroyWindow(host);
        W16PumpMessages();
        W16SetMessageBoxHook(previousHook_);
    }
    // Host size for the next SetUp (call in the constructor of a fixture).
    void hostSize(int w, int h) {
        hostWidth_ = w;
        hostHeight_ = h;
    }

    GraphLock record() const { return GraphLock(GraphOfWindow(graph)); }
    GRAPH settings() const {
        GRAPH g;
        EXPECT_EQ(PXGETSETTINGS(graph, &g), 1);
        return g;
    }
    // Changes settings through the export, as an application does.
    template <class F>
    void change(F f) {
        GRAPH g = settings();
        f(g);
        ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
        W16PumpMessages();
    }
    HWND display() const { return record()->hWndDisplay; }
    int plotWidth() const { return record()->xRight - record()->xLeft; }
    int plotHeight() const { return record()->yBottom - record()->yTop; }

    int add(double x, double y, int curve = 0) {
        PXPOINT p;
        p.x = x;
        p.y = y;
        p.curve = (int16_t)curve;
        return PXADDPOINTS(graph, &p, 1);
    }

    HWND host = 0;
    HWND graph = 0;

private:
    W16MSGBOXHOOK previousHook_ = nullptr;
    int hostWidth_ = 720;
    int hostHeight_ = 480;
};

// Pixels of two pictures that differ, as "(x,y)" items, at most `limit`.
inline std::string differences(const w16test::TinyDC& a, const w16test::TinyDC& b,
                               int limit = 20) {
    std::string out;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) {
                if (n < limit) out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                ++n;
            }
    if (n > limit) out += " and " + std::to_string(n - limit) + " more";
    return out;
}

}  // namespace livetest
