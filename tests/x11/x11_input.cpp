// Input on a real X server, faked through XTEST: pointer messages reach the
// window under the pointer (or the capture) in its client coordinates,
// keys come as WM_KEYDOWN/WM_CHAR, the cursor shown follows SetCursor, and
// timers run on the real clock.
#include "user/internal.h"
#include "x11_support.h"

#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <utility>

namespace x11test {
namespace {

using Routed = std::vector<std::pair<HWND, std::string>>;

Routed routed(const std::vector<Msg>& ms) {
    Routed out;
    for (const Msg& m : ms) out.emplace_back(m.hwnd, describe(m));
    return out;
}

TEST_F(X11Test, PointerInputReachesTheWindowUnderIt) {
    HWND top = topLevel("Input", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    HWND kid = child(top, 50, 40, 100, 80);
    settle();
    take();
    movePointer(160, 150);
    button(1, true);
    button(1, false);
    movePointer(300, 250);
    button(3, true);
    button(3, false);
    button(2, true);
    button(2, false);
    settle();
    auto got = routed(take(0, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
                               WM_MBUTTONDOWN, WM_MBUTTONUP}));
    Routed want = {{kid, "WM_MOUSEMOVE 10,10"},    {kid, "WM_LBUTTONDOWN 10,10"}, {kid, "WM_LBUTTONUP 10,10"},
                   {top, "WM_MOUSEMOVE 200,150"},  {top, "WM_RBUTTONDOWN 200,150"},
                   {top, "WM_RBUTTONUP 200,150"},  {top, "WM_MBUTTONDOWN 200,150"},
                   {top, "WM_MBUTTONUP 200,150"}};
    EXPECT_EQ(got, want);

    // Under capture the pointer keeps reporting outside all our windows.
    movePointer(160, 150);
    settle();
    SetCapture(kid);
    settle();
    take();
    movePointer(20, 30);
    button(1, true);
    button(1, false);
    settle();
    got = routed(take(0, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    want = {{kid, "WM_MOUSEMOVE -130,-110"}, {kid, "WM_LBUTTONDOWN -130,-110"}, {kid, "WM_LBUTTONUP -130,-110"}};
    EXPECT_EQ(got, want);
    ReleaseCapture();
    settle();
    take();
    movePointer(30, 40);
    settle();
    EXPECT_TRUE(take(0, {WM_MOUSEMOVE}).empty());
}

TEST_F(X11Test, KeysArriveAsKeyDownAndChar) {
    HWND top = topLevel("Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    settle();
    ASSERT_EQ(GetFocus(), top);
    take();
    // The pointer is elsewhere: the keyboard focus is the window's.
    movePointer(900, 900);
    tap(XK_a);
    key(XK_Shift_L, true);
    tap(XK_1);
    key(XK_Shift_L, false);
    tap(XK_Return);
    tap(XK_Left);
    settle();
    EXPECT_EQ(describe(take(top, {WM_KEYDOWN, WM_KEYUP, WM_CHAR})),
              (std::vector<std::string>{"WM_KEYDOWN 0x41", "WM_CHAR a", "WM_KEYUP 0x41", "WM_KEYDOWN 0x10",
                                        "WM_KEYDOWN 0x31", "WM_CHAR !", "WM_KEYUP 0x31", "WM_KEYUP 0x10",
                                        "WM_KEYDOWN 0x0D", "WM_CHAR 13", "WM_KEYUP 0x0D", "WM_KEYDOWN 0x25",
                                        "WM_KEYUP 0x25"}));

    // A key of another layout types its own character.
    int min = 0, max = 0;
    XDisplayKeycodes(xt, &min, &max);
    int per = 0;
    KeySym* map = XGetKeyboardMapping(xt, static_cast<KeyCode>(min), max - min + 1, &per);
    int spare = 0;
    for (int kc = max; kc >= min && !spare; --kc) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && map[(kc - min) * per + i] == NoSymbol;
        if (empty) spare = kc;
    }
    XFree(map);
    ASSERT_NE(spare, 0);
    KeySym umlaut = XK_adiaeresis;
    XChangeKeyboardMapping(xt, spare, 1, &umlaut, 1);
    settle();
    XTestFakeKeyEvent(xt, static_cast<unsigned>(spare), True, 0);
    XTestFakeKeyEvent(xt, static_cast<unsigned>(spare), False, 0);
    settle();
    EXPECT_EQ(describe(take(top, {WM_KEYDOWN, WM_KEYUP, WM_CHAR})), (std::vector<std::string>{"WM_CHAR 228"}));
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(xt, spare, 1, &none, 1);
    settle();
}

// The cursor the server shows at the pointer, as ARGB pixels.
struct Shown {
    int w = 0, h = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;
};

Shown shownCursor(Display* dpy) {
    Shown s;
    XFixesCursorImage* im = XFixesGetCursorImage(dpy);
    if (!im) return s;
    s.w = im->width;
    s.h = im->height;
    s.hotX = im->xhot;
    s.hotY = im->yhot;
    for (int i = 0; i < s.w * s.h; ++i) s.argb.push_back(static_cast<uint32_t>(im->pixels[i]));
    XFree(im);
    return s;
}

// What a cursor of the server's cursor font looks like, shown on a
// window of our own connection.
std::vector<uint32_t> fontCursor(Display* dpy, unsigned shape, void (*move)(Display*, int, int)) {
    ::Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 1000, 800, 50, 50, 0, 0, 0);
    Cursor c = XCreateFontCursor(dpy, shape);
    XDefineCursor(dpy, probe, c);
    XMapRaised(dpy, probe);
    move(dpy, 1020, 820);
    std::vector<uint32_t> argb = shownCursor(dpy).argb;
    XDestroyWindow(dpy, probe);
    XFreeCursor(dpy, c);
    return argb;
}

TEST_F(X11Test, TheCursorShownFollowsSetCursor) {
    int event = 0, error = 0;
    ASSERT_TRUE(XFixesQueryExtension(xt, &event, &error));
    int major = 4, minor = 0;
    XFixesQueryVersion(xt, &major, &minor);
    auto move = [](Display* dpy, int x, int y) {
        XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, 0);
        XSync(dpy, False);
    };
    std::vector<uint32_t> serverArrow = fontCursor(xt, XC_left_ptr, move);
    std::vector<uint32_t> serverWatch = fontCursor(xt, XC_watch, move);
    ASSERT_NE(serverArrow, serverWatch);

    ASSERT_NE(topLevel("Cursor", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150), 0);
    settle();
    movePointer(150, 150);
    settle();
    EXPECT_EQ(shownCursor(xt).argb, serverArrow);  // the class cursor, from the start
    SetCursor(LoadCursor(0, IDC_WAIT));
    settle();
    EXPECT_EQ(shownCursor(xt).argb, serverWatch);

    // A picture: opaque black and white where the mask holds it, the
    // screen elsewhere; an inverting pixel shows black.
    w16::IconImage icon;
    icon.mask.resize(16, 16, 0xFFFFFF);
    icon.image.resize(16, 16, 0x000000);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            icon.mask.row(y)[x] = 0;
            icon.image.row(y)[x] = x < 8 ? 0x000000 : 0xFFFFFF;
        }
    icon.image.row(12)[3] = 0xFFFFFF;
    icon.hotX = 3;
    icon.hotY = 5;
    HCURSOR picture = w16::cursorCreate(std::move(icon));
    SetCursor(picture);
    settle();
    Shown shown = shownCursor(xt);
    ASSERT_EQ(shown.w, 16);
    ASSERT_EQ(shown.h, 16);
    EXPECT_EQ(shown.hotX, 3);
    EXPECT_EQ(shown.hotY, 5);
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t want = y < 8 ? (x < 8 ? 0xFF000000u : 0xFFFFFFFFu) : (y == 12 && x == 3) ? 0xFF000000u : 0u;
            uint32_t got = shown.argb[static_cast<size_t>(y * 16 + x)];
            if ((got >> 24) == 0) got = 0;  // transparent, whatever the colour
            wrong += got != want;
        }
    EXPECT_EQ(wrong, 0);

    ShowCursor(FALSE);
    settle();
    Shown hidden = shownCursor(xt);
    EXPECT_TRUE(std::all_of(hidden.argb.begin(), hidden.argb.end(), [](uint32_t p) { return (p >> 24) == 0; }));
    ShowCursor(TRUE);
    SetCursor(LoadCursor(0, IDC_ARROW));
    EXPECT_TRUE(DestroyCursor(picture));
    settle();
    EXPECT_EQ(shownCursor(xt).argb, serverArrow);
}

TEST_F(X11Test, ActivationFollowsTheHostFocus) {
    HWND a = topLevel("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
    HWND b = topLevel("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 50, 200, 150);
    settle();
    auto focus = [&] {
        ::Window f = 0;
        int revert = 0;
        XGetInputFocus(xt, &f, &revert);
        return f;
    };
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(focus(), w16::x11WindowOf(b));
    // The program activates: the host focus follows.
    SetActiveWindow(a);
    settle();
    EXPECT_EQ(focus(), w16::x11WindowOf(a));
    EXPECT_EQ(GetActiveWindow(), a);
    // The host (a window manager) moves the focus: activation follows.
    XSetInputFocus(xt, w16::x11WindowOf(b), RevertToParent, CurrentTime);
    settle();
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    // Focus to another program while a key is held: nothing stays
    // active, and the key is not left down.
    key(XK_Alt_L, true);
    settle();
    ASSERT_LT(GetKeyState(VK_MENU), 0);
    XSetInputFocus(xt, DefaultRootWindow(xt), RevertToParent, CurrentTime);
    settle();
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
    key(XK_Alt_L, false);
}

TEST_F(X11Test, TimersRunOnTheRealClock) {
    HWND top = topLevel("Timer", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    settle();
    EXPECT_FALSE(w16::backend().advanceClock(10));  // the real clock cannot be set
    DWORD start = W16Now();
    SetTimer(top, 7, 30, nullptr);
    MSG m{};
    while (GetMessage(&m, 0, 0, 0)) {
        DispatchMessage(&m);
        if (m.message == WM_TIMER) break;
    }
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 7u);
    // GetMessage waited for the timer rather than spinning or jumping.
    EXPECT_GE(W16Now() - start, 30u);
    KillTimer(top, 7);
}

}  // namespace
}  // namespace x11test
