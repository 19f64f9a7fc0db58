// Where the scaler puts its parts: thumb offsets in both modes, the track
// length floor, the arrow buttons, the thumb picture, and dragging.
#include <cstdint>

#include "gkscaler.h"
#include "kit_support.h"

using namespace kittest;

namespace {

// Places scalers of several widths on the recording host and checks where their child windows
// land, in the scaler's client coordinates. The thumb's left edge is expected at 33 + p, where p
// runs from 0 to the track length less the thumb's 21 pixels: 287 wide gives 221 - 21 = 200.
// Values are sent as messages and read back as thumb positions; the drag tests go the other way,
// from mouse points to values and to the notices collected by the host.
class ScalerGeometry : public KitTest {
protected:
    int thumbX(HWND s) { return childOrigin(childOfClass(s, "GKSliderWC")).x; }
};

TEST_F(ScalerGeometry, ValueFiftyStandsOnTheMiddleTick) {
    HWND s = scaler(0, 287, 40);  // L = 221
    SendMessage(s, GKM_SETVALUE, 0, 50);
    W16PumpMessages();
    EXPECT_EQ(thumbX(s), 33 + 100);
    // Tick 5 at x = 43 + (200 * 5) / 10 = 143 rises from the groove top
    // (y 18) past the thumb's top (y 9), where it shows above the thumb.
    EXPECT_EQ(pixel(s, 143, 5), RGB(0, 0, 0));
    EXPECT_EQ(pixel(s, 142, 5), RGB(192, 192, 192));
    EXPECT_EQ(thumbX(s) + 10, 143);  // the thumb's centre column
}

TEST_F(ScalerGeometry, ThumbOffsetsTruncateOrRound) {
    // p is the expected offset from x 33, worked out for the travel of each width: 200 pixels at
    // 287, 313 at 400 and 1 at 60. In integer mode 49 of 100 over one pixel truncates to 0, while
    // in floating mode 50 of 100 gives 0.5 and rounds up to 1.
    struct Case {
        bool isFloat;
        int width;
        double lo, hi, value;
        int p;
    } cases[] = {
        {false, 287, 0, 3, 1, 66},           // (1 * 200) / 3, truncated
        {true, 287, 0, 3, 1, 67},            // 66.67 rounded
        {true, 287, 0, 400, 1, 1},           // 0.5 rounds up
        {false, 287, -100, 100, -1, 99},     // (99 * 200) / 200
        {false, 287, INT32_MIN, INT32_MAX, 0, 100},  // 64-bit product
        {false, 287, 5, 5, 5, 0},            // empty range: left end
        {true, 287, -2.5, -2.5, -2.5, 0},
        {false, 60, 0, 100, 100, 1},         // narrow: L stays 22, one pixel of travel
        {false, 60, 0, 100, 49, 0},
        {true, 60, 0, 100, 50, 1},
        {false, 400, 0, 100, 50, 156},       // (50 * 313) / 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.lo << ".." << c.hi << " v " << c.value
                                        << (c.isFloat ? " float" : " integer"));
        HWND s = scaler(c.isFloat ? GKS_FLOAT : 0, c.width, 40);
        if (c.isFloat) {
            // The maximum is sent twice because each bound is held against the other. For -2.5 ...
            // -2.5 the first SETMAX stops at the old minimum 0, SETMIN then lowers the minimum,
            // and the second SETMAX can reach -2.5.
            sendDouble(s, GKM_SETMAX, c.hi, 1);
            sendDouble(s, GKM_SETMIN, c.lo, 1);
            sendDouble(s, GKM_SETMAX, c.hi, 1);
            sendDouble(s, GKM_SETVALUE, c.value);
        } else {
            SendMessage(s, GKM_SETMAX, 1, static_cast<LONG>(c.hi));
            SendMessage(s, GKM_SETMIN, 1, static_cast<LONG>(c.lo));
            SendMessage(s, GKM_SETMAX, 1, static_cast<LONG>(c.hi));
            SendMessage(s, GKM_SETVALUE, 0, static_cast<LONG>(c.value));
        }
        EXPECT_EQ(thumbX(s), 33 + c.p);
        DestroyWindow(s);
    }
}

TEST_F(ScalerGeometry, ResizingLaysOutButtonsAndThumbAgain) {
    HWND s = scaler(0, 287, 40);
    SendMessage(s, GKM_SETVALUE, 0, 50);
    MoveWindow(s, 10, 10, 400, 50, TRUE);
    W16PumpMessages();
    EXPECT_EQ(thumbX(s), 33 + 156);
    EXPECT_EQ(childOrigin(childOfClass(s, "GKSliderWC")).y, 50 - 22 - 9);
    // Both arrow buttons, 18 x 18, at (10, cy - 27) and (cx - 28, cy - 27).
    std::vector<int> xs;
    // Walks all the children, since childOfClass would find just the first of the two buttons; the
    // thumb is passed over by its class.
    for (HWND c = GetWindow(s, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32];
        GetClassName(c, cls, sizeof(cls));
        if (std::string(cls) != "BtnWC") continue;
        RECT rc;
        GetClientRect(c, &rc);
        EXPECT_EQ(rc.right, 18);
        EXPECT_EQ(rc.bottom, 18);
        EXPECT_EQ(childOrigin(c).y, 50 - 27);
        xs.push_back(childOrigin(c).x);
    }
    // Sorted so that the check does not depend on the order in which the buttons were created or
    // stacked.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{10, 400 - 28}));
}

TEST_F(ScalerGeometry, ThumbPictureIsTheStyleFieldModTen) {
    auto thumbPixels = [&](DWORD nibble) {
        HWND s = scaler(nibble, 287, 40);
        auto seen = pixels(childOfClass(s, "GKSliderWC"), 0, 0, 21, 26);
        DestroyWindow(s);
        return seen;
    };
    // 12 mod 10 is 2, so these two must match. Comparing with 0 as well shows that the pictures
    // differ at all; without that, a thumb that ignored the style would pass.
    auto twelve = thumbPixels(12);
    EXPECT_EQ(twelve, thumbPixels(2));
    EXPECT_NE(twelve, thumbPixels(0));
    EXPECT_NE(thumbPixels(9), thumbPixels(0));
}

class ScalerDrag : public ScalerGeometry {};

TEST_F(ScalerDrag, ThumbFollowsTheMouseAndEveryMoveNotifies) {
    HWND s = scaler(0, 287, 40, "", 33);
    HWND thumb = childOfClass(s, "GKSliderWC");
    // The press lands on the thumb, but the scaler takes the capture, so the moves below are given
    // in the scaler's coordinates. The offset 10 is subtracted from each mouse x to keep the
    // grabbed point under the pointer.
    mouseDown(thumb, 10, 13);  // grab offset 10
    EXPECT_EQ(GetCapture(), s);
    EXPECT_TRUE(notices.empty());
    W16PumpMessages(); fprintf(stderr,"after down+pump %zu\n", notices.size());
    mouseMove(s, 143, 20);  // d = 143 - 10 - 33 = 100
    EXPECT_EQ(thumbX(s), 133);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 50);
    EXPECT_EQ(GetFocus(), s);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].id, 33);
    EXPECT_EQ(notices[0].from, s);
    EXPECT_EQ(notices[0].code, GKN_CHANGED);
    // The value stays at 50, yet this move adds a notice: dragging reports moves, unlike
    // GKM_SETVALUE, which is silent when nothing changes.
    mouseMove(s, 144, 300);  // far below: only x counts; d = 101
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 50);  // (100 * 101) / 200, truncated
    // 1000 - 10 - 33 = 957 is held to the 200 pixels of travel, which gives the maximum.
    mouseMove(s, 1000, 20);  // past the right end
    EXPECT_EQ(thumbX(s), 33 + 200);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 100);
    mouseMove(s, 1100, 20);  // no change, still a notification
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 100);
    mouseMove(s, -500, 20);
    EXPECT_EQ(thumbX(s), 33);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 0);
    EXPECT_EQ(notices.size(), 5u);
    // Released where the last move ended, so no further move is sent that could add a sixth
    // notice.
    mouseUp(s, -500, 20);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(notices.size(), 5u);  // the end of the drag reports nothing
    mouseMove(s, 143, 20);  // the drag is over
    EXPECT_EQ(notices.size(), 5u);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 0);
}

TEST_F(ScalerDrag, FloatDragInterpolatesWithoutRoundingToTheStep) {
    HWND s = scaler(GKS_FLOAT, 287, 40);
    sendDouble(s, GKM_SETMAX, 1.0, 1);
    sendDouble(s, GKM_SETSTEP, 0.5);
    // Grabbed at its left edge, the thumb has offset 0, and the mouse at 33 + d puts it at d. With
    // the range 0 ... 1, d = 50 gives 50 / 200 = 0.25, which a step of 0.5 would not allow if
    // drags snapped to it.
    mouseDown(childOfClass(s, "GKSliderWC"), 0, 0);
    mouseMove(s, 33 + 50, 0);
    EXPECT_DOUBLE_EQ(getDouble(s, GKM_GETVALUE), 0.25);
    mouseMove(s, 33 + 3, 0);
    EXPECT_DOUBLE_EQ(getDouble(s, GKM_GETVALUE), 0.015);
    mouseUp(s, 33 + 3, 0);
}

TEST_F(ScalerDrag, EmptyRangeDragsToTheMinimum) {
    HWND s = scaler(0, 287, 40);
    // The maximum is still the default 100, so this leaves the range empty and pulls the value up
    // to 100. The drag must then yield the minimum without dividing by the zero range.
    SendMessage(s, GKM_SETMIN, 1, 100);
    mouseDown(childOfClass(s, "GKSliderWC"), 10, 10);
    mouseMove(s, 200, 10);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 100);
    mouseUp(s, 200, 10);
}

}  // namespace

