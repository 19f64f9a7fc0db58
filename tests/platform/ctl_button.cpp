// BUTTON: clicks and keys notifying the parent, owner-draw sequences, the
// push-button look in its states, check boxes, radio groups, group boxes,
// and the dialog item calls on a plain window.
#include <cstring>

#include "ctl_support.h"

namespace ctltest {
namespace {

// Simulates pointer and keyboard input on BUTTON windows and checks the parent's notifications,
// the button state and the painted pixels. The fixture installs a parent handler that records each
// WM_COMMAND as text. A test then acts, drains the list with takeCommands() and compares it with
// clicked(), which builds the same text for an expected click. Tests that need other parent
// behaviour replace that handler, and from then on the list stays empty.
class Button : public ControlTest {
protected:
    // WM_COMMAND seen by the parent, as "id hwnd code".
    std::vector<std::string> commands;
    void SetUp() override {
        ControlTest::SetUp();
        rec.behave["parent"] = [this](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if (msg == WM_COMMAND)
                commands.push_back(std::to_string(wp) + " " + std::to_string(LOWORD(lp)) + " " +
                                   std::to_string(HIWORD(lp)));
            return std::nullopt;
        };
    }
    // Must keep the exact format used by the recording handler, as the two strings are compared
    // whole.
    std::string clicked(HWND b) const {
        return std::to_string(GetDlgCtrlID(b)) + " " + std::to_string(b) + " " + std::to_string(BN_CLICKED);
    }
    // The swap empties the list, so the next check sees only commands sent after this call.
    std::vector<std::string> takeCommands() {
        std::vector<std::string> out;
        out.swap(commands);
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_F(Button, PointerClicksNotifyOnlyWhenReleasedInside) {
    HWND b = child(parent, "Go", 20, 20, 80, 26, BS_PUSHBUTTON, 77, "BUTTON");
    W16PumpMessages();
    // The paths share one button, so each has to leave it released and without capture for the
    // next. The button is 80 pixels wide, so x = 100 and x = -5 are outside. Leaving is not final:
    // press at 10, out to -5, back to 40 and release there still counts as a click.
    struct Path {
        const char* what;
        std::function<void()> run;
        size_t commands;
    } paths[] = {
        {"press and release inside", [&] { click(b, 10, 10); }, 1},
        {"release outside", [&] { press(b, 10, 10); moveTo(b, 100, 10); release(b, 100, 10); }, 0},
        {"out and back in", [&] { press(b, 10, 10); moveTo(b, -5, 10); moveTo(b, 40, 12); release(b, 40, 12); }, 1},
    };
    for (const Path& p : paths) {
        p.run();
        Strings got = takeCommands();
        // An assertion, not an expectation, since got[0] is read just below.
        ASSERT_EQ(got.size(), p.commands) << p.what;
        if (p.commands) {
            EXPECT_EQ(got[0], clicked(b)) << p.what;
        }
        // The capture has to be given up even when the release outside produced no click.
        EXPECT_EQ(GetCapture(), 0) << p.what;
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << p.what;
    }
    EXPECT_EQ(GetFocus(), b);  // a press takes the focus
}

TEST_F(Button, SpaceAndEnterClickTheFocusedButton) {
    HWND b = child(parent, "Go", 20, 20, 80, 26, BS_PUSHBUTTON, 78, "BUTTON");
    SetFocus(b);
    // Two key-downs without a key-up imitate a held key. The button stays pushed and sends nothing
    // until the release, which then gives one command, not two.
    W16InjectKey(VK_SPACE, TRUE);
    W16InjectKey(VK_SPACE, TRUE);  // auto-repeat
    W16PumpMessages();
    EXPECT_NE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_TRUE(takeCommands().empty());
    W16InjectKey(VK_SPACE, FALSE);
    W16PumpMessages();
    EXPECT_EQ(takeCommands(), Strings{clicked(b)});
    key(VK_RETURN);
    EXPECT_EQ(takeCommands(), Strings{clicked(b)});
    // Losing the focus while held cancels the press.
    W16InjectKey(VK_SPACE, TRUE);
    W16PumpMessages();
    // The space bar is still down in the button when the focus moves away.
    SetFocus(parent);
    // This key goes to the parent, so neither its press nor its release may complete the click
    // begun in the button.
    key(VK_SPACE);
    EXPECT_TRUE(takeCommands().empty());
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & (BST_PUSHED | BST_FOCUS), 0);
}

TEST_F(Button, DisabledButtonIgnoresClicks) {
    HWND b = child(parent, "Go", 20, 20, 80, 26, BS_PUSHBUTTON, 79, "BUTTON");
    EnableWindow(b, FALSE);
    click(b, 10, 10);
    EXPECT_TRUE(takeCommands().empty());
    EnableWindow(b, TRUE);
    // The same click now notifies, which shows that the silence above came from the disabling and
    // not from a missed position.
    click(b, 10, 10);
    EXPECT_EQ(takeCommands(), Strings{clicked(b)});
}

TEST_F(Button, OwnerDrawGetsADrawItemForEveryPaintAndChange) {
    Strings draws;
    // Captured by reference and still 0 until CreateWindow() returns, so a WM_DRAWITEM sent during
    // creation would fail the hwndItem check. The first draw is expected from the message pump.
    HWND b = 0;
    rec.behave["parent"] = [&](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        // Commands go into the same list as the draws, so their order relative to each other is
        // checked too.
        if (msg == WM_COMMAND) draws.push_back("command " + std::to_string(wp));
        if (msg != WM_DRAWITEM) return std::nullopt;
        auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        EXPECT_EQ(wp, 520);
        EXPECT_EQ(d->CtlType, UINT(ODT_BUTTON));
        EXPECT_EQ(d->CtlID, 520u);
        EXPECT_EQ(d->itemID, 0u);
        EXPECT_EQ(d->hwndItem, b);
        EXPECT_NE(d->hDC, 0);
        EXPECT_EQ(d->rcItem.left, 0);
        EXPECT_EQ(d->rcItem.top, 0);
        EXPECT_EQ(d->rcItem.right, 64);
        EXPECT_EQ(d->rcItem.bottom, 40);
        const char* action = d->itemAction == ODA_DRAWENTIRE ? "entire"
                             : d->itemAction == ODA_SELECT   ? "select"
                             : d->itemAction == ODA_FOCUS    ? "focus"
                                                             : "?";
        // S is selected, F focused and D disabled, in that order. A dash stands for none of them.
        std::string state;
        if (d->itemState & ODS_SELECTED) state += "S";
        if (d->itemState & ODS_FOCUS) state += "F";
        if (d->itemState & ODS_DISABLED) state += "D";
        draws.push_back(std::string(action) + " " + (state.empty() ? "-" : state));
        // The legend button draws its picture through the given DC.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(d->hDC, &d->rcItem, red);
        DeleteObject(red);
        return TRUE;
    };
    b = CreateWindow("Button", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, 30, 30, 64, 40,
                     parent, static_cast<HMENU>(520), 0, nullptr);
    W16PumpMessages();
    EXPECT_EQ(draws, (Strings{"entire -"}));
    EXPECT_EQ(at(b, 0, 0), RGB(255, 0, 0));
    // Red in both opposite corners shows that the parent's fill covered the whole 64 by 40 item
    // and that nothing was painted over it there.
    EXPECT_EQ(at(b, 63, 39), RGB(255, 0, 0));
    draws.clear();

    SetFocus(b);
    press(b, 10, 10);
    moveTo(b, 70, 10);
    moveTo(b, 10, 10);
    release(b, 10, 10);
    // SetFocus() gives "focus F" and the press "select SF". Moving to x = 70, past the 64-pixel
    // width, drops the selection, and moving back restores it. The release redraws the button as
    // unselected before the command goes out. The press adds no second focus entry because the
    // button already has the focus.
    EXPECT_EQ(draws, (Strings{"focus F", "select SF", "select F", "select SF", "select F", "command 520"}));
    draws.clear();

    SendMessage(b, BM_SETSTATE, TRUE, 0);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    SetFocus(parent);
    // Setting the state by message draws as a press does, but sends no command. No pumping is
    // needed, since these changes are drawn at once.
    EXPECT_EQ(draws, (Strings{"select SF", "select F", "focus -"}));
    draws.clear();

    EnableWindow(b, FALSE);
    W16PumpMessages();
    InvalidateRect(b, nullptr, FALSE);
    W16PumpMessages();
    // One full draw comes from disabling and one from the invalidation. Disabling is reported as a
    // whole repaint, not as a selection or focus change.
    EXPECT_EQ(draws, (Strings{"entire D", "entire D"}));
}

// Adds a parent that answers WM_CTLCOLOR with a green brush, so pixels the button leaves to the
// parent's background can be told from its own. The handler takes the place of the recording one,
// so commands are not collected here.
class PushLook : public Button {
protected:
    HBRUSH green = 0;
    void SetUp() override {
        Button::SetUp();
        green = CreateSolidBrush(RGB(0, 128, 0));
        // Must come after Button::SetUp(), which installs its own handler under the same key and
        // would overwrite this one.
        rec.behave["parent"] = [this](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == WM_CTLCOLOR) return green;
            return std::nullopt;
        };
    }
    void TearDown() override {
        Button::TearDown();
        // Deleted after the base teardown because the handler gives this brush out for as long as
        // the parent may ask for it.
        DeleteObject(green);
    }
    // Each channel of the face is 192, and 255 - 192 = 63.
    static constexpr COLORREF kFocusDot = RGB(63, 63, 63);  // the light grey face inverted
};

TEST_F(PushLook, BevelsFrameAndStates) {
    HWND b = child(parent, "Push", 10, 10, 80, 30, BS_PUSHBUTTON, 1, "BUTTON");
    HWND d = child(parent, "Default", 100, 10, 80, 30, BS_DEFPUSHBUTTON, 2, "BUTTON");
    W16PumpMessages();
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME), white = GetSysColor(COLOR_BTNHIGHLIGHT),
                   shadow = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(at(b, 0, 0), RGB(0, 128, 0));  // cut corner: the parent's brush
    EXPECT_EQ(at(b, 1, 0), black);
    EXPECT_EQ(at(b, 0, 15), black);
    EXPECT_EQ(at(b, 1, 1), white);
    EXPECT_EQ(at(b, 2, 2), white);
    // The bevel is two pixels thick. In an 80 by 30 button it covers columns and rows 1 and 2 at
    // the top left, and columns 77 and 78 with rows 27 and 28 at the bottom right.
    EXPECT_EQ(at(b, 78, 28), shadow);
    EXPECT_EQ(at(b, 77, 27), shadow);
    EXPECT_EQ(at(b, 10, 15), face);
    // Counts black pixels inside the frame and bevel. Three pixels are skipped on each side, which
    // leaves x from 3 to 76 and y from 3 to 26, so what remains is the caption.
    auto blackInside = [&] {
        int n = 0;
        for (int y = 3; y < 27; ++y)
            for (int x = 3; x < 77; ++x) n += at(b, x, y) == black;
        return n;
    };
    EXPECT_GT(blackInside(), 20);  // the caption
    // The default button's frame is two pixels thick.
    EXPECT_EQ(at(d, 1, 15), black);
    // The thicker frame pushes the highlight inward: pixel 1 is still frame here, while on the
    // plain button it is already highlight.
    EXPECT_EQ(at(d, 2, 2), white);
    EXPECT_EQ(at(b, 1, 15), white);
    // Pressed: sunken, no highlight.
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(at(b, 1, 1), shadow);
    // Counted over the whole button, so no part of the raised bevel may remain.
    EXPECT_EQ(count(b, white), 0);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(at(b, 1, 1), white);
    // Focus: a dotted rectangle around the caption.
    EXPECT_EQ(count(b, kFocusDot), 0);
    // Focus and state changes show without pumping, unlike the disabling below.
    SetFocus(b);
    EXPECT_GT(count(b, kFocusDot), 10);
    SetFocus(parent);
    EXPECT_EQ(count(b, kFocusDot), 0);
    // Disabled: the caption is grey, nothing black inside the frame.
    EnableWindow(b, FALSE);
    W16PumpMessages();
    EXPECT_EQ(blackInside(), 0);
    EXPECT_GT(count(b, GetSysColor(COLOR_GRAYTEXT)), 10);
}

TEST_F(Button, CheckBoxesKeepStateAndNotifyOnlyOnClicks) {
    // A plain BS_CHECKBOX notifies but leaves its state to the program, so it stays 0. The
    // automatic kinds step by themselves, and the three-state one runs 0, 1, 2 and back to 0.
    struct Case {
        DWORD style;
        std::vector<int> afterClicks;  // check state after each click
    } cases[] = {
        {BS_CHECKBOX, {0, 0}},
        {BS_AUTOCHECKBOX, {1, 0}},
        {BS_AUTO3STATE, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        HWND b = child(parent, "&Check", 10, 10, 100, 20, c.style, 30, "BUTTON");
        W16PumpMessages();
        for (size_t i = 0; i < c.afterClicks.size(); ++i) {
            click(b, 5, 10);
            EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.afterClicks[i]) << c.style << " click " << i;
        }
        // There is one command per click, whether or not the click changed the state.
        EXPECT_EQ(takeCommands().size(), c.afterClicks.size());
        SendMessage(b, BM_SETCHECK, 1, 0);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
        EXPECT_TRUE(takeCommands().empty()) << "setting the state does not notify";
        // The next case puts its box at the same place with the same id.
        DestroyWindow(b);
    }
    HWND two = child(parent, "x", 10, 10, 100, 20, BS_CHECKBOX, 31, "BUTTON");
    // The value 2 is stored as 1, not rejected.
    SendMessage(two, BM_SETCHECK, 2, 0);
    EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), 1);  // two-state boxes have no third state
}

TEST_F(Button, CheckMarkAndRadioDotShow) {
    HWND c = child(parent, "Box", 10, 10, 100, 20, BS_CHECKBOX, 32, "BUTTON");
    HWND r = child(parent, "Radio", 10, 40, 100, 20, BS_RADIOBUTTON, 33, "BUTTON");
    W16PumpMessages();
    const COLORREF ink = GetSysColor(COLOR_WINDOWFRAME), paper = GetSysColor(COLOR_WINDOW);
    // The mark is a 13-pixel box at the left, centred vertically: (0..12, 3..15).
    EXPECT_EQ(at(c, 0, 3), ink);
    // The centre of the mark: 6 is the middle of 0..12 and 9 the middle of 3..15. It is blank
    // until the button is checked.
    EXPECT_EQ(at(c, 6, 9), paper);
    EXPECT_EQ(at(r, 6, 9), paper);
    CheckDlgButton(parent, 32, 1);
    CheckDlgButton(parent, 33, 1);
    EXPECT_EQ(at(c, 6, 9), ink);
    EXPECT_EQ(at(r, 6, 9), ink);
    EXPECT_EQ(IsDlgButtonChecked(parent, 32), 1u);
    // An id with no control reads as unchecked.
    EXPECT_EQ(IsDlgButtonChecked(parent, 99), 0u);
}

TEST_F(Button, AutoRadioClearsItsGroupOnly) {
    // WS_GROUP starts a group that runs until the next control with that style, so r1, r2 and r3
    // belong together and r4 starts another.
    HWND r1 = child(parent, "1", 10, 10, 60, 16, BS_AUTORADIOBUTTON | WS_GROUP, 10, "BUTTON");
    HWND r2 = child(parent, "2", 10, 30, 60, 16, BS_AUTORADIOBUTTON, 11, "BUTTON");
    HWND r3 = child(parent, "3", 10, 50, 60, 16, BS_AUTORADIOBUTTON, 12, "BUTTON");
    HWND r4 = child(parent, "4", 10, 70, 60, 16, BS_AUTORADIOBUTTON | WS_GROUP, 13, "BUTTON");
    W16PumpMessages();
    SendMessage(r1, BM_SETCHECK, 1, 0);
    // Checking buttons before and after r2 gives the click something to clear in both directions.
    SendMessage(r3, BM_SETCHECK, 1, 0);
    SendMessage(r4, BM_SETCHECK, 1, 0);
    click(r2, 5, 8);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(r4, BM_GETCHECK, 0, 0), 1);
    // Only the clicked button notifies; the ones it clears stay silent.
    EXPECT_EQ(takeCommands(), Strings{clicked(r2)});
}

TEST_F(Button, DialogItemCallsWorkOnAPlainWindow) {
    HWND a = child(parent, "A", 10, 10, 60, 16, BS_RADIOBUTTON, 10, "BUTTON");
    HWND b = child(parent, "B", 10, 30, 60, 16, BS_RADIOBUTTON, 11, "BUTTON");
    HWND c = child(parent, "C", 10, 50, 60, 16, BS_RADIOBUTTON, 12, "BUTTON");
    HWND outside = child(parent, "D", 10, 70, 60, 16, BS_RADIOBUTTON, 13, "BUTTON");
    SendMessage(a, BM_SETCHECK, 1, 0);
    SendMessage(outside, BM_SETCHECK, 1, 0);
    // Works by id range and not by WS_GROUP, which none of these buttons has. It checks 11 and
    // clears the rest of 10 to 12, while 13 lies outside the range and keeps its mark.
    CheckRadioButton(parent, 10, 12, 11);
    EXPECT_EQ(IsDlgButtonChecked(parent, 10), 0u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 11), 1u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 12), 0u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 13), 1u);
    EXPECT_TRUE(takeCommands().empty());

    EXPECT_EQ(GetDlgItem(parent, 12), c);
    EXPECT_EQ(GetDlgItem(parent, 99), 0);
    EXPECT_EQ(GetDlgCtrlID(b), 11);
    SetDlgItemText(parent, 12, "changed");
    char buf[32] = "junk";
    // The result is the length without the terminating zero.
    EXPECT_EQ(GetDlgItemText(parent, 12, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "changed");
    // For a missing item the buffer is set to an empty string, so the "changed" left from the call
    // above cannot be mistaken for its text.
    EXPECT_EQ(GetDlgItemText(parent, 99, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(SendDlgItemMessage(parent, 11, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessage(parent, 99, BM_GETCHECK, 0, 0), 0);
}

TEST_F(Button, GroupBoxFramesWithoutPaintingInsideAndLetsClicksThrough) {
    // Painted before the group box exists, so red surviving inside the frame shows that the box
    // did not erase what was there.
    usertest::fillClient(parent, RGB(255, 0, 0));
    HWND g = child(parent, "Group", 20, 20, 120, 80, BS_GROUPBOX, 40, "BUTTON");
    W16PumpMessages();
    EXPECT_EQ(at(g, 60, 40), RGB(255, 0, 0));
    EXPECT_EQ(at(g, 0, 79), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(at(g, 119, 79), GetSysColor(COLOR_WINDOWFRAME));
    // Throws away what has been logged so far, so the entry found below comes from this click.
    rec.take();
    click(g, 60, 40);
    EXPECT_TRUE(takeCommands().empty());
    Strings log = rec.take();
    // The parent gets the click in its own coordinates: (60, 40) in the box plus the box's
    // position (20, 20) is (80, 60).
    EXPECT_NE(std::find(log.begin(), log.end(), "parent: WM_LBUTTONDOWN 80,60"), log.end());
}

}  // namespace
}  // namespace ctltest
