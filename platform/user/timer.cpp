// Timers on the event loop's clock. WM_TIMER is made at retrieval time for
// the earliest due timer, so at most one is ever pending per timer; the
// next one falls due one interval after the message was taken.
#include <memory>

#include "kernel/handles.h"
#include "user/internal.h"

namespace w16 {
namespace {

// Keeps the live timers in one list and picks which of them to report as WM_TIMER. SetTimer adds
// or restarts an entry, nextTimerDue gives the earliest due time, and takeDueTimer builds the
// message and, when asked to remove it, moves the due time on. Entries leave through KillTimer or
// timersRemoveWindow, both by way of freeTimer.
struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    UINT elapse = 1;
    TIMERPROC proc = nullptr;
    uint32_t due = 0;
    HANDLE handle = 0;
};

// Held by pointer so that a Timer keeps its address when the vector grows; the handle was
// allocated with that address.
std::vector<std::unique_ptr<Timer>> g_timers;  // creation order

bool matches(HWND filter, const Timer& t) {
    return filter == 0 || t.hwnd == filter || (t.hwnd && IsChild(filter, t.hwnd));
}

// Due times wrap with the clock; compare through a signed difference.
bool before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

void freeTimer(size_t i) {
    // The handle goes first, while the Timer it was allocated for still exists.
    handleFree(g_timers[i]->handle);
    g_timers.erase(g_timers.begin() + static_cast<ptrdiff_t>(i));
}

}  // namespace

bool nextTimerDue(HWND filter, uint32_t& due) {
    bool found = false;
    for (auto& t : g_timers) {
        if (!matches(filter, *t)) continue;
        if (!found || before(t->due, due)) due = t->due;
        found = true;
    }
    return found;
}

bool takeDueTimer(HWND filter, bool remove, MSG& out) {
    uint32_t now = userNow();
    Timer* best = nullptr;
    for (auto& t : g_timers) {
        // With now = 5 and due = 0xFFFFFFF0 the difference is 21, not negative, so a timer set
        // just before the clock wrapped counts as due.
        if (!matches(filter, *t) || before(now, t->due)) continue;
        // The comparison is strict, so among equal due times the timer created first wins.
        if (!best || before(t->due, best->due)) best = t.get();
    }
    if (!best) return false;
    IPoint p = cursorScreenPos();
    out = MSG{};
    out.hwnd = best->hwnd;
    out.message = WM_TIMER;
    out.wParam = static_cast<WPARAM>(best->id);
    out.lParam = reinterpret_cast<LPARAM>(best->proc);
    out.time = now;
    out.pt = POINT{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    // A peek leaves the due time alone, so the same timer is found again.
    if (remove) best->due = now + best->elapse;
    return true;
}

bool timerProcKnown(TIMERPROC proc) {
    for (auto& t : g_timers)
        if (t->proc == proc) return true;
    return false;
}

void timersRemoveWindow(HWND h) {
    for (size_t i = 0; i < g_timers.size();) {
        if (g_timers[i]->hwnd == h) freeTimer(i);
        else ++i;
    }
}

}  // namespace w16

using namespace w16;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    userInit();
    if (hwnd && !wnd(hwnd)) return 0;
    elapse = std::max<UINT>(elapse, 1);
    uint32_t now = userNow();
    if (hwnd) {
        for (auto& t : g_timers) {
            // A window and id pair that already exists is restarted in place and keeps its handle.
            if (t->hwnd != hwnd || t->id != id) continue;
            t->elapse = elapse;
            t->proc = proc;
            t->due = now + elapse;
            return id ? id : 1;
        }
    }
    auto t = std::make_unique<Timer>();
    t->handle = handleAlloc(W16_OBJ_TIMER, t.get());
    if (!t->handle) return 0;
    t->hwnd = hwnd;
    // Without a window the caller's id is ignored and the new handle serves as the id.
    t->id = hwnd ? id : t->handle;
    t->elapse = elapse;
    t->proc = proc;
    t->due = now + elapse;
    UINT result = hwnd ? (id ? id : 1) : t->id;
    g_timers.push_back(std::move(t));
    return result;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    for (size_t i = 0; i < g_timers.size(); ++i) {
        if (g_timers[i]->hwnd == hwnd && g_timers[i]->id == id) {
            freeTimer(i);
            return TRUE;
        }
    }
    return FALSE;
}
