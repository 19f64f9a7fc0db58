// The coordinate read-out while the mouse presses and drags over the plot:
// numbers, dates and times, and the y value on a logarithmic axis.
#include <cstdio>

#include "engine/date.h"
#include "zoom_window.h"

namespace zoomtest {
namespace {

struct ReadOutCase {
    const char* name;
    WORD format;
    BOOL bLog;
};

class ReadOutWhileZooming : public ZoomTest, public ::testing::WithParamInterface<ReadOutCase> {
protected:
    std::string text() {
        char buf[100] = "";
        GetWindowText(record()->hWndMouseTrack, buf, sizeof buf);
        return buf;
    }
    // What the read-out must say for plot-child point (x, y), from the
    // formats and the inverse mappings, not from the read-out code.
    std::string expected(int x, int y) {
        GraphLock g = record();
        const double xv = g->xMin + x / g->xScale;
        const double t = (g->yBottom - g->yTop - y) / g->yScale + g->yMin;
        const double yv = g->bLogarithmic ? std::pow(g->logBase, t) : t;
        char buf[100];
        if (!g->wTimeFormat) {
            std::snprintf(buf, sizeof buf, "x = %.5G\ny = %.5G", xv, yv);
            return buf;
        }
        char d[21], tm[21];
        FORMATDATETIME(xv, g->wTimeFormat, d, tm);
        if (LOBYTE(g->wTimeFormat) && HIBYTE(g->wTimeFormat))
            std::snprintf(buf, sizeof buf, "x = %s. %s\ny = %.5G", d, tm, yv);
        else
            std::snprintf(buf, sizeof buf, "x = %s\ny = %.5G", LOBYTE(g->wTimeFormat) ? d : tm, yv);
        return buf;
    }
};

TEST_P(ReadOutWhileZooming, FollowsThePointer) {
    const ReadOutCase c = GetParam();
    change([&](GRAPH& g) {
        g.wTimeFormat = c.format;
        g.bLogarithmic = c.bLog;
        if (c.format) g.xRange = 2.5;  // two and a half days
        if (c.bLog) g.yMax = 10000;  // a value: four decades
    });
    press(45, 33);
    EXPECT_EQ(text(), expected(45, 33));
    moveTo(181, 140);
    const std::string during = text();
    EXPECT_EQ(during, expected(181, 140));
    EXPECT_EQ(during.find("x = "), 0u);
    EXPECT_NE(during.find("\ny = "), std::string::npos);
    release(181, 140);
}

INSTANTIATE_TEST_SUITE_P(Axes, ReadOutWhileZooming,
                         ::testing::Values(ReadOutCase{"Numbers", 0, 0},
                                           ReadOutCase{"LogarithmicNumbers", 0, 1},
                                           ReadOutCase{"DateAndTime", 0x0301, 0},
                                           ReadOutCase{"DateOnly", 0x0004, 0},
                                           ReadOutCase{"TimeOnly", 0x0100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zoomtest
