// Settings at the edge of what the checks let through must still paint in
// bounded time.
#include "engine_window.h"

namespace {

using enginetest::EngineTest;

TEST_F(EngineTest, LogarithmBaseBarelyAboveOnePaintsWithoutEndlessTics) {
    GRAPH g;
    ASSERT_TRUE(PXGETSETTINGS(graph, &g));
    g.bLogarithmic = 1;
    g.logBase = 1.0000000000000002;  // ln of it is about 2.2e-16
    g.bAutoscale = 0;
    g.yMin = 1;
    g.yMax = 100;
    ASSERT_TRUE(PXSETSETTINGS(graph, &g));  // lays out and paints
    W16PumpMessages();
    GRAPH back;
    ASSERT_TRUE(PXGETSETTINGS(graph, &back));
    double yMax = back.yMax;
    EXPECT_GT(yMax, 1e15);  // the axis really spans that many decades
    EXPECT_TRUE(PXREFRESH(graph));
}

}  // namespace
