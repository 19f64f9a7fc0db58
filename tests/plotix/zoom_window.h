// A graph window for the zoom tests: a top-level host with one Plotix child
// on the headless backend, a fixed linear y axis 0..100 over an x range of
// 100, mouse drags over the plot child in its own coordinates, and pictures
// of the plot child.
#pragma once

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <gkkit.h>
#include <w16/bwcc.h>
#include <w16/headless.h>

#include "engine/common.h"
#include "engine/engine.h"
#include "pixels.h"
#include "render/zoom.h"

namespace zoomtest {

inline LRESULT hostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// The flag is set only when RegisterClass succeeds, so a failed registration is tried again on the
// next call. The name comes back either way, and the ASSERT on the host handle in SetUp reports
// the failure.
inline const char* hostClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = "ZoomHost";
        registered = RegisterClass(&wc) != 0;
    }
    return "ZoomHost";
}

// A static inside an inline function is one object for the whole program, so every source that
// includes this header shares the counter. It is returned by reference so that countBox can raise
// it and SetUp can zero it.
inline int& boxCount() {
    static int n = 0;
    return n;
}
// Answers IDOK at once, so a message box raised during a test does not wait for a user and only
// shows up in boxCount.
inline int countBox(HWND, LPCSTR, LPCSTR, UINT) {
    ++boxCount();
    return IDOK;
}

// The visible range of a record.
struct View {
    double xMin, xMax, xRange, yMin, yMax;
};

class ZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        W16HeadlessReset();
        boxCount() = 0;
        previousHook_ = W16SetMessageBoxHook(countBox);
        host = CreateWindow(hostClass(), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                            0, 0, 720, 480, 0, 0, 0, nullptr);
        ASSERT_NE(host, 0);
        RECT rc;
        GetClientRect(host, &rc);
        graph = CreateWindow("Plotix", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, rc.right,
                             rc.bottom, host, (HMENU)1, 0, nullptr);
        ASSERT_NE(graph, 0);
        W16PumpMessages();
        // The fixed view goes through the public settings calls. Autoscale is turned off along
        // with it so that the 0..100 limits are the ones in force.
        change([](GRAPH& g) {
            g.bAutoscale = 0;
            g.bLogarithmic = 0;
            g.xRange = 100;
            g.yMin = 0;
            g.yMax = 100;
        });
    }
    void TearDown() override {
        // Destroying the host takes its child with it, so graph needs no call of its own. The hook
        // is put back only after the pump, which keeps boxes raised during destruction counted.
        if (host) DestroyWindow(host);
        W16PumpMessages();
        W16ClearAllocFailure();
        W16SetMessageBoxHook(previousHook_);
    }

    GraphLock record() const { return GraphLock(GraphOfWindow(graph)); }
    template <class F>
    void change(F f) {
        // Reads the whole record, lets f edit the copy and writes it back, so fields that f leaves
        // alone keep their values. ASSERT_EQ needs a void function and returns from change alone.
        GRAPH g;
        ASSERT_EQ(PXGETSETTINGS(graph, &g), 1);
        f(g);
        ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
        W16PumpMessages();
    }
    View view() const {
        // One lock is held over all five reads, and the values are copied out before it ends.
        GraphLock g = record();
        return {g->xMin, g->xMax, g->xRange, g->yMin, g->yMax};
    }
    HWND display() const { return record()->hWndDisplay; }
    HWND unzoomButton() const { return record()->hWndUnzoom; }
    // Walks the chain of saved zooms from the graph's record. The link is copied out before
    // GlobalUnlock, because z must not be used afterwards. Two saved zooms give 2, an empty chain
    // gives 0, and a block that cannot be locked ends the walk uncounted.
    int depth() const {
        int n = 0;
        for (HGLOBAL h = record()->hUnzoom; h; ++n) {
            auto* z = static_cast<LPZOOM>(GlobalLock(h));
            if (!z) break;
            HGLOBAL next = z->hUnzoom;
            GlobalUnlock(h);
            h = next;
        }
        return n;
    }
    // Copies the head of the chain that depth walks. If the lock yields null, the result is a
    // zero-filled ZOOM.
    ZOOM newestSaved() const {
        ZOOM out{};
        HGLOBAL h = record()->hUnzoom;
        if (auto* z = static_cast<LPZOOM>(GlobalLock(h))) {
            out = *z;
            GlobalUnlock(h);
        }
        return out;
    }

    // Mouse input at plot-child coordinates.
    POINT screen(int x, int y) const {
        RECT rc;
        GetWindowRect(display(), &rc);
        // The casts are needed because braces refuse an implicit narrowing from int. With the plot
        // child at left 40, x 10 becomes screen 50.
        return {(int16_t)(rc.left + x), (int16_t)(rc.top + y)};
    }
    void press(int x, int y) {
        POINT p = screen(x, y);
        W16InjectMouseMove(p.x, p.y);
        W16InjectMouseButton(p.x, p.y, 1, TRUE);
        W16PumpMessages();
    }
    void moveTo(int x, int y) {
        POINT p = screen(x, y);
        W16InjectMouseMove(p.x, p.y);
        W16PumpMessages();
    }
    // Sends no move of its own, so the pointer should already be at this point, as drag arranges.
    void release(int x, int y) {
        POINT p = screen(x, y);
        W16InjectMouseButton(p.x, p.y, 1, FALSE);
        W16PumpMessages();
    }
    // Passes through the midpoint, so two moves are injected while the button is down: drag(10,
    // 20, 50, 80) goes by (30, 50).
    void drag(int x0, int y0, int x1, int y1) {
        press(x0, y0);
        moveTo((x0 + x1) / 2, (y0 + y1) / 2);
        moveTo(x1, y1);
        release(x1, y1);
    }

    HWND host = 0;
    HWND graph = 0;

private:
    W16MSGBOXHOOK previousHook_ = nullptr;
};

// A picture of a window's client area, read through a window DC.
class Picture {
public:
    // Copies the pixels at construction, so later painting does not change the picture and two of
    // them can be compared as before and after.
    explicit Picture(HWND hWnd) {
        RECT rc;
        GetClientRect(hWnd, &rc);
        dc_ = std::make_unique<w16test::TinyDC>(rc.right, rc.bottom);
        HDC src = GetDC(hWnd);
        BitBlt(dc_->dc(), 0, 0, rc.right, rc.bottom, src, 0, 0, SRCCOPY);
        ReleaseDC(hWnd, src);
    }
    COLORREF at(int x, int y) const { return dc_->at(x, y); }
    int width() const { return dc_->width(); }
    int height() const { return dc_->height(); }
    // Pixels that differ from another picture of the same size.
    int differences(const Picture& o) const {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (at(x, y) != o.at(x, y)) ++n;
        return n;
    }

private:
    // Held by pointer because the size is known only after GetClientRect and a TinyDC cannot be
    // copied.
    std::unique_ptr<w16test::TinyDC> dc_;
};

}  // namespace zoomtest
