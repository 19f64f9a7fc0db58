// Message boxes: the test hook, real boxes answered with keys and clicks
// from the idle hook while their loop runs, the owner disabled meanwhile,
// posted messages flowing, WM_QUIT, and the custom-look box.
#include <cstring>

#include "ctl_support.h"

namespace ctltest {
namespace {

// What the idle hook does while a box is up (set per test).
std::function<void(HWND box)> g_answer;
// Counts calls of answerBox since SetUp or the last reset by a test. Zero after a MessageBox call
// shows that the test hook answered and no message loop ran.
int g_idleCalls = 0;

// Runs each time a box's message loop finds nothing to do. TRUE tells the loop that input may have
// arrived and it should look again; FALSE gives up, which the loop sees as WM_QUIT.
BOOL answerBox() {
    ++g_idleCalls;
    // The count is raised first, so calls 1 to 20 may answer and call 21 returns FALSE. A box that
    // ignores its keys thus ends with a wrong result instead of hanging the run.
    if (g_idleCalls > 20 || !g_answer) return FALSE;
    // The box is not passed to the hook, so this relies on it being the active window while its
    // loop runs.
    g_answer(GetActiveWindow());
    return TRUE;
}

class MsgBox : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_answer = nullptr;
        g_idleCalls = 0;
        W16SetIdleHook(answerBox);
    }
    // The hooks are global to the process and must go before the base fixture tears its windows
    // down. g_answer is cleared too, because the lambdas capture locals of the test body by
    // reference and those no longer exist here.
    void TearDown() override {
        W16SetIdleHook(nullptr);
        W16SetMessageBoxHook(nullptr);
        g_answer = nullptr;
        ControlTest::TearDown();
    }
    // Unlike key() of the base fixture, this does not pump messages: it is called from inside the
    // idle hook, and the box's own loop has to fetch the events once the hook returns.
    static void keyDown(int vk) {
        W16InjectKey(vk, TRUE);
        W16InjectKey(vk, FALSE);
    }
    static std::string text(HWND h) {
        char buf[256];
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }
    static std::string className(HWND h) {
        char buf[64];
        GetClassName(h, buf, sizeof buf);
        return buf;
    }
};

struct HookCall {
    HWND owner;
    std::string text, caption;
    UINT flags;
};
std::vector<HookCall> g_calls;

// Returns IDRETRY because neither box of the test has a Retry button, so that result can only come
// from the hook. The strings are copied into the record, which needs both pointers to be non-null.
int recordingHook(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    g_calls.push_back({owner, text, caption, flags});
    return IDRETRY;
}

TEST_F(MsgBox, HookAnswersBothBoxesWithoutAWindow) {
    g_calls.clear();
    EXPECT_EQ(W16SetMessageBoxHook(recordingHook), nullptr);
    EXPECT_EQ(MessageBox(parent, "Short memory.", "Gaugekit - Tuner", MB_ICONINFORMATION), IDRETRY);
    EXPECT_EQ(BWCCMessageBox(0, "Out of memory", "Plotix", MB_ICONHAND | MB_OK), IDRETRY);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].owner, parent);
    EXPECT_EQ(g_calls[0].text, "Short memory.");
    EXPECT_EQ(g_calls[0].caption, "Gaugekit - Tuner");
    EXPECT_EQ(g_calls[0].flags, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(g_calls[1].owner, 0);
    EXPECT_EQ(g_calls[1].flags, UINT(MB_ICONHAND | MB_OK));
    EXPECT_EQ(g_idleCalls, 0);  // no loop ran
    // Setting a hook returns the one it replaces: nullptr at the first call above, recordingHook
    // here.
    EXPECT_EQ(W16SetMessageBoxHook(nullptr), recordingHook);
}

TEST_F(MsgBox, KeysAnswerARealBox) {
    struct Case {
        UINT flags;
        std::vector<int> keys;  // VK codes, or a negative character for WM_CHAR
        int result;
    } cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_RETURN}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
        {MB_YESNO, {VK_ESCAPE, 'N'}, IDNO},  // no Cancel: Escape does nothing
        {MB_ABORTRETRYIGNORE, {VK_TAB, VK_TAB, VK_RETURN}, IDIGNORE},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {VK_LEFT, VK_RETURN}, IDABORT},
        {MB_RETRYCANCEL, {'R'}, IDRETRY},
    };
    // One key goes in per idle call, so the box has handled each key before the next arrives. For
    // MB_YESNO the first call sends Escape, the box stays up, and the second call sends N, which
    // gives IDNO. For MB_ABORTRETRYIGNORE two Tabs move from Abort over Retry to Ignore, and
    // Return presses it.
    for (const Case& c : cases) {
        // The limit of 20 calls is meant for one box; without the reset the calls of all the cases
        // would add up against it.
        g_idleCalls = 0;
        size_t next = 0;
        g_answer = [&](HWND) {
            if (next < c.keys.size()) keyDown(c.keys[next++]);
        };
        EXPECT_EQ(MessageBox(parent, "Question?", "Box", c.flags), c.result) << std::hex << c.flags;
        // All keys must have been used. A box that closed too early could still return the
        // expected button, and only this count would show it.
        EXPECT_EQ(next, c.keys.size()) << std::hex << c.flags;
    }
    EXPECT_EQ(FindWindow(nullptr, "Box"), 0);
}

TEST_F(MsgBox, RealBoxIsFindableAndDisablesItsOwner) {
    HWND focus = child(parent, "focus", 0, 0, 10, 10);
    SetFocus(focus);
    // Posted before the box goes up, with no pumping in between, so only the box's own loop can
    // deliver it to the parent.
    PostMessage(parent, WM_USER + 7, 1, 2);
    bool sawPosted = false;
    rec.behave["parent"] = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER + 7) sawPosted = true;
        return std::nullopt;
    };
    bool checked = false;
    g_answer = [&](HWND box) {
        // The loop may go idle again before the Return has closed the box; the checks, the picture
        // and the key are wanted once.
        if (checked) return;
        checked = true;
        EXPECT_TRUE(sawPosted) << "posted messages flow in the box's loop";
        EXPECT_EQ(FindWindow(nullptr, "Plotix Demo"), box);
        EXPECT_EQ(text(box), "Plotix Demo");
        EXPECT_EQ(GetWindow(box, GW_OWNER), parent);
        EXPECT_FALSE(IsWindowEnabled(parent));
        char buf[128];
        // The message text is a control of the box too, and 0xFFFF is the id it is reached by.
        EXPECT_GT(GetDlgItemText(box, 0xFFFF, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "Save the changes?\nAll of them.");
        EXPECT_EQ(text(GetDlgItem(box, IDYES)), "&Yes");
        EXPECT_EQ(text(GetDlgItem(box, IDNO)), "&No");
        EXPECT_EQ(text(GetDlgItem(box, IDCANCEL)), "Cancel");
        EXPECT_EQ(className(GetDlgItem(box, IDYES)), "BUTTON");
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDYES));
        // Centred on the owner.
        RECT o, b;
        GetWindowRect(parent, &o);
        GetWindowRect(box, &b);
        // Compares the midpoints. Halving an odd sum drops the remainder, hence the tolerance of
        // one pixel.
        EXPECT_NEAR((b.left + b.right) / 2, (o.left + o.right) / 2, 1);
        EXPECT_TRUE(W16SaveWindowPNG(box, w16test::outputPath("ctl_msgbox.png").c_str()));
        keyDown(VK_RETURN);
    };
    EXPECT_EQ(MessageBox(parent, "Save the changes?\nAll of them.", "Plotix Demo",
                         MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
    // The expectations in the lambda count for nothing if the hook never ran, so this makes sure
    // that it did.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(IsWindowEnabled(parent));
    EXPECT_EQ(GetActiveWindow(), parent);
    // Activating the owner again is not enough: the focus has to return to the child that had it
    // before the box.
    EXPECT_EQ(GetFocus(), focus);
}

TEST_F(MsgBox, ClickOnAButtonAnswers) {
    g_answer = [&](HWND box) {
        HWND cancel = GetDlgItem(box, IDCANCEL);
        // A failed ASSERT leaves only this lambda. The hook still returns TRUE, and the call limit
        // then ends the box.
        ASSERT_NE(cancel, 0);
        POINT p = screenOf(cancel, 5, 5);
        // The events are injected without pumping, which press() and release() would do, so that
        // the box's loop is what handles the click.
        W16InjectMouseMove(p.x, p.y);
        W16InjectMouseButton(p.x, p.y, 1, TRUE);
        W16InjectMouseButton(p.x, p.y, 1, FALSE);
    };
    EXPECT_EQ(MessageBox(parent, "Print?", "Print", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MsgBox, ClicksOnTheDisabledOwnerDoNothing) {
    HWND b = child(parent, "b", 10, 10, 60, 20, BS_PUSHBUTTON, 5, "BUTTON");
    int commands = 0;
    rec.behave["parent"] = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_COMMAND) ++commands;
        return std::nullopt;
    };
    int step = 0;
    g_answer = [&](HWND) {
        // The click goes in on the first idle call and the Return only on a later one. The box is
        // therefore still up, and the owner still disabled, when the click is handled.
        if (step++ == 0) {
            POINT p = screenOf(b, 5, 5);
            W16InjectMouseButton(p.x, p.y, 1, TRUE);
            W16InjectMouseButton(p.x, p.y, 1, FALSE);
        } else {
            keyDown(VK_RETURN);
        }
    };
    EXPECT_EQ(MessageBox(parent, "Busy", "Busy", MB_OK), IDOK);
    EXPECT_EQ(commands, 0);
}

TEST_F(MsgBox, WorksWithoutAnOwner) {
    g_answer = [&](HWND box) {
        EXPECT_EQ(GetWindow(box, GW_OWNER), 0);
        EXPECT_TRUE(IsWindowEnabled(parent));  // application-modal without owner: nothing disabled
        keyDown(VK_ESCAPE);
    };
    EXPECT_EQ(MessageBox(0, "No owner", nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
}

// The counterpart of the test above: again there is no owner, but MB_TASKMODAL makes the box
// disable the program's top-level window and enable it again at the end.
TEST_F(MsgBox, TaskModalWithoutOwnerDisablesTheProgramsWindows) {
    g_answer = [&](HWND) {
        EXPECT_FALSE(IsWindowEnabled(parent));
        keyDown(VK_RETURN);
    };
    EXPECT_EQ(MessageBox(0, "Stop", "Task", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(MsgBox, QuitEndsTheBoxAndStaysForTheProgram) {
    g_answer = nullptr;  // the idle hook gives up: GetMessage sees WM_QUIT
    EXPECT_EQ(MessageBox(parent, "Bye", "Quit", MB_OKCANCEL), IDCANCEL);
    MSG m;
    // The box took WM_QUIT out of the queue to end its loop, so it must have put it back for the
    // program's main loop. PM_REMOVE takes it out for good here.
    EXPECT_TRUE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(FindWindow(nullptr, "Quit"), 0);
    EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(MsgBox, CustomLookBoxUsesBitmapButtonsOnGrey) {
    bool checked = false;
    g_answer = [&](HWND box) {
        if (!checked) {
            checked = true;
            HWND ok = GetDlgItem(box, IDOK);
            EXPECT_EQ(className(ok), "BorBtn");
            RECT rc;
            GetClientRect(box, &rc);
            EXPECT_EQ(at(box, rc.right - 2, 2), GetSysColor(COLOR_BTNFACE));
            // The standard OK face: a green tick.
            EXPECT_GT(count(ok, RGB(0, 128, 0)), 5);
            EXPECT_TRUE(W16SaveWindowPNG(box, w16test::outputPath("ctl_bwccbox.png").c_str()));
        }
        // Outside the guard, so every idle call sends Return, while the checks above run once.
        keyDown(VK_RETURN);
    };
    EXPECT_EQ(BWCCMessageBox(0, "Could not find or open genlogo.wmf.\nOr it is not a valid metafile.",
                             "Plotix", MB_ICONHAND | MB_OK), IDOK);
    EXPECT_TRUE(checked);
}

TEST_F(MsgBox, BoxCanBeRaisedWhilePainting) {
    HWND w = child(parent, "painter", 10, 10, 50, 50);
    int boxes = 0;
    rec.behave["painter"] = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        // The box runs its loop between BeginPaint and EndPaint. Only the first WM_PAINT raises
        // one, so a repaint arriving meanwhile cannot stack up further boxes.
        if (boxes++ == 0) MessageBox(h, "Short memory.", "Gaugekit - Tuner", MB_ICONINFORMATION);
        EndPaint(h, &ps);
        return 0;
    };
    g_answer = [&](HWND) { keyDown(VK_RETURN); };
    // UpdateWindow sends WM_PAINT directly, so the whole life of the box passes inside this call.
    UpdateWindow(w);
    // Every WM_PAINT raises the count, so 1 also means that the nested loop did not paint the
    // window a second time.
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(FindWindow(nullptr, "Gaugekit - Tuner"), 0);
}

}  // namespace
}  // namespace ctltest
