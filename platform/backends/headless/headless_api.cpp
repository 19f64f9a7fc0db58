// The test-driving calls of headless.h.
#include <cstdio>

#include <w16/headless.h>

#include "gdi/png.h"
#include "user/internal.h"

namespace w16 {

// Defined beside the headless backend, whose class sits in an unnamed namespace; for another
// backend it returns false and changes nothing.
bool headlessResetClock(Backend& b);
bool peekInternal(MSG* out, HWND hwnd, UINT first, UINT last, bool remove, bool allowQuit);

namespace {

// Past this many messages in one pump a program is repainting or posting
// for ever; stop and say so rather than hang a test.
constexpr int kPumpLimit = 1000000;

// Leaves hwnd at 0, so the event is located by its screen coordinates.
HostEvent mouseEvent(HostEvent::Type type, int x, int y) {
    HostEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace
}  // namespace w16

using namespace w16;

void W16HeadlessReset() {
    userResetState();
    headlessResetClock(backend());
}

const char* W16BackendName() { return backend().name(); }

DWORD W16Now() { return backend().now(); }

// Messages posted by handlers are dispatched in the same call; surfaces are presented once, after
// the loop, even when the limit stopped it.
int W16PumpMessages() {
    userInit();
    int n = 0;
    MSG m;
    while (peekInternal(&m, 0, 0, 0, true, false)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
        if (++n >= kPumpLimit) {
            std::fprintf(stderr, "w16: W16PumpMessages stopped after %d messages (endless painting?)\n", n);
            break;
        }
    }
    presentAll();
    return n;
}

// Moves from one timer deadline to the next, pumping at each, so handlers see the clock at their
// own due time. From 100 with ms 50, a timer due at 120 gives steps of 20 and 30. Returns the
// messages dispatched by all pumps.
int W16AdvanceClock(DWORD ms) {
    userInit();
    Backend& b = backend();
    uint32_t target = b.now() + ms;
    int n = W16PumpMessages();
    for (;;) {
        uint32_t due = 0;
        // The signed difference keeps the order when the 32-bit clock wraps: target 5 and due
        // 0xFFFFFFFB give 10, still within reach.
        if (!nextTimerDue(0, due) || static_cast<int32_t>(target - due) < 0) break;
        // An overdue timer needs no step, only a pump; a real clock refuses to move and ends the
        // loop.
        if (static_cast<int32_t>(due - b.now()) > 0 && !b.advanceClock(due - b.now())) break;
        n += W16PumpMessages();
    }
    if (static_cast<int32_t>(target - b.now()) > 0) b.advanceClock(target - b.now());
    n += W16PumpMessages();
    return n;
}

// Only queues the input; a later pump turns it into messages.
void W16InjectMouseMove(int screenX, int screenY) {
    userDeliver(mouseEvent(HostEvent::Type::MouseMove, screenX, screenY));
}

void W16InjectMouseButton(int screenX, int screenY, int button, BOOL down) {
    HostEvent e = mouseEvent(HostEvent::Type::MouseButton, screenX, screenY);
    e.button = button;
    e.down = down != 0;
    userDeliver(e);
}

void W16InjectKey(int vk, BOOL down) {
    HostEvent e;
    e.type = HostEvent::Type::Key;
    e.vk = vk;
    e.down = down != 0;
    userDeliver(e);
}

void W16InjectChar(int ch) {
    HostEvent e;
    e.type = HostEvent::Type::Char;
    e.ch = static_cast<uint32_t>(ch);
    userDeliver(e);
}

BOOL W16SaveWindowPNG(HWND hwnd, LPCSTR path) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop || !path) return FALSE;
    Window* top = topLevelOf(w);
    if (!top || !top->surface) return FALSE;
    // A child has no surface of its own, so its part is cut from the top-level window's.
    IRect r = w->isTopLevel() ? top->surface->bounds() : windowRectInSurface(w);
    // Pixels may be kept apart until read, so they are brought together before saving.
    top->surface->sync();
    return savePNG(*top->surface, r, path) ? TRUE : FALSE;
}

W16IDLEHOOK W16SetIdleHook(W16IDLEHOOK hook) { return setIdleHook(hook); }
