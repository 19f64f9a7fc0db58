// A graph window for the engine tests: a top-level host with one Plotix
// child (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN) on the headless backend,
// message boxes captured instead of shown, and access to the window's
// record and its slider.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gkkit.h>
#include <w16/bwcc.h>
#include <w16/headless.h>

#include "engine/common.h"
#include "engine/engine.h"
#include "pixels.h"

namespace enginetest {

struct Box {
    HWND owner;
    std::string text, caption;
    UINT flags;
};

inline std::vector<Box>& boxes() {
    static std::vector<Box> list;
    return list;
}

inline int captureBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    boxes().push_back({owner, text ? text : "", caption ? caption : "", flags});
    return IDOK;
}

inline LRESULT hostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

inline const char* hostClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = "EngineHost";
        registered = RegisterClass(&wc) != 0;
    }
    return "EngineHost";
}

inline PXPOINT point(double x, double y, int curve) {
    PXPOINT p;
    p.x = x;
    p.y = y;
    p.curve = static_cast<int16_t>(curve);
    return p;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        W16HeadlessReset();
        boxes().clear();
        previousHook_ = W16SetMessageBoxHook(captureBox);
        host = CreateWindow(hostClass(), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                            0, 0, 720, 520, 0, 0, 0, nullptr);
        ASSERT_NE(host, 0);
        W16PumpMessages();
        graph = makeGraph();
        ASSERT_NE(graph, 0);
        W16PumpMessages();
    }
    void TearDown() override {
        if (host) DestroyWindow(host);
        W16PumpMessages();
        W16ClearAllocFailure();
        W16SetMessageBoxHook(previousHook_);
    }

    HWND makeGraph(DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, void* param = nullptr) {
        return CreateWindow("Plotix", "", style, 10, 10, 680, 460, host, static_cast<HMENU>(7), 0,
                            param);
    }

    // The record itself, locked for the life of the returned object.
    GraphLock record() const { return GraphLock(GraphOfWindow(graph)); }
    GRAPH settings() const {
        GRAPH g;
        std::memset(&g, 0xAA, sizeof g);
        EXPECT_EQ(PXGETSETTINGS(graph, &g), 1);
        return g;
    }

    struct Slider {
        double min, max, pos;
    };
    Slider slider() const {
        Slider s;
        GetScalerMinMaxPos(record()->hWndScroll, &s.min, &s.max, &s.pos);
        return s;
    }
    // Moves the slider as the user would: its notification moves the plot.
    void dragSlider(double value) const {
        HWND h = record()->hWndScroll;
        SendMessage(h, GKM_SETVALUE, 0, reinterpret_cast<LPARAM>(&value));
    }

    int add(double x, double y, int curve = 0) {
        PXPOINT p = point(x, y, curve);
        return PXADDPOINTS(graph, &p, 1);
    }

    // Sample of curve c with serial number s.
    VALUE sample(int c, LONG s) const {
        GraphLock g = record();
        auto* v = static_cast<LPVALUE>(GlobalLock(g->hCurveData[c]));
        VALUE out = v[s % g->bufferLen];
        GlobalUnlock(g->hCurveData[c]);
        return out;
    }

    // Pixel width of one x unit, and the tolerance of a pixel-exact position.
    double onePixel() const { return 1.0 / record()->xScale; }

    HWND host = 0;
    HWND graph = 0;

private:
    W16MSGBOXHOOK previousHook_ = nullptr;
};

}  // namespace enginetest
