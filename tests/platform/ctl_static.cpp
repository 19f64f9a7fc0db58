// STATIC: text layouts against DrawText, colours from the parent's
// WM_CTLCOLOR, the two-line read-out, fonts, text changes, icons, frames,
// and clicks passing through to the parent.
#include "ctl_support.h"

namespace ctltest {
namespace {

class Static : public ControlTest {};

// The module that holds the icon resources; creating the icon control and loading the second icon
// both need it.
HINSTANCE testInstance() { return GetModuleHandle("W16TESTS"); }

struct Layout {
    DWORD style;
    const char* text;
    UINT format;  // what DrawText must be given to paint the same
};

// Each control is painted on the parent and compared pixel by pixel with DrawText output on a
// bitmap, so wrapping, alignment, prefix underlines and line breaks are all covered without stored
// pictures.
TEST_F(Static, TextStylesDrawAsDrawTextDoes) {
    const Layout cases[] = {
        {SS_LEFT, "&File name that wraps onto more lines", DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_CENTER, "Centred &text\nsecond", DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_RIGHT, "Right", DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFT | SS_NOPREFIX, "A && B &C", DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX},
        {SS_LEFTNOWORDWRAP, "Never wrapped at all, however long", DT_LEFT | DT_EXPANDTABS},
        {SS_SIMPLE, "Simple &one", DT_LEFT | DT_SINGLELINE},
    };
    for (const Layout& c : cases) {
        HWND s = child(parent, "", 10, 10, 120, 60, c.style, 5, "STATIC");
        SetWindowText(s, c.text);
        W16PumpMessages();
        int diff = differences(s, GetSysColor(COLOR_WINDOW), [&](HDC dc) {
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // Text is drawn opaque by default, so the cell background has to match the control's
            // as well as the fill does.
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            // The same 120 by 60 as the control, since wrapping and alignment depend on the
            // rectangle.
            RECT r{0, 0, 120, 60};
            DrawText(dc, c.text, -1, &r, c.format);
        });
        EXPECT_EQ(diff, 0) << c.text;
        // Guards against a match of two empty pictures.
        EXPECT_GT(count(s, GetSysColor(COLOR_WINDOWTEXT)), 0) << c.text;
        // The next case is created at the same place, so this control has to be gone first.
        DestroyWindow(s);
    }
}

TEST_F(Static, ParentColoursAndBrushPaintIt) {
    HWND s = child(parent, "Hello", 10, 10, 80, 30, SS_LEFT, 2, "STATIC");
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    int asked = 0;
    rec.behave["parent"] = [&](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (msg != WM_CTLCOLOR) return std::nullopt;
        ++asked;
        // The 16-bit packing of WM_CTLCOLOR: the control's handle in the low word, the kind of
        // control in the high word, and the DC in wParam.
        EXPECT_EQ(LOWORD(lp), s);
        EXPECT_EQ(HIWORD(lp), CTLCOLOR_STATIC);
        EXPECT_NE(wp, 0);
        SetTextColor(static_cast<HDC>(wp), RGB(0, 0, 255));
        SetBkColor(static_cast<HDC>(wp), RGB(255, 255, 0));
        return green;
    };
    // Forces a paint with the handler in place, whatever was drawn before it was set.
    InvalidateRect(s, nullptr, TRUE);
    W16PumpMessages();
    EXPECT_GE(asked, 1);
    // The last pixel of the 80 by 30 control, away from the text at the top left, so only the
    // brush can have coloured it.
    EXPECT_EQ(at(s, 79, 29), RGB(0, 128, 0));   // the brush fills the background
    EXPECT_GT(count(s, RGB(0, 0, 255)), 10);    // text in the text colour
    EXPECT_GT(count(s, RGB(255, 255, 0)), 10);  // on the text background colour
    EXPECT_EQ(count(s, GetSysColor(COLOR_WINDOW)), 0);
    DestroyWindow(s);
    // Deleted only after the control is gone, because the handler hands out this brush at every
    // paint.
    DeleteObject(green);
}

TEST_F(Static, ReadOutShowsTwoLines) {
    HWND s = child(parent, "x = 12\ny = 34", 10, 10, 100, 60, SS_LEFT, 2, "STATIC");
    W16PumpMessages();
    // Rows with ink form two bands, the second a line height below the first.
    std::vector<bool> ink(60);
    // ink[y] becomes true if any pixel of row y has the text colour.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) ink[size_t(y)] = ink[size_t(y)] || at(s, x, y) == GetSysColor(COLOR_WINDOWTEXT);
    int bands = 0;
    // A band starts at an inked row whose predecessor has no ink; row 0 has none before it. Ink in
    // rows 3 to 12 and 19 to 28, for example, counts as 2.
    for (int y = 0; y < 60; ++y) bands += ink[size_t(y)] && (y == 0 || !ink[size_t(y - 1)]);
    EXPECT_EQ(bands, 2);
    HDC dc = GetDC(s);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(s, dc);
    bool secondLine = false;
    // Looks for ink one line height down: with a tmHeight of 16 these are rows 16 to 31. The bound
    // of 60 keeps the index inside the vector.
    for (int y = tm.tmHeight; y < 2 * tm.tmHeight && y < 60; ++y) secondLine = secondLine || ink[size_t(y)];
    EXPECT_TRUE(secondLine);
    DestroyWindow(s);
}

TEST_F(Static, SetTextAndSetFontRepaint) {
    HWND s = child(parent, "old", 10, 10, 150, 50, SS_LEFT, 3, "STATIC");
    W16PumpMessages();
    // Zero stands for the system font, which the control uses until it is given another.
    EXPECT_EQ(SendMessage(s, WM_GETFONT, 0, 0), 0);
    // A negative height asks for the character height without internal leading, here 30 units.
    HFONT big = CreateFont(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SetWindowText(s, "New");
    SendMessage(s, WM_SETFONT, big, TRUE);
    W16PumpMessages();
    EXPECT_EQ(SendMessage(s, WM_GETFONT, 0, 0), big);
    int diff = differences(s, GetSysColor(COLOR_WINDOW), [&](HDC dc) {
        SelectObject(dc, big);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT r{0, 0, 150, 50};
        DrawText(dc, "New", -1, &r, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS);
        // Takes the font out of the DC again, as a font must not be deleted while it is selected.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
    });
    EXPECT_EQ(diff, 0);
    DestroyWindow(s);
    // WM_SETFONT does not hand over ownership, so the test deletes the font, after the control
    // that uses it.
    DeleteObject(big);
}

TEST_F(Static, DisabledTextIsGrey) {
    HWND s = child(parent, "Off", 10, 10, 60, 30, SS_LEFT, 3, "STATIC");
    EnableWindow(s, FALSE);
    W16PumpMessages();
    EXPECT_EQ(count(s, GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_GT(count(s, GetSysColor(COLOR_GRAYTEXT)), 0);
}

TEST_F(Static, IconStaticLoadsShowsAndFreesItsIcon) {
    // The text "#40" is the number of an icon resource, not a caption. The 5 by 5 size is
    // deliberately wrong: the control must take the size of its icon, 32 by 32.
    HWND s = CreateWindow("STATIC", "#40", WS_CHILD | WS_VISIBLE | SS_ICON, 20, 20, 5, 5, parent,
                          static_cast<HMENU>(4), testInstance(), nullptr);
    ASSERT_NE(s, 0);
    // The count covers all live icons, so the checks in this test hold only if none was left over
    // before it.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_ICON), 1);
    RECT rc;
    GetClientRect(s, &rc);
    EXPECT_EQ(rc.right, 32);
    EXPECT_EQ(rc.bottom, 32);
    W16PumpMessages();
    EXPECT_EQ(at(s, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(at(s, 18, 3), GetSysColor(COLOR_WINDOW));  // transparent: the background shows
    EXPECT_NE(SendMessage(s, STM_GETICON, 0, 0), 0);
    // An icon given with STM_SETICON stays the caller's.
    HICON mine = LoadIcon(testInstance(), "AlphaIcon");
    SendMessage(s, STM_SETICON, mine, 0);
    // Two icons would be alive if the control had kept the one it loaded; the one left is the
    // caller's.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_ICON), 1);  // the control's own one is gone
    W16PumpMessages();
    EXPECT_EQ(at(s, 3, 3), RGB(255, 255, 0));
    DestroyWindow(s);
    // Still 1 after the control is destroyed: it frees what it loaded itself but not an icon it
    // was given, so the test has to destroy that one.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_ICON), 1);
    DestroyIcon(mine);
}

TEST_F(Static, RectanglesAndFrames) {
    struct Case {
        DWORD style;
        int color;
        bool frame;
    } cases[] = {
        {SS_BLACKRECT, COLOR_WINDOWFRAME, false}, {SS_GRAYRECT, COLOR_BTNSHADOW, false},
        {SS_BLACKFRAME, COLOR_WINDOWFRAME, true}, {SS_GRAYFRAME, COLOR_BTNSHADOW, true},
    };
    for (const Case& c : cases) {
        // Red is neither of the tested colours, so it shows where the control did not paint.
        usertest::fillClient(parent, RGB(255, 0, 0));
        HWND s = child(parent, "", 10, 10, 20, 10, c.style, 6, "STATIC");
        W16PumpMessages();
        EXPECT_EQ(at(s, 0, 0), GetSysColor(c.color));
        EXPECT_EQ(at(s, 19, 9), GetSysColor(c.color));
        // The middle of the 20 by 10 control: a frame leaves the parent's red there, a filled
        // rectangle covers it.
        EXPECT_EQ(at(s, 10, 5), c.frame ? RGB(255, 0, 0) : GetSysColor(c.color)) << c.style;
        DestroyWindow(s);
    }
}

TEST_F(Static, ClicksGoToTheParent) {
    HWND s = child(parent, "label", 10, 10, 60, 20, SS_LEFT, 2, "STATIC");
    W16PumpMessages();
    // Empties the log, so that what creating and painting the windows recorded is out of the way.
    rec.take();
    click(s, 5, 5);
    auto log = rec.take();
    // Point 5,5 of a label placed at 10,10 is 15,15 for the parent: the message has to arrive in
    // the parent's coordinates.
    EXPECT_NE(std::find(log.begin(), log.end(), "parent: WM_LBUTTONDOWN 15,15"), log.end());
}

}  // namespace
}  // namespace ctltest
