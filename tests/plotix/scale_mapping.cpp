// Scaling of the graph: value-to-row mapping, scale factors, the inverse
// mappings, POWER and the tic steps.
#include <limits>

#include "scale_graph.h"

using scaletest::ScaleTest;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(Scale, PreventLogErrorMakesValuesPositive) {
    struct Case {
        double in, out;
    } cases[] = {{-3, 3}, {0, 1}, {-0.0, 1}, {2.5, 2.5}, {1e-300, 1e-300}};
    for (const Case& c : cases) {
        double v = c.in;
        PREVENTLOGERROR(&v);
        EXPECT_EQ(v, c.out) << c.in;
    }
}

TEST(Scale, PowerMultipliesRepeatedly) {
    struct Case {
        double x;
        int16_t y;
        double expect;
    } cases[] = {{10, 3, 1000}, {10, 0, 1}, {0, 0, 1}, {2, -2, 0.25}, {-2, 3, -8}, {10, -1, 0.1}};
    for (const Case& c : cases) EXPECT_EQ(POWER(c.x, c.y), c.expect) << c.x << "^" << c.y;
}

TEST(Scale, TicSpacingIsOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double tmin, tmax;
        BOOL bLog;
        double logBase, expect;
    } cases[] = {
        {0, 150, 0, 0, 20},    {150, 0, 0, 0, 20},    {0, 300, 0, 0, 50},
        {0, 700, 0, 0, 100},   {-19, 89, 0, 0, 20},   {0, 0.03, 0, 0, 0.005},
        {5, 5, 0, 0, 1},       {1, 1.12, 0, 0, 0.02},
        // A negative whole logarithm still counts one decade lower.
        {0, 0.1, 0, 0, 0.01},
        // Logarithmic: the range divided by the base, whole decades, at least one.
        {0, 3, 1, 10, 1},      {0, 300, 1, 10, 10},   {0, 0.5, 1, 10, 1},
        {0, 3000, 1, 10, 100}, {-1, 1, 1, 2, 1},
        // Ranges without a size get the unit step.
        {0, kInf, 0, 0, 1},    {kNaN, 1, 0, 0, 1},    {-kInf, kInf, 1, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tmin << ".." << c.tmax << " log " << c.bLog);
        EXPECT_DOUBLE_EQ(TICSSPACING(c.tmin, c.tmax, c.bLog, c.logBase), c.expect);
    }
}

TEST_F(ScaleTest, ScaleFactorsComeFromTheLimitsAndThePlotSize) {
    g.xMin = 10;
    g.xMax = 110;
    g.yMin = -50;
    g.yMax = 150;
    CALCULATESCALE(&g);
    EXPECT_EQ(+g.xRange, 100);
    EXPECT_EQ(+g.yRange, 200);
    EXPECT_EQ(+g.xScale, 4);
    EXPECT_EQ(+g.yScale, 1);

    // Empty ranges fall back to one pixel per unit.
    g.xMax = g.xMin;
    g.yMax = g.yMin;
    CALCULATESCALE(&g);
    EXPECT_EQ(+g.xScale, 1);
    EXPECT_EQ(+g.yScale, 1);

    // Plot sizes are signed 16-bit differences.
    g.xMax = 110;
    g.yMax = 150;
    g.xLeft = -30000;
    g.xRight = 30000;  // 60000 wraps to −5536
    g.yTop = 300;
    g.yBottom = 100;
    CALCULATESCALE(&g);
    EXPECT_EQ(+g.xScale, -55.36);
    EXPECT_EQ(+g.yScale, -1);
}

TEST_F(ScaleTest, RowsOnALinearAxisTruncateTowardZero) {
    // h = 200, 2 pixels per unit.
    struct Case {
        double y;
        LONG row;
    } cases[] = {
        {0, 200},   {50, 100}, {100, 0},  {49.8, 100}, {100.3, 0},  // −0.6 truncates to 0
        {100.6, -1}, {150, -100}, {-25, 250},
    };
    for (const Case& c : cases) EXPECT_EQ(YREALTOPIXEL(&g, c.y), c.row) << c.y;
}

TEST_F(ScaleTest, RowsOnALogarithmicAxisUseExponents) {
    setLogarithmic(0, 3);  // 1 .. 1000
    struct Case {
        double y;
        LONG row;
    } cases[] = {{1, 200}, {10, 133}, {100, 66}, {1000, 0}, {0, 200}, {-5, 200}, {20000, -86}};
    for (const Case& c : cases) EXPECT_EQ(YREALTOPIXEL(&g, c.y), c.row) << c.y;
}

TEST_F(ScaleTest, SamplesThatAreNotFiniteGetNoRowAndHugeOnesAreClamped) {
    for (BOOL log : {0, 1}) {
        SCOPED_TRACE(log);
        g.bLogarithmic = log;
        EXPECT_EQ(YREALTOPIXEL(&g, kNaN), PX_NOROW);
        EXPECT_EQ(YREALTOPIXEL(&g, kInf), PX_NOROW);
        EXPECT_EQ(YREALTOPIXEL(&g, -kInf), PX_NOROW);
    }
    g.bLogarithmic = 0;
    EXPECT_EQ(YREALTOPIXEL(&g, 1e300), PX_ROWMIN);
    EXPECT_EQ(YREALTOPIXEL(&g, -1e300), PX_ROWMAX);
    // A float sample beyond single precision is stored as infinity.
    VALUE v{};
    v.value = static_cast<float>(1e300);
    CALCULATEYVALUE(&g, &v);
    EXPECT_EQ(+v.y, PX_NOROW);
    // A scale that makes the row NaN (infinite pixels per unit at yMin).
    g.yScale = kInf;
    EXPECT_EQ(YREALTOPIXEL(&g, 0), PX_NOROW);
}

TEST_F(ScaleTest, InverseMappingsUndoTheRows) {
    EXPECT_EQ(YPixelToReal(&g, 100), 50);
    EXPECT_EQ(YPixelToReal(&g, 0), 0);
    EXPECT_EQ(XPixelToReal(&g, 100), 25);  // 4 pixels per unit
    g.xMin = -10;
    EXPECT_EQ(XPixelToReal(&g, 0), -10);

    setLogarithmic(0, 3);
    EXPECT_NEAR(YPixelToReal(&g, 100), std::pow(10, 1.5), 1e-12);
    EXPECT_NEAR(YPixelToReal(&g, 200), 1000, 1e-9);
    EXPECT_EQ(YPixelToReal(&g, 0), 1);
}

TEST_F(ScaleTest, AllRowsAreRecomputedForTheHeldSlotsOfCurvesInUse) {
    g.bufferLen = 4;
    store(0, 10);
    store(0, 20);          // curve 0 holds slots 0..1
    for (double y : {1, 2, 3, 4, 5, 6}) store(1, y);  // curve 1 wrapped: all 4 slots held
    store(2, 30);          // curve 2 is taken out of use below
    useCurve(3);           // a buffer with nothing held yet
    g.numCurves = 2;
    const LONG untouched = 12345;
    setRow(0, 2, untouched);
    setRow(0, 3, untouched);
    setRow(2, 0, untouched);
    setRow(3, 0, untouched);

    g.yMax = 50;  // 4 pixels per unit
    CALCULATESCALE(&g);
    CALCULATEALLYVALUES(&g);
    EXPECT_EQ(+slot(0, 0).y, 160);
    EXPECT_EQ(+slot(0, 1).y, 120);
    EXPECT_EQ(+slot(0, 2).y, untouched);
    EXPECT_EQ(+slot(0, 3).y, untouched);
    for (long i = 0; i < 4; ++i) EXPECT_EQ(+slot(1, i).y, 200 - 4 * slot(1, i).value) << i;
    EXPECT_EQ(+slot(2, 0).y, untouched);
    EXPECT_EQ(+slot(3, 0).y, untouched);
}
