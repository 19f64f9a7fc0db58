// Zooming with the mouse: the dragged frame becomes the visible range in
// whichever direction it was drawn, the frame is inverted on the plot and
// inverting it again restores every pixel, and a resize during a drag
// cancels it.
#include <algorithm>

#include "zoom_window.h"

namespace zoomtest {
namespace {

struct Corners {
    const char* name;
    int x0, y0, x1, y1;
};

class DragZoom : public ZoomTest, public ::testing::WithParamInterface<Corners> {};

TEST_P(DragZoom, FramedRegionBecomesTheView) {
    const Corners c = GetParam();
    const View before = view();
    double xScale, yScale;
    int h;
    {
        GraphLock g = record();
        xScale = g->xScale;
        yScale = g->yScale;
        h = g->yBottom - g->yTop;
    }
    ASSERT_FALSE(IsWindowEnabled(unzoomButton()));

    drag(c.x0, c.y0, c.x1, c.y1);

    const View now = view();
    EXPECT_NEAR(now.xMin, before.xMin + std::min(c.x0, c.x1) / xScale, 1 / xScale);
    EXPECT_NEAR(now.xMax, before.xMin + std::max(c.x0, c.x1) / xScale, 1 / xScale);
    EXPECT_NEAR(now.xRange, now.xMax - now.xMin, 1e-9);
    EXPECT_NEAR(now.yMax, before.yMin + (h - std::min(c.y0, c.y1)) / yScale, 1 / yScale);
    EXPECT_NEAR(now.yMin, before.yMin + (h - std::max(c.y0, c.y1)) / yScale, 1 / yScale);

    // The old view is saved, the drag is over and the button can undo it.
    EXPECT_EQ(depth(), 1);
    const ZOOM saved = newestSaved();
    EXPECT_EQ(saved.xMax, before.xMax);
    EXPECT_EQ(saved.xRange, before.xRange);
    EXPECT_EQ(saved.yMin, before.yMin);
    EXPECT_EQ(saved.yMax, before.yMax);
    EXPECT_EQ(int(record()->bZooming), 0);
    EXPECT_EQ(int(record()->bAutoscale), 0);
    EXPECT_EQ(GetCapture(), (HWND)0);
    EXPECT_TRUE(IsWindowEnabled(unzoomButton()));
    // The new view is laid out: the scale fits it to the plot.
    EXPECT_NEAR(record()->xScale * now.xRange, record()->xRight - record()->xLeft, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Corners, DragZoom,
                         ::testing::Values(Corners{"TopLeftFirst", 40, 30, 200, 150},
                                           Corners{"BottomRightFirst", 200, 150, 40, 30},
                                           Corners{"BottomLeftFirst", 40, 150, 200, 30},
                                           Corners{"TopRightFirst", 200, 30, 40, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same frame drawn from opposite corners gives the same view.
TEST_F(ZoomTest, OppositeDirectionsGiveTheSameView) {
    drag(60, 20, 180, 120);
    const View a = view();
    ASSERT_EQ(PXUNZOOM(graph), 1);
    W16PumpMessages();
    drag(180, 120, 60, 20);
    const View b = view();
    EXPECT_DOUBLE_EQ(a.xMin, b.xMin);
    EXPECT_DOUBLE_EQ(a.xMax, b.xMax);
    EXPECT_DOUBLE_EQ(a.yMin, b.yMin);
    EXPECT_DOUBLE_EQ(a.yMax, b.yMax);
    EXPECT_EQ(depth(), 1);
}

// The frame is a 3-pixel inverted outline; inverting it again (the end of
// the drag) gives back the plot exactly.
TEST_F(ZoomTest, FrameInvertsAndErasesItself) {
    for (int i = 0; i < 50; ++i) {
        PXPOINT p;
        p.x = i * 2.0;
        p.y = 50 + 40 * std::sin(i / 5.0);
        p.curve = 0;
        ASSERT_EQ(PXADDPOINTS(graph, &p, 1), 1);
    }
    W16PumpMessages();
    const Picture clean(display());

    press(30, 40);
    moveTo(150, 110);
    ASSERT_EQ(int(record()->bZooming), 1);
    EXPECT_EQ(GetCapture(), display());
    const Picture framed(display());
    // On the frame's edges the colours are inverted; inside and outside unchanged.
    for (POINT p : {POINT{90, 40}, POINT{30, 75}, POINT{150, 75}, POINT{90, 110}, POINT{90, 41}}) {
        const COLORREF was = clean.at(p.x, p.y);
        EXPECT_EQ(framed.at(p.x, p.y), RGB(255 - GetRValue(was), 255 - GetGValue(was),
                                           255 - GetBValue(was)))
            << p.x << "," << p.y;
    }
    EXPECT_EQ(framed.at(90, 75), clean.at(90, 75));
    EXPECT_EQ(framed.at(10, 10), clean.at(10, 10));
    EXPECT_GT(framed.differences(clean), 4 * 100);

    CANCELZOOMING(record().get());
    EXPECT_EQ(Picture(display()).differences(clean), 0);
    EXPECT_EQ(GetCapture(), (HWND)0);
    EXPECT_EQ(int(record()->bZooming), 0);
    // The button-up after a cancel zooms nothing.
    release(150, 110);
    EXPECT_EQ(depth(), 0);
}

// A resize during a drag ends it: no capture, no frame, no zoom on release.
TEST_F(ZoomTest, ResizeCancelsTheDrag) {
    const View before = view();
    press(50, 50);
    moveTo(120, 100);
    ASSERT_EQ(int(record()->bZooming), 1);
    SendMessage(graph, WM_SIZE, 0, 0);
    W16PumpMessages();
    EXPECT_EQ(int(record()->bZooming), 0);
    EXPECT_EQ(GetCapture(), (HWND)0);
    moveTo(160, 140);
    release(160, 140);
    EXPECT_EQ(depth(), 0);
    EXPECT_EQ(view().xMin, before.xMin);
    EXPECT_EQ(view().yMax, before.yMax);
}

// A click without dragging zooms to an empty range; the scale falls back
// to one pixel per unit and the view can be undone.
TEST_F(ZoomTest, ClickZoomsToAnEmptyRange) {
    press(70, 70);
    release(70, 70);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(view().xRange, 0);
    EXPECT_EQ(view().yMin, view().yMax);
    EXPECT_EQ(double(record()->xScale), 1.0);
    ASSERT_EQ(PXUNZOOM(graph), 1);
    EXPECT_EQ(view().xRange, 100);
}

// With no memory for the saved view the zoom is dropped silently and the
// drag still ends.
TEST_F(ZoomTest, NoMemoryIgnoresTheZoom) {
    const View before = view();
    press(30, 30);
    moveTo(100, 100);
    W16SetAllocFailure(0, 0);
    release(100, 100);
    W16ClearAllocFailure();
    EXPECT_EQ(depth(), 0);
    EXPECT_EQ(view().xMin, before.xMin);
    EXPECT_EQ(view().yMin, before.yMin);
    EXPECT_EQ(int(record()->bZooming), 0);
    EXPECT_EQ(GetCapture(), (HWND)0);
    EXPECT_EQ(boxCount(), 0);
}

}  // namespace
}  // namespace zoomtest
