// BtnWC, the kit's arrow button: the step on the press, auto-repeat from
// the 11th timer tick, release anywhere, and its pictures.
#include "gkscaler.h"
#include "kit_support.h"

using namespace kittest;

namespace {

class KitButton : public KitTest {
protected:
    // A button of GKSCALER's private class, a child of the host.
    HWND button(DWORD style) {
        return control("BtnWC", "", WS_CHILD | WS_VISIBLE | style, 20, 20, 18, 18, 0,
                       kitModule("GKSCALER"));
    }
    // The picture the button shows now equals the named bitmap of the library.
    bool shows(HWND b, const char* name) {
        HBITMAP bitmap = LoadBitmap(kitModule("GKSCALER"), name);
        bool same = bitmap && pixels(b, 0, 0, 18, 18) == bitmapPixels(bitmap);
        DeleteObject(bitmap);
        return same;
    }
};

TEST_F(KitButton, ClickShorterThanATickStepsOnce) {
    HWND b = button(BTNS_RIGHT);
    ASSERT_NE(b, 0);
    EXPECT_TRUE(shows(b, "RecordRight0"));
    mouseDown(b, 9, 9);
    EXPECT_TRUE(shows(b, "RecordRight1"));
    EXPECT_EQ(GetFocus(), host);  // the owner takes the focus, never the button
    W16AdvanceClock(40);
    mouseUp(b, 9, 9);
    W16AdvanceClock(2000);
    EXPECT_EQ(steps, std::vector<WPARAM>{1});
    EXPECT_TRUE(shows(b, "RecordRight0"));
}

TEST_F(KitButton, HoldingRepeatsFromTheEleventhTick) {
    HWND b = button(0);
    mouseDown(b, 9, 9);
    EXPECT_EQ(steps.size(), 1u);
    W16AdvanceClock(500);  // ten ticks only count
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(GetWindowWord(b, BTNW_COUNTER), 11);
    W16AdvanceClock(50);
    EXPECT_EQ(steps.size(), 2u);
    W16AdvanceClock(450);  // held for one second in all
    EXPECT_EQ(steps.size(), 11u);
    for (WPARAM w : steps) EXPECT_EQ(w, 0);  // the decrease button
    mouseUp(b, 9, 9);
    W16AdvanceClock(1000);
    EXPECT_EQ(steps.size(), 11u);
}

TEST_F(KitButton, ReleasingOutsideEndsThePress) {
    HWND b = button(BTNS_RIGHT);
    mouseDown(b, 9, 9);
    mouseMove(b, 200, 150);
    W16AdvanceClock(700);  // it keeps repeating wherever the mouse is
    EXPECT_EQ(steps.size(), 1u + 4u);
    mouseUp(b, 200, 150);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetWindowWord(b, BTNW_COUNTER), 0);
    EXPECT_TRUE(shows(b, "RecordRight0"));
    W16AdvanceClock(1000);
    EXPECT_EQ(steps.size(), 5u);
}

TEST_F(KitButton, MissingPicturesFailTheCreation) {
    // The scaler's library carries no "Down" pictures.
    EXPECT_EQ(button(BTNS_DOWN | BTNS_RIGHT), 0);
}

// Through a scaler: the arrows step the value, with auto-repeat, and stop
// at the maximum without further notifications.
TEST_F(KitButton, HoldingTheScalersIncreaseButtonStopsAtTheMaximum) {
    HWND s = control("GKScaler", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 287, 40);
    SendMessage(s, GKM_SETVALUE, 0, 90);
    notices.clear();
    // The increase button sits at (cx - 28, cy - 27).
    mouseDown(s, 287 - 28 + 9, 40 - 27 + 9);
    EXPECT_EQ(GetFocus(), s);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 91);
    W16AdvanceClock(550);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 92);
    W16AdvanceClock(2000);
    mouseUp(s, 287 - 28 + 9, 40 - 27 + 9);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 100);
    EXPECT_EQ(notices.size(), 10u);
    mouseDown(s, 10 + 9, 40 - 27 + 9);  // the decrease button
    mouseUp(s, 10 + 9, 40 - 27 + 9);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 99);
}

}  // namespace
