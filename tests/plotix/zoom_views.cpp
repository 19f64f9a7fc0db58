// The stack of saved views: PXZOOM and its refusals, unzoom one step at a
// time by button and by PXUNZOOM back to an empty stack, logarithmic axes
// (views saved in values, restored as exponents), and the views freed with
// the window.
#include "zoom_window.h"

namespace zoomtest {
namespace {

TEST_F(ZoomTest, PxZoomSetsTheLimitsInEitherOrder) {
    ASSERT_EQ(PXZOOM(graph, 40, 10, 75, 25), 1);
    View v = view();
    EXPECT_EQ(v.xMin, 10);
    EXPECT_EQ(v.xMax, 40);
    EXPECT_EQ(v.xRange, 30);
    EXPECT_EQ(v.yMin, 25);
    EXPECT_EQ(v.yMax, 75);
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(IsWindowEnabled(unzoomButton()));
    // The history slider follows: its value is the right end of the view.
    double pos = -1;
    SendMessage(record()->hWndScroll, GKM_GETVALUE, 0, (LPARAM)&pos);
    double sMin = 0, sMax = 0;
    SendMessage(record()->hWndScroll, GKM_GETMIN, 0, (LPARAM)&sMin);
    SendMessage(record()->hWndScroll, GKM_GETMAX, 0, (LPARAM)&sMax);
    EXPECT_EQ(pos, std::clamp(40.0, sMin, sMax));
}

struct Refusal {
    const char* name;
    double xMin, xMax, yMin, yMax;
};

class PxZoomRefused : public ZoomTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PxZoomRefused, NothingChanges) {
    const Refusal r = GetParam();
    const View before = view();
    EXPECT_EQ(PXZOOM(graph, r.xMin, r.xMax, r.yMin, r.yMax), 0);
    EXPECT_EQ(depth(), 0);
    EXPECT_EQ(view().xMin, before.xMin);
    EXPECT_EQ(view().yMax, before.yMax);
    EXPECT_FALSE(IsWindowEnabled(unzoomButton()));
    EXPECT_EQ(boxCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EqualLimits, PxZoomRefused,
                         ::testing::Values(Refusal{"EqualX", 5, 5, 0, 10},
                                           Refusal{"EqualY", 0, 10, 3, 3},
                                           Refusal{"Both", 1, 1, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, NotAGraphWindowIsRefused) {
    EXPECT_EQ(PXZOOM(host, 0, 1, 0, 1), 0);
    EXPECT_EQ(PXUNZOOM(host), 0);
    EXPECT_EQ(PXUNZOOM(0), 0);
    EXPECT_EQ(depth(), 0);
}

// Each unzoom takes back one zoom, newest first; the button goes grey with
// the last one, and an unzoom on an empty stack changes nothing.
TEST_F(ZoomTest, UnzoomStepByStepToAnEmptyStack) {
    const View v0 = view();
    ASSERT_EQ(PXZOOM(graph, 10, 90, 10, 90), 1);
    const View v1 = view();
    drag(30, 30, 250, 200);
    const View v2 = view();
    ASSERT_EQ(PXZOOM(graph, 20, 22, 40, 41), 1);
    EXPECT_EQ(depth(), 3);

    // The unzoom button clicked as a user would.
    RECT rc;
    GetWindowRect(unzoomButton(), &rc);
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    W16InjectMouseMove(cx, cy);
    W16InjectMouseButton(cx, cy, 1, TRUE);
    W16InjectMouseButton(cx, cy, 1, FALSE);
    W16PumpMessages();
    EXPECT_EQ(depth(), 2);
    EXPECT_DOUBLE_EQ(view().xMax, v2.xMax);
    EXPECT_DOUBLE_EQ(view().xRange, v2.xRange);
    EXPECT_DOUBLE_EQ(view().yMin, v2.yMin);
    EXPECT_DOUBLE_EQ(view().yMax, v2.yMax);
    EXPECT_TRUE(IsWindowEnabled(unzoomButton()));

    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_EQ(view().xMin, v1.xMin);
    EXPECT_EQ(view().xMax, v1.xMax);
    EXPECT_EQ(view().yMax, v1.yMax);
    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_EQ(view().xMin, v0.xMin);
    EXPECT_EQ(view().xMax, v0.xMax);
    EXPECT_EQ(view().yMin, v0.yMin);
    EXPECT_EQ(view().yMax, v0.yMax);
    EXPECT_EQ(int(record()->hUnzoom), 0);
    EXPECT_FALSE(IsWindowEnabled(unzoomButton()));

    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_EQ(view().xMin, v0.xMin);
    EXPECT_EQ(view().yMax, v0.yMax);
    EXPECT_FALSE(IsWindowEnabled(unzoomButton()));
}

// With data held and the view following it live, the slider (which keeps
// to the held data) moves nothing: the zoom shows the frame and the unzoom
// the view from before, exactly.
TEST_F(ZoomTest, HeldDataKeepsTheViewsExact) {
    for (int i = 0; i < 400; ++i) {
        PXPOINT p;
        p.x = 1000.1 + i * 0.37;
        p.y = 50 + 30 * std::sin(i / 7.0);
        p.curve = 0;
        ASSERT_EQ(PXADDPOINTS(graph, &p, 1), 1);
    }
    W16PumpMessages();
    const View v0 = view();
    const double xScale = record()->xScale;
    drag(100, 50, 300, 200);
    EXPECT_NEAR(view().xMin, v0.xMin + 100 / xScale, 1 / xScale);
    EXPECT_NEAR(view().xMax, v0.xMin + 300 / xScale, 1 / xScale);
    ASSERT_EQ(PXZOOM(graph, 900, 950, 0, 10), 1);  // left of every sample
    EXPECT_EQ(view().xMin, 900);
    EXPECT_EQ(view().xMax, 950);
    ASSERT_EQ(PXUNZOOM(graph), 1);
    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_EQ(view().xMin, v0.xMin);
    EXPECT_EQ(view().xMax, v0.xMax);
    EXPECT_EQ(view().xRange, v0.xRange);
    EXPECT_EQ(view().yMin, v0.yMin);
    EXPECT_EQ(view().yMax, v0.yMax);
}

// Autoscaling goes off with the first zoom and stays off after the last unzoom.
TEST_F(ZoomTest, ZoomTurnsAutoscaleOff) {
    change([](GRAPH& g) { g.bAutoscale = 1; });
    ASSERT_EQ(int(record()->bAutoscale), 1);
    ASSERT_EQ(PXZOOM(graph, 0, 50, 0, 50), 1);
    EXPECT_EQ(int(record()->bAutoscale), 0);
    for (int i = 0; i < 20; ++i) {
        PXPOINT p;
        p.x = i;
        p.y = 1000 + i;
        p.curve = 0;
        ASSERT_EQ(PXADDPOINTS(graph, &p, 1), 1);
    }
    EXPECT_EQ(view().yMax, 50);
    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_EQ(int(record()->bAutoscale), 0);
}

class LogZoom : public ZoomTest {
protected:
    void SetUp() override {
        ZoomTest::SetUp();
        change([](GRAPH& g) {
            g.bLogarithmic = 1;
            g.logBase = 10;
            g.yMin = 1;  // the settings record takes values: exponents 0..3
            g.yMax = 1000;
        });
    }
};

// PXZOOM takes exponents; the saved view holds values; unzoom restores the
// exponents up to the precision of exp and ln.
TEST_F(LogZoom, ZoomAndUnzoomByExponents) {
    ASSERT_NEAR(view().yMin, 0, 1e-12);
    ASSERT_NEAR(view().yMax, 3, 1e-12);
    ASSERT_EQ(PXZOOM(graph, 10, 60, 2, 1), 1);
    EXPECT_EQ(view().yMin, 1);
    EXPECT_EQ(view().yMax, 2);
    const ZOOM saved = newestSaved();
    EXPECT_NEAR(saved.yMin, 1, 1e-12);
    EXPECT_NEAR(saved.yMax, 1000, 1e-9);

    ASSERT_EQ(PXZOOM(graph, 20, 30, -1.5, 0.5), 1);
    EXPECT_NEAR(newestSaved().yMin, 10, 1e-12);
    EXPECT_NEAR(newestSaved().yMax, 100, 1e-10);

    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_NEAR(view().yMin, 1, 1e-12);
    EXPECT_NEAR(view().yMax, 2, 1e-12);
    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_NEAR(view().yMin, 0, 1e-12);
    EXPECT_NEAR(view().yMax, 3, 1e-12);
    EXPECT_EQ(int(record()->bLogarithmic), 1);
}

// A dragged frame on a logarithmic axis gives the exponents of its edges.
TEST_F(LogZoom, DragGivesExponents) {
    double yScale;
    int h;
    {
        GraphLock g = record();
        yScale = g->yScale;
        h = g->yBottom - g->yTop;
    }
    drag(20, 40, 220, 160);
    EXPECT_NEAR(view().yMax, (h - 40) / yScale, 1 / yScale);
    EXPECT_NEAR(view().yMin, (h - 160) / yScale, 1 / yScale);
    EXPECT_NEAR(newestSaved().yMax, 1000, 1e-9);
    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_NEAR(view().yMax, 3, 1e-12);
}

// Destroying a window frees every saved view with it.
TEST_F(ZoomTest, DestroyFreesEverySavedView) {
    const int blocks = W16ObjectCount(W16_OBJ_GLOBAL);
    ASSERT_EQ(PXZOOM(graph, 0, 50, 0, 50), 1);
    drag(20, 20, 200, 150);
    ASSERT_EQ(PXZOOM(graph, 5, 6, 7, 8), 1);
    ASSERT_EQ(depth(), 3);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_GLOBAL), blocks + 3);
    HGLOBAL views[3];
    {
        HGLOBAL h = record()->hUnzoom;
        for (HGLOBAL& v : views) {
            v = h;
            auto* z = static_cast<LPZOOM>(GlobalLock(h));
            ASSERT_NE(z, nullptr);
            h = z->hUnzoom;
            GlobalUnlock(v);
        }
    }
    HGLOBAL hGraph = GraphOfWindow(graph);
    ASSERT_NE(hGraph, 0);
    const int withGraph = W16ObjectCount(W16_OBJ_GLOBAL);
    DestroyWindow(graph);
    W16PumpMessages();
    EXPECT_LT(W16ObjectCount(W16_OBJ_GLOBAL), withGraph - 3);
    for (HGLOBAL v : views) EXPECT_EQ(GlobalLock(v), nullptr);
}

}  // namespace
}  // namespace zoomtest
