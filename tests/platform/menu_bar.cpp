// Menu bars in windows: the class menu, the client area the bar takes,
// drawing, SetMenu/DrawMenuBar recomputing the frame, wrapping, and the
// menu going with its window.
#include "menu_support.h"

#include <w16/headless.h>

#include "pixels.h"

namespace menutest {
namespace {

using Log = std::vector<std::string>;

class MenuBar : public MenuTest {};

int clientHeight(HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    return rc.bottom;
}

// Screen y of the client top of a window.
int clientTop(HWND h) {
    POINT p{0, 0};
    ClientToScreen(h, &p);
    return p.y;
}

TEST_F(MenuBar, TheClassMenuTakesARowAboveTheClientArea) {
    HWND plain = mainWindow("Rec");
    HWND with = mainWindow();
    ASSERT_NE(GetMenu(with), 0);
    EXPECT_EQ(GetMenu(plain), 0);
    EXPECT_EQ(GetMenuItemCount(GetMenu(with)), 2);
    EXPECT_EQ(clientHeight(plain) - clientHeight(with), GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(clientTop(with) - clientTop(plain), GetSystemMetrics(SM_CYMENU));
    // AdjustWindowRect agrees with the frame the window got.
    RECT want{0, 0, 100, 50};
    AdjustWindowRect(&want, WS_OVERLAPPEDWINDOW, TRUE);
    RECT wr, cr;
    GetWindowRect(with, &wr);
    GetClientRect(with, &cr);
    EXPECT_EQ((wr.bottom - wr.top) - cr.bottom, (want.bottom - want.top) - 50);
    // A menu given to CreateWindow wins over the class menu.
    HMENU own = CreateMenu();
    AppendMenu(own, MF_STRING, 1, "&Only");
    HWND given = mainWindow("MenuRec", WS_OVERLAPPEDWINDOW, own);
    EXPECT_EQ(GetMenu(given), own);
}

TEST_F(MenuBar, TheBarIsDrawnInTheClassicLook) {
    HWND h = mainWindow();
    w16::IRect bar = w16::menuBarRect(w16::wnd(h));
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar.height(), GetSystemMetrics(SM_CYMENU));
    W16SaveWindowPNG(h, w16test::outputPath("menu_bar.png").c_str());
    COLORREF menu = GetSysColor(COLOR_MENU), text = GetSysColor(COLOR_MENUTEXT);
    int textPixels = 0, menuPixels = 0;
    for (int y = bar.top; y < bar.bottom - 1; ++y)
        for (int x = bar.left; x < bar.right; ++x) {
            COLORREF c = usertest::pixelAt(h, x, y);
            textPixels += c == text;
            menuPixels += c == menu;
        }
    EXPECT_GT(textPixels, 20);
    EXPECT_GT(menuPixels, bar.width() * (bar.height() - 1) * 3 / 4);
    // A line closes the bar off from the client area.
    for (int x = bar.left; x < bar.right; x += 17)
        EXPECT_EQ(usertest::pixelAt(h, x, bar.bottom - 1), GetSysColor(COLOR_WINDOWFRAME)) << x;
    // "&File": the F is underlined; a row under the letters holds text colour
    // only below the F.
    POINT file = barItem(h, 0);
    RECT wr;
    GetWindowRect(h, &wr);
    int fx = file.x - wr.left, underline = -1;
    for (int y = bar.top + bar.height() / 2; y < bar.bottom - 1 && underline < 0; ++y) {
        int run = 0;
        for (int x = fx - 20; x < fx + 20; ++x) run += usertest::pixelAt(h, x, y) == text;
        if (run >= 4) underline = y;
    }
    EXPECT_GT(underline, 0) << "no underline under the mnemonic";

    // Grayed titles are embossed: grey text with a light shadow.
    EnableMenuItem(GetMenu(h), 200, MF_BYCOMMAND | MF_GRAYED);
    DrawMenuBar(h);
    W16PumpMessages();
    POINT help = barItem(h, 1);
    int grey = 0, light = 0, black = 0;
    for (int y = help.y - 8; y < help.y + 8; ++y)
        for (int x = help.x - 14; x < help.x + 14; ++x) {
            COLORREF c = usertest::pixelAt(h, x - wr.left, y - wr.top);
            grey += c == GetSysColor(COLOR_GRAYTEXT);
            light += c == GetSysColor(COLOR_BTNHIGHLIGHT);
            black += c == text;
        }
    EXPECT_GT(grey, 10);
    EXPECT_GT(light, 5);
    EXPECT_EQ(black, 0);
}

TEST_F(MenuBar, SetMenuAndDrawMenuBarRecomputeTheFrame) {
    HWND h = mainWindow();
    HMENU cls = GetMenu(h);
    int withBar = clientHeight(h);
    rec.ignored.erase(WM_NCCALCSIZE);
    ASSERT_TRUE(SetMenu(h, 0));
    EXPECT_EQ(clientHeight(h), withBar + GetSystemMetrics(SM_CYMENU));
    Log log = rec.take();
    auto has = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) != log.end(); };
    EXPECT_TRUE(has("main: WM_NCCALCSIZE"));
    RECT cr;
    GetClientRect(h, &cr);
    EXPECT_TRUE(has("main: WM_SIZE " + std::to_string(cr.right) + "x" + std::to_string(cr.bottom)));
    EXPECT_TRUE(IsMenu(cls));  // SetMenu leaves the old menu alive

    // Titles that do not fit wrap to more rows; DrawMenuBar picks that up.
    ASSERT_TRUE(SetMenu(h, cls));
    EXPECT_EQ(clientHeight(h), withBar);
    for (const char* t : {"&Alpha", "&Bravo", "&Charlie", "&Delta", "&Echo", "&Foxtrot", "&Golf"})
        AppendMenu(cls, MF_STRING, 500, t);
    DrawMenuBar(h);
    EXPECT_LT(clientHeight(h), withBar);
    EXPECT_EQ((withBar - clientHeight(h)) % GetSystemMetrics(SM_CYMENU), 0);
    w16::IRect bar = w16::menuBarRect(w16::wnd(h));
    EXPECT_EQ(bar.height(), withBar - clientHeight(h) + GetSystemMetrics(SM_CYMENU));
    // The wrapped titles sit on the second row.
    POINT first = barItem(h, 0), last = barItem(h, GetMenuItemCount(cls) - 1);
    EXPECT_GT(last.y, first.y);
    W16SaveWindowPNG(h, w16test::outputPath("menu_bar_wrapped.png").c_str());
    // Child windows have no menu.
    HWND kid = child(h, "kid", 0, 0, 10, 10);
    EXPECT_FALSE(SetMenu(kid, cls));
    EXPECT_FALSE(SetMenu(h, 0x7777));
}

TEST_F(MenuBar, TheMenuGoesWithItsWindow) {
    HWND h = mainWindow();
    EXPECT_EQ(W16ObjectCount(W16_OBJ_MENU), 3);
    HMENU sys = GetSystemMenu(h, FALSE);
    ASSERT_NE(sys, 0);
    EXPECT_EQ(GetSystemMenu(h, FALSE), sys);  // the same copy
    EXPECT_EQ(W16ObjectCount(W16_OBJ_MENU), 4);
    DestroyWindow(h);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_MENU), 0);
    // A menu set aside with SetMenu stays the program's.
    h = mainWindow();
    HMENU cls = GetMenu(h);
    SetMenu(h, 0);
    DestroyWindow(h);
    EXPECT_TRUE(IsMenu(cls));
    DestroyMenu(cls);
    // Reverting drops the copy.
    h = mainWindow("Rec");
    ASSERT_NE(GetSystemMenu(h, FALSE), 0);
    EXPECT_EQ(GetSystemMenu(h, TRUE), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_MENU), 0);
    DestroyWindow(h);
}

TEST_F(MenuBar, TheSystemMenuFollowsTheWindowState) {
    HWND h = mainWindow();
    HMENU sys = GetSystemMenu(h, FALSE);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(sys); ++i) ids.push_back(GetMenuItemID(sys, i));
    EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}));
    EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND), 0u);
    ShowWindow(h, SW_SHOWMAXIMIZED);
    sys = GetSystemMenu(h, FALSE);
    EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(sys, SC_SIZE, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetSystemMenu(child(h, "kid", 0, 0, 5, 5), FALSE), 0);
}

}  // namespace
}  // namespace menutest
