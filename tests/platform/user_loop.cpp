// The message loop: sending and posting, retrieval order and filters, quit,
// nested loops, timers on the virtual clock, waiting and the idle hook.
#include "user_support.h"

#include "backends/backend.h"

namespace usertest {
namespace {

using Log = std::vector<std::string>;

class Loop : public UserTest {
protected:
    // Clears the creation messages out of the queue and the log, so that tests can count and
    // compare exactly what they post themselves.
    void SetUp() override {
        UserTest::SetUp();
        main = popup("main", 0, 0, 50, 50);
        W16PumpMessages();
        rec.take();
    }
    HWND main = 0;
};

TEST_F(Loop, SendMessageIsAReentrantCall) {
    rec.enabled = false;
    // The handler calls itself through SendMessage before it returns. The pair (wp, lp) goes (3,
    // 5), (2, 10), (1, 20), (0, 40); the innermost call returns 40 and each of the three outer
    // ones adds 1.
    rec.behave["main"] = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (msg != WM_USER) return std::nullopt;
        if (wp == 0) return lp;
        return SendMessage(h, WM_USER, wp - 1, lp * 2) + 1;
    };
    EXPECT_EQ(SendMessage(main, WM_USER, 3, 5), 43);  // 5·2·2·2 + 3
    // The 32-bit result survives; pointers travel in lParam.
    static double value = 2.5;
    rec.behave["main"] = [](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        // The result needs more than 16 bits, so a truncated return value would fail the
        // comparison.
        if (msg == WM_USER + 100) return *reinterpret_cast<double*>(lp) == 2.5 ? 0x12345678 : 0;
        return std::nullopt;
    };
    EXPECT_EQ(SendMessage(main, WM_USER + 100, 0, reinterpret_cast<LPARAM>(&value)), 0x12345678);
    // Sending to a handle that names no window returns 0.
    EXPECT_EQ(SendMessage(0x7777, WM_USER, 0, 0), 0);
    EXPECT_FALSE(InSendMessage());
}

TEST_F(Loop, RetrievalOrderIsPostedThenPaintThenTimer) {
    // The sources are set up in the reverse of the expected order: timer, paint, then posted
    // messages. The log can therefore come out right only by priority, not by arrival.
    SetTimer(main, 1, 10, nullptr);
    // Moves the clock on the backend without dispatching anything, unlike W16AdvanceClock, which
    // delivers the timers as they come due.
    w16::backend().advanceClock(10);
    InvalidateRect(main, nullptr, FALSE);
    PostMessage(main, WM_USER + 1, 0, 0);
    PostMessage(main, WM_USER + 2, 0, 0);
    W16PumpMessages();
    EXPECT_EQ(rec.take(), (Log{"main: WM_USER+1", "main: WM_USER+2", "main: WM_PAINT", "main: WM_TIMER 1"}));
    KillTimer(main, 1);
}

TEST_F(Loop, PeekMessageFiltersAndLeavesMessagesWhenAsked) {
    HWND kid = child(main, "kid", 0, 0, 5, 5);
    HWND other = popup("other", 100, 0, 5, 5);
    W16PumpMessages();
    rec.take();
    PostMessage(other, WM_USER + 1, 0, 0);
    PostMessage(kid, WM_USER + 2, 0, 0);
    PostMessage(main, WM_COMMAND, 5, 0);
    MSG m;
    // The message for other is older, but the window filter skips it. PM_NOREMOVE leaves the kid's
    // message in the queue, where it is found again below.
    ASSERT_TRUE(PeekMessage(&m, main, 0, 0, PM_NOREMOVE));  // the window and its children
    EXPECT_EQ(m.hwnd, kid);
    // The message filter picks WM_COMMAND out from behind two older messages; those two then come
    // out in the order they were posted.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.wParam, 5);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, other);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, kid);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));
}

TEST_F(Loop, QuitEndsGetMessageWithItsCode) {
    PostMessage(main, WM_USER, 0, 0);
    PostQuitMessage(3);
    // The return value counts the dispatched messages, here the single WM_USER. The quit request
    // waits until the posted message has been handled.
    EXPECT_EQ(W16PumpMessages(), 1);  // the pump leaves WM_QUIT in place
    MSG m;
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3);
}

// A modal loop inside a message handler still receives what was posted
// before and while it runs (one queue for the program).
TEST_F(Loop, PostedMessagesFlowInNestedLoops) {
    bool done = false;
    int depth = 0;
    // WM_USER+1 is already queued when the handler starts, and WM_USER+2 is posted behind it. The
    // nested loop takes both, so "depth 1" shows that WM_USER+1 was handled inside the handler.
    // The loop tests done before it calls GetMessage, so it doesn't wait on an empty queue after
    // WM_USER+2.
    rec.behave["main"] = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) {
            ++depth;
            PostMessage(h, WM_USER + 2, 0, 0);
            MSG m;
            while (!done && GetMessage(&m, 0, 0, 0)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            --depth;
            return 0;
        }
        if (msg == WM_USER + 1) rec.log.push_back("depth " + std::to_string(depth));
        if (msg == WM_USER + 2) done = true;
        return std::nullopt;
    };
    PostMessage(main, WM_USER, 0, 0);
    PostMessage(main, WM_USER + 1, 0, 0);
    W16PumpMessages();
    EXPECT_EQ(rec.take(), (Log{"main: WM_USER+0", "main: WM_USER+1", "depth 1", "main: WM_USER+2"}));
}

TEST_F(Loop, TimersFireInDueOrderOnTheVirtualClock) {
    HWND other = popup("other", 100, 0, 5, 5);
    W16PumpMessages();
    rec.take();
    std::vector<std::pair<std::string, LONG>> ticks;
    rec.behave["*"] = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_TIMER) ticks.emplace_back(rec.nameOf(h), GetMessageTime());
        return std::nullopt;
    };
    // Puts the clock back to zero, which the absolute times below depend on.
    W16HeadlessReset();
    EXPECT_EQ(SetTimer(main, 1, 30, nullptr), 1u);
    EXPECT_EQ(SetTimer(other, 1, 20, nullptr), 1u);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_TIMER), 2);
    W16AdvanceClock(60);
    // Periods of 30 and 20 give 30, 60 and 20, 40, 60. Both timers are due at 60, and main's is
    // expected first. GetMessageTime must give the moment each tick was due, not the end of the 60
    // ms step.
    EXPECT_EQ(ticks, (std::vector<std::pair<std::string, LONG>>{
                         {"other", 20}, {"main", 30}, {"other", 40}, {"main", 60}, {"other", 60}}));
    EXPECT_EQ(W16Now(), 60u);
    EXPECT_TRUE(KillTimer(main, 1));
    // The timer is already gone, so a second kill reports failure.
    EXPECT_FALSE(KillTimer(main, 1));
    ticks.clear();
    W16AdvanceClock(40);
    EXPECT_EQ(ticks, (std::vector<std::pair<std::string, LONG>>{{"other", 80}, {"other", 100}}));
    // Setting an existing timer again restarts it.
    SetTimer(other, 1, 50, nullptr);
    ticks.clear();
    // One millisecond short of the new period nothing may fire; the next millisecond completes the
    // 50.
    W16AdvanceClock(49);
    EXPECT_TRUE(ticks.empty());
    W16AdvanceClock(1);
    EXPECT_EQ(ticks.size(), 1u);
    DestroyWindow(other);  // kills its timer
    EXPECT_EQ(W16ObjectCount(W16_OBJ_TIMER), 0);
}

TEST_F(Loop, OverdueTimersCoalesceIntoOneMessage) {
    SetTimer(main, 7, 10, nullptr);
    w16::backend().advanceClock(100);  // ten intervals pass without a look at the queue
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 7);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    // The next tick is due one period after the late one was fetched. The missed intervals are not
    // made up for.
    w16::backend().advanceClock(10);
    EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));  // still one
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    KillTimer(main, 7);
}

TEST_F(Loop, TimerProceduresAreCalledByDispatch) {
    // Static because a timer procedure is a plain function pointer, so the lambda can't capture a
    // local. It is cleared since its contents outlive one run of the test.
    static std::vector<std::pair<HWND, UINT>> calls;
    calls.clear();
    TIMERPROC proc = [](HWND h, UINT msg, UINT id, DWORD) {
        if (msg == WM_TIMER) calls.emplace_back(h, id);
    };
    // Without a window the timer gets an id chosen by the system. The return value is the only way
    // to name it to KillTimer.
    UINT id = SetTimer(0, 0, 15, proc);
    EXPECT_NE(id, 0u);
    SetTimer(main, 2, 15, proc);
    W16AdvanceClock(15);
    EXPECT_EQ(calls, (std::vector<std::pair<HWND, UINT>>{{0, id}, {main, 2}}));
    EXPECT_EQ(rec.take(), Log{});  // not through the window procedure
    EXPECT_TRUE(KillTimer(0, id));
    KillTimer(main, 2);
}

// The program's own GetMessage loop runs on the virtual clock: with
// nothing else to do, waiting jumps to the next timer.
TEST_F(Loop, GetMessageWaitsForTimersByMovingTheClock) {
    int ticks = 0;
    rec.enabled = false;
    rec.behave["main"] = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The count goes up only for WM_TIMER. On the fifth tick the timer is killed and the quit
        // posted, which ends the loop below at 5 x 25 = 125 ms.
        if (msg == WM_TIMER && ++ticks == 5) {
            KillTimer(h, 1);
            PostQuitMessage(0);
        }
        return std::nullopt;
    };
    W16HeadlessReset();
    SetTimer(main, 1, 25, nullptr);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(W16Now(), 125u);
}

TEST_F(Loop, IdleHookRunsWhenNothingCanArrive) {
    static int calls;
    static HWND target;
    calls = 0;
    target = main;
    // The hook is asked when the queue is empty and no timer is pending. TRUE makes GetMessage
    // look again, FALSE makes it end the loop. Calls 1 and 2 each post a message and call 3 gives
    // up, hence two messages for three calls.
    W16SetIdleHook([]() -> BOOL {
        if (++calls > 2) return FALSE;
        PostMessage(target, WM_USER + calls, 0, 0);
        return TRUE;
    });
    MSG m;
    int got = 0;
    while (GetMessage(&m, 0, 0, 0)) {
        DispatchMessage(&m);
        ++got;
    }
    EXPECT_EQ(got, 2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(rec.take(), (Log{"main: WM_USER+1", "main: WM_USER+2"}));
    // The default hook gives up at once with WM_QUIT.
    W16SetIdleHook(nullptr);
    // The default hook reports on stderr that it is ending the loop, so the output is captured to
    // check for it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WM_QUIT"), std::string::npos);
}

TEST_F(Loop, WaitMessageReturnsWhenSomethingIsThere) {
    PostMessage(main, WM_USER, 0, 0);
    // Returns at once because a message is queued, and leaves it there for PeekMessage to fetch.
    WaitMessage();
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    SetTimer(main, 1, 40, nullptr);
    WaitMessage();  // jumps to the timer
    EXPECT_EQ(W16Now(), 40u);
    KillTimer(main, 1);
}

}  // namespace
}  // namespace usertest
