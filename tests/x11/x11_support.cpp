// Test support for the X11 backend (see x11_support.h).
//
// The X server: Xvfb, started once per process before the first test
// (before anything asks USER for its backend), on a display it picks
// itself and reports through -displayfd; stopped after the last test.
#include "user/internal.h"
#include "x11_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>

#include <X11/extensions/XTest.h>

namespace x11test {
namespace {

// Xvfb answers in well under a second; this only bounds a broken start.
constexpr int kStartTimeoutMs = 30000;

// Filled in by XvfbEnvironment and read by the fixture. An empty display means that no server is
// running, and reason then says why.
Server g_server;

// Owns the server process. SetUp starts it and publishes its display, and TearDown moves USER off
// the X11 backend before stopping it.
class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The child reports its display number through fds[1], and the parent reads it from
        // fds[0].
        int fds[2];
        if (pipe(fds) != 0) {
            g_server.reason = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        pid_t pid = fork();
        if (pid < 0) {
            g_server.reason = std::string("fork: ") + std::strerror(errno);
            close(fds[0]);
            close(fds[1]);
            return;
        }
        if (pid == 0) {
            // The server goes with us even if we crash.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            // Keeps the server's output out of the test log. The write end of the pipe is left
            // open, since the server inherits it through exec.
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only if exec failed. _exit skips the exit handlers and stdio buffers copied
            // from the parent, and closing the pipe this way ends the parent's read.
            _exit(127);
        }
        // The parent's copy of the write end must go, or read would not see end of file when the
        // child dies early.
        close(fds[1]);
        g_server.pid = pid;
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // The number can arrive in pieces: "9" and then "9\n" make display ":99". A timeout, an
        // error or end of file leaves the loop without a newline, which is handled as a failed
        // start below.
        while (number.find('\n') == std::string::npos) {
            if (poll(&p, 1, kStartTimeoutMs) <= 0) break;
            char buf[16];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        size_t end = number.find('\n');
        if (end == std::string::npos || end == 0) {
            // Reaps the child, including one that has already exited, before the failure is
            // recorded.
            stop();
            g_server.reason = "Xvfb could not be started (is it installed?)";
            return;
        }
        g_server.display = ":" + number.substr(0, end);
        setenv("DISPLAY", g_server.display.c_str(), 1);
        setenv("W16_BACKEND", "x11", 1);
        // A repeated run: the last one left USER on headless.
        if (swapped_) {
            // Runs only after DISPLAY names the new server, since the new backend connects to it.
            // The backend handed back by setBackend is deleted here.
            delete w16::setBackend(w16::createX11Backend());
            swapped_ = false;
        }
    }

    void TearDown() override {
        // Let go of the display before the server goes away.
        if (w16::x11Backend() && !g_server.display.empty()) {
            delete w16::setBackend(w16::createHeadlessBackend());
            swapped_ = true;
        }
        g_server.display.clear();
        stop();
    }

private:
    // Set by TearDown and read by the next SetUp on this same object when the tests are repeated.
    bool swapped_ = false;

    // The guard matters because kill treats a pid of 0 or -1 as a group of processes. waitpid
    // leaves no zombie, and clearing pid makes a second call do nothing.
    static void stop() {
        if (g_server.pid <= 0) return;
        kill(g_server.pid, SIGTERM);
        int status = 0;
        waitpid(g_server.pid, &status, 0);
        g_server.pid = 0;
    }
};

// Registered before main runs, so it is in place for RUN_ALL_TESTS.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

// ---- The recording window class -------------------------------------------------------

std::vector<Msg> g_log;
// Fill colours of the windows that paintScene picked; other windows get default painting.
std::map<HWND, COLORREF> g_painters;

LRESULT CALLBACK recordProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // These queries stay out of the log so that tests compare only the messages of interest.
        // They still reach DefWindowProc.
        case WM_NCHITTEST:
        case WM_SETCURSOR:
        case WM_GETMINMAXINFO:
        case WM_NCCALCSIZE:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_CTLCOLOR:
        case WM_MOUSEACTIVATE:
        case WM_GETFONT: break;
        default: g_log.push_back(Msg{h, msg, wp, lp});
    }
    if (msg == WM_PAINT) {
        auto it = g_painters.find(h);
        if (it != g_painters.end()) {
            PAINTSTRUCT ps;
            // BeginPaint validates the update region; without it WM_PAINT would keep coming.
            HDC dc = BeginPaint(h, &ps);
            RECT rc;
            GetClientRect(h, &rc);
            HBRUSH b = CreateSolidBrush(it->second);
            FillRect(dc, &rc, b);
            DeleteObject(b);
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            // LineTo leaves out its end point. In a 10x10 client area the first diagonal aims at
            // (10, 10) and so covers (9, 9), while the second runs from (9, 0) and stops before
            // (0, 9).
            MoveTo(dc, 0, 0);
            LineTo(dc, rc.right, rc.bottom);
            MoveTo(dc, rc.right - 1, 0);
            LineTo(dc, 0, rc.bottom - 1);
            // The pen has to be out of the DC before it is deleted.
            SelectObject(dc, old);
            DeleteObject(pen);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 160));
            TextOut(dc, 4, 4, "Plot 42", 7);
            EndPaint(h, &ps);
            return 0;
        }
    }
    // Drops the entry with its window, so that a later window given the same handle does not
    // inherit the colour.
    if (msg == WM_NCDESTROY) g_painters.erase(h);
    return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

const Server& server() { return g_server; }

void X11Test::SetUp() {
    // A skip returns from here with no connection opened, and TearDown takes a null xt to mean
    // that there is nothing to undo.
    if (g_server.display.empty()) GTEST_SKIP() << g_server.reason;
    ASSERT_STREQ(W16BackendName(), "x11");
    // The tests use a connection of their own, so they send input and read the screen as a client
    // separate from the backend.
    xt = XOpenDisplay(g_server.display.c_str());
    ASSERT_NE(xt, nullptr);
    W16HeadlessReset();
    WNDCLASS wc{};
    wc.lpfnWndProc = recordProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "X11Rec";
    wc.style = CS_HREDRAW | CS_VREDRAW;
    ASSERT_NE(RegisterClass(&wc), 0);
    g_log.clear();
    errorsBefore = w16::x11ErrorCount();
}

void X11Test::TearDown() {
    if (!xt) return;
    // The handles are collected first because destroying windows during the enumeration would
    // change the list being walked.
    std::vector<HWND> tops;
    EnumWindows([](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&tops));
    for (HWND h : tops) DestroyWindow(h);
    // X errors arrive asynchronously, so the destroy requests must make their round trip before
    // the error count is compared.
    settle();
    // A class cannot be unregistered while it has windows, so this also checks that all of them
    // are gone.
    EXPECT_TRUE(UnregisterClass("X11Rec", 0));
    // Nothing the backend asked of the server was refused.
    EXPECT_EQ(w16::x11ErrorCount(), errorsBefore);
    XCloseDisplay(xt);
    xt = nullptr;
    g_log.clear();
    g_painters.clear();
    W16HeadlessReset();
}

// Each pass completes the test's own requests, then the backend's, then dispatches what arrived.
// The first pass cannot end the loop, so pump counts of 0, 3, 0 take three passes; eight is the
// limit. The last round trip covers requests made by the final pump.
void X11Test::settle() {
    for (int pass = 0; pass < 8; ++pass) {
        XSync(xt, False);
        w16::x11RoundTrip();
        int n = W16PumpMessages();
        if (n == 0 && pass > 0) break;
    }
    w16::x11RoundTrip();
}

// A zero window or an empty list of kinds matches everything. The whole log is cleared, including
// messages that the filter rejected, so one batch cannot be split over two calls.
std::vector<Msg> X11Test::take(HWND only, std::initializer_list<UINT> kinds) {
    std::vector<Msg> out;
    for (const Msg& m : g_log) {
        if (only && m.hwnd != only) continue;
        if (kinds.size() && std::find(kinds.begin(), kinds.end(), m.msg) == kinds.end()) continue;
        out.push_back(m);
    }
    g_log.clear();
    return out;
}

HWND X11Test::topLevel(const char* title, DWORD style, int x, int y, int w, int h, HWND owner) {
    return CreateWindow("X11Rec", title, style, x, y, w, h, owner, 0, 0, nullptr);
}

HWND X11Test::child(HWND parent, int x, int y, int w, int h) {
    return CreateWindow("X11Rec", "child", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, 0, 0, nullptr);
}

// Only stores the colour and invalidates. The drawing happens when WM_PAINT is dispatched, so call
// settle before reading pixels.
void X11Test::paintScene(HWND h, COLORREF fill) {
    g_painters[h] = fill;
    InvalidateRect(h, nullptr, TRUE);
}

// Reads what the server holds for the window. The area must lie inside a viewable window, or
// XGetImage fails. XGetPixel already allows for the image's byte order, so only the visual's
// colour masks are passed on. The result is empty on failure.
std::vector<uint32_t> X11Test::screenPixels(unsigned long xwin, int w, int h) {
    std::vector<uint32_t> out;
    XWindowAttributes a;
    if (!XGetWindowAttributes(xt, xwin, &a)) return out;
    XImage* im = XGetImage(xt, xwin, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!im) return out;
    w16::PixelFormat f;
    f.red = static_cast<uint32_t>(a.visual->red_mask);
    f.green = static_cast<uint32_t>(a.visual->green_mask);
    f.blue = static_cast<uint32_t>(a.visual->blue_mask);
    out.reserve(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(w16::unpackPixel(static_cast<uint32_t>(XGetPixel(im, x, y)), f));
    XDestroyImage(im);
    return out;
}

// Reads the backend's own copy of the window, row by row like screenPixels. The top byte is masked
// off so that both hold plain 0x00RRGGBB values. Without a surface, w and h are 0 and the result
// is empty.
std::vector<uint32_t> X11Test::surfacePixels(HWND top, int& w, int& h) {
    std::vector<uint32_t> out;
    w16::Window* win = w16::wnd(top);
    w = h = 0;
    if (!win || !win->surface) return out;
    const w16::Surface& s = *win->surface;
    w = s.width;
    h = s.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(s.row(y)[x] & 0xFFFFFF);
    return out;
}

// Takes root window coordinates. XSync makes sure the server has handled the fake event, but the
// program sees it only after settle.
void X11Test::movePointer(int x, int y) {
    XTestFakeMotionEvent(xt, DefaultScreen(xt), x, y, 0);
    XSync(xt, False);
}

// X numbers the buttons 1 left, 2 middle and 3 right.
void X11Test::button(int xbutton, bool down) {
    XTestFakeButtonEvent(xt, static_cast<unsigned>(xbutton), down ? True : False, 0);
    XSync(xt, False);
}

// Presses the physical key that carries the keysym and adds no modifiers: XK_1 types '!' only
// while the caller holds Shift down.
void X11Test::key(unsigned long keysym, bool down) {
    KeyCode kc = XKeysymToKeycode(xt, keysym);
    ASSERT_NE(kc, 0) << "no key for keysym 0x" << std::hex << keysym;
    XTestFakeKeyEvent(xt, kc, down ? True : False, 0);
    XSync(xt, False);
}

void X11Test::tap(unsigned long keysym) {
    key(keysym, true);
    key(keysym, false);
}

std::string describe(const Msg& m) {
    static const std::map<UINT, const char*> names = {
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, "WM_MBUTTONUP"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_CLOSE, "WM_CLOSE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_SIZE, "WM_SIZE"},
        {WM_MOVE, "WM_MOVE"}, {WM_TIMER, "WM_TIMER"}, {WM_ACTIVATE, "WM_ACTIVATE"},
    };
    auto it = names.find(m.msg);
    std::string s = it != names.end() ? it->second : "0x" + std::to_string(m.msg);
    char buf[48];
    switch (m.msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MOVE:
            // The coordinates are read as signed, because a captured pointer can lie left of or
            // above the window, as in "WM_MOUSEMOVE -130,-110".
            std::snprintf(buf, sizeof buf, " %d,%d", GET_X_LPARAM(m.lp), GET_Y_LPARAM(m.lp));
            return s + buf;
        case WM_SIZE: std::snprintf(buf, sizeof buf, " %ux%u", LOWORD(m.lp), HIWORD(m.lp)); return s + buf;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: std::snprintf(buf, sizeof buf, " 0x%02X", static_cast<unsigned>(m.wp)); return s + buf;
        case WM_CHAR:
        case WM_SYSCHAR:
            // Visible ASCII is shown as itself and the rest as a number: 97 gives "WM_CHAR a",
            // while 13, 32 and 228 stay numeric.
            if (m.wp > 32 && m.wp < 127) return s + " " + static_cast<char>(m.wp);
            return s + " " + std::to_string(m.wp);
        case WM_SYSCOMMAND:
        case WM_TIMER: return s + " " + std::to_string(m.wp);
        default: return s;
    }
}

std::vector<std::string> describe(const std::vector<Msg>& ms) {
    std::vector<std::string> out;
    for (const Msg& m : ms) out.push_back(describe(m));
    return out;
}

}  // namespace x11test
