// "BorCheck", "BorRadio" and "BorShade": state changes by clicks and by
// the program, radio groups, and frames that leave their inside alone.
#include "ctl_support.h"

namespace ctltest {
namespace {

// Clicks and programmatic calls change check and radio controls, and the results are read from the
// button state, the pixels and the parent's commands. The fixture records each WM_COMMAND as
// "id/code", which lets the tests separate user clicks, which notify, from changes made by the
// program, which do not. The shade test uses the parent's message log instead, because a click on
// a frame is expected to reach the window behind it.
class Custom : public ControlTest {
protected:
    std::vector<std::string> commands;
    void SetUp() override {
        ControlTest::SetUp();
        rec.behave["parent"] = [this](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if (msg == WM_COMMAND) commands.push_back(std::to_string(wp) + "/" + std::to_string(HIWORD(lp)));
            return std::nullopt;
        };
    }
};

TEST_F(Custom, CheckBoxTogglesOnClicksOnly) {
    // Templates give these controls plain styles; a click still toggles.
    HWND c = child(parent, "&Bold", 10, 10, 90, 20, 0, 701, CHECK_CLASS);
    W16PumpMessages();
    const COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
    EXPECT_NE(at(c, 6, 10), ink);
    click(c, 5, 10);
    EXPECT_EQ(IsDlgButtonChecked(parent, 701), 1u);
    EXPECT_EQ(at(c, 5, 10), ink);  // the tick
    click(c, 40, 10);              // on the caption
    EXPECT_EQ(IsDlgButtonChecked(parent, 701), 0u);
    EXPECT_EQ(commands, (std::vector<std::string>{"701/0", "701/0"}));
    // The mark changes, but the command count stays at 2 because the program made the change.
    CheckDlgButton(parent, 701, 1);
    EXPECT_EQ(IsDlgButtonChecked(parent, 701), 1u);
    EXPECT_EQ(commands.size(), 2u);
    SetFocus(c);
    key(VK_SPACE);
    EXPECT_EQ(IsDlgButtonChecked(parent, 701), 0u);
    EXPECT_EQ(commands.size(), 3u);
}

TEST_F(Custom, RadioButtonsFormGroups) {
    HWND a = child(parent, "A", 10, 10, 60, 20, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 10, RADIO_CLASS);
    HWND b = child(parent, "B", 10, 40, 60, 20, WS_TABSTOP | BS_AUTORADIOBUTTON, 11, RADIO_CLASS);
    // WS_GROUP ends the group of the first two, so a click there must leave this button alone.
    HWND other = child(parent, "C", 10, 70, 60, 20, WS_GROUP, 12, RADIO_CLASS);
    W16PumpMessages();
    CheckRadioButton(parent, 10, 11, 10);
    SendMessage(other, BM_SETCHECK, 1, 0);
    // Neither CheckRadioButton() nor BM_SETCHECK notifies the parent.
    EXPECT_TRUE(commands.empty());
    click(b, 5, 10);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(commands, (std::vector<std::string>{"11/0"}));
    EXPECT_EQ(at(b, 6, 10), GetSysColor(COLOR_WINDOWFRAME));  // the dot
    EXPECT_NE(at(a, 6, 10), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(Custom, ShadesDrawEdgesOnlyAndPassClicks) {
    struct Case {
        DWORD style;
        // In a 60 by 40 control, the horizontal dip lies at half height (row 19), the vertical one
        // at half width (column 29), and row 39 is the bottom edge.
        int x, y;          // a pixel of the edge
        int color;
    } cases[] = {
        {BSS_GROUP, 0, 0, COLOR_BTNSHADOW},
        {BSS_RGROUP, 0, 0, COLOR_BTNHIGHLIGHT},
        {BSS_HDIP, 10, 19, COLOR_BTNSHADOW},
        {BSS_VDIP, 29, 5, COLOR_BTNSHADOW},
        {0x8001, 0, 39, COLOR_BTNHIGHLIGHT},  // the header panel style
    };
    for (const Case& c : cases) {
        // Handles the repaint left by the previous case's destroyed window first. Otherwise it
        // could come after the fill and wipe out the red.
        W16PumpMessages();
        usertest::fillClient(parent, RGB(255, 0, 0));
        HWND s = child(parent, "", 20, 20, 60, 40, c.style, 0, SHADE_CLASS);
        W16PumpMessages();
        EXPECT_EQ(at(s, c.x, c.y), GetSysColor(c.color)) << std::hex << c.style;
        // The point (15, 10) is off the edges of all five styles, so it must still show the
        // parent's red.
        EXPECT_EQ(at(s, 15, 10), RGB(255, 0, 0)) << std::hex << c.style;
        rec.take();
        click(s, 15, 10);
        std::vector<std::string> log = rec.take();
        // The control sits at (20, 20), so its (15, 10) reaches the parent as (35, 30).
        EXPECT_NE(std::find(log.begin(), log.end(), "parent: WM_LBUTTONDOWN 35,30"), log.end());
        DestroyWindow(s);
    }
    HWND cap = child(parent, "&Display Format:", 20, 20, 160, 60, BSS_GROUP | BSS_CAPTION, 122, SHADE_CLASS);
    W16PumpMessages();
    // The frame is drawn in other colours, so button text pixels come from the caption.
    EXPECT_GT(count(cap, GetSysColor(COLOR_BTNTEXT)), 20);
}

}  // namespace
}  // namespace ctltest
