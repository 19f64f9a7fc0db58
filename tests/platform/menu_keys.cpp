// Menus from the keyboard: entering the bar (Alt, F10, Alt+letter),
// moving (arrows, wrapping, into and out of submenus), choosing (Enter,
// mnemonics), leaving (Escape one level at a time, Alt), and the messages
// the window gets meanwhile.
#include "menu_support.h"

namespace menutest {
namespace {

// Each test queues keys with keys() or altKey() and then calls W16PumpMessages(), which works them
// off and runs the whenIdle() steps while the menu waits. The window is made anew for each test by
// SetUp, so menu state carries over only between the cases inside one test.
class MenuKeys : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        main = mainWindow();
        bar = GetMenu(main);
        file = GetSubMenu(bar, 0);
    }
    // The menu has ended by itself: no popup, no capture, no WM_QUIT that
    // an idle menu would have needed.
    void expectClosed(const std::string& what) {
        EXPECT_TRUE(popups().empty()) << what;
        EXPECT_EQ(GetCapture(), 0) << what;
        EXPECT_FALSE(w16::menuTracking()) << what;
        MSG m;
        // The filter WM_QUIT to WM_QUIT looks for that message alone, and PM_REMOVE takes it out,
        // so one failing case does not spoil the next.
        EXPECT_FALSE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) << what << ": the menu waited for more";
    }
    // Hands over the ids in the order they were chosen and empties commands, so a second call
    // reports only what came after the first. An lParam of 0 marks a WM_COMMAND from a menu and
    // not from a control.
    std::vector<UINT> chosen() {
        std::vector<UINT> ids;
        for (const Command& c : commands) {
            EXPECT_EQ(c.msg, UINT(WM_COMMAND));
            EXPECT_EQ(c.lp, 0);
            ids.push_back(c.wp);
        }
        commands.clear();
        return ids;
    }
    HWND main = 0;
    HMENU bar = 0, file = 0;
};

TEST_F(MenuKeys, KeySequencesChooseTheRightItem) {
    // TestMenu: File { Open 101, separator, More { Deep 110 grayed } }, Help 200.
    struct Case {
        const char* name;
        std::function<void()> input;
        // Expected WM_COMMAND ids in order; empty means that nothing may be chosen.
        std::vector<UINT> ids;
    };
    // Traced: in "Alt Down Down Down Enter" the first Down opens File on Open, the second skips
    // the separator to More, the third wraps to Open, and Enter sends 101. In the Escape case only
    // the popup closes, so Right still moves from File to Help and Enter sends 200.
    const std::vector<Case> cases = {
        {"Alt Down Enter", [] { keys({VK_MENU, VK_DOWN, VK_RETURN}); }, {101}},
        {"Alt Enter Enter", [] { keys({VK_MENU, VK_RETURN, VK_RETURN}); }, {101}},
        {"F10 Right Enter", [] { keys({VK_F10, VK_RIGHT, VK_RETURN}); }, {200}},
        {"Alt+F O", [] { altKey('F'); key('O'); }, {101}},
        {"Alt F O", [] { keys({VK_MENU, 'F', 'O'}); }, {101}},
        {"Alt+H", [] { altKey('H'); }, {200}},
        {"Down skips the separator and wraps",
         [] { keys({VK_MENU, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); }, {101}},
        {"Up wraps to the last item, Left and Right in and out of its submenu",
         [] { keys({VK_MENU, VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}); }, {101}},
        {"a grayed item is not chosen",
         [] { keys({VK_MENU, 'F', 'M', VK_RETURN, 'D', VK_ESCAPE, VK_ESCAPE, VK_ESCAPE}); }, {}},
        {"Escape at the bar leaves", [] { keys({VK_MENU, VK_ESCAPE}); }, {}},
        {"Escape closes one level at a time",
         [] { keys({VK_MENU, VK_DOWN, VK_ESCAPE, VK_RIGHT, VK_RETURN}); }, {200}},
        {"Alt again leaves", [] { keys({VK_MENU, VK_DOWN, VK_MENU}); }, {}},
        {"Left passes the system menu and wraps",
         [] { keys({VK_MENU, VK_LEFT, VK_LEFT, VK_RETURN}); }, {200}},
        {"Right on a plain item goes to the next title",
         [] { keys({VK_MENU, VK_DOWN, VK_RIGHT, VK_RETURN}); }, {200}},
        {"an unknown letter keeps the menu", [] { keys({VK_MENU, 'Z', VK_DOWN, VK_RETURN}); }, {101}},
        {"Alt with an unknown letter enters nothing", [] { altKey('Z'); }, {}},
    };
    // All cases share one window, so each must end with the menu closed and commands drained
    // before the next begins.
    for (const Case& c : cases) {
        c.input();
        W16PumpMessages();
        EXPECT_EQ(chosen(), c.ids) << c.name;
        expectClosed(c.name);
    }
}

TEST_F(MenuKeys, KeysInAChildWithTheFocusReachTheWindowsMenu) {
    HWND kid = child(main, "kid", 10, 10, 50, 30);
    SetFocus(kid);
    altKey('F');
    key('O');
    // Alt selects File, Right moves on to Help, and Enter chooses it: 200 after the 101 from
    // Alt+F, O.
    keys({VK_MENU, VK_RIGHT, VK_RETURN});
    W16PumpMessages();
    EXPECT_EQ(chosen(), (std::vector<UINT>{101, 200}));
    expectClosed("from the child");
    EXPECT_EQ(GetFocus(), kid);
}

TEST_F(MenuKeys, EscapeClosesOneLevelAndTheBarStaysSelected) {
    keys({VK_MENU, VK_DOWN, VK_UP, VK_RIGHT});  // File ▸ More ▸ Deep
    RECT wr;
    GetWindowRect(main, &wr);
    POINT title = barItem(main, 0);
    // The item rectangle is relative to the bar, so the bar's left edge is added to get window
    // coordinates. barItem() gives screen coordinates, hence the wr.top taken off below.
    int left = w16::menuObj(bar)->items[0].rect.left + w16::menuBarRect(w16::wnd(main)).left;
    auto titleColour = [&] { return usertest::pixelAt(main, left + 2, title.y - wr.top); };
    // Every step checks one level and then queues the Escape that leads to the next wait. The
    // steps capture locals by reference, so they have to run before the test returns.
    whenIdle([&] {
        ASSERT_EQ(popups().size(), 2u);
        EXPECT_EQ(GetWindowWord(popups()[1], 0), GetSubMenu(file, 2));
        EXPECT_EQ(w16::menuPopupSel(popups()[0]), 2);  // More
        EXPECT_EQ(w16::menuPopupSel(popups()[1]), 0);  // Deep
        key(VK_ESCAPE);
    });
    whenIdle([&] {
        EXPECT_EQ(popups().size(), 1u);
        key(VK_ESCAPE);
    });
    whenIdle([&] {
        EXPECT_TRUE(popups().empty());
        EXPECT_EQ(titleColour(), GetSysColor(COLOR_HIGHLIGHT));  // still in the bar
        EXPECT_EQ(GetCapture(), main);
        key(VK_ESCAPE);
    });
    W16PumpMessages();
    // Without this, a step that never ran would let its checks pass unnoticed.
    EXPECT_EQ(stepsLeft(), 0);
    EXPECT_TRUE(commands.empty());
    expectClosed("three escapes");
    EXPECT_EQ(titleColour(), GetSysColor(COLOR_MENU));
}

TEST_F(MenuKeys, TheWindowHearsTheMenuOpenSelectAndClose) {
    keys({VK_MENU, VK_DOWN, VK_RETURN});
    W16PumpMessages();
    // For a title with a popup, WM_MENUSELECT carries the popup handle in wParam; for a plain item
    // it carries the id. Flags of 0xFFFF with menu 0 report that the menu closed.
    std::vector<Command> expected = {
        {WM_ENTERMENULOOP, FALSE, 0},
        {WM_INITMENU, bar, 0},
        {WM_MENUSELECT, file, MAKELPARAM(MF_POPUP | MF_HILITE, bar)},
        {WM_INITMENUPOPUP, file, MAKELPARAM(0, 0)},
        {WM_MENUSELECT, 101, MAKELPARAM(MF_HILITE, file)},
        {WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0)},
        {WM_EXITMENULOOP, FALSE, 0},
    };
    std::vector<Command> got;
    // WM_ENTERIDLE is left out because it tells of waiting, not of a step in the sequence.
    for (const Command& n : notes)
        if (n.msg != WM_ENTERIDLE) got.push_back(n);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].msg, expected[i].msg) << i;
        EXPECT_EQ(got[i].wp, expected[i].wp) << i;
        EXPECT_EQ(got[i].lp, expected[i].lp) << i;
    }
    // The command comes after the menu has closed.
    EXPECT_EQ(chosen(), std::vector<UINT>{101});
}

TEST_F(MenuKeys, PostedMessagesAndTimersKeepFlowingWhileTheMenuWaits) {
    keys({VK_MENU, VK_DOWN});
    // A timer started while the menu waits fires inside it; the tick ends it.
    rec.behave["main"] = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_TIMER) {
            // One tick is enough: the two Escapes close the File popup and then leave the bar.
            KillTimer(h, 7);
            keys({VK_ESCAPE, VK_ESCAPE});
        }
        return std::nullopt;
    };
    whenIdle([&] {
        PostMessage(main, WM_USER + 5, 0, 0);
        SetTimer(main, 7, 50, nullptr);
    });
    W16PumpMessages();
    EXPECT_EQ(stepsLeft(), 0);
    std::vector<std::string> log = rec.take();
    auto has = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) != log.end(); };
    EXPECT_TRUE(has("main: WM_USER+5"));
    EXPECT_TRUE(has("main: WM_TIMER 7"));
    bool idle = false;
    for (const Command& n : notes) idle = idle || (n.msg == WM_ENTERIDLE && n.wp == MSGF_MENU);
    EXPECT_TRUE(idle);
    expectClosed("escapes");
}

TEST_F(MenuKeys, TheWindowCanAnswerLettersNoItemHas) {
    rec.behave["main"] = [&](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        // nullopt leaves every other message to its usual handling.
        if (msg != WM_MENUCHAR) return std::nullopt;
        EXPECT_EQ(HIWORD(lp), file);
        EXPECT_EQ(LOWORD(lp), UINT(MF_POPUP));
        // The high word is the action and the low word an item position. 'X' gets (0, 2), which
        // picks position 0, Open, so 101 arrives; 'Q' arrives as 'q' and gets (0, 1), which ends
        // the menu without a command.
        return wp == 'q' ? MAKELRESULT(0, 1) : MAKELRESULT(0, 2);  // q closes, others choose item 0
    };
    keys({VK_MENU, VK_DOWN, 'X'});
    W16PumpMessages();
    EXPECT_EQ(chosen(), std::vector<UINT>{101});
    keys({VK_MENU, VK_DOWN, 'Q'});
    W16PumpMessages();
    EXPECT_TRUE(chosen().empty());
    expectClosed("q");
}

TEST_F(MenuKeys, AWindowClosedWhileItsMenuRunsEndsTheMenu) {
    keys({VK_MENU, VK_DOWN, VK_UP, VK_RIGHT});
    // No Escape is queued here, so only the closing of the window can end the menu, with two
    // popups open.
    whenIdle([&] { PostMessage(main, WM_CLOSE, 0, 0); });
    W16PumpMessages();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(stepsLeft(), 0);
    expectClosed("window gone");
    // The bar and its submenus must be gone along with the window.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_MENU), 0);
}

}  // namespace
}  // namespace menutest
