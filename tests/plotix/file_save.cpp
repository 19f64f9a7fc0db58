// Saving settings files: every key in its order and format, round trips
// through a file (linear exactly, logarithmic through exp and ln), old
// curve sections left in place, the file name, refused windows.
#include <cmath>
#include <cstring>
#include <string>

#include "file_fixture.h"

using filetest::describeSettings;
using filetest::FileTest;

namespace {

// The numbers of a "a b" line of a settings file text.
void yScaleOf(const std::string& text, double* lo, double* hi) {
    // The search starts with the newline so that it matches only a key at the start of a line. A
    // failed assertion leaves this helper only, not the calling test, so the caller gives lo and
    // hi values of its own first.
    size_t at = text.find("\nyScale=");
    ASSERT_NE(at, std::string::npos);
    // The 8 skips the newline and the seven characters of "yScale=", so the scan begins at the
    // first number.
    ASSERT_EQ(std::sscanf(text.c_str() + at + 8, "%lf %lf", lo, hi), 2);
}

}  // namespace

TEST_F(FileTest, SavingWritesEveryKeyInOrderAndFormatAsLoaded) {
    // The sample is what a save of its own settings gives, byte for byte:
    // the keys in order, numbers with 20 digits, texts with '%' as held.
    std::string source = sample("curves.plx");
    HWND hWnd = graph(source.c_str());
    ASSERT_NE(hWnd, 0);
    std::string out = path("out.plx");
    // Only the file name changes here: the save goes to out.plx, and the sample stays as it was
    // for the comparison.
    ASSERT_EQ(PXSETINI(hWnd, out.c_str()), 1);
    ASSERT_EQ(PXWRITEINI(hWnd), 1);
    EXPECT_EQ(readFile(out), readFile(source));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileTest, LinearSettingsComeBackExactlyFromTheFile) {
    HWND a = graph();
    ASSERT_NE(a, 0);
    ASSERT_EQ(PXSETNUMCURVES(a, 3), 1);
    // This is a copy of the window's settings. Edits to it reach the window only through
    // PXSETSETTINGS below.
    GRAPH g = settings(a);
    std::strcpy(g.title.szTitle, "100% of %s at %d");
    std::strcpy(g.title.szFontName, "Times New Roman Italic");
    g.title.nFontSize = 13;
    g.title.bGraved = 1;
    g.title.bEmbossed = 0;
    g.title.color = PALETTERGB(1, 2, 3);
    std::strcpy(g.szXLabel, "x [%]");
    std::strcpy(g.szYLabel, "y, in units of 1/3");
    g.bAutoscale = 0;
    // 0.1, 1000/3 and 3e-7 have no exact binary form, so they come back equal only if the file
    // holds enough digits.
    g.yMin = 0.1;
    g.yMax = 1000.0 / 3;
    g.xRange = 1e-7 * 3;
    g.wTimeFormat = 0x0104;
    g.bGrid = 0;
    g.bufferLen = 1234;
    std::strcpy(g.szFontName, "Arial Bold");
    g.nFontSize = 11;
    g.background = PALETTERGB(250, 251, 252);
    g.penTics.lopnWidth.x = 2;
    for (int i = 0; i < 3; ++i) {
        CURVE& c = g.curves[i];
        // "%%" prints one percent sign, so the legends are "0% of tank 0", "10% of tank 1" and
        // "20% of tank 2": text that would change if it were ever used as a format string.
        std::snprintf(c.szLegend, sizeof c.szLegend, "%d%% of tank %d", 10 * i, i);
        c.nSymbol = static_cast<uint8_t>(i + 3);
        c.bAlarms = 1;
        c.alarmLow.limit = 0.1 + 0.2 * i;
        c.alarmHigh.limit = 1e300 / (i + 3.0);
        c.alarmHigh.nSymbol = 8;
        c.alarmLow.bHorizontalLineAtLimit = 1;
        c.alarmLow.pen.lopnStyle = PS_DOT;
    }
    ASSERT_EQ(PXSETSETTINGS(a, &g), 1);
    // Read back after the set, so the loaded window is compared with what this window really
    // holds, not with what was passed in.
    GRAPH held = settings(a);

    std::string file = path("linear.plx");
    ASSERT_EQ(PXSETINI(a, file.c_str()), 1);
    ASSERT_EQ(PXWRITEINI(a), 1);
    HWND b = graph(file.c_str());
    ASSERT_NE(b, 0);
    GRAPH loaded = settings(b);
    EXPECT_EQ(describeSettings(loaded), describeSettings(held));
    // The file name is checked apart, because held was taken before PXSETINI and the description
    // does not cover the name.
    EXPECT_EQ(std::string(loaded.szIniFile), file);

    // Saving the loaded window gives the same file again.
    std::string again = path("again.plx");
    ASSERT_EQ(PXSETINI(b, again.c_str()), 1);
    ASSERT_EQ(PXWRITEINI(b), 1);
    EXPECT_EQ(readFile(again), readFile(file));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileTest, LogarithmicLimitsAreSavedAsValuesAndComeBackAsExponents) {
    std::string source = writeFile("log.plx",
                                   "[Plotix]\nLogarithmic=1 10\nyScale=1 1000\nAutoscale=0\n"
                                   "Curves=1\n[Curve1AlarmLow]\nLimit=0.5\n"
                                   "[Curve1AlarmHigh]\nLimit=2000\n");
    HWND a = graph(source.c_str());
    ASSERT_NE(a, 0);
    GRAPH held = settings(a);
    // A logarithmic window holds its y limits as exponents of the base: 1 is 10^0 and 1000 is
    // 10^3. The logarithm of 1 is exactly 0, while the 3 may carry a rounding error and gets a
    // tolerance.
    EXPECT_EQ(double(held.yMin), 0.0);
    EXPECT_NEAR(double(held.yMax), 3.0, 1e-12);

    std::string file = path("out.plx");
    ASSERT_EQ(PXSETINI(a, file.c_str()), 1);
    ASSERT_EQ(PXWRITEINI(a), 1);
    std::string text = readFile(file);
    EXPECT_NE(text.find("\nLogarithmic=1 10\n"), std::string::npos);
    double lo = 0, hi = 0;
    yScaleOf(text, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 1.0);
    EXPECT_NEAR(hi, 1000.0, 1e-9);
    // Alarm limits are always values.
    EXPECT_NE(text.find("[Curve1AlarmLow]\nLimit=0.5\n"), std::string::npos);
    EXPECT_NE(text.find("[Curve1AlarmHigh]\nLimit=2000\n"), std::string::npos);

    HWND b = graph(file.c_str());
    ASSERT_NE(b, 0);
    GRAPH loaded = settings(b);
    EXPECT_NEAR(double(loaded.yMin), double(held.yMin), 1e-12);
    EXPECT_NEAR(double(loaded.yMax), double(held.yMax), 1e-12);
    // The two limits may differ in their last bits after exp and ln. With the held values put in,
    // the exact comparison covers all the other settings described.
    loaded.yMin = held.yMin;
    loaded.yMax = held.yMax;
    EXPECT_EQ(describeSettings(loaded), describeSettings(held));
}

TEST_F(FileTest, SavingFewerCurvesLeavesTheOldCurveSectionsInTheFile) {
    std::string file = sample("curves.plx");
    // The window stays bound to the file it was loaded from, so the save below writes over it. The
    // old text must be read first.
    std::string before = readFile(file);
    HWND hWnd = graph(file.c_str());
    ASSERT_NE(hWnd, 0);
    ASSERT_EQ(PXSETNUMCURVES(hWnd, 1), 1);
    ASSERT_EQ(PXWRITEINI(hWnd), 1);
    std::string after = readFile(file);
    EXPECT_EQ(filetest::sectionsOf(after), filetest::sectionsOf(before));
    EXPECT_NE(after.find("\nCurves=1\n"), std::string::npos);
    // Everything from [Curve2] on is as the earlier save left it.
    size_t at = before.find("[Curve2]");
    ASSERT_NE(at, std::string::npos);
    // Both positions must be found before the comparison, since substr throws when it is given
    // npos.
    ASSERT_NE(after.find("[Curve2]"), std::string::npos);
    EXPECT_EQ(after.substr(after.find("[Curve2]")), before.substr(at));

    // Loading it back gives one curve; the stale sections are not read.
    ASSERT_EQ(PXLOADINI(hWnd), 1);
    GRAPH g = settings(hWnd);
    EXPECT_EQ(int(g.numCurves), 1);
    // The unary plus hands the macro a plain value instead of a reference to the field. With one
    // curve, only the first slot has a handle.
    EXPECT_NE(+g.hCurveData[0], 0);
    EXPECT_EQ(+g.hCurveData[1], 0);
    EXPECT_EQ(+g.hCurveData[2], 0);
}

TEST_F(FileTest, SetIniKeepsEightyCharactersAndLoadsNothing) {
    HWND hWnd = graph();
    ASSERT_NE(hWnd, 0);
    std::string before = describeSettings(settings(hWnd));
    // At least 105 characters whatever dir is, so the cut at 80 always drops the extension, and
    // the call still returns 1.
    std::string name = dir + "/" + std::string(100, 'n') + ".plx";
    ASSERT_EQ(PXSETINI(hWnd, name.c_str()), 1);
    GRAPH g = settings(hWnd);
    EXPECT_EQ(std::string(g.szIniFile), name.substr(0, 80));
    EXPECT_EQ(describeSettings(g), before);

    // Binding to an existing file loads nothing until asked.
    std::string file = sample("curves.plx");
    ASSERT_EQ(PXSETINI(hWnd, file.c_str()), 1);
    EXPECT_EQ(describeSettings(settings(hWnd)), before);
    ASSERT_EQ(PXLOADINI(hWnd), 1);
    EXPECT_EQ(int(settings(hWnd).numCurves), 3);
}

TEST_F(FileTest, WritingNeedsAFileNameAndExportsRefuseOtherWindows) {
    HWND hWnd = graph();
    ASSERT_NE(hWnd, 0);
    EXPECT_EQ(PXWRITEINI(hWnd), 0);
    // An empty name is accepted, but it counts as no name when writing. Both failed writes are
    // silent, unlike the refusals below.
    ASSERT_EQ(PXSETINI(hWnd, ""), 1);
    EXPECT_EQ(PXWRITEINI(hWnd), 0);
    EXPECT_TRUE(boxes.empty());

    std::string file = path("host.plx");
    EXPECT_EQ(PXSETINI(host, file.c_str()), 0);
    EXPECT_EQ(PXLOADINI(host), 0);
    EXPECT_EQ(PXWRITEINI(host), 0);
    // Each of the three refused calls shows one message box and returns 0.
    EXPECT_EQ(boxes, std::vector<std::string>(3, "This is not a Plotix window"));
    EXPECT_EQ(readFile(file), "");
}

TEST(FileExports, SettingsFileExportsByOrdinalAndName) {
    HMODULE m = GetModuleHandle("PLOTIX");
    ASSERT_NE(m, 0);
    // MAKEINTRESOURCE passes a number where a name is expected, so these lines pin the ordinals 5,
    // 6 and 7. A program that imports by ordinal would reach another function if they moved.
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(5)), FARPROC(PXWRITEINI));
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(6)), FARPROC(PXLOADINI));
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(7)), FARPROC(PXSETINI));
    EXPECT_EQ(GetProcAddress(m, "PXSETINI"), FARPROC(PXSETINI));
}
