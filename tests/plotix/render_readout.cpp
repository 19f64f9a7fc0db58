// The coordinate read-out: the x and y under the pointer over the plot, as
// numbers, dates and times, on linear and logarithmic axes; nothing new
// while the pointer is elsewhere or the bar is hidden.
#include <cstdio>
#include <string>

#include "engine/date.h"
#include "live_window.h"

namespace livetest {
namespace {

class ReadOut : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        change([](GRAPH& g) {
            g.bAutoscale = 0;
            g.yMin = 0;
            g.yMax = 100;
        });
    }
    // The pointer at (dx, dy) of the plot child, and the message it makes.
    void pointAt(int dx, int dy) {
        RECT rc;
        GetWindowRect(display(), &rc);
        W16InjectMouseMove(rc.left + dx, rc.top + dy);
        W16PumpMessages();
    }
    std::string text() {
        char buf[100] = "";
        GetWindowText(record()->hWndMouseTrack, buf, sizeof buf);
        return buf;
    }
    std::string expected(int dx, int dy) {
        GraphLock g = record();
        const int h = g->yBottom - g->yTop;
        char buf[100];
        std::snprintf(buf, sizeof buf, "x = %.5G\ny = %.5G", g->xMin + dx / g->xScale,
                      YPixelToReal(g.get(), h - dy));
        return buf;
    }
};

TEST_F(ReadOut, NumbersUnderThePointer) {
    pointAt(37, 20);
    EXPECT_EQ(text(), expected(37, 20));
    EXPECT_NE(text(), "");
    pointAt(0, plotHeight() - 1);
    EXPECT_EQ(text(), expected(0, plotHeight() - 1));
}

// On a logarithmic axis the y shown is a value, not an exponent.
TEST_F(ReadOut, LogarithmicAxisShowsValues) {
    change([](GRAPH& g) {
        g.bLogarithmic = 1;
        g.yMin = 0;
        g.yMax = 3;
    });
    const int h = plotHeight();
    pointAt(10, 0);
    char want[100];
    std::snprintf(want, sizeof want, "y = %.5G", std::pow(10.0, h / record()->yScale));
    EXPECT_NE(text().find(want), std::string::npos) << text();
    EXPECT_EQ(text(), expected(10, 0));
}

struct DateCase {
    WORD format;
    const char* pattern;  // of the date line d and the time line t
};

class DateReadOut : public ReadOut, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateReadOut, DateAndTimeLines) {
    const WORD format = GetParam().format;
    change([&](GRAPH& g) {
        g.wTimeFormat = format;
        g.xRange = 1.5;
    });
    pointAt(51, plotHeight() - 25);
    GraphLock g = record();
    char d[21], t[21], x[50], want[100];
    FORMATDATETIME(g->xMin + 51 / g->xScale, format, d, t);
    if (LOBYTE(format) && HIBYTE(format))
        std::snprintf(x, sizeof x, GetParam().pattern, d, t);
    else
        std::snprintf(x, sizeof x, GetParam().pattern, LOBYTE(format) ? d : t);
    std::snprintf(want, sizeof want, "x = %s\ny = %.5G", x, YPixelToReal(g.get(), 25));
    EXPECT_EQ(text(), want);
    EXPECT_NE(std::string(d) + t, "");
}

INSTANTIATE_TEST_SUITE_P(ReadOut, DateReadOut,
                         ::testing::Values(DateCase{0x0301, "%s. %s"}, DateCase{0x0004, "%s"},
                                           DateCase{0x0100, "%s"}));

// Over the button bar, with the bar hidden or while a series is loading,
// the read-out keeps what it showed.
TEST_F(ReadOut, NothingNewAwayFromThePlot) {
    pointAt(30, 30);
    const std::string shown = text();
    {
        GraphLock g = record();
        RECT bar;
        GetWindowRect(g->hWndPrint, &bar);
        W16InjectMouseMove(bar.left + 5, bar.top + 5);
        W16PumpMessages();
        HANDLEMOUSETRACK(g.get());
    }
    EXPECT_EQ(text(), shown);

    record()->bUpdatable = 0;
    pointAt(60, 60);
    record()->bUpdatable = 1;
    EXPECT_EQ(text(), shown);

    ASSERT_EQ(PXSHOWALLOBJECTS(graph, FALSE), 1);
    W16PumpMessages();
    pointAt(80, 80);
    EXPECT_EQ(text(), shown);
}

}  // namespace
}  // namespace livetest
