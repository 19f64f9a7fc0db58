// The value model of the dial and the scaler: minimum, maximum, value and
// step as doubles (GKS_FLOAT) or signed longs, the nine value messages, the
// change notification, and doubles kept in window words.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gkkit.h"

// Keeps a control's range, value and step in its window words and changes them by message.
// KitValueMessage is the way in; steps and new bounds send GKM_SETVALUE back to the window, so
// clamping, redraw and notification for them happen in setValue. KitStoreValue bypasses that route
// and leaves redraw and notification to its caller. The GKS_FLOAT style decides how a slot is
// read, so it must not change once values are stored.
double GetWindowDouble(HWND hwnd, int offset) {
    uint32_t halves[2] = {static_cast<uint32_t>(GetWindowLong(hwnd, offset)),
                          static_cast<uint32_t>(GetWindowLong(hwnd, offset + 4))};
    // The low half lies at offset and the high half at offset + 4, as SetWindowDouble writes them:
    // 1.0 is 0 followed by 0x3FF00000.
    uint64_t bits = (static_cast<uint64_t>(halves[1]) << 32) | halves[0];
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void SetWindowDouble(HWND hwnd, int offset, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    SetWindowLong(hwnd, offset, static_cast<LONG>(static_cast<uint32_t>(bits)));
    SetWindowLong(hwnd, offset + 4, static_cast<LONG>(static_cast<uint32_t>(bits >> 32)));
}

BOOL KitIsFloat(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & GKS_FLOAT) != 0;
}

// Works because the nine message numbers are consecutive, WM_USER + 100 to WM_USER + 108.
BOOL KitIsValueMessage(UINT msg) {
    return msg >= GKM_SETVALUE && msg <= GKM_GETMAX;
}

// SendMessage returns after the parent has handled the command, so the new value must be stored
// before this call for the parent to read it.
void KitNotifyChanged(HWND hwnd) {
    SendMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID),
                MAKELPARAM(hwnd, GKN_CHANGED));
}

void KitFormatValue(HWND hwnd, int offset, LPCSTR floatFormat, char* buffer, int size) {
    if (KitIsFloat(hwnd))
        std::snprintf(buffer, size, floatFormat, GetWindowDouble(hwnd, offset));
    else
        std::snprintf(buffer, size, "%ld", static_cast<long>(GetWindowLong(hwnd, offset)));
}

namespace {

// Takes 64-bit input so that sums and negations of longs can be clamped before narrowing; the
// result fits a LONG as long as both bounds do.
LONG clampLong(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<LONG>(v < lo ? lo : v > hi ? hi : v);
}

// A value argument: with GKS_FLOAT a pointer to a double
// (a null pointer reads as a NaN and is treated like one).
double floatArg(LPARAM arg) {
    return arg ? *reinterpret_cast<const double*>(arg) : NAN;
}

// Stores the value before calling place and notifying, as both may read it. A nonzero noRedraw
// skips place but not the notification. A value that clamps to what is already stored, such as 250
// sent when the value stands at a maximum of 100, is placed again but not announced.
LRESULT setValue(HWND hwnd, WPARAM noRedraw, LPARAM arg, const KitValueSlots* s,
                 KITPLACEPROC place) {
    bool changed;
    if (KitIsFloat(hwnd)) {
        double v = floatArg(arg);
        double lo = GetWindowDouble(hwnd, s->minimum), hi = GetWindowDouble(hwnd, s->maximum);
        if (std::isnan(v) || v < lo) v = lo;
        else if (v > hi) v = hi;
        changed = v != GetWindowDouble(hwnd, s->value);
        SetWindowDouble(hwnd, s->value, v);
    } else {
        LONG v = clampLong(static_cast<LONG>(arg), GetWindowLong(hwnd, s->minimum),
                           GetWindowLong(hwnd, s->maximum));
        changed = v != GetWindowLong(hwnd, s->value);
        SetWindowLong(hwnd, s->value, v);
    }
    if (!noRedraw && place) place(hwnd);
    if (changed) KitNotifyChanged(hwnd);
    return 0;
}

// Sends GKM_SETVALUE with the current value, so it is clamped into a new
// range.
void reclamp(HWND hwnd, WPARAM wParam, const KitValueSlots* s) {
    if (KitIsFloat(hwnd)) {
        double v = GetWindowDouble(hwnd, s->value);
        SendMessage(hwnd, GKM_SETVALUE, wParam, reinterpret_cast<LPARAM>(&v));
    } else {
        SendMessage(hwnd, GKM_SETVALUE, wParam, GetWindowLong(hwnd, s->value));
    }
}

// An integer comes back both as the result and through the receiver, a double through the receiver
// alone with 0 as the result.
LRESULT getSlot(HWND hwnd, int offset, LPARAM receiver) {
    if (KitIsFloat(hwnd)) {
        if (receiver) *reinterpret_cast<double*>(receiver) = GetWindowDouble(hwnd, offset);
        return 0;
    }
    LONG v = GetWindowLong(hwnd, offset);
    if (receiver) *reinterpret_cast<LONG*>(receiver) = v;
    return v;
}

}  // namespace

void KitStoreValue(HWND hwnd, const KitValueSlots* s, double value) {
    if (KitIsFloat(hwnd)) {
        double lo = GetWindowDouble(hwnd, s->minimum), hi = GetWindowDouble(hwnd, s->maximum);
        if (std::isnan(value) || value < lo) value = lo;
        else if (value > hi) value = hi;
        SetWindowDouble(hwnd, s->value, value);
        return;
    }
    LONG lo = GetWindowLong(hwnd, s->minimum), hi = GetWindowLong(hwnd, s->maximum);
    double t = std::trunc(value);
    // The limits are tested on the double, before the cast, since converting a value outside the
    // range of LONG is undefined. If the range allows, 7.9 is stored as 7 and -2.7 as -2.
    LONG v = std::isnan(t) || t < lo ? lo : t > hi ? hi : static_cast<LONG>(t);
    SetWindowLong(hwnd, s->value, v);
}

LRESULT KitValueMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                        const KitValueSlots* s, KITPLACEPROC place) {
    bool isFloat = KitIsFloat(hwnd);
    switch (msg) {
        case GKM_SETVALUE: return setValue(hwnd, wParam, lParam, s, place);
        case GKM_GETVALUE: return getSlot(hwnd, s->value, lParam);
        case GKM_SETSTEP:
            if (isFloat) {
                // Steps are stored without a sign, so the wParam of GKM_STEP alone sets the
                // direction.
                SetWindowDouble(hwnd, s->step, std::fabs(floatArg(lParam)));
            } else {
                int64_t step = static_cast<LONG>(lParam);
                // Negated in 64 bits: -2147483648 becomes 2147483648 and is then cut to
                // 2147483647.
                SetWindowLong(hwnd, s->step, clampLong(step < 0 ? -step : step, 0, INT32_MAX));
            }
            return 0;
        case GKM_GETSTEP: return getSlot(hwnd, s->step, lParam);
        case GKM_STEP:
            if (isFloat) {
                double step = GetWindowDouble(hwnd, s->step);
                double v = GetWindowDouble(hwnd, s->value) + (wParam ? step : -step);
                // Clamping is left to setValue: value 95 with step 10 and maximum 100 becomes 100.
                SendMessage(hwnd, GKM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
            } else {
                // In 64 bits, so stepping past the largest long stops at the
                // maximum instead of wrapping.
                int64_t step = GetWindowLong(hwnd, s->step);
                int64_t v = static_cast<int64_t>(GetWindowLong(hwnd, s->value)) + (wParam ? step : -step);
                SendMessage(hwnd, GKM_SETVALUE, 0, clampLong(v, INT32_MIN, INT32_MAX));
            }
            return 0;
        case GKM_SETMIN:
            // Written so that a NaN bound, which no comparison admits, also
            // collapses onto the other bound: minimum <= maximum always holds.
            if (isFloat) {
                double lo = floatArg(lParam), hi = GetWindowDouble(hwnd, s->maximum);
                // A minimum of 150 against a maximum of 100 is stored as 100, and the reclamp
                // below then lifts the value to 100 too.
                SetWindowDouble(hwnd, s->minimum, lo <= hi ? lo : hi);
            } else {
                LONG lo = static_cast<LONG>(lParam), hi = GetWindowLong(hwnd, s->maximum);
                SetWindowLong(hwnd, s->minimum, lo <= hi ? lo : hi);
            }
            reclamp(hwnd, wParam, s);
            return 0;
        case GKM_SETMAX:
            if (isFloat) {
                double hi = floatArg(lParam), lo = GetWindowDouble(hwnd, s->minimum);
                SetWindowDouble(hwnd, s->maximum, hi >= lo ? hi : lo);
            } else {
                LONG hi = static_cast<LONG>(lParam), lo = GetWindowLong(hwnd, s->minimum);
                SetWindowLong(hwnd, s->maximum, hi >= lo ? hi : lo);
            }
            // With the value at 80, lowering the maximum to 50 stores 50 and notifies the parent,
            // even if wParam suppresses the redraw.
            reclamp(hwnd, wParam, s);
            return 0;
        case GKM_GETMIN: return getSlot(hwnd, s->minimum, lParam);
        case GKM_GETMAX: return getSlot(hwnd, s->maximum, lParam);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
