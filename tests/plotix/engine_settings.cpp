// The settings interface: reading and replacing the whole record, one curve
// or the title, and the pens, fonts and palette made from the settings.
#include "engine_window.h"

namespace enginetest {
namespace {

// Changes a graph's settings through the PX calls and compares what the window then holds, read
// either as a copy with settings() or live through record(). The base SetUp has to run first,
// because it creates the graph whose untouched settings go into defaults_; the table of
// corrections writes these back between its cases. The palette helpers read the record's own
// palette, so the colour tests see what a setting did to its slot and not just to the stored
// value. The pen and font tests need no graph window and call STOREPEN and FILLLOGFONTSTRUCT
// directly.
class Settings : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        defaults_ = settings();
    }
    PALETTEENTRY paletteEntry(int slot) const {
        // Zeroed first, so a slot that cannot be read compares as black and not as stack contents.
        PALETTEENTRY pe{};
        GetPaletteEntries(record()->hPal, slot, 1, &pe);
        return pe;
    }
    COLORREF paletteColour(int slot) const {
        PALETTEENTRY pe = paletteEntry(slot);
        // The flags byte of the entry is dropped, so the result compares with a plain RGB() and
        // not with the 0x02 form that the settings hold.
        return RGB(pe.peRed, pe.peGreen, pe.peBlue);
    }
    GRAPH defaults_;
};

// The settings of a curve, without its pen handles and serials.
void expectSameCurveSettings(const CURVE& a, const CURVE& b) {
    EXPECT_STREQ(a.szLegend, b.szLegend);
    EXPECT_EQ(std::memcmp(&a.pen, &b.pen, sizeof a.pen), 0);
    // The unary plus hands the macro a promoted temporary, so its reference parameter does not
    // bind to the record field itself.
    EXPECT_EQ(+a.nSymbol, +b.nSymbol);
    EXPECT_EQ(+a.bNoLine, +b.bNoLine);
    EXPECT_EQ(+a.bAlarms, +b.bAlarms);
    for (auto [x, y] : {std::pair{&a.alarmLow, &b.alarmLow}, std::pair{&a.alarmHigh, &b.alarmHigh}}) {
        // Only the bytes in front of hPen are compared: the pens may be made again by a write, so
        // their handles need only exist.
        EXPECT_EQ(std::memcmp(x, y, offsetof(ALARM, hPen)), 0);
        EXPECT_NE(+x->hPen, 0);
        EXPECT_NE(+y->hPen, 0);
    }
}

TEST_F(Settings, ReadingAndWritingBackALinearGraphChangesNothing) {
    for (int i = 0; i < 50; ++i) {
        // One sample for each of two curves per round, without setting a curve count first. After
        // 50 rounds the newest serial number of both is 49.
        PXPOINT pts[2] = {point(i, i, 0), point(i, 100 - i, 1)};
        ASSERT_EQ(PXADDPOINTS(graph, pts, 2), 1);
    }
    GRAPH before = settings();
    ASSERT_EQ(PXSETSETTINGS(graph, &before), 1);
    GRAPH after = settings();
    // The same settings, the same history in the same blocks.
    EXPECT_EQ(std::memcmp(&before, &after, offsetof(GRAPH, curves)), 0);
    for (int c = 0; c < 2; ++c) {
        expectSameCurveSettings(before.curves[c], after.curves[c]);
        EXPECT_EQ(+after.curves[c].lCurData, 49);
        // An equal handle shows that the block was kept, not replaced by a new one with copied
        // samples.
        EXPECT_EQ(+after.hCurveData[c], +before.hCurveData[c]);
    }
    EXPECT_EQ(+after.xMin, +before.xMin);
    EXPECT_EQ(+after.xMax, +before.xMax);
    // Round 49 gave curve 1 the value 100 - 49 = 51.
    EXPECT_EQ(+sample(1, 49).value, 51.0f);
}

TEST_F(Settings, LogarithmicLimitsGoInAsValuesAndComeOutAsExponents) {
    GRAPH g = settings();
    g.bLogarithmic = 1;
    // With autoscaling on, the y range would follow the data and not the limits given here.
    g.bAutoscale = 0;
    g.yMin = 1;
    g.yMax = 1000;
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    GRAPH held = settings();
    EXPECT_EQ(+held.yMin, 0.0);
    EXPECT_DOUBLE_EQ(+held.yMax, 3.0);
    EXPECT_DOUBLE_EQ(+held.yRange, 3.0);
    // Written back as read, the exponents are taken for values: 1 .. 3.
    ASSERT_EQ(PXSETSETTINGS(graph, &held), 1);
    // yMin went in as 0, which has no logarithm; it was taken as 1, whose exponent is 0 again.
    // yMax went in as 3 and is now about 0.477.
    EXPECT_EQ(+settings().yMin, 0.0);
    EXPECT_DOUBLE_EQ(+settings().yMax, std::log10(3.0));
    // Converted first, the axis stays 1 .. 1000.
    held.yMin = 1;
    held.yMax = 1000;
    ASSERT_EQ(PXSETSETTINGS(graph, &held), 1);
    EXPECT_DOUBLE_EQ(+settings().yMax, 3.0);
}

TEST_F(Settings, ReplacementCorrectsWhatIsOutOfRange) {
    // One correction: edit spoils a fresh copy of the settings, and check looks at what the window
    // made of it. The lambdas capture nothing, so plain function pointers can hold them.
    struct Case {
        const char* what;
        void (*edit)(GRAPH&);
        void (*check)(const GRAPH&);
    };
    const Case cases[] = {
        {"xRange 0", [](GRAPH& g) { g.xRange = 0; },
         [](const GRAPH& g) { EXPECT_EQ(+g.xRange, 100.0); }},
        {"xRange -3", [](GRAPH& g) { g.xRange = -3; },
         [](const GRAPH& g) { EXPECT_EQ(+g.xRange, 100.0); }},
        {"bufferLen 100000", [](GRAPH& g) { g.bufferLen = 100000; },
         [](const GRAPH& g) { EXPECT_EQ(+g.bufferLen, 60000); }},
        {"bufferLen 0", [](GRAPH& g) { g.bufferLen = 0; },
         [](const GRAPH& g) { EXPECT_EQ(+g.bufferLen, 500); }},
        {"numCurves 17", [](GRAPH& g) { g.numCurves = 17; },
         [](const GRAPH& g) { EXPECT_EQ(+g.numCurves, 0); }},
        {"logBase 1", [](GRAPH& g) { g.logBase = 1; },
         [](const GRAPH& g) { EXPECT_EQ(+g.logBase, 10.0); }},
        {"logBase -2", [](GRAPH& g) { g.logBase = -2; },
         [](const GRAPH& g) {
             // A negative base gives its absolute value, and logBaseLog has to follow the
             // corrected base, not the one passed in.
             EXPECT_EQ(+g.logBase, 2.0);
             EXPECT_DOUBLE_EQ(+g.logBaseLog, std::log(2.0));
         }},
        {"logBase 0", [](GRAPH& g) { g.logBase = 0; },
         [](const GRAPH& g) { EXPECT_EQ(+g.logBase, 10.0); }},
        {"y 7..3", [](GRAPH& g) { g.bAutoscale = 0, g.yMin = 7, g.yMax = 3; },
         [](const GRAPH& g) {
             // A maximum that is not above the minimum becomes minimum + 1, so 7..3 turns into
             // 7..8; the minimum is the end that is kept.
             EXPECT_EQ(+g.yMin, 7.0);
             EXPECT_EQ(+g.yMax, 8.0);
         }},
        {"y 5..5", [](GRAPH& g) { g.bAutoscale = 0, g.yMin = 5, g.yMax = 5; },
         [](const GRAPH& g) { EXPECT_EQ(+g.yMax, 6.0); }},
        {"log y -10..0", [](GRAPH& g) { g.bAutoscale = 0, g.bLogarithmic = 1, g.yMin = -10, g.yMax = 0; },
         [](const GRAPH& g) {  // 10 .. 1 → 10 .. 11
             // The order matters: the limits are made positive, then widened, and turned into
             // exponents last. Widening the exponents 1 and 0 instead would give a maximum of 2,
             // not log10(11), about 1.04.
             EXPECT_DOUBLE_EQ(+g.yMin, 1.0);
             EXPECT_DOUBLE_EQ(+g.yMax, std::log10(11.0));
         }},
        {"background plain red", [](GRAPH& g) { g.background = RGB(255, 0, 0); },
         [](const GRAPH& g) { EXPECT_EQ(+g.background, 0x020000FFu); }},
        {"grid pen dashed 3", [](GRAPH& g) { g.penGrid.lopnStyle = PS_DASH, g.penGrid.lopnWidth.x = 3; },
         [](const GRAPH& g) {
             // The style gives way and the width stays: a dashed pen 3 wide turns solid.
             EXPECT_EQ(+g.penGrid.lopnStyle, PS_SOLID);
             EXPECT_EQ(+g.penGrid.lopnWidth.x, 3);
         }},
        {"labels of 60", [](GRAPH& g) { std::memset(g.szXLabel, 'x', 41), std::memset(g.szYLabel, 'y', 41); },
         [](const GRAPH& g) {
             // The edit writes 41 characters and no terminator. A length of 40 means that the last
             // of them was overwritten by the terminator.
             EXPECT_EQ(std::strlen(g.szXLabel), 40u);
             EXPECT_EQ(std::strlen(g.szYLabel), 40u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GRAPH g = settings();
        c.edit(g);
        // The call reports success for corrected input too, so its result does not tell a caller
        // that something was changed.
        ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
        c.check(settings());
        // Back to the defaults for the next case.
        ASSERT_EQ(PXSETSETTINGS(graph, &defaults_), 1);
    }
}

TEST_F(Settings, OnlySettingsAreTakenFromTheCaller) {
    ASSERT_EQ(add(1, 1), 1);
    GRAPH g = settings();
    GRAPH held = g;
    // Made-up handles: if the call adopted one of them, the graph would lose its own object and
    // draw with a number that names nothing.
    g.hfonth = g.hpenGrid = g.hbrush = g.hPal = 0x1234;
    g.hCurveData[0] = 0x4321;
    g.curves[0].hPen = 0x1111;
    g.curves[0].lCurData = 77;
    g.hWndScroll = 0;
    g.xScale = 123;
    g.nSeparation = 99;
    g.title.color = RGB(1, 2, 3);
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    GRAPH after = settings();
    EXPECT_EQ(+after.hCurveData[0], +held.hCurveData[0]);
    // One sample was added, so the newest serial number is 0; the 77 from the caller is ignored.
    EXPECT_EQ(+after.curves[0].lCurData, 0);
    // Just the made-up value is excluded, since the write may have made the pen again under
    // another handle.
    EXPECT_NE(+after.curves[0].hPen, 0x1111);
    EXPECT_EQ(+after.hWndScroll, +held.hWndScroll);
    // The palette object stays the same; the new title colour is written into its entries.
    EXPECT_EQ(+after.hPal, +held.hPal);
    EXPECT_EQ(+after.nSeparation, 10);
    EXPECT_NE(+after.xScale, 123.0);
    // RGB(1, 2, 3) is 0x00030201. It is stored with 0x02 in the high byte, the PALETTERGB form.
    EXPECT_EQ(+after.title.color, 0x02030201u);
    EXPECT_EQ(paletteColour(PX_PALTITLE), RGB(1, 2, 3));
}

TEST_F(Settings, ColoursReachThePalette) {
    GRAPH g = settings();
    g.background = RGB(10, 20, 30);
    g.penTics.lopnColor = RGB(40, 50, 60);
    g.penGrid.lopnColor = RGB(70, 80, 90);
    g.numCurves = 3;
    for (int i = 0; i < 3; ++i) {
        // Each of the nine colours differs from the others, so a slot filled from the wrong curve
        // or the wrong alarm shows up.
        g.curves[i].pen.lopnColor = RGB(100 + i, 0, 0);
        g.curves[i].alarmLow.pen.lopnColor = RGB(0, 100 + i, 0);
        g.curves[i].alarmHigh.pen.lopnColor = RGB(0, 0, 100 + i);
        g.curves[i].alarmHigh.limit = 200;
    }
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    EXPECT_EQ(paletteColour(PX_PALBACKGROUND), RGB(10, 20, 30));
    EXPECT_EQ(paletteColour(PX_PALTICS), RGB(40, 50, 60));
    EXPECT_EQ(paletteColour(PX_PALGRID), RGB(70, 80, 90));
    for (int i = 0; i < 3; ++i) {
        // A curve takes three slots in a row: its own pen, then the low alarm, then the high
        // alarm.
        EXPECT_EQ(paletteColour(PX_PALCURVE(i)), RGB(100 + i, 0, 0));
        EXPECT_EQ(paletteColour(PX_PALCURVE(i) + 1), RGB(0, 100 + i, 0));
        EXPECT_EQ(paletteColour(PX_PALCURVE(i) + 2), RGB(0, 0, 100 + i));
    }
    // The background brush follows slot 43 by index.
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(record()->hbrush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(+lb.lbColor, PALETTEINDEX(43));
    // Fewer curves: the slots beyond keep what they held.
    g.numCurves = 1;
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    // Curve 2 had red 100 + 2 and is no longer in use, yet its slot still holds 102, while its
    // buffer is gone.
    EXPECT_EQ(paletteColour(PX_PALCURVE(2)), RGB(102, 0, 0));
    EXPECT_EQ(+record()->hCurveData[2], 0);
}

// The two ways to set the count treat 17 differently: PXSETSETTINGS falls back to 0 curves,
// PXSETNUMCURVES stops at 16.
TEST_F(Settings, CurveCountsAboveTheLimit) {
    GRAPH g = settings();
    g.numCurves = 3;
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    EXPECT_EQ(+record()->numCurves, 3);
    g.numCurves = 17;
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    EXPECT_EQ(+record()->numCurves, 0);
    for (HGLOBAL h : record()->hCurveData) EXPECT_EQ(h, 0);
    EXPECT_EQ(PXSETNUMCURVES(graph, 17), 1);
    GraphLock r = record();
    EXPECT_EQ(+r->numCurves, 16);
    for (int c = 0; c < 16; ++c) {
        EXPECT_NE(+r->hCurveData[c], 0);
        // -1 means no samples yet, as the first sample gets serial number 0.
        EXPECT_EQ(+r->curves[c].lCurData, -1);
        EXPECT_EQ(+r->curves[c].pen.lopnColor, DEFCOLORS[c] | 0x02000000u);
    }
}

TEST_F(Settings, FewerCurvesFreeTheRest) {
    ASSERT_EQ(PXSETNUMCURVES(graph, 5), 1);
    int pens = W16ObjectCount(W16_OBJ_PEN);
    int blocks = W16ObjectCount(W16_OBJ_GLOBAL);
    ASSERT_EQ(PXSETNUMCURVES(graph, 2), 1);
    // Three curves go, from 5 down to 2, each with three pens (its own and one per alarm) and one
    // block: 9 pens and 3 blocks.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), pens - 9);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_GLOBAL), blocks - 3);
    GraphLock r = record();
    EXPECT_EQ(+r->hCurveData[2], 0);
    EXPECT_EQ(+r->curves[4].hPen, 0);
    EXPECT_EQ(+r->curves[4].alarmHigh.hPen, 0);
    EXPECT_EQ(PXSETNUMCURVES(graph, -1), 1);
    // r refers to the live record and is no copy, so it shows the count set by the call made after
    // it was taken. A negative count ends up as 0.
    EXPECT_EQ(+r->numCurves, 0);
}

TEST_F(Settings, BufferLength) {
    for (int i = 0; i < 10; ++i) ASSERT_EQ(add(i, i), 1);
    EXPECT_EQ(PXSETBUFFERLENGTH(graph, 500), 1);
    EXPECT_EQ(+record()->curves[0].lCurData, 9);  // kept
    EXPECT_EQ(PXSETBUFFERLENGTH(graph, 100000), 1);  // no cap here
    EXPECT_EQ(+record()->bufferLen, 100000);
    // 100000 samples of 16 bytes each. PXSETSETTINGS would have stopped at 60000.
    EXPECT_EQ(GlobalSize(record()->hCurveData[0]), 1600000u);
    EXPECT_EQ(+record()->curves[0].lCurData, -1);
    EXPECT_EQ(PXSETBUFFERLENGTH(graph, -4), 1);
    EXPECT_EQ(+record()->bufferLen, 500);
    // Without memory the curve is left without buffer, and comes back with
    // its next sample.
    W16SetAllocFailure(-1, 20000);
    // 2000 samples need 32000 bytes, more than the 20000 set above. The old block is not kept as a
    // fallback, but the new length is, which is why the later block holds 2000 samples.
    EXPECT_EQ(PXSETBUFFERLENGTH(graph, 2000), 0);
    EXPECT_EQ(+record()->hCurveData[0], 0);
    EXPECT_EQ(add(1, 1), 0);
    W16ClearAllocFailure();
    EXPECT_EQ(add(1, 1), 1);
    EXPECT_EQ(GlobalSize(record()->hCurveData[0]), 2000u * sizeof(VALUE));
}

TEST_F(Settings, CurveCountWithoutMemory) {
    // A block of the default 500 samples takes 8000 bytes, one more than this size.
    W16SetAllocFailure(-1, 7999);
    EXPECT_EQ(PXSETNUMCURVES(graph, 3), 0);
    // The count is already 3 although the call failed. Repeating the call with the same count
    // therefore has to fill in the missing buffers and must not return early because nothing
    // changed.
    EXPECT_EQ(+record()->numCurves, 3);
    EXPECT_EQ(+record()->hCurveData[1], 0);
    W16ClearAllocFailure();
    EXPECT_EQ(PXSETNUMCURVES(graph, 3), 1);
    EXPECT_NE(+record()->hCurveData[1], 0);
}

TEST_F(Settings, CurveReplacementFixesAlarmsSymbolsAndPens) {
    ASSERT_EQ(PXSETNUMCURVES(graph, 2), 1);
    CURVE c;
    ASSERT_EQ(PXGETCURVESETTINGS(graph, &c, 1), 1);
    std::memset(c.szLegend, 'L', sizeof c.szLegend);  // no terminator
    c.nSymbol = 9;
    c.bNoLine = 1;
    c.bAlarms = 1;
    c.alarmLow.limit = 50;
    // Symbols above 8 become 0, for alarms as for the curve itself; the 8 given to the high alarm
    // is the largest that stays.
    c.alarmLow.nSymbol = 12;
    c.alarmLow.pen.lopnStyle = PS_DOT;
    c.alarmLow.pen.lopnWidth.x = 3;
    c.alarmHigh.limit = 20;
    c.alarmHigh.nSymbol = 8;
    c.alarmHigh.bHorizontalLineAtLimit = 1;
    c.pen.lopnStyle = PS_DASH;
    c.pen.lopnWidth.x = 3;
    c.pen.lopnColor = RGB(1, 2, 3);
    c.lCurData = 1234;  // not a setting
    EXPECT_EQ(PXSETCURVESETTINGS(graph, &c, 1), 1);
    CURVE got;
    ASSERT_EQ(PXGETCURVESETTINGS(graph, &got, 1), 1);
    EXPECT_EQ(std::string(got.szLegend), std::string(40, 'L'));
    EXPECT_EQ(+got.nSymbol, 0);
    EXPECT_EQ(+got.bNoLine, 1);
    EXPECT_EQ(+got.bAlarms, 1);
    EXPECT_EQ(+got.alarmLow.limit, 50.0);
    // The high limit has to lie above the low one: 20 is below 50, so it becomes 50 + 1.
    EXPECT_EQ(+got.alarmHigh.limit, 51.0);
    EXPECT_EQ(+got.alarmLow.nSymbol, 0);
    EXPECT_EQ(+got.alarmHigh.nSymbol, 8);
    EXPECT_EQ(+got.alarmHigh.bHorizontalLineAtLimit, 1);
    EXPECT_EQ(+got.alarmLow.pen.lopnStyle, PS_DOT);
    // Dotted pens keep their style and lose their width, the reverse of the dashed curve pen,
    // which turns solid and stays 3 wide.
    EXPECT_EQ(+got.alarmLow.pen.lopnWidth.x, 1);
    EXPECT_EQ(+got.pen.lopnStyle, PS_SOLID);
    EXPECT_EQ(+got.pen.lopnWidth.x, 3);
    EXPECT_EQ(+got.pen.lopnColor, 0x02030201u);
    EXPECT_EQ(+got.lCurData, -1);
    EXPECT_EQ(paletteColour(PX_PALCURVE(1)), RGB(1, 2, 3));
    // Curves not in use, or without buffer, are refused.
    EXPECT_EQ(PXSETCURVESETTINGS(graph, &c, 2), 0);
    EXPECT_EQ(PXGETCURVESETTINGS(graph, &got, -1), 0);
    // A refusal shows in the return value alone, without a message box.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Settings, AlarmLimitsOnALogarithmicAxisArePositive) {
    GRAPH g = settings();
    g.bLogarithmic = 1;
    g.yMin = 1;
    g.yMax = 100;
    g.numCurves = 1;
    g.curves[0].alarmLow.limit = 0;
    g.curves[0].alarmHigh.limit = -30;
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    // 0 becomes 1 and -30 becomes 30. Unlike yMin and yMax, alarm limits are held as values and
    // not as exponents.
    EXPECT_EQ(+record()->curves[0].alarmLow.limit, 1.0);
    EXPECT_EQ(+record()->curves[0].alarmHigh.limit, 30.0);
}

TEST_F(Settings, TitleRoundTrip) {
    TITLE t;
    ASSERT_EQ(PXGETTITLE(graph, &t), 1);
    EXPECT_STREQ(t.szFontName, "Times New Roman");
    lstrcpy(t.szTitle, "Tank levels");
    lstrcpy(t.szFontName, "Arial Bold");
    t.nFontSize = 20;
    t.bBorder = 1;
    t.color = PALETTERGB(0, 0, 128);
    HFONT font = record()->hfontTitle;
    ASSERT_EQ(PXSETTITLE(graph, &t), 1);
    TITLE back;
    ASSERT_EQ(PXGETTITLE(graph, &back), 1);
    // Comparing all bytes works because t began as a copy from the engine, so the bytes behind the
    // string ends match too, and because its colour already has the stored PALETTERGB form.
    EXPECT_EQ(std::memcmp(&t, &back, sizeof t), 0);
    EXPECT_EQ(paletteColour(PX_PALTITLE), RGB(0, 0, 128));
    EXPECT_EQ(+record()->hfontTitle, font);  // remade only with the settings
}

TEST_F(Settings, ShowingTheStrip) {
    EXPECT_EQ(PXSHOWALLOBJECTS(graph, 0), 1);
    EXPECT_EQ(+record()->bShowAllObjects, 0);
    EXPECT_EQ(PXSHOWALLOBJECTS(graph, 5), 1);
    // Any nonzero argument is meant to be held as 1; 5 stands for such a value.
    EXPECT_EQ(+record()->bShowAllObjects, 1);
}

// ==== Drawing objects =====================================================================
TEST(EnginePens, StoredNormalised) {
    // A dotted pen keeps its style and gets width 1. The other styles here turn solid and keep
    // their width, with 1 as the least: null 2 gives solid 2, solid -2 gives solid 1.
    struct Case {
        int style, width;
        int wantStyle, wantWidth;
    };
    const Case cases[] = {
        {PS_SOLID, 1, PS_SOLID, 1}, {PS_DASH, 3, PS_SOLID, 3},   {PS_DOT, 3, PS_DOT, 1},
        {PS_SOLID, 0, PS_SOLID, 1}, {PS_NULL, 2, PS_SOLID, 2},   {PS_DOT, 0, PS_DOT, 1},
        {PS_INSIDEFRAME, 7, PS_SOLID, 7}, {PS_SOLID, -2, PS_SOLID, 1},
    };
    for (const Case& c : cases) {
        LOGPEN lp;
        // Filled with a pattern so that a field STOREPEN leaves unwritten, such as the unused
        // lopnWidth.y, fails the comparison.
        std::memset(&lp, 0xCC, sizeof lp);
        STOREPEN(&lp, nullptr, RGB(255, 0, 0), c.style, c.width);
        EXPECT_EQ(+lp.lopnStyle, +c.wantStyle) << c.style << "/" << c.width;
        EXPECT_EQ(+lp.lopnWidth.x, +c.wantWidth) << c.style << "/" << c.width;
        EXPECT_EQ(+lp.lopnWidth.y, 0);
        EXPECT_EQ(+lp.lopnColor, 0x020000FFu);
    }
    // With a null handle pointer only the description is stored, and no pen is made.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), 0);
}

TEST(EnginePens, RecreatedWithTheDescription) {
    LOGPEN lp;
    HPEN h = 0;
    STOREPEN(&lp, &h, 0x01000005u, PS_DOT, 4);  // a palette index colour: its bytes count
    ASSERT_NE(h, 0);
    EXPECT_EQ(+lp.lopnColor, 0x02000005u);
    LOGPEN made;
    ASSERT_EQ(GetObject(h, sizeof made, &made), int(sizeof made));
    EXPECT_EQ(+made.lopnStyle, PS_DOT);
    EXPECT_EQ(+made.lopnWidth.x, 1);
    EXPECT_EQ(+made.lopnColor, 0x02000005u);
    HPEN old = h;
    STOREPEN(&lp, &h, RGB(0, 0, 9), PS_SOLID, 2);
    // The old pen has to be deleted, but its handle number may be given out again for the new one,
    // so a live old handle is accepted if it equals h.
    EXPECT_FALSE(IsGDIObject(old) && old != h);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), 1);
    // No fixture cleans up here, and a pen left over would upset tests that count pens.
    DeleteObject(h);
}

TEST(EngineFonts, FaceNamesCarryBoldAndItalic) {
    w16test::TinyDC dc(2, 2);
    int dpi = GetDeviceCaps(dc.dc(), LOGPIXELSY);
    struct Case {
        const char* name;
        const char* face;
        // Without " Bold" in the name the weight is 0, not FW_NORMAL.
        int weight, italic;
    };
    const Case cases[] = {
        {"Arial Bold Italic", "Arial", FW_BOLD, 1},
        {"Arial", "Arial", 0, 0},
        {"Times New Roman Italic", "Times New Roman", 0, 1},
        {"Courier New Bold", "Courier New", FW_BOLD, 0},
        {"Arial Italic Bold", "Arial", 0, 1},  // " Italic" is cut first, taking " Bold" with it
        {"A very long face name of forty characters", "A very long face name of forty ", 0, 0},
    };
    for (const Case& c : cases) {
        LOGFONT lf;
        std::memset(&lf, 0xCC, sizeof lf);
        FILLLOGFONTSTRUCT(&lf, dc.dc(), c.name, 12);
        // The long name is cut to 31 characters, which with the terminator fill the 32 of
        // lfFaceName.
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.name;
        EXPECT_EQ(+lf.lfWeight, +c.weight) << c.name;
        EXPECT_EQ(+lf.lfItalic, +c.italic) << c.name;
        // A negative height asks for character height without internal leading. At 96 dpi, 12
        // points give -16.
        EXPECT_EQ(+lf.lfHeight, -MulDiv(12, dpi, 72));
        EXPECT_EQ(+lf.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(+lf.lfUnderline, 0);
        EXPECT_EQ(+lf.lfWidth, 0);
        EXPECT_EQ(+lf.lfEscapement, 0);
    }
}

TEST_F(Settings, FontsFollowTheSettings) {
    GRAPH g = settings();
    lstrcpy(g.szFontName, "Courier New Bold");
    g.nFontSize = 14;
    lstrcpy(g.title.szFontName, "Arial Italic");
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    GraphLock r = record();
    LOGFONT h, v, t;
    ASSERT_EQ(GetObject(r->hfonth, sizeof h, &h), int(sizeof h));
    ASSERT_EQ(GetObject(r->hfontv, sizeof v, &v), int(sizeof v));
    ASSERT_EQ(GetObject(r->hfontTitle, sizeof t, &t), int(sizeof t));
    EXPECT_STREQ(h.lfFaceName, "Courier New");
    EXPECT_EQ(+h.lfWeight, FW_BOLD);
    EXPECT_EQ(+h.lfEscapement, 0);
    EXPECT_STREQ(v.lfFaceName, "Courier New");
    // Tenths of a degree: the vertical font is the same face turned by 90 degrees.
    EXPECT_EQ(+v.lfEscapement, 900);
    EXPECT_EQ(+v.lfOrientation, 900);
    EXPECT_STREQ(t.lfFaceName, "Arial");
    EXPECT_EQ(+t.lfItalic, 1);
    // The mouse tracking window has to be given the new font as well, or it would go on using the
    // handle from before the change.
    EXPECT_EQ(HFONT(SendMessage(r->hWndMouseTrack, WM_GETFONT, 0, 0)), +r->hfonth);
}

}  // namespace
}  // namespace enginetest
