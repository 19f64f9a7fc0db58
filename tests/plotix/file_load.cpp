// Loading settings files: a window created with a file name, the defaults
// for a missing file or key, files malformed in every line, the corrections
// made while loading, and what loading keeps of the history.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "file_fixture.h"

using filetest::describeSettings;
using filetest::FileTest;

namespace {

// Creates Plotix windows from settings files and checks the record that loading leaves behind.
// Most tests write or copy a file, pass its path to graph() and read the result with settings();
// the last two load a second time into a living window, where PXSETINI names the file and
// PXLOADINI reads it. expectPen and expectDefaults hold the shared expectations, and
// describeSettings compares whole records where handles would differ.
const COLORREF kBlack = 0x02000000;
// Stored colours have 0x02 in the high byte, then blue, green and red. A plain RGB(255, 255, 255)
// would not compare equal.
const COLORREF kWhite = 0x02FFFFFF;

// The expected pen in the form in which it is stored, that is, after corrections of style and
// width.
struct PenIs {
    int style, width;
    COLORREF color;
};
void expectPen(const LOGPEN& p, PenIs want) {
    EXPECT_EQ(int(p.lopnStyle), want.style);
    EXPECT_EQ(int(p.lopnWidth.x), want.width);
    // The y part of the width has no meaning for a pen, but it is stored as 0, so pens can be
    // compared byte by byte.
    EXPECT_EQ(int(p.lopnWidth.y), 0);
    EXPECT_EQ(uint32_t(p.lopnColor), want.color);
}

// The defaults of a window without settings file, y range aside (it
// follows autoscaling).
void expectDefaults(const GRAPH& g) {
    EXPECT_EQ(std::string(g.title.szTitle), "");
    EXPECT_EQ(std::string(g.title.szFontName), "Times New Roman");
    EXPECT_EQ(int(g.title.nFontSize), 16);
    // Five flags are checked in one sum, which is 0 if none of them is set. bEmbossed is the one
    // title flag that is on by default.
    EXPECT_EQ(int(g.title.bBold) + g.title.bItalic + g.title.bUnderline + g.title.bGraved +
                  g.title.bBorder,
              0);
    EXPECT_EQ(int(g.title.bEmbossed), 1);
    EXPECT_EQ(uint32_t(g.title.color), kBlack);
    EXPECT_EQ(std::string(g.szXLabel), "");
    EXPECT_EQ(std::string(g.szYLabel), "");
    EXPECT_EQ(int(g.bLogarithmic), 0);
    EXPECT_EQ(double(g.logBase), 10.0);
    // Natural logarithm of the base; dividing by it turns a natural logarithm into one of that
    // base.
    EXPECT_EQ(double(g.logBaseLog), std::log(10.0));
    EXPECT_EQ(double(g.xRange), 100.0);
    EXPECT_EQ(double(g.xMin), 0.0);
    EXPECT_EQ(double(g.xMax), 100.0);
    EXPECT_EQ(int(g.bShowAllObjects), 1);
    EXPECT_EQ(int(g.wTimeFormat), 0);
    EXPECT_EQ(int(g.bAutoscale), 1);
    EXPECT_EQ(int(g.bGrid), 1);
    EXPECT_EQ(int(g.bTics), 1);
    EXPECT_EQ(std::string(g.szFontName), "Arial");
    EXPECT_EQ(int(g.nFontSize), 8);
    EXPECT_EQ(int(g.numCurves), 0);
    EXPECT_EQ(int(g.bufferLen), 500);
    EXPECT_EQ(uint32_t(g.background), kBlack);
    expectPen(g.penGrid, {PS_DOT, 1, kWhite});
    expectPen(g.penTics, {PS_SOLID, 1, kBlack});
    // 120 belongs to the dotted grid pen above; with a solid grid pen or no grid the value is 1.
    EXPECT_EQ(int(g.nDotLength), 120);
    // Without curves in use no slot may hold a buffer, so all 16 are looked at and not just the
    // first numCurves.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(+g.hCurveData[i], 0) << i;
    // Everything a settings file makes is there.
    EXPECT_NE(+g.hfonth, 0);
    EXPECT_NE(+g.hfontv, 0);
    EXPECT_NE(+g.hfontTitle, 0);
    EXPECT_NE(+g.hpenGrid, 0);
    EXPECT_NE(+g.hpenTics, 0);
    EXPECT_NE(+g.hbrush, 0);
}

}  // namespace

TEST_F(FileTest, AWindowCreatedWithAFileNameTakesItsSettingsFromIt) {
    std::string file = sample("curves.plx");
    HWND hWnd = graph(file.c_str());
    ASSERT_NE(hWnd, 0);
    GRAPH g = settings(hWnd);
    EXPECT_EQ(std::string(g.szIniFile), file);
    // The percent signs have to arrive unchanged, which they would not if the title were used as a
    // format string on the way.
    EXPECT_EQ(std::string(g.title.szTitle), "Tank 3 at 50% load, %d %s");
    EXPECT_EQ(std::string(g.title.szFontName), "Arial Bold Italic");
    EXPECT_EQ(int(g.title.nFontSize), 20);
    EXPECT_EQ(int(g.title.bGraved), 1);
    EXPECT_EQ(int(g.title.bEmbossed), 0);
    EXPECT_EQ(int(g.title.bBorder), 1);
    // Red 10, green 20 and blue 30 are 0x0A, 0x14 and 0x1E, stored with red in the lowest byte.
    EXPECT_EQ(uint32_t(g.title.color), 0x021E140Au);
    EXPECT_EQ(std::string(g.szYLabel), "Level %");
    EXPECT_EQ(double(g.yMin), -0.1);
    EXPECT_EQ(double(g.yMax), 123.456);
    // Written as the same subtraction of doubles, so that the exact comparison holds; a rounded
    // literal such as 123.556 might differ in the last bit.
    EXPECT_EQ(double(g.yRange), 123.456 - -0.1);
    EXPECT_EQ(double(g.xRange), 36.5);
    // xMax is not a setting of its own: it is xMin, here 0, plus the range.
    EXPECT_EQ(double(g.xMax), 36.5);
    EXPECT_EQ(int(g.bShowAllObjects), 0);
    EXPECT_EQ(int(g.wTimeFormat), 0x0203);
    EXPECT_EQ(int(g.bAutoscale), 0);
    EXPECT_EQ(int(g.bTics), 0);
    EXPECT_EQ(std::string(g.szFontName), "Courier New");
    EXPECT_EQ(int(g.nFontSize), 9);
    EXPECT_EQ(int(g.bufferLen), 750);
    EXPECT_EQ(uint32_t(g.background), 0x02400000u);
    expectPen(g.penGrid, {PS_DOT, 1, 0x02808080});
    expectPen(g.penTics, {PS_SOLID, 2, kWhite});
    EXPECT_EQ(int(g.nDotLength), 120);

    ASSERT_EQ(int(g.numCurves), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(+g.hCurveData[i], 0) << i;
        EXPECT_NE(+g.curves[i].hPen, 0) << i;
        EXPECT_NE(+g.curves[i].alarmLow.hPen, 0) << i;
        EXPECT_NE(+g.curves[i].alarmHigh.hPen, 0) << i;
        // Loading makes the buffers but puts no sample into them.
        EXPECT_EQ(long(g.curves[i].lCurData), -1) << i;
    }
    EXPECT_EQ(+g.hCurveData[3], 0);
    const CURVE& c = g.curves[0];
    EXPECT_EQ(std::string(c.szLegend), "Inflow");
    EXPECT_EQ(int(c.nSymbol), 1);
    EXPECT_EQ(int(c.bAlarms), 1);
    expectPen(c.pen, {PS_SOLID, 2, 0x020000FF});
    // An exact comparison: the text in the file has to be read back to the very double that 1.0 /
    // 3 gives.
    EXPECT_EQ(double(c.alarmLow.limit), 1.0 / 3);
    EXPECT_EQ(int(c.alarmLow.nSymbol), 4);
    EXPECT_EQ(int(c.alarmLow.bHorizontalLineAtLimit), 1);
    expectPen(c.alarmLow.pen, {PS_DOT, 1, 0x02FF0000});
    EXPECT_EQ(double(c.alarmHigh.limit), 97.25);
    EXPECT_EQ(std::string(g.curves[1].szLegend), "Outflow");
    EXPECT_EQ(int(g.curves[1].bNoLine), 1);
    EXPECT_EQ(double(g.curves[1].alarmHigh.limit), 1e-5);
    EXPECT_EQ(std::string(g.curves[2].szLegend), "");
    EXPECT_EQ(double(g.curves[2].alarmHigh.limit), 1e22);

    // Drawing objects and palette are made from what was loaded, and the
    // window was laid out for it.
    LOGPEN made{};
    // Reads the pen object itself, since a correct description in the record does not prove that
    // the pen was made from it.
    ASSERT_EQ(GetObject(g.hpenTics, sizeof made, &made), int(sizeof made));
    expectPen(made, {PS_SOLID, 2, kWhite});
    ASSERT_EQ(GetObject(g.curves[0].alarmHigh.hPen, sizeof made, &made), int(sizeof made));
    expectPen(made, {PS_SOLID, 3, 0x02FF00FF});
    PALETTEENTRY pe[7] = {};
    // Seven slots starting at 43: four for the graph as a whole, then three for the first curve,
    // its own colour before those of its low and high alarms.
    ASSERT_EQ(GetPaletteEntries(g.hPal, 43, 7, pe), 7u);
    auto rgb = [](const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); };
    EXPECT_EQ(rgb(pe[0]), RGB(0, 0, 64));      // background
    EXPECT_EQ(rgb(pe[1]), RGB(255, 255, 255));  // tics
    EXPECT_EQ(rgb(pe[2]), RGB(128, 128, 128));  // grid
    EXPECT_EQ(rgb(pe[3]), RGB(10, 20, 30));     // title
    EXPECT_EQ(rgb(pe[4]), RGB(255, 0, 0));      // curve 1 and its alarms
    EXPECT_EQ(rgb(pe[5]), RGB(0, 0, 255));
    EXPECT_EQ(rgb(pe[6]), RGB(255, 0, 255));
    EXPECT_GT(+g.xRight, +g.xLeft);
    // xScale is in pixels per x unit, so the whole range of 36.5 units has to span the plot from
    // xLeft to xRight.
    EXPECT_DOUBLE_EQ(double(g.xScale) * 36.5, double(g.xRight - g.xLeft));
    EXPECT_TRUE(boxes.empty());
}

// Three ways of having no settings: no name, a name without a file, and an empty name. The first
// is checked against literal values, the other two against the first.
TEST_F(FileTest, NoFileAMissingFileAndAnEmptyNameGiveEveryDefault) {
    HWND none = graph();
    std::string missing = path("missing.plx");
    HWND gone = graph(missing.c_str());
    HWND empty = graph("");
    ASSERT_NE(none, 0);
    ASSERT_NE(gone, 0);
    ASSERT_NE(empty, 0);
    GRAPH g = settings(none);
    expectDefaults(g);
    // Compared as text, because each window has handles of its own and the records could not match
    // byte for byte.
    EXPECT_EQ(describeSettings(settings(gone)), describeSettings(g));
    EXPECT_EQ(describeSettings(settings(empty)), describeSettings(g));
    // Loading does not create the file.
    EXPECT_EQ(readFile(missing), "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileTest, AFileMalformedInEveryLineLoadsTheDefaults) {
    std::string junk = sample("malformed.plx");
    HWND hWnd = graph(junk.c_str());
    ASSERT_NE(hWnd, 0);
    GRAPH g = settings(hWnd);
    expectDefaults(g);
    // The second comparison, with a window that has no file, also covers the y range, which
    // expectDefaults leaves out.
    EXPECT_EQ(describeSettings(g), describeSettings(settings(graph())));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileTest, MalformedValuesGiveTheDefaultOfTheirKey) {
    std::string bad = sample("badvalues.plx");
    HWND hWnd = graph(bad.c_str());
    ASSERT_NE(hWnd, 0);
    GRAPH g = settings(hWnd);
    // Present but empty texts are taken as they are.
    EXPECT_EQ(std::string(g.title.szFontName), "");
    // The file turns autoscaling off, so the y range keeps its default limits 0 and 100 and can be
    // checked below.
    EXPECT_EQ(int(g.bAutoscale), 0);
    EXPECT_EQ(double(g.yMin), 0.0);
    EXPECT_EQ(double(g.yMax), 100.0);
    // Everything else as without the file.
    std::strcpy(g.title.szFontName, "Times New Roman");
    // The two fields that rightly differ are set back in this copy, so that expectDefaults can
    // check all the others.
    g.bAutoscale = 1;
    expectDefaults(g);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileTest, LoadingCorrectsWhatItReads) {
    // One file and what its loading should give. check is a std::function because some of the
    // lambdas capture ln10, which a plain function pointer could not hold.
    struct Case {
        const char* name;
        std::string text;  // after "[Plotix]\nAutoscale=0\n"
        std::function<void(const GRAPH&)> check;
    };
    const double ln10 = std::log(10.0);
    // Rules that recur in the table: a number that cannot be parsed ends its line, values missing
    // from a line take their defaults, and colours and symbols keep the low 8 bits of what was
    // read, so 300 -1 7 gives the bytes 0x2C, 0xFF and 0x07.
    const Case cases[] = {
        {"log flag alone: base 10", "Logarithmic=1",
         [&](const GRAPH& g) {
             EXPECT_EQ(int(g.bLogarithmic), 1);
             EXPECT_EQ(double(g.logBase), 10.0);
             EXPECT_EQ(double(g.logBaseLog), ln10);
             EXPECT_EQ(double(g.yMin), 0.0);  // 0 became 1
             EXPECT_EQ(double(g.yMax), 2.0);  // log10(100)
         }},
        {"negative base: its absolute value", "Logarithmic=1 -2",
         [](const GRAPH& g) { EXPECT_EQ(double(g.logBase), 2.0); }},
        {"base 1: 10", "Logarithmic=1 1", [](const GRAPH& g) { EXPECT_EQ(double(g.logBase), 10.0); }},
        {"base 0: 1, then 10", "Logarithmic=1 0",
         [](const GRAPH& g) { EXPECT_EQ(double(g.logBase), 10.0); }},
        {"unparsable flag ends the line", "Logarithmic=on 2",
         [](const GRAPH& g) {
             // The 2 behind the bad flag is not read, so the base stays 10.
             EXPECT_EQ(int(g.bLogarithmic), 0);
             EXPECT_EQ(double(g.logBase), 10.0);
         }},
        {"base below 1", "Logarithmic=1 0.5\nyScale=4 0.25",
         [](const GRAPH& g) {
             // To base 0.5, 4 has the exponent -2 and 0.25 the exponent 2. The falling pair of
             // values is not widened, as its exponents rise.
             EXPECT_DOUBLE_EQ(double(g.yMin), -2.0);
             EXPECT_DOUBLE_EQ(double(g.yMax), 2.0);
         }},
        {"log limits made positive", "Logarithmic=1 10\nyScale=0 -1000",
         [&](const GRAPH& g) {
             EXPECT_EQ(double(g.yMin), 0.0);
             // -1000 becomes 1000. The expected value is written as a quotient because the
             // division in doubles need not give exactly 3.
             EXPECT_EQ(double(g.yMax), std::log(1000.0) / ln10);
         }},
        {"empty y range widened", "yScale=5 5",
         [](const GRAPH& g) {
             EXPECT_EQ(double(g.yMin), 5.0);
             // The maximum has to exceed the minimum, so it becomes 5 + 1.
             EXPECT_EQ(double(g.yMax), 6.0);
             EXPECT_EQ(double(g.yRange), 1.0);
         }},
        {"inverted y range", "yScale=7 3",
         [](const GRAPH& g) {
             // An inverted range is not swapped: the minimum 7 stays and the maximum becomes 8.
             EXPECT_EQ(double(g.yMin), 7.0);
             EXPECT_EQ(double(g.yMax), 8.0);
         }},
        {"y max absent", "yScale=5",
         [](const GRAPH& g) {
             // The 5 still counts when the second number is absent; only the maximum falls back to
             // 100.
             EXPECT_EQ(double(g.yMin), 5.0);
             EXPECT_EQ(double(g.yMax), 100.0);
         }},
        {"y min unparsable ends the line", "yScale=low 50",
         [](const GRAPH& g) {
             // Here the first number is the bad one, so the valid 50 behind it is lost as well and
             // both limits are defaults.
             EXPECT_EQ(double(g.yMin), 0.0);
             EXPECT_EQ(double(g.yMax), 100.0);
         }},
        {"infinite y max counts as unparsable", "yScale=1 inf",
         [](const GRAPH& g) {
             EXPECT_EQ(double(g.yMin), 1.0);
             EXPECT_EQ(double(g.yMax), 100.0);
         }},
        {"x range", "xRange=250",
         [](const GRAPH& g) {
             EXPECT_EQ(double(g.xRange), 250.0);
             // The right end has to move with the range, or the axis would still end at 100.
             EXPECT_EQ(double(g.xMax), 250.0);
         }},
        {"x range unparsable", "xRange=wide",
         [](const GRAPH& g) { EXPECT_EQ(double(g.xRange), 100.0); }},
        {"buffer capped", "BufferLen=100000",
         [](const GRAPH& g) { EXPECT_EQ(int(g.bufferLen), 60000); }},
        {"buffer 0", "BufferLen=0", [](const GRAPH& g) { EXPECT_EQ(int(g.bufferLen), 500); }},
        {"buffer negative", "BufferLen=-3",
         [](const GRAPH& g) { EXPECT_EQ(int(g.bufferLen), 500); }},
        {"buffer of one", "BufferLen=1\nCurves=1",
         [](const GRAPH& g) {
             // 1 is the shortest length that is accepted; 0 and negative lengths give 500.
             EXPECT_EQ(int(g.bufferLen), 1);
             EXPECT_NE(+g.hCurveData[0], 0);
         }},
        {"curves capped", "Curves=20",
         [](const GRAPH& g) {
             // Too many curves are cut to 16. A count of -1 in a file also gives 16, whereas
             // PXSETNUMCURVES turns -1 into 0.
             EXPECT_EQ(int(g.numCurves), 16);
             for (int i = 0; i < 16; ++i) EXPECT_NE(+g.hCurveData[i], 0) << i;
         }},
        {"negative curves", "Curves=-1", [](const GRAPH& g) { EXPECT_EQ(int(g.numCurves), 16); }},
        {"font sizes 0", "FontSize=0\n[Title]\nFontSize=0",
         [](const GRAPH& g) {
             // Each 0 is replaced by the default of its own key, 8 for the axes and 16 for the
             // title. Negative sizes pass.
             EXPECT_EQ(int(g.nFontSize), 8);
             EXPECT_EQ(int(g.title.nFontSize), 16);
         }},
        {"negative font size kept", "[Title]\nFontSize=-12",
         [](const GRAPH& g) { EXPECT_EQ(int(g.title.nFontSize), -12); }},
        {"colour with two numbers", "Background=1 2\n[Title]\nColor=1 2",
         [](const GRAPH& g) {
             // A colour needs all three numbers; with two, the default is taken whole and not
             // mixed with the 1 and 2.
             EXPECT_EQ(uint32_t(g.background), kBlack);
             EXPECT_EQ(uint32_t(g.title.color), kBlack);
         }},
        {"colour values give their low 8 bits", "Background=300 -1 7",
         [](const GRAPH& g) { EXPECT_EQ(uint32_t(g.background), 0x0207FF2Cu); }},
        {"dashed grid pen becomes solid", "GridPen=10 20 30 1 3",
         [](const GRAPH& g) {
             // The line holds red, green, blue, style and width. Style 1 is PS_DASH, which at
             // width 3 turns solid, and a grid that is not dotted has the dot period 1.
             expectPen(g.penGrid, {PS_SOLID, 3, 0x021E140A});
             EXPECT_EQ(int(g.nDotLength), 1);
         }},
        {"dotted pen gets width 1", "GridPen=10 20 30 2 3",
         [](const GRAPH& g) {
             // Style 2 is PS_DOT: the style is kept, the width drops from 3 to 1, and the default
             // period of 120 applies.
             expectPen(g.penGrid, {PS_DOT, 1, 0x021E140A});
             EXPECT_EQ(int(g.nDotLength), 120);
         }},
        {"pen width 0 becomes 1", "TicsPen=0 0 255 0 0",
         [](const GRAPH& g) { expectPen(g.penTics, {PS_SOLID, 1, 0x02FF0000}); }},
        {"pen line with four numbers", "GridPen=1 2 3 0\nTicsPen=1 2 3",
         [](const GRAPH& g) {
             // A pen line with fewer than five numbers counts as absent, so even its complete
             // colour is not used.
             expectPen(g.penGrid, {PS_DOT, 1, kWhite});
             expectPen(g.penTics, {PS_SOLID, 1, kBlack});
         }},
        {"dot period from the file", "DottedPenLength=60",
         [](const GRAPH& g) { EXPECT_EQ(int(g.nDotLength), 60); }},
        {"dot period without grid", "Grid=0\nDottedPenLength=60",
         [](const GRAPH& g) { EXPECT_EQ(int(g.nDotLength), 1); }},
        {"dot period not a number", "DottedPenLength=fine",
         [](const GRAPH& g) { EXPECT_EQ(int(g.nDotLength), 120); }},
        {"dot period 0", "DottedPenLength=0",
         [](const GRAPH& g) { EXPECT_EQ(int(g.nDotLength), 120); }},
        {"curve symbol above 8", "Curves=2\n[Curve1]\nSymbol=9\n[Curve2]\nSymbol=258",
         [](const GRAPH& g) {
             // The cut to 8 bits comes before the range check: 258 becomes 2 and passes, while 9
             // stays 9 and is replaced by 0.
             EXPECT_EQ(int(g.curves[0].nSymbol), 0);
             EXPECT_EQ(int(g.curves[1].nSymbol), 2);  // low 8 bits
         }},
        {"alarm symbol: low 8 bits, no range check",
         "Curves=1\n[Curve1AlarmLow]\nSymbol=12\n[Curve1AlarmHigh]\nSymbol=300",
         [](const GRAPH& g) {
             // 12 stays and 300 - 256 = 44 is taken as it is. PXSETCURVESETTINGS would turn an
             // alarm symbol of 12 into 0.
             EXPECT_EQ(int(g.curves[0].alarmLow.nSymbol), 12);
             EXPECT_EQ(int(g.curves[0].alarmHigh.nSymbol), 44);
         }},
        {"curve colour incomplete", "Curves=1\n[Curve1]\nColor=1 2\n",
         [](const GRAPH& g) { expectPen(g.curves[0].pen, {PS_SOLID, 1, 0x02FF0000}); }},
        {"curve pen dashed", "Curves=1\n[Curve1]\nColor=1 2 3 1 4\n",
         [](const GRAPH& g) { expectPen(g.curves[0].pen, {PS_SOLID, 4, 0x02030201}); }},
        {"alarm limits missing or unparsable: 1", "Curves=2\n[Curve1AlarmLow]\nLimit=high",
         [](const GRAPH& g) {
             for (int i = 0; i < 2; ++i) {
                 // Both limits end up as 1, and loading leaves them equal; it does not move the
                 // high limit above the low one as PXSETCURVESETTINGS does.
                 EXPECT_EQ(double(g.curves[i].alarmLow.limit), 1.0) << i;
                 EXPECT_EQ(double(g.curves[i].alarmHigh.limit), 1.0) << i;
             }
         }},
        {"new curves have their defaults", "Curves=2",
         [](const GRAPH& g) {
             EXPECT_EQ(std::string(g.curves[0].szLegend), "Curve 1");
             EXPECT_EQ(std::string(g.curves[1].szLegend), "Curve 2");
             // The second curve is green by default, with a blue low alarm and a red high one.
             expectPen(g.curves[1].pen, {PS_SOLID, 1, 0x0200FF00});
             expectPen(g.curves[1].alarmLow.pen, {PS_SOLID, 1, 0x02FF0000});
             expectPen(g.curves[1].alarmHigh.pen, {PS_SOLID, 1, 0x020000FF});
             EXPECT_EQ(int(g.curves[1].bAlarms), 0);
         }},
    };
    // Numbers the files, so each case reads a file of its own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Autoscaling is off in each file, so the y limits under test stay as loaded. The text of
        // a case comes last and may therefore open further sections.
        std::string file =
            writeFile("case" + std::to_string(n++) + ".plx", "[Plotix]\nAutoscale=0\n" + c.text);
        HWND hWnd = graph(file.c_str());
        ASSERT_NE(hWnd, 0);
        c.check(settings(hWnd));
        // Closes the window before the next case, so the host does not collect a child for each
        // one.
        DestroyWindow(hWnd);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileTest, KeysMissingFromCurveSectionsKeepTheCurrentValues) {
    std::string first = sample("curves.plx");
    HWND hWnd = graph(first.c_str());
    ASSERT_NE(hWnd, 0);
    // Taken before the second load, as the source of the values that the second file does not
    // mention.
    GRAPH before = settings(hWnd);
    std::string second =
        writeFile("second.plx",
                  "[Plotix]\nAutoscale=0\nCurves=4\nBufferLen=750\n"
                  "[Curve1]\nSymbol=5\n[Curve1AlarmHigh]\nLimit=42\n");
    // PXSETINI comes first because PXLOADINI takes no name and reads the file the window was last
    // given.
    ASSERT_EQ(PXSETINI(hWnd, second.c_str()), 1);
    ASSERT_EQ(PXLOADINI(hWnd), 1);
    GRAPH g = settings(hWnd);
    ASSERT_EQ(int(g.numCurves), 4);

    // Curve 1 changed where the file says so; the limits it lacks became 1.
    GRAPH want = before;
    // Expected are the old curves with the changes of the second file. Limits are the exception to
    // keeping values: a missing one becomes 1. The first curve thus gets 1 and 42, the other two 1
    // and 1.
    want.curves[0].nSymbol = 5;
    want.curves[0].alarmHigh.limit = 42;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) want.curves[i].alarmHigh.limit = 1;
        want.curves[i].alarmLow.limit = 1;
    }
    // Compared as text, which leaves out pen handles and serial numbers that loading may change.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(filetest::describeCurve(g.curves[i]), filetest::describeCurve(want.curves[i])) << i;
    // The new fourth curve has its defaults.
    EXPECT_EQ(std::string(g.curves[3].szLegend), "Curve 4");
    // Red and green together, yellow: the default colour of the fourth curve, which was not in use
    // before.
    expectPen(g.curves[3].pen, {PS_SOLID, 1, 0x0200FFFF});
}

TEST_F(FileTest, LoadingKeepsTheHistoryUnlessTheBufferLengthChanges) {
    // The same 500 as the default length, given outright, so loading this file again finds the
    // length unchanged.
    std::string same = writeFile("same.plx", "[Plotix]\nCurves=1\nBufferLen=500\n");
    std::string zero = writeFile("zero.plx", "[Plotix]\nCurves=1\nBufferLen=0\n");
    HWND hWnd = graph(same.c_str());
    ASSERT_NE(hWnd, 0);
    PXPOINT pts[3] = {{1, 5, 0}, {2, 6, 0}, {3, 7, 0}};
    for (PXPOINT& p : pts) ASSERT_EQ(PXADDPOINTS(hWnd, &p, 1), 1);
    W16PumpMessages();
    // Three samples have the serial numbers 0 to 2.
    ASSERT_EQ(long(settings(hWnd).curves[0].lCurData), 2);

    ASSERT_EQ(PXLOADINI(hWnd), 1);
    EXPECT_EQ(long(settings(hWnd).curves[0].lCurData), 2);

    // 0 is not the held 500: the buffers are made again, empty.
    ASSERT_EQ(PXSETINI(hWnd, zero.c_str()), 1);
    // The length is compared as read, before 0 is corrected to 500, so the history goes although
    // the length ends up the same.
    ASSERT_EQ(PXLOADINI(hWnd), 1);
    GRAPH g = settings(hWnd);
    EXPECT_EQ(int(g.bufferLen), 500);
    EXPECT_EQ(long(g.curves[0].lCurData), -1);
    // The mark of the last drawn sample has to go back together with the history, or it would name
    // a sample that the new buffer does not hold.
    EXPECT_EQ(long(g.curves[0].lLastDrawnData), -1);
    EXPECT_TRUE(boxes.empty());
}
