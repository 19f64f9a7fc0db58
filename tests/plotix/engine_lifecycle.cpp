// The graph library as a module and the Plotix window's life: classes,
// exports and pictures of the library, creation defaults, failed creation,
// the window check, message routing, the logo metafile and the teardown.
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/date.h"
#include "engine_window.h"

namespace enginetest {
namespace {

// ==== The library ====================================================================
TEST(EngineLibrary, RegistersTheThreeClasses) {
    HINSTANCE inst = GetModuleHandle("PLOTIX");
    ASSERT_NE(inst, 0);
    EXPECT_EQ(inst, HINST);
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(0, "Plotix", &wc));
    // Unary plus hands the macro a temporary copy of the value, so its reference parameters never
    // bind to the field itself, which a packed struct would not allow.
    EXPECT_EQ(+wc.style, UINT(CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS));
    // The lower-case "plotix" class in the window check test reserves the same two extra bytes, so
    // the two numbers belong together.
    EXPECT_EQ(+wc.cbWndExtra, 2);
    EXPECT_EQ(+wc.hbrBackground, GetStockObject(LTGRAY_BRUSH));
    EXPECT_EQ(+wc.hCursor, LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(+wc.lpfnWndProc, PLOTIXWNDPROC);
    ASSERT_TRUE(GetClassInfo(0, "Legend", &wc));
    EXPECT_EQ(+wc.cbWndExtra, 6);
    EXPECT_EQ(+wc.hbrBackground, GetStockObject(LTGRAY_BRUSH));
    ASSERT_TRUE(GetClassInfo(0, "Display", &wc));
    EXPECT_EQ(+wc.cbWndExtra, 0);
    EXPECT_EQ(+wc.hbrBackground, 0);
    EXPECT_NE(+wc.hCursor, 0);  // the "Cross" resource
    EXPECT_NE(+wc.hCursor, LoadCursor(0, IDC_ARROW));
}

TEST(EngineLibrary, LoadsTheButtonPictures) {
    HBITMAP* sets[] = {HSETTINGSBMPS, HPRINTBMPS, HLEGENDBMPS, HUNZOOMBMPS};
    for (HBITMAP* bmps : sets) {
        ASSERT_NE(bmps[0], 0);
        ASSERT_NE(bmps[1], 0);
        EXPECT_NE(bmps[0], bmps[1]);
        EXPECT_EQ(bmps[2], bmps[0]);  // focused looks normal
        // Slot 2 holds the same handle as slot 0, so measuring the first two slots covers the
        // whole set.
        for (int i = 0; i < 2; ++i) {
            BITMAP bm;
            // GetObject returns the number of bytes it stored, so a full-size result shows that
            // the structure was filled before its fields are read.
            ASSERT_EQ(GetObject(bmps[i], sizeof bm, &bm), int(sizeof bm));
            EXPECT_EQ(+bm.bmWidth, 63);
            EXPECT_EQ(+bm.bmHeight, 39);
        }
    }
    // Library-wide objects belong to the library, not to a test.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_BITMAP), 0);
}

TEST(EngineLibrary, ExportsByOrdinal) {
    HMODULE m = GetModuleHandle("PLOTIX");
    struct Entry {
        int ordinal;
        FARPROC proc;
    };
    // A program that imports by number gets whatever function sits at that ordinal, so each
    // pairing here is fixed. Ordinals 1, 5 to 7, 13 and 14 are not checked.
    const Entry table[] = {
        {2, FARPROC(PXADDPOINTS)},         {3, FARPROC(PXGETSETTINGS)},
        {4, FARPROC(PXSETSETTINGS)},       {8, FARPROC(PXMAKEDATE)},
        {9, FARPROC(PXEXTRACTTIME)},       {10, FARPROC(PXEXTRACTDATE)},
        {11, FARPROC(PXMAKEDURATION)},     {12, FARPROC(PXADDPOINTSSERIES)},
        {15, FARPROC(PXSHOWALLOBJECTS)},   {16, FARPROC(PXCLEARBUFFERS)},
        {17, FARPROC(PXREFRESH)},          {18, FARPROC(PXSETWMFLOGO)},
        {19, FARPROC(PXGETNOW)},           {20, FARPROC(PXCLEARCURVEBUFFER)},
        {21, FARPROC(PXADDCURVESEGMENT)},  {22, FARPROC(PXGETCURVESETTINGS)},
        {23, FARPROC(PXSETCURVESETTINGS)}, {24, FARPROC(PXGETTITLE)},
        {25, FARPROC(PXSETTITLE)},         {26, FARPROC(PXSETBUFFERLENGTH)},
        {27, FARPROC(PXSETNUMCURVES)},     {28, FARPROC(PXSTARTDISPLAYAT)},
    };
    // MAKEINTRESOURCE puts the number in the low word of a pointer whose upper part is zero, which
    // is how GetProcAddress tells an ordinal from a name.
    for (const Entry& e : table)
        EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(e.ordinal)), +e.proc) << "ordinal " << e.ordinal;
    // The lookup by name must ignore case: the lower-case spelling finds the same function.
    EXPECT_EQ(GetProcAddress(m, "pxaddpoints"), FARPROC(PXADDPOINTS));
}

TEST(EngineLibrary, SeparatorsAndHelpFileFromTheSystemSettings) {
    // The test run has no system settings of its own: the defaults hold.
    char buf[81];
    // The size of 5 leaves room for four characters and the terminator. One buffer serves all
    // three reads, so each comparison has to come before the next read.
    GetProfileString("intl", "sDate", "/", buf, 5);
    EXPECT_STREQ(SZDATESEP, buf);
    GetProfileString("intl", "sTime", ":", buf, 5);
    EXPECT_STREQ(SZTIMESEP, buf);
    GetProfileString("Plotix", "HelpFile", "plotix.hlp", buf, sizeof buf);
    EXPECT_STREQ(SZHELPFILE, buf);
}

// ==== Creation =========================================================================
class Creation : public EngineTest {};

TEST_F(Creation, DefaultsOfAWindowWithoutSettingsFile) {
    GRAPH g = settings();
    EXPECT_EQ(+g.szIniFile[0], 0);
    EXPECT_EQ(+g.numCurves, 0);
    EXPECT_EQ(+g.bufferLen, 500);
    // With no curves, no slot may hold a memory block yet.
    for (HGLOBAL h : g.hCurveData) EXPECT_EQ(h, 0);
    EXPECT_EQ(+g.xRange, 100.0);
    EXPECT_EQ(+g.xMin, 0.0);
    EXPECT_EQ(+g.xMax, 100.0);
    EXPECT_EQ(+g.bAutoscale, 1);
    // Autoscaling with no data fits the empty range 0..1 (Part of the scaling rules).
    EXPECT_DOUBLE_EQ(+g.yMin, -0.2);
    // The range 0..1 gains 0.2 at either end, giving -0.2..1.2. These values have no exact binary
    // form, so the comparison allows for rounding.
    EXPECT_DOUBLE_EQ(+g.yMax, 1.2);
    EXPECT_EQ(+g.bLogarithmic, 0);
    EXPECT_EQ(+g.logBase, 10.0);
    // This field caches the natural logarithm of logBase, about 2.302585 for base 10, so the two
    // must agree.
    EXPECT_DOUBLE_EQ(+g.logBaseLog, std::log(10.0));
    EXPECT_EQ(+g.bGrid, 1);
    EXPECT_EQ(+g.bTics, 1);
    EXPECT_EQ(+g.bShowAllObjects, 1);
    EXPECT_EQ(+g.wTimeFormat, 0);
    EXPECT_STREQ(g.szFontName, "Arial");
    EXPECT_EQ(+g.nFontSize, 8);
    EXPECT_STREQ(g.szXLabel, "");
    EXPECT_STREQ(g.szYLabel, "");
    // The high byte 0x02 marks a PALETTERGB colour, which is matched to the nearest entry of the
    // logical palette; the lower three bytes are the colour itself, here black.
    EXPECT_EQ(+g.background, 0x02000000u);
    EXPECT_EQ(+g.penGrid.lopnStyle, PS_DOT);
    EXPECT_EQ(+g.penGrid.lopnWidth.x, 1);
    EXPECT_EQ(+g.penGrid.lopnColor, 0x02FFFFFFu);
    EXPECT_EQ(+g.penTics.lopnStyle, PS_SOLID);
    EXPECT_EQ(+g.penTics.lopnWidth.x, 1);
    EXPECT_EQ(+g.penTics.lopnColor, 0x02000000u);
    EXPECT_EQ(+g.nDotLength, 120);

    const TITLE& t = g.title;
    EXPECT_STREQ(t.szTitle, "");
    EXPECT_STREQ(t.szFontName, "Times New Roman");
    EXPECT_EQ(+t.nFontSize, 16);
    // For flags that are 0 or 1, a sum of zero means that each of them is off.
    EXPECT_EQ(t.bBold + t.bItalic + t.bUnderline + t.bGraved + t.bBorder, 0);
    EXPECT_EQ(+t.bEmbossed, 1);
    EXPECT_EQ(+t.color, 0x02000000u);

    EXPECT_EQ(+g.nSeparation, 10);
    EXPECT_EQ(+g.nTicSize, 6);
    EXPECT_EQ(+g.nLegendWidth, 30);
    EXPECT_EQ(+g.nSymbolWidth, 6);
    EXPECT_EQ(+g.bUpdatable, 1);
    // Zero marks an empty chain of saved views; the teardown test builds such a chain by hand from
    // this field.
    EXPECT_EQ(+g.hUnzoom, 0);
    EXPECT_EQ(+g.bConfigBusy, 0);
    EXPECT_EQ(+g.bIngnoreSliderNotify, 0);
    EXPECT_EQ(+g.bShowLegend, 0);
    for (int i = 0; i < 42; ++i) EXPECT_EQ(+g.reserved[i], 0) << i;

    EXPECT_EQ(+g.hWnd, graph);
    EXPECT_NE(+g.hPal, 0);
    EXPECT_NE(+g.hbrush, 0);
    EXPECT_NE(+g.hfonth, 0);
    EXPECT_NE(+g.hfontv, 0);
    EXPECT_NE(+g.hfontTitle, 0);
    EXPECT_NE(+g.hpenGrid, 0);
    EXPECT_NE(+g.hpenTics, 0);
}

TEST_F(Creation, SettingsCopyIsTheWholeRecord) {
    GRAPH copy;
    // The fill pattern makes bytes that the export fails to write show up as differences, instead
    // of passing by chance as leftover zeros.
    std::memset(&copy, 0xAA, sizeof copy);
    ASSERT_EQ(PXGETSETTINGS(graph, &copy), 1);
    // The comparison is bytewise over 2722 bytes, so it covers reserved bytes and handles as well
    // as the plain settings.
    EXPECT_EQ(std::memcmp(&copy, record().get(), 2722), 0);
}

TEST_F(Creation, ChildrenInOrderWithTheirIdsAndPictures) {
    GRAPH g = settings();
    struct Child {
        HWND h;
        const char* cls;
        int id;
    };
    // Apart from the legend, the rows stand in creation order, and the z-order walk below relies
    // on that. Moving a row breaks the walk even if its class and id are right.
    const Child children[] = {
        {g.hWndDisplay, "Display", 1},      {g.hWndMouseTrack, "STATIC", 2},
        {g.hWndScroll, "GKScaler", 134},    {g.hWndLegend, "Legend", 0},
        {g.hWndShowLegend, "Button", 520},  {g.hWndUnzoom, "BorBtn", 521},
        {g.hWndSettings, "BorBtn", 505},    {g.hWndPrint, "BorBtn", 513},
    };
    HWND expected = GetWindow(graph, GW_CHILD);
    for (const Child& c : children) {
        ASSERT_NE(+c.h, 0) << c.cls;
        EXPECT_EQ(GetParent(c.h), graph);
        char cls[32];
        GetClassName(c.h, cls, sizeof cls);
        // Window class names are not case-sensitive, so the spelling returned may differ in case
        // from the table.
        EXPECT_EQ(lstrcmpi(cls, c.cls), 0) << cls;
        EXPECT_EQ(GetDlgCtrlID(c.h), +c.id) << c.cls;
    }
    // Creation order is z-order, first on top, except for the legend,
    // which floats above its siblings.
    EXPECT_EQ(expected, +g.hWndLegend);
    // Past the legend the walk expects Display, STATIC and GKScaler, then goes straight on to
    // Button, because the loop skips the legend's row without advancing.
    expected = GetWindow(expected, GW_HWNDNEXT);
    for (const Child& c : children) {
        if (c.h == g.hWndLegend) continue;
        EXPECT_EQ(+c.h, expected) << c.cls;
        expected = GetWindow(expected, GW_HWNDNEXT);
    }
    // The low word of the style belongs to the window class, while the WS_ bits sit in the high
    // word; the mask keeps the two checks apart.
    EXPECT_EQ(GetWindowLong(g.hWndScroll, GWL_STYLE) & 0xFFFF, 0x8200);
    EXPECT_EQ(GetWindowLong(g.hWndScroll, GWL_STYLE) & WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    EXPECT_EQ(GetWindowLong(g.hWndLegend, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    // The low four bits hold the button type, which is a number and not a set of flags, so they
    // are compared as a whole.
    EXPECT_EQ(GetWindowLong(g.hWndShowLegend, GWL_STYLE) & 0xF, BS_OWNERDRAW);
}

TEST_F(Creation, TheSliderStartsEmptyWithAStepOfAHundredthOfTheRange) {
    Slider s = slider();
    EXPECT_EQ(+s.min, 0.0);
    EXPECT_EQ(+s.max, 0.0);
    EXPECT_EQ(+s.pos, 0.0);
    double step = 0;
    // The slider writes a double through the pointer in lParam. Starting from 0 makes an
    // unanswered message fail the check, since the expected step is 100 / 100 = 1.
    SendMessage(record()->hWndScroll, GKM_GETSTEP, 0, reinterpret_cast<LPARAM>(&step));
    EXPECT_EQ(step, 1.0);
}

TEST_F(Creation, PaletteHoldsTheGreyRampAndTheColours) {
    PALETTEENTRY pe[PX_PALSIZE + 1];
    HPALETTE hPal = record()->hPal;
    // Asking for one entry more than the palette should hold proves the size exactly: a larger
    // palette would return PX_PALSIZE + 1.
    ASSERT_EQ(GetPaletteEntries(hPal, 0, PX_PALSIZE + 1, pe), UINT(PX_PALSIZE));
    for (int i = 0; i < 40; ++i) {
        // The ramp falls by 5 per entry, from 255 at index 0 to 255 - 5 * 39 = 60 at index 39.
        EXPECT_EQ(pe[i].peRed, 255 - 5 * i);
        EXPECT_EQ(pe[i].peGreen, 255 - 5 * i);
        EXPECT_EQ(pe[i].peBlue, 255 - 5 * i);
        EXPECT_EQ(pe[i].peFlags, PC_NOCOLLAPSE);
    }
    for (int i = 40; i < 43; ++i) {
        EXPECT_EQ(pe[i].peRed | pe[i].peGreen | pe[i].peBlue, 0);
        // PC_RESERVED keeps an entry for animation, so other windows' colours are not matched to
        // it.
        EXPECT_EQ(pe[i].peFlags, PC_RESERVED);
    }
    auto rgb = [&](int i) { return RGB(pe[i].peRed, pe[i].peGreen, pe[i].peBlue); };
    // Entries 43 to 46 repeat the default colours checked in the settings record: black
    // background, tics and title, white grid.
    EXPECT_EQ(rgb(43), RGB(0, 0, 0));        // background
    EXPECT_EQ(rgb(44), RGB(0, 0, 0));        // tics
    EXPECT_EQ(rgb(45), RGB(255, 255, 255));  // grid
    EXPECT_EQ(rgb(46), RGB(0, 0, 0));        // title
    for (int i = 43; i < 47; ++i) EXPECT_EQ(pe[i].peFlags, 0);
}

TEST_F(Creation, TheCreationParameterNamesTheSettingsFile) {
    // The name is 100 characters long: the 7 of the path prefix and 93 times 'f'. Only the first
    // 80 may reach the record, that is the prefix and 73 of the 'f's.
    std::string name(100, 'f');
    name.replace(0, 7, "/tmp/a_");
    HWND other = makeGraph(WS_CHILD | WS_CLIPCHILDREN, name.data());
    ASSERT_NE(other, 0);
    GRAPH g;
    ASSERT_EQ(PXGETSETTINGS(other, &g), 1);
    EXPECT_EQ(std::string(g.szIniFile), name.substr(0, 80));
    DestroyWindow(other);
}

TEST_F(Creation, WithoutClipChildrenItFailsWithAMessage) {
    boxes().clear();
    // Taken before the attempt, so the later comparison counts only what the failed creation left
    // behind.
    int before = W16LeakCount();
    EXPECT_EQ(makeGraph(WS_CHILD | WS_VISIBLE), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "You must create Plotix windows with the WS_CLIPCHILDREN style.");
    EXPECT_EQ(boxes()[0].caption, "Plotix");
    EXPECT_EQ(boxes()[0].flags, UINT(MB_ICONHAND | MB_OK));
    EXPECT_EQ(boxes()[0].owner, 0);
    EXPECT_EQ(W16LeakCount(), before);
}

TEST_F(Creation, WithoutMemoryForTheRecordItFailsAndFreesWhatItMade) {
    boxes().clear();
    int before = W16LeakCount();
    W16SetAllocFailure(-1, sizeof(GRAPH) - 1);  // the record is the one block this large
    EXPECT_EQ(makeGraph(), 0);
    // The failure is lifted before the first ASSERT, which would return early and leave it
    // switched on for the tests that follow.
    W16ClearAllocFailure();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Initialization error. Probably out of memory.");
    EXPECT_EQ(W16LeakCount(), before);
}

TEST_F(Creation, WithoutAnyMemoryItFailsAndLeavesNothing) {
    boxes().clear();
    int before = W16LeakCount();
    W16SetAllocFailure(0, 0);
    HWND h = makeGraph();
    W16ClearAllocFailure();
    EXPECT_EQ(h, 0);
    // Only the null handle and the leak count are checked here; whether a message appears is left
    // open.
    EXPECT_EQ(W16LeakCount(), before);
}

// ==== The window check =================================================================
class WindowCheck : public EngineTest {};

TEST_F(WindowCheck, EveryExportRefusesAForeignWindow) {
    GRAPH g{};
    CURVE c{};
    TITLE t{};
    PXPOINT p = point(1, 1, 0);
    double x = 1, y = 1;
    using Call = std::function<int(HWND)>;
    // Wrapping each export as a function of the window alone lets one loop run all fifteen. The
    // lambdas capture by reference, so the locals above must outlive the table.
    const std::vector<std::pair<const char*, Call>> calls = {
        {"PXADDPOINTS", [&](HWND h) { return PXADDPOINTS(h, &p, 1); }},
        {"PXADDPOINTSSERIES", [&](HWND h) { return PXADDPOINTSSERIES(h, &p, 1, 1); }},
        {"PXADDCURVESEGMENT", [&](HWND h) { return PXADDCURVESEGMENT(h, &x, &y, 1, 0); }},
        {"PXCLEARBUFFERS", [&](HWND h) { return PXCLEARBUFFERS(h); }},
        {"PXCLEARCURVEBUFFER", [&](HWND h) { return PXCLEARCURVEBUFFER(h, 0); }},
        {"PXSTARTDISPLAYAT", [&](HWND h) { return PXSTARTDISPLAYAT(h, 5); }},
        {"PXGETSETTINGS", [&](HWND h) { return PXGETSETTINGS(h, &g); }},
        {"PXSETSETTINGS", [&](HWND h) { return PXSETSETTINGS(h, &g); }},
        {"PXGETCURVESETTINGS", [&](HWND h) { return PXGETCURVESETTINGS(h, &c, 0); }},
        {"PXSETCURVESETTINGS", [&](HWND h) { return PXSETCURVESETTINGS(h, &c, 0); }},
        {"PXGETTITLE", [&](HWND h) { return PXGETTITLE(h, &t); }},
        {"PXSETTITLE", [&](HWND h) { return PXSETTITLE(h, &t); }},
        {"PXSHOWALLOBJECTS", [&](HWND h) { return PXSHOWALLOBJECTS(h, 1); }},
        {"PXSETBUFFERLENGTH", [&](HWND h) { return PXSETBUFFERLENGTH(h, 10); }},
        {"PXSETNUMCURVES", [&](HWND h) { return PXSETNUMCURVES(h, 3); }},
    };
    // Three kinds of wrong window: the graph's parent, a child of the graph itself, and null. With
    // fifteen exports that makes 45 refusals.
    const HWND foreign[] = {host, record()->hWndDisplay, HWND(0)};
    for (HWND h : foreign)
        for (const auto& [name, call] : calls) {
            // Cleared before each call, so a size of 1 means one message per refusal and not a
            // running total.
            boxes().clear();
            EXPECT_EQ(call(h), 0) << name;
            ASSERT_EQ(boxes().size(), 1u) << name;
            EXPECT_EQ(boxes()[0].text, "This is not a Plotix window") << name;
            EXPECT_EQ(boxes()[0].caption, "Plotix");
        }
    // Nothing of the real graph changed.
    EXPECT_EQ(+settings().numCurves, 0);
}

TEST_F(WindowCheck, TheClassNameIsComparedWithoutCase) {
    // A class of another module that spells the name in lower case and has
    // no record: it passes the name test and fails on the missing record.
    HINSTANCE other = W16RegisterLibrary("ENGINECHECK", nullptr, nullptr, nullptr, 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = hostProc;
    // Windows clears the extra bytes of a new window, so this one holds zero where a graph would
    // have its record.
    wc.cbWndExtra = 2;
    wc.hInstance = other;
    wc.lpszClassName = "plotix";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND lower = CreateWindow("plotix", "", WS_CHILD, 0, 0, 10, 10, host, 0, other, nullptr);
    ASSERT_NE(lower, 0);
    char cls[21];
    GetClassName(lower, cls, sizeof cls);
    ASSERT_STREQ(cls, "plotix");
    boxes().clear();
    EXPECT_EQ(PXCLEARBUFFERS(lower), 0);
    ASSERT_EQ(boxes().size(), 1u);
    // The text differs from "This is not a Plotix window", which shows that the name test passed
    // and the later check refused.
    EXPECT_EQ(boxes()[0].text, "Initialization error...");
    // The window has to go first, because a class cannot be unregistered while a window of it
    // exists.
    DestroyWindow(lower);
    UnregisterClass("plotix", other);
}

// ==== Message routing ===================================================================
class Routing : public EngineTest {};

TEST_F(Routing, ControlColourIsTheWindowGrey) {
    w16test::TinyDC dc(4, 4);
    // The 16-bit form of WM_CTLCOLOR: the device context is in wParam, the control and its type
    // are packed in lParam, and the result is the background brush.
    LRESULT r = SendMessage(graph, WM_CTLCOLOR, dc.dc(),
                            MAKELPARAM(record()->hWndMouseTrack, CTLCOLOR_STATIC));
    EXPECT_EQ(HBRUSH(r), GetStockObject(LTGRAY_BRUSH));
    // The text background must match the brush, or text in the control would stand on a patch of
    // another colour.
    EXPECT_EQ(GetBkColor(dc.dc()), RGB(192, 192, 192));
    EXPECT_EQ(SendMessage(graph, WM_QUERYNEWPALETTE, 0, 0), 1);
    EXPECT_EQ(SendMessage(graph, WM_PALETTECHANGED, host, 0), 0);
}

TEST_F(Routing, TheLegendButtonShowsItsPicture) {
    auto expectPicture = [&](HBITMAP bmp) {
        w16test::TinyDC drawn(64, 40), want(64, 40);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = PXID_SHOWLEGEND;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = record()->hWndShowLegend;
        dis.hDC = drawn.dc();
        SetRect(&dis.rcItem, 0, 0, 64, 40);
        EXPECT_EQ(SendMessage(graph, WM_DRAWITEM, PXID_SHOWLEGEND, reinterpret_cast<LPARAM>(&dis)), 0);
        HDC mem = CreateCompatibleDC(want.dc());
        HGDIOBJ old = SelectObject(mem, bmp);
        // The 63 by 39 picture leaves one column and one row of the 64 by 40 surface uncovered, so
        // the comparison also notices drawing beyond the picture.
        BitBlt(want.dc(), 0, 0, 63, 39, mem, 0, 0, SRCCOPY);
        // The bitmap belongs to the library, so it is selected out again before the memory context
        // is deleted.
        SelectObject(mem, old);
        DeleteDC(mem);
        EXPECT_EQ(drawn.ascii(), want.ascii());
        EXPECT_EQ(drawn.count(RGB(255, 0, 0)), want.count(RGB(255, 0, 0)));
        EXPECT_GT(drawn.count(RGB(255, 0, 0)), 0);  // the red line sample
    };
    expectPicture(HLEGENDBMPS[0]);
    // Setting the flag directly, without a click, shows that the drawing code picks its picture
    // from the record.
    record()->bShowLegend = 1;
    expectPicture(HLEGENDBMPS[1]);
}

TEST_F(Routing, TheLegendButtonShowsAndHidesTheLegend) {
    HWND legend = record()->hWndLegend;
    EXPECT_FALSE(IsWindowVisible(legend));
    EXPECT_EQ(SendMessage(graph, WM_COMMAND, PXID_SHOWLEGEND, MAKELPARAM(record()->hWndShowLegend, BN_CLICKED)), 0);
    EXPECT_EQ(+record()->bShowLegend, 1);
    W16PumpMessages();  // the button redraws, and the legend follows
    EXPECT_TRUE(IsWindowVisible(legend));
    SendMessage(graph, WM_COMMAND, PXID_SHOWLEGEND, MAKELPARAM(record()->hWndShowLegend, BN_CLICKED));
    W16PumpMessages();
    EXPECT_EQ(+record()->bShowLegend, 0);
    EXPECT_FALSE(IsWindowVisible(legend));
}

TEST_F(Routing, OtherButtonCommandsAreQuietForNow) {
    boxes().clear();
    GRAPH before = settings();
    // The three known ids belong to child buttons; 999 stands for an id that no child has.
    for (int id : {PXID_SETTINGS, PXID_PRINT, PXID_UNZOOM, 999})
        EXPECT_EQ(SendMessage(graph, WM_COMMAND, id, MAKELPARAM(0, BN_CLICKED)), 0);
    W16PumpMessages();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(std::memcmp(&before, record().get(), sizeof before), 0);
}

TEST_F(Routing, OnlyTheSlidersChangeNotificationMovesThePlot) {
    ASSERT_EQ(add(0, 1), 1);
    ASSERT_EQ(add(300, 1), 1);
    Slider s = slider();
    // The slider's position is the right edge of the plot. With data from 0 to 300 and a visible
    // range of 100, the edge runs from 0 + 100 = 100 to 300.
    ASSERT_EQ(+s.min, 100.0);
    ASSERT_EQ(+s.max, 300.0);
    double xMax = record()->xMax;
    // Move the slider without the window hearing of it.
    record()->bIngnoreSliderNotify = 1;
    dragSlider(200);
    record()->bIngnoreSliderNotify = 0;
    EXPECT_EQ(+record()->xMax, xMax);
    HWND hScroll = record()->hWndScroll;
    // Code 2 stands for a notification other than GKN_CHANGED: the slider already stands near 200,
    // yet the plot must stay where it is.
    SendMessage(graph, WM_COMMAND, PXID_SCROLL, MAKELPARAM(hScroll, 2));
    EXPECT_EQ(+record()->xMax, xMax);
    SendMessage(graph, WM_COMMAND, PXID_SCROLL, MAKELPARAM(hScroll, GKN_CHANGED));
    // The drag lands on a whole pixel, so the edge can miss 200 by up to a pixel's worth of x. The
    // next check is exact, because the plot takes over the slider's own value.
    EXPECT_NEAR(+record()->xMax, 200.0, onePixel());
    EXPECT_EQ(+slider().pos, +record()->xMax);
}

// ==== Logo metafile =====================================================================
class Logo : public EngineTest {
protected:
    // The logo and its box are globals of the library, not part of a window, so they would carry
    // over into the next test unless reset here.
    void TearDown() override {
        if (HMETAFILELOGO) DeleteMetaFile(HMETAFILELOGO);
        HMETAFILELOGO = 0;
        RECTMETA = RECT{0, 0, 0, 0};
        EngineTest::TearDown();
    }
    static std::vector<char> bytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        // The empty braces make a default iterator, which marks the end of the stream. A file that
        // cannot be opened gives an empty vector.
        return std::vector<char>(std::istreambuf_iterator<char>(f), {});
    }
    static std::string write(const std::string& name, const std::vector<char>& data) {
        std::string path = w16test::outputPath(name);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the path is returned.
        std::ofstream(path, std::ios::binary).write(data.data(), std::streamsize(data.size()));
        return path;
    }
};

TEST_F(Logo, PlaceableMetafileGivesItsBoundingBox) {
    std::string fish = w16test::dataPath("wmf/fish.wmf");
    std::vector<char> file = bytes(fish);
    ASSERT_GT(file.size(), 22u);
    // Reads a signed 16-bit little-endian value: the bytes 7A F2 give 0xF27A, which is -3462. The
    // casts to uint8_t stop a low byte of 0x80 or more from spreading its sign over the high byte.
    auto word = [&](int off) { return int16_t(uint8_t(file[off]) | (uint8_t(file[off + 1]) << 8)); };
    EXPECT_EQ(_FILEISPLACEABLE(fish.c_str()), 1);
    ASSERT_EQ(PXSETWMFLOGO(fish.c_str()), 1);
    EXPECT_NE(HMETAFILELOGO, 0);
    EXPECT_EQ(+RECTMETA.left, word(6));
    EXPECT_EQ(+RECTMETA.top, word(8));
    EXPECT_EQ(+RECTMETA.right, word(10));
    EXPECT_EQ(+RECTMETA.bottom, word(12));
    EXPECT_EQ(+RECTMETA.left, -3462);
    EXPECT_EQ(+RECTMETA.bottom, -2572);
    // The metafile is the file's body: same bytes as the file after its header.
    HMETAFILE copy = HMETAFILELOGO;
    HGLOBAL bits = GetMetaFileBits(copy);
    // GetMetaFileBits turns the metafile into a memory block and its handle is no longer valid, so
    // the global is cleared before an ASSERT or TearDown could lead to deleting it.
    HMETAFILELOGO = 0;
    ASSERT_NE(bits, 0);
    ASSERT_EQ(GlobalSize(bits), file.size() - 22);
    EXPECT_EQ(std::memcmp(GlobalLock(bits), file.data() + 22, file.size() - 22), 0);
    GlobalUnlock(bits);
    GlobalFree(bits);
}

TEST_F(Logo, StandardMetafileGetsTheDefaultBox) {
    std::vector<char> file = bytes(w16test::dataPath("wmf/beef.wmf"));
    // Dropping the first 22 bytes removes the placeable header and leaves a standard metafile.
    std::string plain = write("engine_beef_plain.wmf", std::vector<char>(file.begin() + 22, file.end()));
    EXPECT_EQ(_FILEISPLACEABLE(plain.c_str()), 0);
    // Odd values beforehand prove that loading really sets the default box and does not just leave
    // zeros in place.
    RECTMETA = RECT{1, 2, 3, 4};
    ASSERT_EQ(PXSETWMFLOGO(plain.c_str()), 1);
    EXPECT_NE(HMETAFILELOGO, 0);
    EXPECT_EQ(+RECTMETA.left, 0);
    EXPECT_EQ(+RECTMETA.top, 0);
    EXPECT_EQ(+RECTMETA.right, 200);
    EXPECT_EQ(+RECTMETA.bottom, 100);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Logo, AFileThatFailsKeepsTheOldLogo) {
    std::string fish = w16test::dataPath("wmf/fish.wmf");
    ASSERT_EQ(PXSETWMFLOGO(fish.c_str()), 1);
    HMETAFILE old = HMETAFILELOGO;
    RECT box = RECTMETA;
    std::vector<char> file = bytes(fish);
    const std::string missing = w16test::outputPath("engine_no_such_logo.wmf");
    // Removes a file that an earlier run may have left under this name.
    std::remove(missing.c_str());
    // A header without its body, a body claiming more than 64 KB, and no file.
    std::vector<char> cut(file.begin(), file.begin() + 60);
    std::vector<char> huge = file;
    // In the metafile header mtSize starts at byte 6, low byte first, and counts words. A low word
    // of 0x8000 means at least 32768 * 2 = 65536 bytes, one more than 16 bits can count.
    huge[22 + 6] = 0;
    huge[22 + 7] = char(0x80);  // mtSize 0x8000 words
    const std::string cases[] = {write("engine_cut.wmf", cut), write("engine_huge.wmf", huge), missing};
    for (const std::string& path : cases) {
        boxes().clear();
        EXPECT_EQ(PXSETWMFLOGO(path.c_str()), 0) << path;
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text,
                  "Could not find or open " + path + ".\nOr it is not a valid metafile.");
        EXPECT_EQ(boxes()[0].caption, "Plotix");
        EXPECT_EQ(HMETAFILELOGO, old);
        EXPECT_EQ(+RECTMETA.left, +box.left);
        EXPECT_EQ(+RECTMETA.right, +box.right);
    }
    // Just the old logo remains: no failed attempt may leave a half-loaded metafile or an open
    // file behind.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_METAFILE), 1);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_FILE), 0);
}

// ==== Teardown ==========================================================================
TEST_F(Creation, DestroyingAWindowFreesEverythingItOwns) {
    int counts[W16_OBJ_KINDS];
    // The fixture's own window goes first, so the baseline is taken with that graph gone and its
    // queued messages handled.
    DestroyWindow(graph);
    W16PumpMessages();
    for (int k = 0; k < W16_OBJ_KINDS; ++k) counts[k] = W16ObjectCount(k);

    graph = makeGraph();
    ASSERT_NE(graph, 0);
    // Data on three curves, a refit, a logarithmic axis, a curve with alarms.
    for (int i = 0; i < 300; ++i) {
        // Curve 1 runs between 42 and 50, so all its points lie above the alarm limit of 40 set
        // below.
        PXPOINT pts[3] = {point(i, i % 17, 0), point(i, 50 - i % 9, 1), point(i, 1 + i, 4)};
        ASSERT_EQ(PXADDPOINTS(graph, pts, 3), 1);
    }
    GRAPH g = settings();
    g.bAutoscale = 0;
    // A logarithmic axis needs a lower bound above zero.
    g.yMin = 1;
    g.yMax = 1000;
    g.bLogarithmic = 1;
    g.curves[1].bAlarms = 1;
    g.curves[1].alarmHigh.limit = 40;
    ASSERT_EQ(PXSETSETTINGS(graph, &g), 1);
    ASSERT_EQ(+record()->bLogarithmic, 1);
    // The temporary array lives until the end of the full statement, so the pointer stays valid
    // during the call.
    ASSERT_EQ(PXADDPOINTS(graph, std::array<PXPOINT, 1>{point(300, 7, 2)}.data(), 1), 1);
    // Three saved views, as zooming leaves them.
    for (int i = 0; i < 3; ++i) {
        HGLOBAL z = GlobalAlloc(GHND, sizeof(ZOOM));
        auto* lpz = static_cast<LPZOOM>(GlobalLock(z));
        lpz->xRange = 10 + i;
        // Each new block points to the previous head and then becomes the head, so the chain reads
        // 12, 11, 10 by xRange and ends in the zero handle. The record then owns the blocks.
        lpz->hUnzoom = record()->hUnzoom;
        GlobalUnlock(z);
        record()->hUnzoom = z;
    }
    // Without these two checks the final comparison could pass simply because the window had never
    // held anything extra.
    EXPECT_GT(W16ObjectCount(W16_OBJ_GLOBAL), counts[W16_OBJ_GLOBAL]);
    EXPECT_GT(W16ObjectCount(W16_OBJ_PEN), counts[W16_OBJ_PEN]);

    DestroyWindow(graph);
    // Clears the fixture's handle so that it no longer names a destroyed window.
    graph = 0;
    W16PumpMessages();
    for (int k = 0; k < W16_OBJ_KINDS; ++k)
        EXPECT_EQ(W16ObjectCount(k), counts[k]) << W16ObjKindName(k);
}

}  // namespace
}  // namespace enginetest
