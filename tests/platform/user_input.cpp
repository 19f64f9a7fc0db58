// Input routing: mouse to the window under the pointer or the capture
// window, disabled windows, hit testing, focus, keyboard and characters,
// double clicks, cursors, activation, scroll bars.
#include "user_support.h"

namespace usertest {
namespace {

using Log = std::vector<std::string>;

// Drops each entry that contains one of the given substrings anywhere, the window name included,
// and keeps the rest in order. Tests use it to leave out notifications they don't check, so the
// exact comparison covers just the messages that matter.
Log without(const Log& log, std::initializer_list<const char*> dropped) {
    Log out;
    for (const std::string& l : log) {
        bool drop = false;
        for (const char* d : dropped) drop = drop || l.find(d) != std::string::npos;
        if (!drop) out.push_back(l);
    }
    return out;
}

class Input : public UserTest {
protected:
    // The pump and the take() at the end flush what creating the two windows produced. Without
    // them each test's exact log comparison would start with leftover creation messages.
    void SetUp() override {
        UserTest::SetUp();
        // A top-level window at (50, 50) with a child whose client origin is
        // at (60, 60) on the screen.
        main = popup("main", 50, 50, 100, 100);
        kid = child(main, "kid", 10, 10, 20, 20);
        W16PumpMessages();
        rec.take();
    }
    // Takes screen coordinates. Press and release are both queued before the pump runs, so the
    // release is already waiting while the press is being handled.
    void click(int x, int y, int button = 1) {
        W16InjectMouseButton(x, y, button, TRUE);
        W16InjectMouseButton(x, y, button, FALSE);
        W16PumpMessages();
    }
    HWND main = 0, kid = 0;
};

TEST_F(Input, MouseGoesToTheWindowUnderThePointerInClientCoordinates) {
    // The kid's client origin is (60, 60), so the screen point (65, 67) arrives as 5,7.
    W16InjectMouseMove(65, 67);
    W16PumpMessages();
    EXPECT_EQ(rec.take(), (Log{"kid: WM_MOUSEMOVE 5,7"}));
    click(65, 67);
    // The parent is told of the press before the kid gets it, and in its own client coordinates:
    // 65 - 50 = 15 and 67 - 50 = 17. The release brings no such notice.
    EXPECT_EQ(rec.take(), (Log{"main: WM_PARENTNOTIFY WM_LBUTTONDOWN 15,17", "kid: WM_LBUTTONDOWN 5,7",
                               "kid: WM_LBUTTONUP 5,7"}));
    MSG m;
    // Button 2 is the right one. The point lies in main but outside the kid, which spans 60 to 80
    // on the screen. The message is fetched by hand because its raw fields are checked, and the
    // log doesn't show them.
    W16InjectMouseButton(120, 55, 2, TRUE);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(m.hwnd, main);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(m.wParam, MK_RBUTTON);
    // GetMessagePos keeps the screen position of the message last retrieved, not the client
    // coordinates found in lParam.
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(120, 55)));
    W16InjectMouseButton(120, 55, 2, FALSE);
    W16PumpMessages();
    // Outside every window: nobody hears of it.
    rec.take();
    click(500, 500);
    EXPECT_EQ(rec.take(), Log{});
    // The pointer itself still moves, although no window received a message.
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 500);
}

TEST_F(Input, CaptureGetsEverythingWithNegativeCoordinatesOutside) {
    // A hook sees the message after it has been logged. Returning nullopt leaves the message to
    // the normal handling, so the hook can add a side effect without hiding anything from the log.
    rec.behave["kid"] = [](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_LBUTTONDOWN) SetCapture(h);
        if (msg == WM_LBUTTONUP) ReleaseCapture();
        return std::nullopt;
    };
    // All five events are queued before the first is dispatched, yet the capture is set while the
    // press is handled. The test therefore needs the target window to be chosen on retrieval, not
    // on injection. With the kid's origin at (60, 60), the point (40, 45) becomes -20,-15 and
    // (300, 300) becomes 240,240.
    W16InjectMouseButton(61, 61, 1, TRUE);
    W16InjectMouseMove(40, 45);     // outside the kid and its parent
    W16InjectMouseMove(300, 300);   // outside everything
    W16InjectMouseButton(300, 300, 1, FALSE);
    W16InjectMouseMove(120, 120);   // no capture any more
    W16PumpMessages();
    EXPECT_EQ(without(rec.take(), {"PARENTNOTIFY"}),
              (Log{"kid: WM_LBUTTONDOWN 1,1", "kid: WM_MOUSEMOVE -20,-15", "kid: WM_MOUSEMOVE 240,240",
                   "kid: WM_LBUTTONUP 240,240", "main: WM_MOUSEMOVE 70,70"}));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Input, CaptureGivenToTheParentOnButtonDown) {
    rec.behave["kid"] = [](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_LBUTTONDOWN) SetCapture(GetParent(h));
        return std::nullopt;
    };
    // The press still belongs to the kid; the move after it goes to main, relative to main's
    // origin: 30 - 50 = -20 and 65 - 50 = 15. No release is injected and the hook never lets go,
    // so the capture is still held at the end.
    W16InjectMouseButton(65, 65, 1, TRUE);
    W16InjectMouseMove(30, 65);
    W16PumpMessages();
    EXPECT_EQ(without(rec.take(), {"PARENTNOTIFY"}),
              (Log{"kid: WM_LBUTTONDOWN 5,5", "main: WM_MOUSEMOVE -20,15"}));
    EXPECT_EQ(GetCapture(), main);
}

TEST_F(Input, DisabledWindowsAndTheirDescendantsGetNoMouseInput) {
    EnableWindow(kid, FALSE);
    // WM_ENABLE is sent, not posted, so it is in the log without a pump.
    EXPECT_EQ(rec.take(), (Log{"kid: WM_ENABLE 0"}));
    click(65, 65);
    W16InjectMouseMove(66, 66);
    W16PumpMessages();
    EXPECT_EQ(rec.take(), Log{});  // not even to the parent
    EnableWindow(kid, TRUE);
    EnableWindow(main, FALSE);
    rec.take();
    click(65, 65);  // the kid is enabled, its parent is not
    click(120, 120);
    EXPECT_EQ(rec.take(), Log{});
    // IsWindowEnabled reports the window's own flag. The kid counts as enabled even while its
    // disabled parent keeps the mouse away from it.
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_TRUE(IsWindowEnabled(kid));
    EnableWindow(main, TRUE);
    rec.take();
    click(65, 65);
    EXPECT_EQ(without(rec.take(), {"PARENTNOTIFY"}), (Log{"kid: WM_LBUTTONDOWN 5,5", "kid: WM_LBUTTONUP 5,5"}));
}

TEST_F(Input, TransparentHitTestPassesToTheWindowBelow) {
    // The glass covers main's whole client area and is raised above the kid, so it is the first
    // candidate at every point there. The click can reach the kid only because the hook answers
    // HTTRANSPARENT.
    HWND glass = child(main, "glass", 0, 0, 100, 100, 0, 0, "Rec");
    BringWindowToTop(glass);
    W16PumpMessages();
    rec.behave["glass"] = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_NCHITTEST) return HTTRANSPARENT;
        return std::nullopt;
    };
    rec.take();
    click(65, 65);
    EXPECT_EQ(without(rec.take(), {"PARENTNOTIFY"}), (Log{"kid: WM_LBUTTONDOWN 5,5", "kid: WM_LBUTTONUP 5,5"}));
    EXPECT_EQ(WindowFromPoint(POINT{65, 65}), glass);  // hit testing is the input's business
}

TEST_F(Input, FocusMovesWithKillThenSet) {
    HWND other = child(main, "other", 40, 10, 20, 20);
    rec.take();
    // SetFocus returns the previous owner. That is main here, which received the focus when it was
    // created as the active window.
    EXPECT_EQ(SetFocus(kid), main);
    EXPECT_EQ(SetFocus(other), kid);
    // Each message names the other party: WM_KILLFOCUS the window that gains the focus,
    // WM_SETFOCUS the one that lost it.
    EXPECT_EQ(rec.take(), (Log{"main: WM_KILLFOCUS kid", "kid: WM_SETFOCUS main", "kid: WM_KILLFOCUS other",
                               "other: WM_SETFOCUS kid"}));
    EXPECT_EQ(GetFocus(), other);
    ShowWindow(other, SW_HIDE);  // a hidden window gives the focus to its parent
    EXPECT_EQ(GetFocus(), main);
    EnableWindow(main, FALSE);
    // Main has no parent to hand the focus to, so disabling it leaves no focus window at all.
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(Input, KeysGoToTheFocusAndTranslateToCharacters) {
    SetFocus(kid);
    rec.take();
    bool shiftSeen = false;
    rec.behave["kid"] = [&](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        // A negative GetKeyState means the key is down. The release of Shift is already queued
        // when this runs, so the check passes only if the key state follows the messages retrieved
        // so far and not the latest injected input.
        if (msg == WM_CHAR && wp == '@') shiftSeen = GetKeyState(VK_SHIFT) < 0;
        return std::nullopt;
    };
    W16InjectKey('A', TRUE);
    W16InjectKey('A', FALSE);
    W16InjectKey(VK_SHIFT, TRUE);
    W16InjectKey('2', TRUE);
    W16InjectKey('2', FALSE);
    W16InjectKey(VK_SHIFT, FALSE);
    // An injected character arrives as a lone WM_CHAR, with no key messages around it.
    W16InjectChar('z');
    W16PumpMessages();
    // 0x41 is the A key, which gives a lower-case a without Shift. 0x32 is the 2 key, which gives
    // @ with Shift down. Shift itself, 0x10, produces no character.
    EXPECT_EQ(rec.take(), (Log{"kid: WM_KEYDOWN 0x41", "kid: WM_CHAR a", "kid: WM_KEYUP 0x41",
                               "kid: WM_KEYDOWN 0x10", "kid: WM_KEYDOWN 0x32", "kid: WM_CHAR @",
                               "kid: WM_KEYUP 0x32", "kid: WM_KEYUP 0x10", "kid: WM_CHAR z"}));
    EXPECT_TRUE(shiftSeen);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // With Alt held keys become system keys.
    W16InjectKey(VK_MENU, TRUE);
    W16InjectKey('X', TRUE);
    W16InjectKey('X', FALSE);
    W16InjectKey(VK_MENU, FALSE);
    W16PumpMessages();
    // 0x12 is Alt and 0x58 is X. The character becomes WM_SYSCHAR too, and Alt's own press and
    // release are also reported as system keys.
    EXPECT_EQ(rec.take(), (Log{"kid: WM_SYSKEYDOWN 0x12", "kid: WM_SYSKEYDOWN 0x58", "kid: WM_SYSCHAR x",
                               "kid: WM_SYSKEYUP 0x58", "kid: WM_SYSKEYUP 0x12"}));
}

TEST_F(Input, DoubleClicksNeedTheClassStyleAndTheTime) {
    HWND dbl = child(main, "dbl", 50, 50, 20, 20, 0, 0, "RecDbl");
    W16PumpMessages();
    rec.take();
    // The child's client origin is (100, 100) on the screen, hence 5,5. The second press comes 100
    // ms after the first and counts as a double click; the third comes 1000 ms later and is a
    // plain press again.
    click(105, 105);
    W16AdvanceClock(100);
    click(105, 105);
    W16AdvanceClock(1000);
    click(105, 105);
    EXPECT_EQ(without(rec.take(), {"PARENTNOTIFY"}),
              (Log{"dbl: WM_LBUTTONDOWN 5,5", "dbl: WM_LBUTTONUP 5,5", "dbl: WM_LBUTTONDBLCLK 5,5",
                   "dbl: WM_LBUTTONUP 5,5", "dbl: WM_LBUTTONDOWN 5,5", "dbl: WM_LBUTTONUP 5,5"}));
    // The clock doesn't move between these clicks, so time can't be what keeps them apart; the
    // class style is.
    click(65, 65);
    click(65, 65);  // no CS_DBLCLKS: two presses
    EXPECT_EQ(without(rec.take(), {"PARENTNOTIFY"}),
              (Log{"kid: WM_LBUTTONDOWN 5,5", "kid: WM_LBUTTONUP 5,5", "kid: WM_LBUTTONDOWN 5,5",
                   "kid: WM_LBUTTONUP 5,5"}));
    DestroyWindow(dbl);
}

TEST_F(Input, SetCursorAsksTheParentThenUsesTheClassCursor) {
    WNDCLASS wc{};
    wc.lpfnWndProc = recordProc;
    wc.hCursor = LoadCursor(0, IDC_CROSS);
    wc.lpszClassName = "Cross";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND plot = CreateWindow("Cross", "plot", WS_CHILD | WS_VISIBLE, 50, 10, 20, 20, main, 0, 0, nullptr);
    W16PumpMessages();
    rec.take();
    // WM_SETCURSOR is normally kept out of the log, so it has to be let through for this test.
    rec.ignored.erase(WM_SETCURSOR);
    W16InjectMouseMove(105, 65);
    W16PumpMessages();
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_CROSS));
    Log log = rec.take();
    ASSERT_EQ(log.size(), 3u);
    // The plot's default handling passes the question on to main, which is why main's entry comes
    // second. Neither window sets a cursor, so the plot's class cursor is used.
    EXPECT_EQ(log[0], "plot: WM_SETCURSOR");
    EXPECT_EQ(log[1], "main: WM_SETCURSOR");  // the parent is asked first
    EXPECT_EQ(log[2], "plot: WM_MOUSEMOVE 5,5");
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    EXPECT_EQ(SetCursor(wait), LoadCursor(0, IDC_CROSS));
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait);  // shared
    EXPECT_FALSE(DestroyCursor(wait));
    // The window has to go first: a class can't be unregistered while a window of it exists.
    DestroyWindow(plot);
    EXPECT_TRUE(UnregisterClass("Cross", 0));
    EXPECT_EQ(W16ObjectCount(W16_OBJ_CURSOR), 0);
}

TEST_F(Input, ClickingAnInactiveWindowActivatesIt) {
    HWND second = popup("second", 300, 50, 50, 50);
    W16PumpMessages();
    EXPECT_EQ(GetActiveWindow(), second);
    rec.take();
    click(120, 120);
    // The old window is deactivated before main is activated, then the focus moves, and only then
    // does the press arrive. WM_ACTIVATE carries 0 for inactive and 2 for activation by a mouse
    // click.
    EXPECT_EQ(rec.take(), (Log{"second: WM_NCACTIVATE 0", "second: WM_ACTIVATE 0", "main: WM_NCACTIVATE 1",
                               "main: WM_ACTIVATE 2", "second: WM_KILLFOCUS main", "main: WM_SETFOCUS second",
                               "main: WM_LBUTTONDOWN 70,70", "main: WM_LBUTTONUP 70,70"}));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(Input, CloseBoxClosesTheWindow) {
    HWND w = CreateWindow("Rec", "framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 100, 0, 0, 0, nullptr);
    W16PumpMessages();
    RECT r;
    GetWindowRect(w, &r);
    int f = GetSystemMetrics(SM_CXFRAME);
    // Steps inward from the top right corner, past the sizing frame and 3 pixels further, to land
    // on the close box whatever the frame width is.
    click(r.right - f - 3, r.top + f + 3);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(Input, ScrollBarClicksBecomeScrollMessages) {
    HWND list = child(main, "list", 0, 40, 60, 50, WS_VSCROLL | WS_BORDER);
    SetScrollRange(list, SB_VERT, 0, 10, FALSE);
    W16PumpMessages();
    rec.take();
    RECT r;
    GetWindowRect(list, &r);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Half a bar width in from the right edge hits the bar, and 3 pixels above the bottom hits its
    // lower arrow.
    click(r.right - bar / 2, r.bottom - 3);  // the lower arrow
    // ht=7 is HTVSCROLL. The arrow sends SB_LINEDOWN (1) and the release SB_ENDSCROLL (8). After
    // that the capture must be free again.
    EXPECT_EQ(without(rec.take(), {"PARENTNOTIFY", "NCMOUSE"}),
              (Log{"list: WM_NCLBUTTONDOWN ht=7", "list: WM_VSCROLL 1", "list: WM_VSCROLL 8"}));
    EXPECT_EQ(GetCapture(), 0);
}

}  // namespace
}  // namespace usertest
