// PXADDPOINTSSERIES against the points it was given: whatever the groups
// look like, each curve's buffer ends up holding that curve's samples in
// the order of the points, with serials, last-drawn serials and rows as a
// point-by-point intake leaves them, and the call says whether any point
// was dropped.
#include <functional>
#include <limits>
#include <map>

#include "engine_window.h"

namespace enginetest {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One run of the test: the buffer length and axis are set first, then `groups` times `perGroup`
// points are made and passed in a single call. With more samples per curve than `bufferLen`, the
// buffer wraps.
struct SeriesCase {
    const char* name;
    LONG bufferLen;
    bool logarithmic;
    int groups, perGroup;
    // Point j of group k.
    std::function<PXPOINT(int k, int j)> point;
};

// Runs from 10 to 92; the phase shift by j gives the curves different values, so a sample stored
// under the wrong curve shows up.
double wave(int k, int j) { return 50 + 40 * std::sin(0.05 * k + j) + (k % 3); }

// Two cases contain points with a curve outside 0 to 15, so their call must return 0. In
// ACurveJoinsLate curve 5 gets only the 400 points from group 200 on, while ACurveTwiceInAGroup
// gives curve 0 two samples per group, 1000 in all.
const SeriesCase kSeries[] = {
    {"SameCurvesInEveryGroup", 500, false, 1300, 3,
     [](int k, int j) { return point(k, wave(k, j), j); }},
    {"BufferOfWholeBlocks", 512, false, 1300, 2,
     [](int k, int j) { return point(k, wave(k, j), 1 - j); }},
    {"OrderChangesEveryGroup", 300, false, 700, 3,
     [](int k, int j) { return point(k, wave(k, j), (j + k) % 3); }},
    {"ACurveTwiceInAGroup", 400, false, 500, 3,
     [](int k, int j) { return point(k + 0.5 * (j == 2), wave(k, j), j == 2 ? 0 : j); }},
    {"ABadCurveInOneGroup", 500, false, 600, 3,
     [](int k, int j) { return point(k, wave(k, j), k == 300 && j == 1 ? 16 : j); }},
    {"ACurveJoinsLate", 500, false, 600, 3,
     [](int k, int j) { return point(k, wave(k, j), j < 2 ? j : (k < 200 ? -1 : 5)); }},
    {"LogarithmicWithNaN", 500, true, 800, 2,
     [](int k, int j) { return point(k, k % 7 == 0 ? kNaN : (k % 5) - 2.0 + j, j); }},
    {"OneGroup", 500, false, 1, 4, [](int k, int j) { return point(k, j, 3 - j); }},
};

class Series : public EngineTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(Series, EachCurveHoldsItsOwnSamples) {
    const SeriesCase& sc = GetParam();
    ASSERT_EQ(PXSETBUFFERLENGTH(graph, sc.bufferLen), 1);
    if (sc.logarithmic) {
        GRAPH g = settings();
        g.bLogarithmic = 1;
        g.yMin = 1;
        g.yMax = 100;
        ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    }
    std::vector<PXPOINT> pts;
    // Values are kept as float because that is how they are compared with the buffer; x stays
    // double and must match exactly.
    std::map<int, std::vector<std::pair<double, float>>> expected;  // x, value
    int result = 1;
    for (int k = 0; k < sc.groups; ++k)
        for (int j = 0; j < sc.perGroup; ++j) {
            PXPOINT p = sc.point(k, j);
            pts.push_back(p);
            // Only the bad point is left out of the expectation: its neighbours in the group still
            // count, and the result stays 0 from here on.
            if (p.curve < 0 || p.curve >= 16) {
                result = 0;
                continue;
            }
            double y = p.y;
            // Changes y in place, so the expectation holds the adjusted value and not the one
            // passed in.
            if (sc.logarithmic) PREVENTLOGERROR(&y);
            expected[p.curve].push_back({p.x, static_cast<float>(y)});
        }
    EXPECT_EQ(PXADDPOINTSSERIES(graph, pts.data(), sc.perGroup, sc.groups), result);
    W16PumpMessages();

    GraphLock g = record();
    for (int c = 0; c < 16; ++c) {
        auto it = expected.find(c);
        if (it == expected.end()) {
            EXPECT_EQ(+g->hCurveData[c], 0) << c;
            continue;
        }
        const auto& samples = it->second;
        // Serials count from 0, and a sample's serial is also its index in `samples`.
        const LONG newest = static_cast<LONG>(samples.size()) - 1;
        ASSERT_NE(+g->hCurveData[c], 0) << c;
        EXPECT_EQ(+g->curves[c].lCurData, newest) << c;
        // With 1300 samples and a length of 500, newest is 1299 and the last drawn serial 799, so
        // exactly the 500 held samples count as undrawn. A curve that has not filled its buffer
        // gives -1.
        EXPECT_EQ(+g->curves[c].lLastDrawnData, std::max<LONG>(-1, newest - sc.bufferLen)) << c;
        for (LONG s = std::max<LONG>(0, newest - sc.bufferLen + 1); s <= newest; ++s) {
            const VALUE v = sample(c, s);
            const float want = samples[s].second;
            // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct sample.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(v.value)) << c << " serial " << s;
            else
                EXPECT_EQ(+v.value, want) << c << " serial " << s;
            EXPECT_EQ(+v.xValue, samples[s].first) << c << " serial " << s;
            // The row is worked out from the record as it stands after the messages were pumped,
            // so stored rows must fit the current axis.
            EXPECT_EQ(+v.y, YREALTOPIXEL(g.get(), v.value)) << c << " serial " << s;
        }
    }
    EXPECT_EQ(+g->bUpdatable, 1);
}

INSTANTIATE_TEST_SUITE_P(Intake, Series, ::testing::ValuesIn(kSeries),
                         [](const ::testing::TestParamInfo<SeriesCase>& i) { return i.param.name; });

class SeriesFailure : public EngineTest {};

// A buffer that cannot be had drops that curve's points, group after group;
// the others are all stored.
TEST_F(SeriesFailure, ACurveWhoseBufferCannotBeAllocated) {
    // Gives curves 0 and 1 their buffers, and serial 0, before allocations start to fail; curve 2
    // is left without one.
    PXPOINT first[] = {point(0, 1, 0), point(0, 2, 1)};
    ASSERT_EQ(PXADDPOINTS(graph, first, 2), 1);
    W16SetAllocFailure(-1, 500 * sizeof(VALUE) - 1);
    std::vector<PXPOINT> pts;
    for (int k = 1; k <= 300; ++k)
        for (int c = 0; c < 3; ++c) pts.push_back(point(k, k + c, c));
    EXPECT_EQ(PXADDPOINTSSERIES(graph, pts.data(), 3, 300), 0);
    W16ClearAllocFailure();
    GraphLock g = record();
    EXPECT_EQ(+g->hCurveData[2], 0);
    // Serial 0 came from the first call and 1 to 300 from the series, so serial and x agree:
    // serial 300 of curve 1 holds 300 + 1.
    EXPECT_EQ(+g->curves[0].lCurData, 300);
    EXPECT_EQ(+g->curves[1].lCurData, 300);
    EXPECT_EQ(+sample(1, 300).value, 301.0f);
    EXPECT_EQ(+sample(0, 17).xValue, 17.0);
}

}  // namespace
}  // namespace enginetest
