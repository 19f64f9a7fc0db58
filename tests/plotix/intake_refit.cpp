// The refit of a window's y range against a plain scan of its buffers,
// after every step of a seeded random mix of all that writes samples, rows
// or buffers: single calls, series (with the same curves in every group or
// not), segments, clearing, new buffer lengths and curve counts, layouts
// with another plot height, the axis turning logarithmic and back. Many
// samples share a row, a few far ones set the range until they are
// overwritten, some are NaN; buffers wrap around, and lengths fall on and
// off whole blocks. (How equal rows are chosen among, which the range
// hardly shows, has a test of its own below.)
#include <iterator>
#include <string>
#include <limits>

#include "engine_window.h"

namespace enginetest {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The refit's choice written out from its description: over the curves in
// use that have a buffer, slots 0 to n - 1 (n = lCurData + 1, at most
// bufferLen), rows equal to PX_NOROW left out (and, on a logarithmic axis,
// values that are not positive), the first sample sets both
// extremes and a later one replaces one only when strictly beyond it.
struct Scan {
    bool found = false;
    LONG lowRow = 0, highRow = 0;
    double low = 0, high = 0;  // values of the largest and the smallest row
};

Scan plainScan(const GRAPH& g) {
    Scan s;
    for (int c = 0; c < g.numCurves && c < 16; ++c) {
        const HGLOBAL h = g.hCurveData[c];
        if (!h) continue;
        int64_t n = int64_t(g.curves[c].lCurData) + 1;
        n = std::min<int64_t>(n, g.bufferLen);
        n = std::min<int64_t>(n, GlobalSize(h) / sizeof(VALUE));
        const auto* v = static_cast<const VALUE*>(GlobalLock(h));
        if (!v) continue;
        for (int64_t i = 0; i < n; ++i) {
            const LONG row = v[i].y;
            if (row == PX_NOROW) continue;
            if (g.bLogarithmic && !(v[i].value > 0)) continue;  // no logarithm
            if (!s.found) {
                s.found = true;
                s.lowRow = s.highRow = row;
                s.low = s.high = v[i].value;
            } else if (row > s.lowRow) {
                s.lowRow = row;
                s.low = v[i].value;
            } else if (row < s.highRow) {
                s.highRow = row;
                s.high = v[i].value;
            }
        }
        GlobalUnlock(h);
    }
    return s;
}

// The range and tic step that the scan gives: the refit's last steps on a
// copy of the record without buffers, so that its rescaling touches none.
GRAPH fitOf(const GRAPH& before, const Scan& s) {
    GRAPH copy;
    std::memcpy(&copy, &before, sizeof copy);
    for (auto& h : copy.hCurveData) h = 0;
    double min = s.found ? s.low : 0, max = s.found ? s.high : 0;
    if (copy.bLogarithmic) {
        PREVENTLOGERROR(&min);
        PREVENTLOGERROR(&max);
        min = std::log(min) / copy.logBaseLog;
        max = std::log(max) / copy.logBaseLog;
    }
    if (min == max) max += 1;
    UPDATEAUTOSCALE(&copy, min, max, s.found ? 1 : 0, TRUE, 1);
    return copy;
}

// Refits the window's record and compares it with what the plain scan of
// the same buffers gives.
void expectRefitAsScanned(LPGRAPH g, const std::string& where) {
    GRAPH before;
    std::memcpy(&before, g, sizeof before);
    const GRAPH want = fitOf(before, plainScan(before));
    REAUTOSCALE(g, TRUE);
    EXPECT_EQ(+g->yMin, +want.yMin) << where;
    EXPECT_EQ(+g->yMax, +want.yMax) << where;
    EXPECT_EQ(+g->ytic, +want.ytic) << where;
    EXPECT_EQ(+g->nRescaleCounter, 0) << where;
}

class Refit : public EngineTest {
protected:
    uint32_t next() {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return seed_;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    // Mostly a narrow band where many samples share a row, some NaN, and
    // rarely a far value that sets the range alone until it is overwritten:
    // far values shrink from step to step, so that the oldest one held is
    // the one that counts, and a refit that still saw one overwritten would
    // come out wider.
    double value() {
        const int r = below(1000);
        const double far = 100 + 1e6 * std::pow(10.0, -step_ / 60.0);
        if (r < 3) return far;
        if (r < 6) return -far;
        if (r < 26) return kNaN;
        if (r < 60) return below(2);
        return 40 + below(20) * 0.5;
    }
    int curve() { return below(40) == 0 ? 16 : below(6); }

    void points() {
        std::vector<PXPOINT> pts;
        for (int i = 1 + below(20); i > 0; --i) pts.push_back(point(x_ += 0.5, value(), curve()));
        PXADDPOINTS(graph, pts.data(), static_cast<int>(pts.size()));
    }
    void series() {
        const int groups = 1 + below(1500), per = 1 + below(4);
        const bool sameCurves = below(3) != 0;
        std::vector<PXPOINT> pts;
        for (int k = 0; k < groups; ++k, x_ += 1)
            for (int j = 0; j < per; ++j) pts.push_back(point(x_, value(), sameCurves ? j : curve()));
        PXADDPOINTSSERIES(graph, pts.data(), per, groups);
    }
    void segment() {
        const int n = 1 + below(900);
        std::vector<double> xs(n), ys(n);
        for (int i = 0; i < n; ++i) {
            xs[i] = x_ += 0.25;
            ys[i] = value();
        }
        PXADDCURVESEGMENT(graph, xs.data(), ys.data(), n, below(6));
    }
    // Negative samples kept from a linear axis would make each layout's
    // refit on the logarithmic one pick another range, and the relayout for
    // the new labels' width follow without end (a fault of its own): the
    // buffers are emptied first.
    void setLogarithmic() {
        PXCLEARBUFFERS(graph);
        W16PumpMessages();
        GRAPH g = settings();
        g.bLogarithmic = !g.bLogarithmic;
        g.yMin = 1;
        g.yMax = 100;
        PXSETSETTINGS(graph, &g);
    }

    void step() {
        ++step_;
        static const LONG kLengths[] = {200, 255, 256, 257, 300, 512, 700, 1000, 1300, 2000};
        const int r = below(100);
        if (r < 40)
            points();
        else if (r < 60)
            series();
        else if (r < 70)
            segment();
        else if (r < 72)
            PXCLEARBUFFERS(graph);
        else if (r < 75)
            PXCLEARCURVEBUFFER(graph, below(6));
        else if (r < 78)
            PXSETBUFFERLENGTH(graph, kLengths[below(static_cast<int>(std::size(kLengths)))]);
        else if (r < 81)
            PXSETNUMCURVES(graph, 1 + below(6));
        else if (r < 90)
            MoveWindow(graph, 10, 10, 680 - below(200), 460 - below(250), TRUE);
        else if (r < 93)
            setLogarithmic();
        else
            PXREFRESH(graph);
        W16PumpMessages();
    }

    // Whether some curve holds a whole block and more.
    bool holdsBlocks() {
        GraphLock g = record();
        const LONG len = g->bufferLen;
        for (int c = 0; c < g->numCurves && c < 16; ++c) {
            const LONG held = g->curves[c].lCurData + 1;
            if (g->hCurveData[c] && (held < len ? held : len) > PX_ROWBLOCK) return true;
        }
        return false;
    }

private:
    uint32_t seed_ = 0x2545F491u;
    double x_ = 0;
    int step_ = 0;
};

TEST_F(Refit, MatchesAPlainScanAfterEveryStep) {
    int withBlocks = 0;
    const int kSteps = 600;
    for (int i = 0; i < kSteps && !HasFailure(); ++i) {
        step();
        if (holdsBlocks()) ++withBlocks;
        expectRefitAsScanned(record().get(), "step " + std::to_string(i));
    }
    // The mix is worth its steps only where blocks are in play.
    EXPECT_GT(withBlocks, kSteps / 3);
}

// ==== One far value overwritten ==============================================================
// 600 samples of curve 0 in the band and one far value at slot 300, inside
// the second block; after a refit has seen it, new samples overwrite slots
// from 0 on up to that one, by each way in, and stop short of the block's
// end. The next refit must not see the far value any more.
struct Overwrite {
    const char* name;
    void (*write)(HWND graph, int from, int to);  // serials from..to
};

double band(int k) { return 40 + (k % 20) * 0.5; }

void byCalls(HWND graph, int from, int to) {
    for (int k = from; k <= to; ++k) {
        PXPOINT p = point(k, band(k), 0);
        ASSERT_EQ(PXADDPOINTS(graph, &p, 1), 1);
    }
}

void bySeries(HWND graph, int from, int to) {
    std::vector<PXPOINT> pts;
    for (int k = from; k <= to; ++k) pts.push_back(point(k, band(k), 0));
    ASSERT_EQ(PXADDPOINTSSERIES(graph, pts.data(), 1, static_cast<int>(pts.size())), 1);
}

void bySegment(HWND graph, int from, int to) {
    std::vector<double> xs, ys;
    for (int k = from; k <= to; ++k) {
        xs.push_back(k);
        ys.push_back(band(k));
    }
    ASSERT_EQ(PXADDCURVESEGMENT(graph, xs.data(), ys.data(), static_cast<long>(xs.size()), 0), 1);
}

const Overwrite kOverwrites[] = {
    {"SingleCalls", byCalls},
    // Entering the block at its first slot.
    {"OneSeries", bySeries},
    // Starting inside the block, after a layout's refit has seen it again.
    {"CallsThenASeries",
     [](HWND graph, int from, int to) {
         byCalls(graph, from, to - 10);
         ASSERT_EQ(PXREFRESH(graph), 1);
         bySeries(graph, to - 9, to);
     }},
    {"ASeriesThenCalls",
     [](HWND graph, int from, int to) {
         bySeries(graph, from, to - 10);
         byCalls(graph, to - 9, to);
     }},
    {"Segment", bySegment},
};

class FarValue : public EngineTest, public ::testing::WithParamInterface<Overwrite> {};

TEST_P(FarValue, OverwrittenIsNoLongerSeen) {
    ASSERT_EQ(PXSETBUFFERLENGTH(graph, 600), 1);
    std::vector<PXPOINT> pts;
    for (int k = 0; k < 600; ++k) pts.push_back(point(k, k == 300 ? 1e5 : band(k), 0));
    ASSERT_EQ(PXADDPOINTSSERIES(graph, pts.data(), 1, 600), 1);
    W16PumpMessages();
    ASSERT_GE(+record()->yMax, 1e5);
    GetParam().write(graph, 600, 900);  // serial 900 goes to slot 300
    W16PumpMessages();
    expectRefitAsScanned(record().get(), GetParam().name);
    EXPECT_LT(+record()->yMax, 100.0);
}

INSTANTIATE_TEST_SUITE_P(Refit, FarValue, ::testing::ValuesIn(kOverwrites),
                         [](const ::testing::TestParamInfo<Overwrite>& i) { return i.param.name; });

// ==== Equal rows =============================================================================
// Two values a hundredth apart share the top row; which of them the refit
// takes decides the top of the range: 109.09 keeps it at 120, 109.1 takes
// it to 140 (1.1 × 109.1 − 0.1 × 0 is past 120). The first in curve order,
// then in slot order, is the one.
struct Tie {
    const char* name;
    int firstCurve, firstSlot;  // where 109.1 goes
    int secondCurve, secondSlot;  // where 109.09 goes
};

const Tie kTies[] = {
    {"EarlierBlock", 0, 100, 0, 700},
    {"SameBlock", 0, 300, 0, 301},
    {"BlockThenTail", 0, 10, 0, 1010},
    {"EarlierCurve", 0, 900, 1, 5},
};

class EqualRows : public EngineTest, public ::testing::WithParamInterface<Tie> {};

TEST_P(EqualRows, TheFirstScannedWins) {
    const Tie& t = GetParam();
    ASSERT_EQ(PXSETBUFFERLENGTH(graph, 1100), 1);
    for (int order = 0; order < 2; ++order) {
        // Then the other way round: the other value first.
        const double first = order == 0 ? 109.1 : 109.09, second = order == 0 ? 109.09 : 109.1;
        ASSERT_EQ(PXCLEARBUFFERS(graph), 1);
        std::vector<PXPOINT> pts;
        for (int k = 0; k < 1020; ++k)
            for (int c = 0; c < 2; ++c) {
                double y = k == 0 ? 0 : band(k);
                if (c == t.firstCurve && k == t.firstSlot) y = first;
                if (c == t.secondCurve && k == t.secondSlot) y = second;
                pts.push_back(point(k, y, c));
            }
        ASSERT_EQ(PXADDPOINTSSERIES(graph, pts.data(), 2, 1020), 1);
        W16PumpMessages();
        GraphLock g = record();
        // Settled: a second refit finds the range it left.
        REAUTOSCALE(g.get(), TRUE);
        ASSERT_EQ(sample(t.firstCurve, t.firstSlot).y, sample(t.secondCurve, t.secondSlot).y)
            << "the two values are to share a row";
        EXPECT_EQ(+g->yMax, first == 109.1 ? 140.0 : 120.0) << order;
        expectRefitAsScanned(g.get(), t.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Refit, EqualRows, ::testing::ValuesIn(kTies),
                         [](const ::testing::TestParamInfo<Tie>& i) { return i.param.name; });

// Samples held from a linear axis that are zero or negative sit on the
// bottom row of a logarithmic one but have no logarithm: the refit leaves
// them out. (Counted, they and the smallest positive value took turns at
// setting the range, and the relayout for the new labels never ended.)
TEST_F(EngineTest, LogAxisRefitLeavesOutValuesThatAreNotPositive) {
    const double ys[] = {-5, 1, 2, 50, 100, -3, 0.5, 0, 7};
    for (int i = 0; i < 9; ++i) add(i, ys[i]);
    W16PumpMessages();
    GRAPH g = settings();
    g.bLogarithmic = 1;
    g.logBase = 10;
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    W16PumpMessages();
    // 0.5 … 100: log10 −0.3 … 2, widened by a tenth and snapped to decades.
    g = settings();
    EXPECT_EQ(+g.yMin, -1.0);
    EXPECT_EQ(+g.yMax, 3.0);
    GraphLock lock = record();
    REAUTOSCALE(lock.get(), TRUE);
    EXPECT_EQ(+lock->yMin, -1.0);
    EXPECT_EQ(+lock->yMax, 3.0);
    expectRefitAsScanned(lock.get(), "log axis");
}

}  // namespace
}  // namespace enginetest
