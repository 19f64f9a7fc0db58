// Menus with the mouse: clicking titles and items, moving across the bar,
// hovering, clicking outside; the system menu; TrackPopupMenu.
#include "menu_support.h"

namespace menutest {
namespace {

class MenuMouse : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        main = mainWindow();
    }
    void expectClosed() {
        EXPECT_TRUE(popups().empty());
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_FALSE(w16::menuTracking());
        MSG m;
        EXPECT_FALSE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the menu waited for more";
    }
    std::vector<std::string> buttons() {
        std::vector<std::string> v;
        for (const std::string& l : rec.take())
            if (l.find("BUTTON") != std::string::npos) v.push_back(l);
        return v;
    }
    // The system-menu box of the caption (screen).
    POINT sysBox() {
        RECT wr;
        GetWindowRect(main, &wr);
        int f = GetSystemMetrics(SM_CXFRAME);
        POINT p{static_cast<int16_t>(wr.left + f + 5), static_cast<int16_t>(wr.top + f + 5)};
        EXPECT_EQ(SendMessage(main, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTSYSMENU);
        return p;
    }
    HWND main = 0;
};

TEST_F(MenuMouse, ClickingFileThenOpenSendsOneCommand) {
    click(barItem(main, 0));
    whenIdle([&] {
        ASSERT_EQ(popups().size(), 1u);
        EXPECT_EQ(GetWindowWord(popups()[0], 0), GetSubMenu(GetMenu(main), 0));
        click(popupItem(popups()[0], 0));
    });
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (Command{WM_COMMAND, 101, 0}));
    expectClosed();
    // The press on the title started the menu; the clicks after it went to
    // the menu, none to the window.
    EXPECT_EQ(buttons(), std::vector<std::string>{"main: WM_NCLBUTTONDOWN ht=5"});
}

TEST_F(MenuMouse, GrayedItemsSeparatorsAndTheOpenTitleSendNothing) {
    click(barItem(main, 0));
    whenIdle([&] { click(popupItem(popups().at(0), 1)); });  // the separator
    whenIdle([&] { click(popupItem(popups().at(0), 2)); });  // More: opens, not chosen
    whenIdle([&] {
        ASSERT_EQ(popups().size(), 2u);
        click(popupItem(popups()[1], 0));  // Deep, grayed
    });
    whenIdle([&] {
        EXPECT_EQ(popups().size(), 2u);  // still open
        click(barItem(main, 0));         // the open title closes the menu
    });
    W16PumpMessages();
    EXPECT_EQ(stepsLeft(), 0);
    EXPECT_TRUE(commands.empty());
    expectClosed();
}

TEST_F(MenuMouse, MovingAcrossTheBarSwitchesPopupsAndHoverHighlights) {
    HMENU wide = LoadMenu(inst, "WideMenu");
    HMENU old = GetMenu(main);
    SetMenu(main, wide);
    DestroyMenu(old);
    click(barItem(main, 0));  // Edit
    whenIdle([&] {
        EXPECT_EQ(GetWindowWord(popups().at(0), 0), GetSubMenu(wide, 0));
        moveTo(barItem(main, 1));  // View
    });
    whenIdle([&] {
        ASSERT_EQ(popups().size(), 1u);
        EXPECT_EQ(GetWindowWord(popups()[0], 0), GetSubMenu(wide, 1));
        EXPECT_EQ(w16::menuPopupSel(popups()[0]), -1);  // opened by the mouse: nothing selected
        moveTo(popupItem(popups()[0], 2));  // Grid
    });
    whenIdle([&] {
        EXPECT_EQ(w16::menuPopupSel(popups().at(0)), 2);
        RECT r;
        GetWindowRect(popups()[0], &r);
        moveTo(POINT{static_cast<int16_t>(r.right + 30), static_cast<int16_t>(r.bottom + 30)});
    });
    whenIdle([&] {
        EXPECT_EQ(w16::menuPopupSel(popups().at(0)), -1);  // off the menu
        click(popupItem(popups()[0], 3));  // Status bar: disabled
    });
    whenIdle([&] {
        EXPECT_EQ(popups().size(), 1u);
        click(popupItem(popups().at(0), 2));
    });
    W16PumpMessages();
    EXPECT_EQ(stepsLeft(), 0);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, 312u);
    expectClosed();
    // A title without a popup is chosen by clicking it.
    click(barItem(main, 2));
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1], (Command{WM_COMMAND, 399, 0}));
    expectClosed();
}

TEST_F(MenuMouse, PressDragReleaseChoosesInOneMove) {
    POINT title = barItem(main, 0);
    W16InjectMouseButton(title.x, title.y, 1, TRUE);
    whenIdle([&] {
        POINT open = popupItem(popups().at(0), 0);
        W16InjectMouseMove(open.x, open.y);
        W16InjectMouseButton(open.x, open.y, 1, FALSE);
    });
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, 101u);
    expectClosed();
}

TEST_F(MenuMouse, AClickOutsideClosesTheMenuAndIsNotPassedOn) {
    click(barItem(main, 0));
    whenIdle([&] {
        POINT in{0, 0};
        ClientToScreen(main, &in);
        click(POINT{static_cast<int16_t>(in.x + 200), static_cast<int16_t>(in.y + 100)});
    });
    W16PumpMessages();
    EXPECT_TRUE(commands.empty());
    expectClosed();
    EXPECT_EQ(buttons(), std::vector<std::string>{"main: WM_NCLBUTTONDOWN ht=5"});
}

TEST_F(MenuMouse, TheSystemMenuCloseReachesTheWindow) {
    // By the keyboard: Alt+Space, then C.
    altKey(VK_SPACE);
    whenIdle([&] {
        HWND p = popups().at(0);
        EXPECT_EQ(GetWindowWord(p, 0), GetSystemMenu(main, FALSE));
        EXPECT_EQ(w16::menuPopupSel(p), 0);
        RECT r, wr;
        GetWindowRect(p, &r);
        GetWindowRect(main, &wr);
        EXPECT_LT(r.left - wr.left, 10);  // under the box
        key('C');
    });
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (Command{WM_SYSCOMMAND, SC_CLOSE, 0}));
    EXPECT_FALSE(IsWindow(main));  // DefWindowProc closed it
    expectClosed();

    // By the mouse: the box, then Close.
    main = mainWindow();
    commands.clear();
    click(sysBox());
    whenIdle([&] { click(popupItem(popups().at(0), 6)); });
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].msg, UINT(WM_SYSCOMMAND));
    EXPECT_EQ(commands[0].wp, UINT(SC_CLOSE));
    EXPECT_FALSE(IsWindow(main));
    expectClosed();

    // A double click on the box.
    main = mainWindow();
    commands.clear();
    click(sysBox());
    whenIdle([&] { click(sysBox()); });
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, UINT(SC_CLOSE));
    EXPECT_FALSE(IsWindow(main));

    // Grayed system commands are not chosen: Restore of a normal window.
    main = mainWindow();
    commands.clear();
    altKey(VK_SPACE);
    whenIdle([&] { keys({'R', VK_ESCAPE, VK_ESCAPE}); });
    W16PumpMessages();
    EXPECT_TRUE(commands.empty());
    // Maximize is.
    altKey(VK_SPACE);
    whenIdle([&] { key('X'); });
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, UINT(SC_MAXIMIZE));
    EXPECT_TRUE(IsZoomed(main));
    expectClosed();
}

TEST_F(MenuMouse, TrackPopupMenuShowsTheMenuWhereAskedAndPostsTheChoice) {
    HMENU pop = CreatePopupMenu();
    AppendMenu(pop, MF_STRING, 11, "&First");
    AppendMenu(pop, MF_STRING, 12, "&Second");
    AppendMenu(pop, MF_STRING | MF_GRAYED, 13, "&Third");
    whenIdle([&] {
        ASSERT_EQ(popups().size(), 1u);
        RECT r;
        GetWindowRect(popups()[0], &r);
        EXPECT_EQ(r.right, 200);
        EXPECT_EQ(r.top, 100);
        click(popupItem(popups()[0], 1));
    });
    EXPECT_TRUE(TrackPopupMenu(pop, TPM_RIGHTALIGN, 200, 100, 0, main, nullptr));
    EXPECT_TRUE(commands.empty());  // posted, not yet delivered
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (Command{WM_COMMAND, 12, 0}));
    expectClosed();

    // By the keyboard; the first Down selects the first item.
    keys({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_TRUE(TrackPopupMenu(pop, TPM_CENTERALIGN, 100, 100, 0, main, nullptr));
    W16PumpMessages();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].wp, 12u);

    // A click in the kept rectangle leaves it open; outside closes it.
    RECT keep{0, 0, 50, 50};
    whenIdle([&] { click(POINT{10, 10}); });
    whenIdle([&] {
        EXPECT_EQ(popups().size(), 1u);
        click(POINT{60, 60});
    });
    EXPECT_TRUE(TrackPopupMenu(pop, 0, 100, 100, 0, main, &keep));
    EXPECT_EQ(stepsLeft(), 0);
    expectClosed();

    // Kept on the screen at the edges; Escape closes it.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    whenIdle([&] {
        RECT r;
        GetWindowRect(popups().at(0), &r);
        EXPECT_EQ(r.right, sw);
        EXPECT_EQ(r.bottom, sh);
        key(VK_ESCAPE);
    });
    EXPECT_TRUE(TrackPopupMenu(pop, 0, sw - 5, sh - 5, 0, main, nullptr));
    W16PumpMessages();
    EXPECT_EQ(commands.size(), 2u);
    expectClosed();
    EXPECT_FALSE(TrackPopupMenu(0x7777, 0, 0, 0, 0, main, nullptr));
    DestroyMenu(pop);
}

}  // namespace
}  // namespace menutest
