// The program's message queue: sending, posting, retrieval, translation
// and dispatch, waiting and the idle hook.
//
// Retrieval order (GetMessage, PeekMessage): posted messages, WM_QUIT,
// input (mouse and keys, routed when retrieved), WM_PAINT (parents before
// children; made again while the update region is not empty), WM_TIMER.
// There is one queue, so posted messages flow in every nested loop.
#include <cstdio>
#include <deque>

#include "user/internal.h"

namespace w16 {
namespace {

// Oldest message at the front; postFront is the one way to jump the queue.
std::deque<MSG> g_posted;
// Quitting is a flag rather than a queued message, so messages already posted are delivered first
// and repeated requests merge, with the last exit code kept.
bool g_quit = false;
int g_quitCode = 0;
DWORD g_lastPos = 0;
LONG g_lastTime = 0;
IdleHook g_idleHook = nullptr;

// Both bounds zero means no filter; otherwise the range includes both ends.
bool inRange(UINT m, UINT first, UINT last) {
    return (first == 0 && last == 0) || (m >= first && m <= last);
}

// A filter window also accepts messages for its descendants. Filter 0 accepts everything,
// including messages without a window.
bool hwndMatches(HWND filter, HWND h) {
    return filter == 0 || h == filter || IsChild(filter, h);
}

void noteRetrieved(const MSG& m) {
    // The x coordinate goes in the low word and y in the high word, so 10, 20 is stored as
    // 0x0014000A.
    g_lastPos = static_cast<DWORD>(MAKELONG(m.pt.x, m.pt.y));
    g_lastTime = static_cast<LONG>(m.time);
}

// Cursor position and time are taken at the moment of the call: for a posted message that is when
// it was posted, for WM_QUIT and WM_PAINT when it is retrieved.
MSG makeMsg(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    IPoint p = cursorScreenPos();
    MSG m{};
    m.hwnd = h;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    m.time = userNow();
    m.pt = POINT{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    return m;
}

BOOL defaultIdle() {
    std::fprintf(stderr,
                 "w16: waiting for input that cannot come (headless, no timers); posting WM_QUIT\n");
    // FALSE makes waitForWork post the quit message, so the program ends instead of blocking for
    // ever.
    return FALSE;
}

}  // namespace

// Looks once, without blocking, and returns the first match. With remove false the message stays
// available, yet the values behind GetMessagePos and GetMessageTime are still updated. With
// allowQuit false a pending quit is passed over.
bool peekInternal(MSG* out, HWND hwnd, UINT first, UINT last, bool remove, bool allowQuit) {
    userInit();
    backend().pollEvents();
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (!inRange(it->message, first, last) || !hwndMatches(hwnd, it->hwnd)) continue;
        *out = *it;
        if (remove) g_posted.erase(it);
        noteRetrieved(*out);
        return true;
    }
    // The window filter does not apply to quitting, but the message range does; if it excludes
    // WM_QUIT, the flag stays set for a later call.
    if (g_quit && allowQuit && inRange(WM_QUIT, first, last)) {
        *out = makeMsg(0, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0);
        if (remove) g_quit = false;
        noteRetrieved(*out);
        return true;
    }
    if (takeInputMessage(hwnd, first, last, remove, *out)) {
        noteRetrieved(*out);
        return true;
    }
    if (inRange(WM_PAINT, first, last)) {
        Window* root = hwnd ? wnd(hwnd) : nullptr;
        // A nonzero filter whose window is gone must skip painting, since a null root would search
        // all windows.
        if (!hwnd || root) {
            for (int guard = 0; guard < 100000; ++guard) {
                Window* p = findPaintWindow(root);
                if (!p) break;
                // The frame first, also for programs that paint without
                // BeginPaint.
                if (p->ncPending) {
                    WndRef ref(p);
                    ncPaintNow(p);
                    if (!ref.alive()) continue;
                }
                // A window that only needed its frame painted yields no message, and the search
                // goes on. WM_PAINT ignores remove, as it stays due until the update region is
                // emptied.
                if (!p->update.empty()) {
                    *out = makeMsg(p->hwnd, WM_PAINT, 0, 0);
                    noteRetrieved(*out);
                    return true;
                }
                if (hwnd && !(root = wnd(hwnd))) break;
            }
        }
    }
    if (inRange(WM_TIMER, first, last) && takeDueTimer(hwnd, remove, *out)) {
        noteRetrieved(*out);
        return true;
    }
    return false;
}

// Blocks until something may have arrived; runs the idle hook when nothing
// ever can.
void waitForWork(HWND filter) {
    // Finished drawing is shown before the program goes to sleep.
    presentAll();
    uint32_t due = 0;
    bool has = nextTimerDue(filter, due);
    // The next timer, if there is one, limits the wait. A false result means nothing can arrive,
    // which leaves the decision to the idle hook.
    if (backend().waitEvents(has, due)) return;
    if (!runIdleHook()) PostQuitMessage(0);
}

// Ignores a pending quit, so callers that care must check g_quit themselves. The peek removes
// nothing, but it still polls the backend and may paint window frames.
bool messagesPending() {
    MSG m;
    return peekInternal(&m, 0, 0, 0, false, false);
}

void queueRemoveWindow(HWND h) {
    for (auto it = g_posted.begin(); it != g_posted.end();) {
        if (it->hwnd == h) it = g_posted.erase(it);
        else ++it;
    }
}

void postFront(const MSG& m) { g_posted.push_front(m); }

IdleHook setIdleHook(IdleHook hook) {
    IdleHook old = g_idleHook;
    g_idleHook = hook;
    return old;
}

// True tells the caller to look at the queue again, false that it should quit. A null hook means
// defaultIdle.
bool runIdleHook() {
    static int idleSpins = 0;
    IdleHook h = g_idleHook ? g_idleHook : defaultIdle;
    if (!h()) {
        idleSpins = 0;
        return false;
    }
    // A hook that claims work but adds none would spin for ever.
    if (messagesPending()) {
        idleSpins = 0;
        return true;
    }
    // Counts successive hook calls that left nothing to retrieve: the first 1000 are tolerated and
    // the next one gives up. Any pending message resets the count.
    if (++idleSpins > 1000) {
        idleSpins = 0;
        std::fprintf(stderr, "w16: the idle hook gives no work; posting WM_QUIT\n");
        return false;
    }
    return true;
}

// Empties the queue state but leaves the installed idle hook in place.
void resetQueue() {
    g_posted.clear();
    g_quit = false;
    g_quitCode = 0;
    g_lastPos = 0;
    g_lastTime = 0;
}

}  // namespace w16

using namespace w16;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == 0xFFFF) {
        // Handlers may create or destroy windows during a broadcast, so the handles are copied
        // first and each is looked up again when its turn comes.
        std::vector<HWND> tops;
        for (Window* t : desktop()->children) tops.push_back(t->hwnd);
        for (HWND t : tops) sendTo(wnd(t), msg, wParam, lParam);
        return 0;
    }
    return sendTo(wnd(hwnd), msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    userInit();
    if (hwnd == 0xFFFF) {
        for (Window* t : desktop()->children) g_posted.push_back(makeMsg(t->hwnd, msg, wParam, lParam));
        return TRUE;
    }
    // Zero is accepted and queues a message that belongs to no window; an unknown handle fails.
    if (hwnd && !wnd(hwnd)) return FALSE;
    g_posted.push_back(makeMsg(hwnd, msg, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    g_quit = true;
    g_quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!msg) return FALSE;
    for (;;) {
        // The loop ends only with a message in hand, and WM_QUIT gives FALSE, which ends the usual
        // message loop.
        if (peekInternal(msg, hwnd, first, last, true, true)) return msg->message != WM_QUIT;
        waitForWork(hwnd);
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    if (!msg) return FALSE;
    if (peekInternal(msg, hwnd, first, last, (flags & PM_REMOVE) != 0, true)) return TRUE;
    // A program that polls with PeekMessage may never reach waitForWork, so its drawing is
    // presented here when nothing was found.
    presentAll();
    return FALSE;
}

void WaitMessage() {
    // The quit flag is tested separately because messagesPending does not report it.
    if (messagesPending() || g_quit) return;
    waitForWork(0);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    int ch = keyToChar(msg->wParam);
    if (ch < 0) return FALSE;
    MSG m = *msg;
    m.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    m.wParam = static_cast<WPARAM>(ch);
    // The character goes to the front so that it comes before messages already posted and before
    // the next key. It keeps the key message's window, lParam, time and position.
    postFront(m);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // A timer message may outlive its timer, and lParam is just a number in the message, so it
        // is called only if it is a known timer procedure.
        if (!timerProcKnown(proc)) return 0;
        // The procedure receives the current time, not the time stored in the message.
        proc(msg->hwnd, WM_TIMER, msg->wParam, userNow());
        return 0;
    }
    return sendTo(wnd(msg->hwnd), msg->message, msg->wParam, msg->lParam);
}

BOOL InSendMessage() { return FALSE; }

DWORD GetMessagePos() { return g_lastPos; }

LONG GetMessageTime() { return g_lastTime; }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Calls the procedure directly instead of through sendTo; a null procedure gives 0.
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

BOOL GetInputState() { return inputPending(); }
