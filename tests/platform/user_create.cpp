// Window creation and destruction: message order, failures, relations,
// text and words, leak accounting.
#include "user_support.h"

namespace usertest {
namespace {

using Log = std::vector<std::string>;

// Tests here read the recorder's log: take() returns the lines since the last call and empties it.
// Lines and the behave handlers go by the title a window was created with. A handler that returns
// a value answers the message; nullopt lets the usual handling go on.
class Creation : public UserTest {};

// Size and position are reported before the window is shown, and activation and focus come inside
// the showing, between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. Code that reacts to
// WM_SETFOCUS therefore already knows its size.
TEST_F(Creation, TopLevelWindowMessagesInOrder) {
    HWND h = popup("main", 10, 20, 100, 50);
    ASSERT_NE(h, 0);
    EXPECT_EQ(rec.take(), (Log{"main: WM_NCCREATE", "main: WM_CREATE", "main: WM_SIZE 100x50",
                               "main: WM_MOVE 10,20", "main: WM_SHOWWINDOW 1",
                               "main: WM_WINDOWPOSCHANGING", "main: WM_ERASEBKGND",
                               "main: WM_NCACTIVATE 1", "main: WM_ACTIVATE 1", "main: WM_SETFOCUS",
                               "main: WM_WINDOWPOSCHANGED"}));
    // The background is erased while the window is shown, but WM_PAINT comes only once messages
    // are pumped.
    W16PumpMessages();
    EXPECT_EQ(rec.take(), (Log{"main: WM_PAINT"}));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
    // Destruction hides the window first. Activation and focus are lost during that step, so they
    // are already gone when WM_DESTROY arrives.
    DestroyWindow(h);
    EXPECT_EQ(rec.take(), (Log{"main: WM_WINDOWPOSCHANGING",
                               "main: WM_NCACTIVATE 0", "main: WM_ACTIVATE 0", "main: WM_KILLFOCUS",
                               "main: WM_WINDOWPOSCHANGED", "main: WM_DESTROY", "main: WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(h));
}


// The parent is told of the new child after its WM_CREATE, WM_SIZE and WM_MOVE but before it is
// shown. At the end the parent is told first, before the child is hidden.
TEST_F(Creation, ChildWindowMessagesAndParentNotification) {
    HWND main = popup("main", 0, 0, 200, 100);
    W16PumpMessages();  // while main still has to paint, the child's erase waits for it
    rec.take();
    HWND c = child(main, "c", 5, 6, 30, 20, 0, 7);
    ASSERT_NE(c, 0);
    EXPECT_EQ(rec.take(), (Log{"c: WM_NCCREATE", "c: WM_CREATE", "c: WM_SIZE 30x20", "c: WM_MOVE 5,6",
                               "main: WM_PARENTNOTIFY WM_CREATE c", "c: WM_SHOWWINDOW 1",
                               "c: WM_WINDOWPOSCHANGING", "c: WM_ERASEBKGND",
                               "c: WM_WINDOWPOSCHANGED"}));
    EXPECT_EQ(GetDlgCtrlID(c), 7);
    EXPECT_EQ(GetWindowWord(c, GWW_ID), 7);
    EXPECT_EQ(GetParent(c), main);
    // Without notification the parent hears nothing, neither now nor at the end.
    HWND quiet = CreateWindowEx(WS_EX_NOPARENTNOTIFY, "Rec", "quiet", WS_CHILD, 0, 0, 5, 5, main,
                                static_cast<HMENU>(8), 0, nullptr);
    DestroyWindow(quiet);
    for (const std::string& line : rec.take()) EXPECT_EQ(line.find("main:"), std::string::npos) << line;
    DestroyWindow(c);
    // The uncovered parent area is erased before the change is reported.
    EXPECT_EQ(rec.take(), (Log{"main: WM_PARENTNOTIFY WM_DESTROY c", "c: WM_WINDOWPOSCHANGING",
                               "main: WM_ERASEBKGND", "c: WM_WINDOWPOSCHANGED", "c: WM_DESTROY",
                               "c: WM_NCDESTROY"}));
}

TEST_F(Creation, CreateStructCarriesTheArguments) {
    int param = 42;
    CREATESTRUCT seen{};
    rec.behave["w"] = [&](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        // Copied here because the structure behind lParam can be relied on only while the message
        // is handled.
        if (msg == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCT*>(lp);
        return std::nullopt;
    };
    // The class is registered under the name "Rec"; the lower-case spelling here works because
    // class names ignore case.
    HWND h = CreateWindowEx(WS_EX_TOPMOST, "rec", "w", WS_POPUP | WS_BORDER, 3, 4, 50, 60, 0, 0, 9, &param);
    ASSERT_NE(h, 0);
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.hInstance, 9);
    EXPECT_EQ(seen.style, static_cast<LONG>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_TOPMOST));
    EXPECT_EQ(seen.x, 3);
    EXPECT_EQ(seen.cy, 60);
    EXPECT_STREQ(seen.lpszName, "w");
    RECT rc;
    GetClientRect(h, &rc);
    EXPECT_EQ(rc.right, 48);  // the border takes a pixel each side
    EXPECT_EQ(rc.bottom, 58);
    EXPECT_FALSE(IsWindowVisible(h));
    DestroyWindow(h);
}

// The handler makes a child, a property and a timer before it refuses with -1. Creation then has
// to undo all three, although the window never gets WM_DESTROY itself.
TEST_F(Creation, FailureFromCreateLeavesNothing) {
    HWND inner = 0;
    rec.behave["bad"] = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_CREATE) return std::nullopt;
        inner = CreateWindow("Rec", "inner", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, h, 0, 0, nullptr);
        SetProp(h, "p", 1);
        SetTimer(h, 1, 100, nullptr);
        return -1;
    };
    HWND main = popup("main", 0, 0, 100, 100);
    rec.take();
    HWND bad = child(main, "bad", 0, 0, 50, 50);
    EXPECT_EQ(bad, 0);
    // Shows that the inner window did exist, so that the IsWindow check after it means destroyed
    // and not never made.
    EXPECT_NE(inner, 0);
    EXPECT_FALSE(IsWindow(inner));
    // The child made during WM_CREATE is destroyed in full (notifications go
    // up the whole parent chain); the failed window gets WM_NCDESTROY only
    // and its parent hears nothing of it.
    EXPECT_EQ(rec.take(), (Log{"bad: WM_NCCREATE", "bad: WM_CREATE", "inner: WM_NCCREATE",
                               "inner: WM_CREATE", "inner: WM_SIZE 10x10", "inner: WM_MOVE 0,0",
                               "bad: WM_PARENTNOTIFY WM_CREATE inner",
                               "main: WM_PARENTNOTIFY WM_CREATE inner", "inner: WM_SHOWWINDOW 1",
                               "inner: WM_WINDOWPOSCHANGING", "inner: WM_WINDOWPOSCHANGED",
                               "bad: WM_PARENTNOTIFY WM_DESTROY inner",
                               "main: WM_PARENTNOTIFY WM_DESTROY inner", "inner: WM_WINDOWPOSCHANGING",
                               "inner: WM_WINDOWPOSCHANGED", "inner: WM_DESTROY", "inner: WM_NCDESTROY",
                               "bad: WM_NCDESTROY"}));
    // The one window left is main.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_WINDOW), 1);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PROP), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_TIMER), 0);
    EXPECT_EQ(GetWindow(main, GW_CHILD), 0);
}

// Refusing at WM_NCCREATE ends everything at once: not even WM_NCDESTROY follows, unlike a -1 from
// WM_CREATE, after which WM_NCDESTROY is still sent.
TEST_F(Creation, FailureFromNcCreateSendsNoDestroy) {
    rec.behave["no"] = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_NCCREATE) return FALSE;
        return std::nullopt;
    };
    EXPECT_EQ(popup("no", 0, 0, 10, 10), 0);
    EXPECT_EQ(rec.take(), (Log{"no: WM_NCCREATE"}));
    EXPECT_EQ(W16ObjectCount(W16_OBJ_WINDOW), 0);
}

TEST_F(Creation, AFailingChildLeavesItsParentAlive) {
    rec.behave["kid"] = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE) return -1;
        return std::nullopt;
    };
    // Starts as a non-zero value, so the 0 expected below proves that the nested creation ran and
    // failed.
    HWND made = 1;
    rec.behave["main"] = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE) made = CreateWindow("Rec", "kid", WS_CHILD, 0, 0, 5, 5, h, 0, 0, nullptr);
        return std::nullopt;
    };
    HWND main = popup("main", 0, 0, 50, 50);
    EXPECT_NE(main, 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_WINDOW), 1);
}

// A child needs a living parent: both no parent and a handle that names no window are refused, and
// neither attempt leaves a window object behind.
TEST_F(Creation, MissingClassOrParentFails) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow("Rec", "", WS_CHILD, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow("Rec", "", WS_CHILD, 0, 0, 1, 1, 0x1234, 0, 0, nullptr), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_WINDOW), 0);
}

TEST_F(Creation, DestructionOrderParentFirstThenNcDestroyChildrenFirst) {
    HWND main = popup("main", 0, 0, 100, 100);
    HWND a = child(main, "a", 0, 0, 50, 50);
    child(a, "a1", 0, 0, 10, 10);
    child(main, "b", 50, 0, 50, 50);
    rec.take();
    DestroyWindow(main);
    Log log;
    // "DESTROY" also matches WM_NCDESTROY, which is wanted, and the parent notifications, which
    // are not and are filtered out.
    for (const std::string& l : rec.take())
        if (l.find("DESTROY") != std::string::npos && l.find("PARENTNOTIFY") == std::string::npos) log.push_back(l);
    // WM_DESTROY walks the tree from the top: main, a, a1, b. WM_NCDESTROY comes in a second pass
    // from the leaves, so a parent's last message follows those of its children.
    EXPECT_EQ(log, (Log{"main: WM_DESTROY", "a: WM_DESTROY", "a1: WM_DESTROY", "b: WM_DESTROY",
                        "a1: WM_NCDESTROY", "a: WM_NCDESTROY", "b: WM_NCDESTROY", "main: WM_NCDESTROY"}));
}

TEST_F(Creation, DestroyReleasesCaptureFocusTimersAndProperties) {
    HWND main = popup("main", 0, 0, 100, 100);
    HWND c = child(main, "c", 0, 0, 50, 50);
    SetFocus(c);
    SetCapture(c);
    SetTimer(c, 1, 10, nullptr);
    SetProp(c, "hGraph", 5);
    SetProp(c, MAKEINTATOM(77), 6);
    // Still queued when the window is destroyed; it must vanish with the window and not be
    // delivered later.
    PostMessage(c, WM_USER, 0, 0);
    bool sawWindowAlive = false;
    // Properties are removed only after WM_DESTROY has been handled, so a procedure can still
    // fetch its data there, here by a differently cased name.
    rec.behave["c"] = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Still whole while WM_DESTROY runs.
        if (msg == WM_DESTROY) sawWindowAlive = IsWindow(h) && GetProp(h, "HGRAPH") == 5;
        return std::nullopt;
    };
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PROP), 2);
    DestroyWindow(c);
    EXPECT_TRUE(sawWindowAlive);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetFocus(), main);  // focus goes to the parent
    EXPECT_EQ(W16ObjectCount(W16_OBJ_TIMER), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PROP), 0);
    rec.take();
    // Enough time for the 10 ms timer to come due ten times. No line for c may appear, from the
    // timer or from the posted message.
    W16AdvanceClock(100);
    for (const std::string& l : rec.take()) EXPECT_EQ(l.find("c:"), std::string::npos) << l;
}

TEST_F(Creation, AThousandWindowsLeaveEveryCountAtZero) {
    HWND main = popup("main", 0, 0, 400, 300, WS_CLIPCHILDREN);
    // Nothing here reads the log, so recording is off while thousands of messages pass.
    rec.enabled = false;
    for (int round = 0; round < 2; ++round) {
        std::vector<HWND> kids;
        for (int i = 0; i < 1000; ++i) {
            // A grid of 40 columns and 25 rows of 10 pixel cells: child 41 lands at (10, 10) and
            // the last one, 999, at (390, 240), inside the 400 by 300 parent.
            HWND c = child(main, "k", i % 40 * 10, i / 40 * 10, 10, 10, WS_CLIPSIBLINGS, i + 1);
            ASSERT_NE(c, 0);
            SetProp(c, "x", static_cast<HANDLE>(i));
            // A hundred timers per round, and ten device contexts taken and released right away.
            if (i % 10 == 0) SetTimer(c, 1, 50, nullptr);
            if (i % 100 == 0) ReleaseDC(c, GetDC(c));
            kids.push_back(c);
        }
        InvalidateRect(main, nullptr, TRUE);
        // Goes past the 50 ms period, so the timers come due before their windows are destroyed.
        W16AdvanceClock(60);
        // The first round destroys the children one by one and keeps main for the second, where
        // they go along with their parent. Both paths must free the same things.
        if (round == 0) {
            for (HWND c : kids) DestroyWindow(c);
        } else {
            DestroyWindow(main);
        }
    }
    EXPECT_EQ(W16LeakCount(), 0) << W16LeakReport();
}

TEST_F(Creation, DefaultPlacementForTopLevelWindows) {
    // CW_USEDEFAULT as x and as width leaves position and size to the system; the zeros for y and
    // height are not used then. Both windows get three quarters of the screen.
    HWND a = CreateWindow("Rec", "a", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, 0, nullptr);
    HWND b = CreateWindow("Rec", "b", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, 0, nullptr);
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_EQ(ra.right - ra.left, GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
    EXPECT_EQ(rb.bottom - rb.top, GetSystemMetrics(SM_CYSCREEN) * 3 / 4);
    EXPECT_NE(ra.left, rb.left);  // cascaded
    // An overlapped window always has a caption and clips its siblings.
    EXPECT_EQ(GetWindowLong(a, GWL_STYLE) & (WS_CAPTION | WS_CLIPSIBLINGS), WS_CAPTION | WS_CLIPSIBLINGS);
    RECT rc;
    GetClientRect(a, &rc);
    // The client area loses the sizing frame on both sides.
    EXPECT_EQ(rc.right, ra.right - ra.left - 2 * GetSystemMetrics(SM_CXFRAME));
    // In height the caption is lost too, less one border line, because the SM_CYCAPTION metric
    // includes a line that it shares with the frame.
    EXPECT_EQ(rc.bottom, ra.bottom - ra.top - 2 * GetSystemMetrics(SM_CYFRAME) -
                             (GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER)));
}

// The default procedure turns the system command into WM_CLOSE and answers that by destroying the
// window. The recorder writes the command in decimal, hence to_string.
TEST_F(Creation, CloseAndSystemCloseDestroyThroughTheDefaults) {
    HWND h = popup("main", 0, 0, 50, 50, WS_CAPTION | WS_SYSMENU);
    rec.take();
    PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    W16PumpMessages();
    EXPECT_FALSE(IsWindow(h));
    Log log = rec.take();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "main: WM_SYSCOMMAND " + std::to_string(SC_CLOSE));
    EXPECT_EQ(log[1], "main: WM_CLOSE");
}

// ---- Classes ----------------------------------------------------------------------

class Classes : public UserTest {};

TEST_F(Classes, NamesIgnoreCaseAndPrivateClassesBelongToTheirInstance) {
    // The same name is registered for instances 11 and 12, as two separate classes. The global
    // class also belongs to 11, but can be found from other instances.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 11;
    wc.lpszClassName = "BtnWC";
    wc.cbWndExtra = 6;
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);  // once per instance
    wc.hInstance = 12;
    ASSERT_NE(RegisterClass(&wc), 0);  // another instance may have its own
    WNDCLASS global{};
    global.lpfnWndProc = DefWindowProc;
    global.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    global.hInstance = 11;
    global.lpszClassName = "Plotix";
    global.cbClsExtra = 4;
    ASSERT_NE(RegisterClass(&global), 0);

    WNDCLASS info{};
    EXPECT_TRUE(GetClassInfo(11, "BTNWC", &info));
    EXPECT_EQ(info.cbWndExtra, 6);
    // Instance 13 has no class of this name, and the private ones of 11 and 12 are not offered to
    // it. CreateWindow below follows the same lookup.
    EXPECT_FALSE(GetClassInfo(13, "btnwc", &info));
    EXPECT_TRUE(GetClassInfo(13, "PLOTIX", &info));  // global: found from anywhere
    EXPECT_EQ(info.style, static_cast<UINT>(CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW));

    EXPECT_EQ(CreateWindow("btnwc", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 13, nullptr), 0);
    HWND h = CreateWindow("BTNWC", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 12, nullptr);
    ASSERT_NE(h, 0);
    HWND g = CreateWindow("PLOTIX", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 99, nullptr);
    ASSERT_NE(g, 0);
    char name[32];
    // The result counts characters without the terminator. With room for 4, three characters and
    // the terminator fit, and the result is 3.
    EXPECT_EQ(GetClassName(g, name, sizeof name), 6);
    EXPECT_STREQ(name, "Plotix");
    EXPECT_EQ(GetClassName(g, name, 4), 3);
    EXPECT_STREQ(name, "Plo");

    EXPECT_EQ(GetClassWord(h, GCW_CBWNDEXTRA), 6);
    // Four class bytes hold words at offsets 0 and 2. A word at offset 3 would need bytes 3 and 4,
    // and byte 4 is past the end, so reading there gives 0.
    EXPECT_EQ(SetClassWord(g, 2, 0xBEEF), 0);
    EXPECT_EQ(GetClassWord(g, 2), 0xBEEF);
    EXPECT_EQ(GetClassWord(g, 3), 0);  // past the class bytes
    EXPECT_EQ(GetClassLongPtr(g, GCL_WNDPROC), reinterpret_cast<LPARAM>(&DefWindowProc));

    EXPECT_FALSE(UnregisterClass("btnwc", 12));  // a window still uses it
    // Both windows must go before their classes can be unregistered.
    DestroyWindow(h);
    DestroyWindow(g);
    // A class can be used from other instances and still be unregistered only by the one that
    // registered it: 99 made a window of it, but 11 owns it.
    EXPECT_FALSE(UnregisterClass("plotix", 99));  // only the registering instance
    EXPECT_TRUE(UnregisterClass("plotix", 11));
    EXPECT_TRUE(UnregisterClass("btnwc", 12));
    EXPECT_TRUE(UnregisterClass("btnwc", 11));
    EXPECT_FALSE(GetClassInfo(11, "BtnWC", &info));
}

TEST_F(Classes, WindowWordsAndLongsAtByteOffsets) {
    WNDCLASS wc{};
    wc.lpfnWndProc = recordProc;
    wc.lpszClassName = "Words";
    wc.style = CS_GLOBALCLASS;
    // The ten bytes are used in full: a word at 0, a long at 2 to 5 and a long at 6 to 9.
    wc.cbWndExtra = 10;
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND main = popup("main", 0, 0, 50, 50);
    HWND h = CreateWindow("Words", "w", WS_CHILD, 0, 0, 5, 5, main, static_cast<HMENU>(513), 7, nullptr);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GetWindowWord(h, 0), 0);  // zeroed
    EXPECT_EQ(SetWindowWord(h, 0, 0x1234), 0);
    EXPECT_EQ(SetWindowWord(h, 0, 0x5678), 0x1234);
    SetWindowLong(h, 2, 0x11223344);
    SetWindowLong(h, 6, -2);
    EXPECT_EQ(GetWindowLong(h, 2), 0x11223344);
    // The long 0x11223344 is stored as 44 33 22 11 from offset 2, so the word at 2 is 0x3344 and
    // the word at 4 is 0x1122.
    EXPECT_EQ(GetWindowWord(h, 2), 0x3344);  // little-endian bytes, as the platform's
    EXPECT_EQ(GetWindowWord(h, 4), 0x1122);
    EXPECT_EQ(GetWindowLong(h, 6), -2);
    // A long at 7 would cover bytes 7 to 10, and the word at 9 bytes 9 and 10. Either one crosses
    // the end, and the answer is 0, not a partial value.
    EXPECT_EQ(GetWindowLong(h, 7), 0);  // would pass the end
    EXPECT_EQ(GetWindowWord(h, 9), 0);
    // For a child window the menu argument of CreateWindow is its control id, here 513.
    EXPECT_EQ(GetWindowWord(h, GWW_ID), 513);
    EXPECT_EQ(GetWindowWord(h, GWW_HINSTANCE), 7);
    EXPECT_EQ(GetWindowWord(h, GWW_HWNDPARENT), main);
    LONG style = GetWindowLong(h, GWL_STYLE);
    EXPECT_EQ(style & WS_CHILD, WS_CHILD);
    SetWindowLong(h, GWL_STYLE, style | 0x4000);  // class-specific low bits
    EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & 0x4000, 0x4000);
    // Subclassing with the native procedure.
    LPARAM old = SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LPARAM>(&DefWindowProc));
    // The setter answers the procedure it replaced, which a subclass needs in order to pass
    // messages on.
    EXPECT_EQ(old, reinterpret_cast<LPARAM>(&recordProc));
    EXPECT_EQ(GetWindowLongPtr(h, GWL_WNDPROC), reinterpret_cast<LPARAM>(&DefWindowProc));
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass("Words", 0));
}

// ---- Text, fonts, properties ------------------------------------------------------------

class WindowData : public UserTest {};

TEST_F(WindowData, TextGoesThroughTheWindowProcedure) {
    HWND h = popup("first", 0, 0, 10, 10);
    char buf[16];
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "first");
    rec.take();
    SetWindowText(h, "a longer caption");
    EXPECT_EQ(rec.take(), (Log{"first: WM_SETTEXT"}));
    EXPECT_EQ(GetWindowTextLength(h), 16);
    // The size includes the terminator: 6 leaves room for five characters, "a lon".
    EXPECT_EQ(GetWindowText(h, buf, 6), 5);
    EXPECT_STREQ(buf, "a lon");
    // A procedure answering WM_GETTEXT itself is what callers see.
    rec.behave["first"] = [](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (msg != WM_GETTEXT) return std::nullopt;
        // wParam is the size of the caller's buffer, so the copy is bounded by it. The 4 returned
        // is the length GetWindowText reports.
        lstrcpyn(reinterpret_cast<char*>(lp), "mine", wp);
        return 4;
    };
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "mine");
    // The handler above still answers WM_GETTEXT with "mine", yet the window is found by its
    // stored caption: FindWindow doesn't ask the procedure.
    EXPECT_EQ(FindWindow("REC", "a longer caption"), h);
    EXPECT_EQ(FindWindow(nullptr, "nothing"), 0);
}

TEST_F(WindowData, FontIsKeptPerWindowByDefault) {
    HWND h = popup("w", 0, 0, 10, 10);
    // 0 means that no font was set for this window. Setting one changes what is reported here, not
    // the system font.
    EXPECT_EQ(SendMessage(h, WM_GETFONT, 0, 0), 0);  // the system font
    HFONT f = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessage(h, WM_SETFONT, f, 0);
    EXPECT_EQ(SendMessage(h, WM_GETFONT, 0, 0), f);
}

TEST_F(WindowData, PropertiesByNameWithoutCase) {
    HWND h = popup("w", 0, 0, 10, 10);
    EXPECT_TRUE(SetProp(h, "hGraph", 0x1234));
    EXPECT_TRUE(SetProp(h, "LlpAI", 0xFFFF));
    // Replacing keeps the count at two. The entry also keeps its place and its first spelling, so
    // the enumeration below lists "hGraph" first.
    EXPECT_TRUE(SetProp(h, "HGRAPH", 0x4321));  // same name: replaced
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PROP), 2);
    EXPECT_EQ(GetProp(h, "hgraph"), 0x4321);
    EXPECT_EQ(GetProp(h, "llpai"), 0xFFFF);
    EXPECT_EQ(GetProp(h, "missing"), 0);
    std::vector<std::string> seen;
    // The callback has no parameter for caller data, and a lambda that captures can't become a
    // plain function pointer. A static pointer is how it reaches the vector.
    static std::vector<std::string>* sink;
    sink = &seen;
    EnumProps(h, [](HWND, LPCSTR name, HANDLE) -> BOOL {
        sink->push_back(name);
        return TRUE;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"hGraph", "LlpAI"}));
    EXPECT_EQ(RemoveProp(h, "HGraph"), 0x4321);
    // Removing hands back the stored value; a second removal finds nothing and gives 0.
    EXPECT_EQ(RemoveProp(h, "HGraph"), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PROP), 1);
    DestroyWindow(h);  // takes the leftover with it
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PROP), 0);
}

// ---- Relations ----------------------------------------------------------------------------

class Relations : public UserTest {};

TEST_F(Relations, ChildrenKeepCreationOrderAndTopmostStaysAbove) {
    HWND main = popup("main", 0, 0, 100, 100);
    HWND display = child(main, "display", 0, 0, 50, 50, WS_CLIPSIBLINGS);
    // Made second, yet listed first: topmost siblings form a group ahead of the others. Ordinary
    // children are added after those already there, so strip follows display.
    HWND legend = child(main, "legend", 10, 10, 20, 20, 0, 0, "Rec", WS_EX_TOPMOST);
    HWND strip = child(main, "strip", 0, 50, 100, 10);
    EXPECT_EQ(GetWindow(main, GW_CHILD), legend);  // topmost first
    EXPECT_EQ(GetWindow(legend, GW_HWNDNEXT), display);
    EXPECT_EQ(GetWindow(display, GW_HWNDNEXT), strip);
    EXPECT_EQ(GetWindow(strip, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetWindow(strip, GW_HWNDFIRST), legend);
    EXPECT_EQ(GetWindow(legend, GW_HWNDLAST), strip);
    // The top for an ordinary window is the place just below the topmost group, so display stays
    // behind legend.
    BringWindowToTop(display);
    EXPECT_EQ(GetWindow(main, GW_CHILD), legend);
    EXPECT_EQ(GetWindow(legend, GW_HWNDNEXT), display);
    BringWindowToTop(strip);
    EXPECT_EQ(GetNextWindow(legend, GW_HWNDNEXT), strip);
    // HWND_BOTTOM moves a topmost window only to the end of its own group. Since legend is alone
    // in it, nothing changes.
    SetWindowPos(legend, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(main), legend);  // still above the others
    // Topmost has to be given up first; after that HWND_BOTTOM really puts legend last, leaving
    // strip, display, legend.
    SetWindowPos(legend, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(legend, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(main, GW_CHILD), strip);
    EXPECT_EQ(GetWindow(strip, GW_HWNDLAST), legend);
}

TEST_F(Relations, ParentsOwnersAndDescendants) {
    HWND main = popup("main", 0, 0, 100, 100);
    HWND a = child(main, "a", 0, 0, 50, 50);
    HWND a1 = child(a, "a1", 0, 0, 10, 10);
    HWND b = child(main, "b", 50, 0, 50, 50);
    // A child can't own a window, so a1 is replaced by its top-level ancestor, main. Ownership is
    // not parenthood either: IsChild(main, owned) stays false.
    HWND owned = CreateWindow("Rec", "owned", WS_POPUP, 0, 0, 10, 10, a1, 0, 0, nullptr);
    EXPECT_EQ(GetParent(a1), a);
    EXPECT_EQ(GetParent(main), 0);
    EXPECT_EQ(GetParent(owned), main);  // the owner is the top-level window
    EXPECT_EQ(GetWindow(owned, GW_OWNER), main);
    EXPECT_TRUE(IsChild(main, a1));
    EXPECT_FALSE(IsChild(a, b));
    EXPECT_FALSE(IsChild(main, owned));
    std::vector<HWND> seen;
    EnumChildWindows(main, [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    // Depth first: a's own child comes before a's sibling b.
    EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));
    // Answers the former parent. The window stays visible under its new one.
    EXPECT_EQ(SetParent(a1, b), a);
    EXPECT_EQ(GetParent(a1), b);
    EXPECT_TRUE(IsWindowVisible(a1));
    // Owned windows go with their owner.
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(Relations, DesktopIsTheRootOfTopLevelWindows) {
    HWND d = GetDesktopWindow();
    EXPECT_NE(d, 0);
    HWND main = popup("main", 0, 0, 10, 10);
    // Parent 0 stands for the desktop here, so both this and GW_CHILD of the desktop window find
    // main.
    EXPECT_EQ(GetTopWindow(0), main);
    EXPECT_EQ(GetWindow(d, GW_CHILD), main);
    RECT rc;
    GetWindowRect(d, &rc);
    EXPECT_EQ(rc.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(W16ObjectCount(W16_OBJ_WINDOW), 1);  // the desktop is not counted
}

}  // namespace
}  // namespace usertest
