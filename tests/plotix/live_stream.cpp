// Live drawing of an irregular stream, as the demo's timer feeds it: x
// advancing by 0 … 1.8 in steps of 0.2 (equal x in a row happens), y a
// random integer 0 … 100, autoscaling on, 100 x units over a wide plot,
// one PXADDPOINTS a sample; the picture left by the live updates against a
// complete repaint of the same data.
//
// They differ only where the drawing rules themselves make them:
// - Left columns: a sample left of the plot lands one pixel further right
//   in a complete repaint (trunc(v + 0.5) rounds negative v toward zero),
//   so the line entering the plot from it takes other pixels.
// - The old right edge after a scroll: the uncovered strip is invalidated
//   with erase, and the erase of a window covers its whole update region,
//   so the column invalidated beside it is cleared too. Its repaint starts
//   at the last sample left of xMin + left / xScale; a sample a fraction of
//   a pixel left of that limit rounds onto the column `left` itself, and the
//   segment reaching it from the sample before is not drawn again. That
//   column keeps only part of the line: a short gap in the curve.
#include <cstdint>
#include <string>
#include <vector>

#include "live_window.h"

namespace livetest {
namespace {

const COLORREF kYellow = RGB(255, 255, 0);

// A small fixed generator, so the stream is the same on every run.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    int next15() {
        s_ = s_ * 1103515245u + 12345u;
        return int((s_ >> 16) & 0x7FFF);
    }

private:
    uint32_t s_;
};

class LiveStream : public LiveTest {
protected:
    LiveStream() { hostSize(960, 768); }
    void SetUp() override {
        LiveTest::SetUp();
        ASSERT_EQ(PXSETNUMCURVES(graph, 1), 1);
        ASSERT_EQ(PXSETBUFFERLENGTH(graph, 500), 1);
        change([](GRAPH& g) {
            g.bAutoscale = 1;
            g.yMin = 0;
            g.yMax = 100;
            g.xRange = 100;
            g.background = RGB(0, 0, 0);
            g.penGrid.lopnStyle = PS_DOT;
            g.penGrid.lopnColor = RGB(255, 255, 255);
        });
        CURVE c;
        ASSERT_EQ(PXGETCURVESETTINGS(graph, &c, 0), 1);
        c.nSymbol = 0;
        c.pen.lopnColor = kYellow;
        ASSERT_EQ(PXSETCURVESETTINGS(graph, &c, 0), 1);
        W16PumpMessages();
    }

    // n samples of the demo's random stream.
    void stream(int n) {
        Lcg rng(12345);
        double x = 0;
        for (int i = 0; i < n; ++i) {
            x += ((10 * rng.next15()) / 32768) / 5.0;
            ASSERT_EQ(add(x, (101 * rng.next15()) / 32768), 1);
            W16PumpMessages();
        }
    }

    // Columns where the curve's pixels of the live picture and of a
    // complete repaint differ; `missing` counts curve pixels only the
    // repaint has.
    std::vector<int> differingColumns(int* missing, int* extra) {
        W16PumpMessages();
        Picture live(display());
        InvalidateRect(display(), nullptr, TRUE);
        UpdateWindow(display());
        Picture whole(display());
        std::vector<int> cols;
        *missing = *extra = 0;
        for (int x = 0; x < live.width(); ++x) {
            bool differs = false;
            for (int y = 0; y < live.height(); ++y) {
                const bool l = live.at(x, y) == kYellow, w = whole.at(x, y) == kYellow;
                if (l == w) continue;
                differs = true;
                if (x >= 20) ++(w ? *missing : *extra);
            }
            if (differs) cols.push_back(x);
        }
        return cols;
    }
};

std::string text(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// After n samples: the columns where the live picture differs. They come
// from the sample left of the plot, which a full repaint draws one pixel
// further right (trunc(v + 0.5) rounds negative values toward zero). No gap
// remains further right: the repaint of a strip starts its search half a
// pixel left of the strip, so a sample rounding onto the strip's first
// column keeps the segment coming in from its predecessor.
struct StreamCase {
    int samples;
    const char* columns;
};

class LiveStreamAfter : public LiveStream, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(LiveStreamAfter, DiffersFromARepaintOnlyWhereTheRulesSaySo) {
    stream(GetParam().samples);
    ASSERT_EQ(plotWidth(), 903);
    int missing = 0, extra = 0;
    EXPECT_EQ(text(differingColumns(&missing, &extra)), GetParam().columns);
    EXPECT_EQ(extra, 0);  // the live picture has nothing out of place
    (void)missing;
}

INSTANTIATE_TEST_SUITE_P(Demo, LiveStreamAfter,
                         ::testing::Values(StreamCase{200, "0 1 2"}, StreamCase{400, "0 1"}));

}  // namespace
}  // namespace livetest
