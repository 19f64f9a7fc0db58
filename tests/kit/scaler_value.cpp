// The scaler's value model: defaults, clamping, notifications, steps and
// range setting, in integer and floating mode.
#include <cmath>
#include <cstdint>

#include "gkscaler.h"
#include "kit_support.h"

using namespace kittest;

namespace {

// Drives a scaler through its value messages and checks the numbers it stores and the changes it
// reports to the host. Integer mode carries values in lParam and can return them; floating mode
// passes doubles through a pointer. A value is held between the minimum and maximum, so changing a
// bound can move it and cause a notice as well. Because of this, the order of range messages
// matters, and so does the number of notices after each step.
class ScalerValue : public KitTest {};

TEST(ScalerLibrary, RegistersItsClassesAndExportsItsProcedures) {
    HINSTANCE lib = kitModule("GKSCALER");
    ASSERT_NE(lib, 0);
    struct Case {
        const char* cls;
        UINT style;
        int extra;
        bool global;
    } cases[] = {{"GKScaler", 0x6003, 82, true}, {"GKSliderWC", 0, 8, false}, {"BtnWC", 0, 6, false}};
    for (const Case& c : cases) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(lib, c.cls, &wc)) << c.cls;
        EXPECT_EQ(wc.style, c.style) << c.cls;
        EXPECT_EQ(wc.cbWndExtra, c.extra) << c.cls;
        EXPECT_EQ(wc.hbrBackground, 0) << c.cls;
        EXPECT_EQ(wc.hCursor, LoadCursor(0, IDC_ARROW)) << c.cls;
        WNDCLASS other{};
        // Looks the class up without the library's instance: the scaler class must be found that
        // way, while the thumb and button classes stay private to the library.
        EXPECT_EQ(GetClassInfo(0, c.cls, &other) != 0, c.global) << c.cls;
    }
    EXPECT_EQ(GetProcAddress(lib, "EDSCALERWINDOWPROC"), reinterpret_cast<FARPROC>(EDSCALERWINDOWPROC));
    EXPECT_EQ(GetProcAddress(lib, "SLIDERWINDOWPROC"), reinterpret_cast<FARPROC>(SLIDERWINDOWPROC));
    EXPECT_NE(GetProcAddress(lib, "BTNWINDOWPROC"), nullptr);
    auto wep = reinterpret_cast<int (*)(int)>(GetProcAddress(lib, "WEP"));
    ASSERT_NE(wep, nullptr);
    // Calls the exit procedure directly, as an unload would, and expects 1 for success.
    EXPECT_EQ(wep(WEP_FREE_DLL), 1);
}

TEST_F(ScalerValue, NewIntegerScalerHasDefaultsAndThumbAtLeft) {
    HWND s = scaler(0);
    ASSERT_NE(s, 0);
    EXPECT_EQ(getLong(s, GKM_GETSTEP), 1);
    EXPECT_EQ(getLong(s, GKM_GETMIN), 0);
    EXPECT_EQ(getLong(s, GKM_GETMAX), 100);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 0);
    HWND thumb = childOfClass(s, "GKSliderWC");
    ASSERT_NE(thumb, 0);
    POINT at = childOrigin(thumb);
    EXPECT_EQ(at.x, 33);
    EXPECT_EQ(at.y, 40 - 22 - 9);
    EXPECT_TRUE(notices.empty());  // creation sets the defaults silently
}

TEST_F(ScalerValue, FloatScalerHasDoubleDefaults) {
    HWND s = scaler(GKS_FLOAT);
    EXPECT_EQ(getDouble(s, GKM_GETSTEP), 1.0);
    EXPECT_EQ(getDouble(s, GKM_GETMIN), 0.0);
    EXPECT_EQ(getDouble(s, GKM_GETMAX), 100.0);
    EXPECT_EQ(getDouble(s, GKM_GETVALUE), 0.0);
    // Floating mode answers 0 and writes through the pointer only.
    double v = -1;
    // v starts at -1, a value the control would not give here, so that a missing write shows up.
    EXPECT_EQ(SendMessage(s, GKM_GETMAX, 0, reinterpret_cast<LPARAM>(&v)), 0);
    EXPECT_EQ(v, 100.0);
}

TEST_F(ScalerValue, GetValueInIntegerModeWritesAndReturns) {
    HWND s = scaler(0);
    SendMessage(s, GKM_SETVALUE, 0, 42);
    LONG v = 0;
    // The answer comes back twice, as the result and through the pointer, and both must agree.
    EXPECT_EQ(SendMessage(s, GKM_GETVALUE, 0, reinterpret_cast<LPARAM>(&v)), 42);
    EXPECT_EQ(v, 42);
}

TEST_F(ScalerValue, SetValueClampsAndNotifiesOnlyOnChange) {
    HWND s = scaler(0, 287, 40, "", 21);
    SendMessage(s, GKM_SETVALUE, 0, 150);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 100);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].id, 21);
    EXPECT_EQ(notices[0].from, s);
    EXPECT_EQ(notices[0].code, GKN_CHANGED);
    SendMessage(s, GKM_SETVALUE, 0, 150);  // still 100: silent
    SendMessage(s, GKM_SETVALUE, 1, 100);
    EXPECT_EQ(notices.size(), 1u);
    // wParam 1 suppresses the redraw but not the notice. -5 is clamped to 0, which differs from
    // the stored 100, so a second notice arrives.
    SendMessage(s, GKM_SETVALUE, 1, -5);  // no redraw, but a change: notifies
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 0);
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(ScalerValue, FloatClampingAndNotANumber) {
    HWND s = scaler(GKS_FLOAT);
    // Moves the minimum off 0, so that the NaN case below can tell a fall to the minimum from a
    // fall to zero.
    sendDouble(s, GKM_SETMIN, -10.0, 1);
    sendDouble(s, GKM_SETVALUE, 55.5);
    EXPECT_EQ(getDouble(s, GKM_GETVALUE), 55.5);
    sendDouble(s, GKM_SETVALUE, NAN);
    // Ordered comparisons with NaN are false, so plain clamping could let it through; it must end
    // at the minimum instead.
    EXPECT_EQ(getDouble(s, GKM_GETVALUE), -10.0);
    sendDouble(s, GKM_SETVALUE, INFINITY);
    EXPECT_EQ(getDouble(s, GKM_GETVALUE), 100.0);
    size_t before = notices.size();
    sendDouble(s, GKM_SETVALUE, 100.0);
    EXPECT_EQ(notices.size(), before);
}

TEST_F(ScalerValue, SetMinAboveMaxCollapsesRangeAndPullsValue) {
    for (bool isFloat : {false, true}) {
        SCOPED_TRACE(isFloat ? "float" : "integer");
        // The list is static and both modes run within one test, so the integer pass would
        // otherwise add to the notices of the floating pass.
        notices.clear();
        HWND s = scaler(isFloat ? GKS_FLOAT : 0);
        if (isFloat) {
            sendDouble(s, GKM_SETVALUE, 30.0);
            sendDouble(s, GKM_SETMIN, 500.0);
            EXPECT_EQ(getDouble(s, GKM_GETMIN), 100.0);
            EXPECT_EQ(getDouble(s, GKM_GETVALUE), 100.0);
            sendDouble(s, GKM_SETMAX, NAN);  // not a number: becomes the minimum
            EXPECT_EQ(getDouble(s, GKM_GETMAX), 100.0);
        } else {
            SendMessage(s, GKM_SETVALUE, 0, 30);
            SendMessage(s, GKM_SETMIN, 0, 500);
            EXPECT_EQ(getLong(s, GKM_GETMIN), 100);
            EXPECT_EQ(getLong(s, GKM_GETVALUE), 100);
            // -7 is raised to the minimum 100. The value is already 100, so this adds no third
            // notice.
            SendMessage(s, GKM_SETMAX, 0, -7);  // below the minimum
            EXPECT_EQ(getLong(s, GKM_GETMAX), 100);
        }
        EXPECT_EQ(notices.size(), 2u);  // to 30, then pulled to 100
        DestroyWindow(s);
    }
}

TEST_F(ScalerValue, StepIsStoredAsItsAbsoluteValue) {
    HWND i = scaler(0);
    // The sign is dropped because the direction comes from GKM_STEP's wParam: 1 goes up, 0 goes
    // down.
    SendMessage(i, GKM_SETSTEP, 0, -5);
    EXPECT_EQ(getLong(i, GKM_GETSTEP), 5);
    EXPECT_EQ(SendMessage(i, GKM_GETSTEP, 0, 0), 5);
    HWND f = scaler(GKS_FLOAT);
    sendDouble(f, GKM_SETSTEP, -2.5);
    EXPECT_EQ(getDouble(f, GKM_GETSTEP), 2.5);
}

TEST_F(ScalerValue, StepMovesByTheStepAndStopsAtTheEnds) {
    HWND s = scaler(0);
    SendMessage(s, GKM_SETSTEP, 0, 30);
    // The fourth step would reach 120 and is held to 100; the fifth changes nothing. The step down
    // then starts from the clamped value: 100 - 30 = 70.
    for (int i = 0; i < 5; ++i) SendMessage(s, GKM_STEP, 1, 0);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 100);
    EXPECT_EQ(notices.size(), 4u);  // 30, 60, 90, 100; then silent
    SendMessage(s, GKM_STEP, 0, 0);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 70);
}

TEST_F(ScalerValue, IntegerStepPastTheLargestLongStopsAtTheMaximum) {
    HWND s = scaler(0);
    // The maximum goes first only by choice here: both new bounds lie outside the default 0 ...
    // 100, so neither is cut short by the other.
    SendMessage(s, GKM_SETMAX, 1, INT32_MAX);
    SendMessage(s, GKM_SETMIN, 1, INT32_MIN);
    SendMessage(s, GKM_SETSTEP, 0, INT32_MAX);
    // Three below the top, a step of INT32_MAX overflows a 32-bit sum, which could wrap to a
    // negative value and land near the wrong end. The step down from INT32_MIN + 3 tests the same
    // at the other end.
    SendMessage(s, GKM_SETVALUE, 0, INT32_MAX - 3);
    SendMessage(s, GKM_STEP, 1, 0);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), INT32_MAX);
    SendMessage(s, GKM_SETVALUE, 0, INT32_MIN + 3);
    SendMessage(s, GKM_STEP, 0, 0);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), INT32_MIN);
    // The thumb offset's product does not overflow either: at the maximum
    // the thumb stands at the right end.
    SendMessage(s, GKM_SETVALUE, 0, INT32_MAX);
    EXPECT_EQ(childOrigin(childOfClass(s, "GKSliderWC")).x, 33 + 221 - 21);
}

// The graph sets its history slider's range with SETMAX, SETMIN, SETMAX
// (no redraw) and then SETVALUE: the final range must be right whether the
// new range lies above or below the old one.
TEST_F(ScalerValue, ThreeMessageRangeSettingWorksInBothDirections) {
    HWND s = scaler(GKS_FLOAT | SCS_ETCHRIGHT);
    // Going from 0 ... 100 to 1000 ... 2000, the first SETMAX makes room; without it SETMIN would
    // stop at 100. Going on to -50 ... -10, the first SETMAX stops at the old minimum 1000, and
    // the last one brings the maximum down to -10 once SETMIN has made room.
    auto setRange = [&](double lo, double hi, double pos) {
        sendDouble(s, GKM_SETMAX, hi, 1);
        sendDouble(s, GKM_SETMIN, lo, 1);
        sendDouble(s, GKM_SETMAX, hi, 1);
        sendDouble(s, GKM_SETVALUE, pos, 0);
    };
    struct Case {
        double lo, hi, pos;
    } cases[] = {{1000, 2000, 1500}, {-50, -10, -20}, {0, 0, 0}, {3.25, 1e9, 1e9}};
    for (const Case& c : cases) {
        setRange(c.lo, c.hi, c.pos);
        // Exact comparison is right for these doubles, since bounds and values are stored as sent,
        // without arithmetic.
        EXPECT_EQ(getDouble(s, GKM_GETMIN), c.lo);
        EXPECT_EQ(getDouble(s, GKM_GETMAX), c.hi);
        EXPECT_EQ(getDouble(s, GKM_GETVALUE), c.pos);
    }
    // Each range change moved the value, and every move was reported.
    EXPECT_GE(notices.size(), 4u);
    for (const Notice& n : notices) EXPECT_EQ(n.code, GKN_CHANGED);
}

TEST_F(ScalerValue, MessagesBeyondTheValueSetAreNotHandled) {
    HWND s = scaler(0);
    SendMessage(s, GKM_SETVALUE, 0, 9);
    // The arguments are nonzero so that a handler taking this number by mistake would be likely to
    // disturb the value 9, which must survive.
    EXPECT_EQ(SendMessage(s, WM_USER + 109, 1, 1), 0);
    EXPECT_EQ(getLong(s, GKM_GETVALUE), 9);
}

}  // namespace
