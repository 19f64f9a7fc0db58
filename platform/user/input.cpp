// Input: host events, routing of mouse and keyboard input to windows when
// the program retrieves it, capture, key state, the pointer position.
//
// Mouse input goes to the capture window when there is one (client
// coordinates, possibly negative); otherwise to the deepest visible window
// under the pointer that does not answer HTTRANSPARENT to WM_NCHITTEST.
// When that window or one of its ancestors is disabled the input goes to no
// one. WM_SETCURSOR precedes every routed mouse message except under
// capture; a button press in an inactive top-level window asks
// WM_MOUSEACTIVATE first.
#include <cstdlib>
#include <deque>

#include "user/internal.h"

namespace w16 {
namespace {

// Input passes through two queues. userDeliver stamps each key, character and mouse event with its
// arrival time, updates the pointer and the asynchronous key table at once, and leaves the event
// raw in g_rawTimed. takeInputMessage later routes raw events one at a time, which picks the
// window, updates the synchronous key table and appends finished messages to g_input. The two key
// tables therefore differ while events wait. Routing sends messages to window procedures, so
// windows may die in the middle of it and are checked again after such calls.
std::deque<MSG> g_input;
IPoint g_cursor;
bool g_clip = false;
IRect g_clipRect;
uint8_t g_asyncKeys[256] = {};
uint8_t g_syncKeys[256] = {};
HWND g_capture = 0;
MouseTrackFn g_tracker = nullptr;
HWND g_trackerHwnd = 0;

// The last press that could start a double click. The message identifies the button, and the
// position is in screen coordinates.
struct LastClick {
    HWND hwnd = 0;
    UINT msg = 0;
    uint32_t time = 0;
    IPoint pos;
} g_lastClick;

void setKey(uint8_t* keys, int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    // The low bit is a toggle, flipped when a key goes from up to down. Auto-repeat sends further
    // downs with 0x80 already set, so holding Caps Lock does not flip it again.
    if (down && !(keys[vk] & 0x80)) keys[vk] ^= 0x01;
    keys[vk] = static_cast<uint8_t>(down ? (keys[vk] | 0x80) : (keys[vk] & ~0x80));
}

int buttonVk(int button) { return button == 1 ? VK_LBUTTON : button == 2 ? VK_RBUTTON : VK_MBUTTON; }

// Reads the synchronous table after routeMouse has updated it, so a button-down message includes
// its own button and a button-up message does not.
WPARAM mouseKeys() {
    WPARAM k = 0;
    if (g_syncKeys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (g_syncKeys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (g_syncKeys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (g_syncKeys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (g_syncKeys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

IPoint clampToClip(IPoint p) {
    // An empty rectangle has no pixel to clamp to, and std::clamp requires its lower bound not to
    // exceed its upper one.
    if (!g_clip || g_clipRect.empty()) return p;
    // Right and bottom are exclusive: with a clip from 0 to 640, x = 700 becomes 639.
    return IPoint{std::clamp(p.x, g_clipRect.left, g_clipRect.right - 1),
                  std::clamp(p.y, g_clipRect.top, g_clipRect.bottom - 1)};
}

// The window the pointer is over, asking WM_NCHITTEST on the way. blocked:
// the window found (or an ancestor) is disabled.
Window* hitIn(Window* parent, IPoint p, int& ht, bool& blocked) {
    // Handles are copied because a WM_NCHITTEST handler may destroy or reorder the children. Each
    // one is looked up again before use.
    std::vector<HWND> kids;
    for (Window* c : parent->children) kids.push_back(c->hwnd);
    for (HWND k : kids) {
        Window* c = wnd(k);
        if (!c || !(c->style & WS_VISIBLE) || !windowRectOnScreen(c).contains(p.x, p.y)) continue;
        // A minimized window is not asked and its children are skipped; it counts as caption all
        // over. Here blocked can be set along with a non-null result, so the caller has to test
        // both.
        if (c->minimized) {
            blocked = !isEnabledChain(c);
            ht = HTCAPTION;
            return c;
        }
        IPoint o = clientOriginOnScreen(c);
        if (IRect{o.x, o.y, o.x + c->client.width(), o.y + c->client.height()}.contains(p.x, p.y)) {
            if (Window* d = hitIn(c, p, ht, blocked)) return d;
            // A disabled child ends the search. Without this the click would fall through to the
            // parent.
            if (blocked) return nullptr;
        }
        // Tested after the children and before WM_NCHITTEST, so a disabled window is never asked.
        // It also hides the siblings below it, unlike one that answers HTTRANSPARENT.
        if (!isEnabledChain(c)) {
            blocked = true;
            return nullptr;
        }
        WndRef ref(c);
        LRESULT r = sendTo(c, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        if (!ref.alive()) continue;
        if (r == HTTRANSPARENT) continue;
        ht = static_cast<int>(static_cast<int16_t>(r));
        return c;
    }
    return nullptr;
}

void pushInput(HWND h, UINT msg, WPARAM wp, LPARAM lp, uint32_t time, IPoint p) {
    MSG m{};
    m.hwnd = h;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    m.time = time;
    m.pt = POINT{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    g_input.push_back(m);
}

void routeMouse(const HostEvent& e, uint32_t time) {
    IPoint p{e.x, e.y};
    UINT msg = WM_MOUSEMOVE;
    bool press = false;
    if (e.type == HostEvent::Type::MouseButton) {
        int b = std::clamp(e.button, 1, 3);
        // Done before any target is sought, so the key state stays right even when the event
        // reaches no window.
        setKey(g_syncKeys, buttonVk(b), e.down);
        // Down, up and double-click messages come in threes per button: a right release gives
        // 0x201 + 3 + 1 = 0x205, WM_RBUTTONUP.
        msg = static_cast<UINT>(WM_LBUTTONDOWN + 3 * (b - 1) + (e.down ? 0 : 1));
        press = e.down;
    }
    // The tracker acts only while its own window holds the capture. It gets screen coordinates,
    // and nothing is queued or remembered for double clicks.
    if (g_tracker && g_capture && g_capture == g_trackerHwnd && wnd(g_capture)) {
        g_tracker(g_capture, msg, p.x, p.y);
        return;
    }
    // A valid capture window skips hit testing, WM_SETCURSOR and activation, and its input counts
    // as client input wherever the pointer is.
    Window* target = wnd(g_capture);
    int ht = HTCLIENT;
    if (!target) {
        bool blocked = false;
        target = hitIn(desktop(), p, ht, blocked);
        if (!target || blocked) return;
        WndRef ref(target);
        sendTo(target, WM_SETCURSOR, target->hwnd, MAKELPARAM(ht, msg));
        if (!ref.alive()) return;
        if (press) {
            Window* top = topLevelOf(target);
            if (top->hwnd != GetActiveWindow()) {
                LRESULT ma = sendTo(target, WM_MOUSEACTIVATE, top->hwnd, MAKELPARAM(ht, msg));
                if (!ref.alive()) return;
                // An answer of 0 activates just as MA_ACTIVATE does.
                if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) setActive(top, WA_CLICKACTIVE);
                // The two EAT answers drop the press after the activation decision. Activation
                // itself runs window code, so the target may be gone too.
                if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT || !ref.alive()) return;
            }
            if (ht == HTCLIENT) {
                // The parents hear of clicks in their children.
                for (Window* c = target; c->isChild() && !(c->exStyle & WS_EX_NOPARENTNOTIFY);) {
                    Window* par = c->parent;
                    IPoint o = clientOriginOnScreen(par);
                    WndRef pref(par);
                    sendTo(par, WM_PARENTNOTIFY, static_cast<WPARAM>(msg), MAKELPARAM(p.x - o.x, p.y - o.y));
                    if (!pref.alive() || !ref.alive()) break;
                    c = par;
                }
                if (!ref.alive()) return;
            }
        }
    }
    bool client = ht == HTCLIENT;
    if (press) {
        // Client double clicks need CS_DBLCLKS on the class; non-client ones do not.
        bool dblOk = client ? (target->cls && (target->cls->style & CS_DBLCLKS)) : true;
        // The metrics give the full width and height of the area, so half is allowed on each side:
        // 4 permits a move of 2 pixels either way.
        int dx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, dy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // The unsigned subtraction survives a wrap of the clock: 5 - 0xFFFFFFF0 gives 21.
        bool dbl = dblOk && g_lastClick.hwnd == target->hwnd && g_lastClick.msg == msg &&
                   time - g_lastClick.time <= GetDoubleClickTime() &&
                   std::abs(p.x - g_lastClick.pos.x) <= dx && std::abs(p.y - g_lastClick.pos.y) <= dy;
        if (dbl) {
            // Forgetting the pair makes a third quick press a new single click instead of another
            // double click.
            g_lastClick = LastClick{};
            msg += 2;  // the DBLCLK of the same button
        } else {
            g_lastClick = LastClick{target->hwnd, msg, time, p};
        }
    }
    if (client) {
        IPoint o = clientOriginOnScreen(target);
        pushInput(target->hwnd, msg, mouseKeys(), MAKELPARAM(p.x - o.x, p.y - o.y), time, p);
    } else {
        // The non-client messages keep the same spacing, so WM_LBUTTONDOWN (0x201) becomes 0x201 -
        // 0x200 + 0xA0 = 0xA1. They carry the hit code and screen coordinates.
        pushInput(target->hwnd, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(ht),
                  MAKELPARAM(p.x, p.y), time, p);
    }
}

void routeKey(const HostEvent& e, uint32_t time) {
    int vk = e.vk & 0xFF;
    // Must be read before setKey overwrites it; it becomes the previous-state bit 30 below.
    bool wasDown = (g_syncKeys[vk] & 0x80) != 0;
    setKey(g_syncKeys, vk, e.down);
    bool alt = (g_syncKeys[VK_MENU] & 0x80) != 0;
    // Ctrl with Alt gives ordinary key messages. VK_MENU is named separately because on its
    // release the Alt bit is already clear, yet the message must still be WM_SYSKEYUP.
    bool sys = (alt && !(g_syncKeys[VK_CONTROL] & 0x80)) || vk == VK_F10 || vk == VK_MENU;
    Window* target = wnd(GetFocus());
    // Without a focus window the active window gets the key, as a system key.
    if (!target) {
        target = wnd(GetActiveWindow());
        sys = true;
    }
    if (!target) return;
    UINT msg = sys ? (e.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (e.down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1 with the virtual key code in bits 16 to 23. A first press of 'A' gives
    // 0x00410001, its release 0xC0410001.
    LPARAM lp = 1 | (static_cast<LPARAM>(vk & 0xFF) << 16);
    if (alt) lp |= 1L << 29;
    if (wasDown) lp |= 1L << 30;
    if (!e.down) lp |= 1L << 31;
    pushInput(target->hwnd, msg, static_cast<WPARAM>(vk), static_cast<LPARAM>(static_cast<uint32_t>(lp)),
              time, g_cursor);
}

void routeChar(const HostEvent& e, uint32_t time) {
    Window* target = wnd(GetFocus());
    bool sys = false;
    if (!target) {
        target = wnd(GetActiveWindow());
        sys = true;
    }
    if (!target) return;
    pushInput(target->hwnd, sys ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(e.ch & 0xFF), 1, time,
              g_cursor);
}

// Keeping the arrival time means message times and double-click intervals do not depend on how
// late the program retrieves its input.
struct Raw {
    HostEvent e;
    uint32_t time;
};
std::deque<Raw> g_rawTimed;

void route(const Raw& r) {
    switch (r.e.type) {
        case HostEvent::Type::MouseMove:
        case HostEvent::Type::MouseButton: routeMouse(r.e, r.time); break;
        case HostEvent::Type::Key: routeKey(r.e, r.time); break;
        case HostEvent::Type::Char: routeChar(r.e, r.time); break;
        default: break;
    }
}

// Zero for both ends means no filter.
bool inRange(UINT m, UINT first, UINT last) {
    return (first == 0 && last == 0) || (m >= first && m <= last);
}

}  // namespace

IPoint cursorScreenPos() { return g_cursor; }

// May be true although no message results, because routing can drop a raw event.
bool inputPending() { return !g_input.empty() || !g_rawTimed.empty(); }

// Messages that do not match the filter stay queued in order for a later call. Peeking without
// removal still routes raw events, with all the messages that sends.
bool takeInputMessage(HWND filter, UINT first, UINT last, bool remove, MSG& out) {
    for (;;) {
        for (auto it = g_input.begin(); it != g_input.end(); ++it) {
            if (!inRange(it->message, first, last)) continue;
            if (filter && it->hwnd != filter && !IsChild(filter, it->hwnd)) continue;
            out = *it;
            if (remove) g_input.erase(it);
            return true;
        }
        if (g_rawTimed.empty()) return false;
        Raw r = g_rawTimed.front();
        // Removed before routing, since a window procedure called from route may retrieve input
        // itself and would otherwise route the same event again.
        g_rawTimed.pop_front();
        route(r);
    }
}

bool sysKeyDown(int vk) { return vk > 0 && vk < 256 && (g_syncKeys[vk] & 0x80); }

int usLayoutChar(int vk, bool shift) {
    // Letter key codes equal the ASCII capitals, and adding 32 gives the small letter.
    if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk + 32;
    // The string is indexed by digit, so '2' with Shift gives '@'.
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        case VK_OEM_1: return shift ? ':' : ';';
        case VK_OEM_PLUS: return shift ? '+' : '=';
        case VK_OEM_COMMA: return shift ? '<' : ',';
        case VK_OEM_MINUS: return shift ? '_' : '-';
        case VK_OEM_PERIOD: return shift ? '>' : '.';
        case VK_OEM_2: return shift ? '?' : '/';
        case VK_OEM_3: return shift ? '~' : '`';
        case VK_OEM_4: return shift ? '{' : '[';
        case VK_OEM_5: return shift ? '|' : '\\';
        case VK_OEM_6: return shift ? '}' : ']';
        case VK_OEM_7: return shift ? '"' : '\'';
        default: return -1;
    }
}

// The character a key makes with the present shift state (US layout);
// -1 for keys without one.
int keyToChar(WPARAM vkw) {
    int vk = vkw & 0xFF;
    bool shift = (g_syncKeys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (g_syncKeys[VK_CONTROL] & 0x80) != 0;
    bool caps = (g_syncKeys[VK_CAPITAL] & 0x01) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives codes 1 to 26, for example 3 for Ctrl+C.
        if (ctrl) return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other. Caps Lock does not affect the other keys.
        return usLayoutChar(vk, shift != caps);
    }
    if (ctrl) return vk == VK_BACK ? 127 : vk == VK_RETURN ? 10 : -1;
    switch (vk) {
        case VK_RETURN: return '\r';
        case VK_BACK: return '\b';
        case VK_TAB: return '\t';
        case VK_ESCAPE: return 27;
        default: return usLayoutChar(vk, shift);
    }
}

// Registering a tracker does not take the capture; routeMouse ignores it until h is the capture
// window.
void setMouseTracker(HWND h, MouseTrackFn fn) {
    g_trackerHwnd = h;
    g_tracker = fn;
}

// Clears what refers to the window by handle. Raw events can stay, because their target is chosen
// when they are routed.
void inputWindowGone(Window* w) {
    if (g_trackerHwnd == w->hwnd) setMouseTracker(0, nullptr);
    if (g_capture == w->hwnd) {
        g_capture = 0;
        backend().grabPointer(nullptr, false);
    }
    if (g_lastClick.hwnd == w->hwnd) g_lastClick = LastClick{};
    for (auto it = g_input.begin(); it != g_input.end();) {
        if (it->hwnd == w->hwnd) it = g_input.erase(it);
        else ++it;
    }
    focusWindowGone(w);
}

void resetInput() {
    g_rawTimed.clear();
    g_input.clear();
    g_cursor = IPoint{};
    g_clip = false;
    std::fill(std::begin(g_asyncKeys), std::end(g_asyncKeys), 0);
    std::fill(std::begin(g_syncKeys), std::end(g_syncKeys), 0);
    g_lastClick = LastClick{};
    // Has to come before g_capture is zeroed, which is how a held pointer grab is recognised.
    if (g_capture) backend().grabPointer(nullptr, false);
    g_capture = 0;
    setMouseTracker(0, nullptr);
}

void userDeliver(const HostEvent& e) {
    userInit();
    uint32_t now = userNow();
    switch (e.type) {
        case HostEvent::Type::MouseMove:
        case HostEvent::Type::MouseButton: {
            // The clamped position goes into a copy, so routing and the pointer position agree
            // even if the clip changes before retrieval.
            HostEvent c = e;
            IPoint p = clampToClip(IPoint{e.x, e.y});
            c.x = p.x;
            c.y = p.y;
            g_cursor = p;
            if (e.type == HostEvent::Type::MouseButton)
                setKey(g_asyncKeys, buttonVk(std::clamp(e.button, 1, 3)), e.down);
            g_rawTimed.push_back(Raw{c, now});
            break;
        }
        case HostEvent::Type::Key:
            setKey(g_asyncKeys, e.vk & 0xFF, e.down);
            g_rawTimed.push_back(Raw{e, now});
            break;
        case HostEvent::Type::Char:
            g_rawTimed.push_back(Raw{e, now});
            break;
        case HostEvent::Type::Close:
            // Posted, not acted on, so the program handles the close in its own message loop.
            if (wnd(e.hwnd)) PostMessage(e.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case HostEvent::Type::Expose:
            if (Window* w = wnd(e.hwnd); w && w->host && w->surface) {
                // Brings pixels held in scroll backings into the surface before it is shown.
                w->surface->sync();
                backend().present(w->host, *w->surface, e.rect.intersect(w->surface->bounds()));
            }
            break;
        case HostEvent::Type::Configure:
            if (Window* w = wnd(e.hwnd); w && w->isTopLevel())
                SetWindowPos(e.hwnd, 0, e.rect.left, e.rect.top, e.rect.width(), e.rect.height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case HostEvent::Type::Activate:
            if (Window* w = wnd(e.hwnd); w && w->isTopLevel()) setActive(w, WA_ACTIVE);
            break;
        case HostEvent::Type::Deactivate:
            // The check keeps a late deactivation of one window from deactivating another that has
            // become active since.
            if (GetActiveWindow() == e.hwnd) setActive(nullptr, WA_INACTIVE);
            break;
    }
}

}  // namespace w16

using namespace w16;

HWND SetCapture(HWND hwnd) {
    HWND old = g_capture;
    Window* w = wnd(hwnd);
    // A zero, dead or desktop handle leaves the present capture in place.
    if (!w || w->isDesktop) return old;
    g_capture = hwnd;
    // The grab needs the top-level window's host window, even when a child takes the capture.
    backend().grabPointer(topLevelOf(w)->host, true);
    return old;
}

void ReleaseCapture() {
    // Comes before the early return so that a tracker set without any capture is cleared too.
    setMouseTracker(0, nullptr);
    if (!g_capture) return;
    g_capture = 0;
    backend().grabPointer(nullptr, false);
}

HWND GetCapture() { return wnd(g_capture) ? g_capture : 0; }

// Reflects the last routed event, not the newest one. A key that is down and toggled gives -32768
// | 1 = -32767.
int GetKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    uint8_t k = g_syncKeys[vk];
    return ((k & 0x80) ? -32768 : 0) | (k & 0x01);
}

int GetAsyncKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    return (g_asyncKeys[vk] & 0x80) ? -32768 : 0;
}

void GetCursorPos(POINT* pt) {
    if (!pt) return;
    pt->x = static_cast<int16_t>(g_cursor.x);
    pt->y = static_cast<int16_t>(g_cursor.y);
}

void SetCursorPos(int x, int y) {
    userInit();
    IPoint p = clampToClip(IPoint{x, y});
    backend().warpPointer(p.x, p.y);
    // The move is also delivered as an event, so the position changes at once and a mouse message
    // can follow.
    HostEvent e;
    e.type = HostEvent::Type::MouseMove;
    e.x = p.x;
    e.y = p.y;
    userDeliver(e);
}

// Null lifts the clip. The pointer is not moved here; the limit applies from the next mouse event
// or SetCursorPos.
void ClipCursor(const RECT* rc) {
    g_clip = rc != nullptr;
    if (rc) g_clipRect = normalizedRect(rc->left, rc->top, rc->right, rc->bottom);
}

void MessageBeep(UINT) {
    userInit();
    backend().beep();
}
