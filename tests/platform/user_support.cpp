// Test support for the window manager (see user_support.h).
#include "user_support.h"

#include <cstdio>

#include "user/internal.h"

namespace usertest {

// Turns the messages that test windows receive into text lines and reads back the pixels they
// draw. A message enters recordProc, which learns the window's name on WM_NCCREATE, logs a line
// built by describe, offers the message to the behaviour under that name, then to the one under
// "*", and otherwise passes it to DefWindowProc. Log, names and behaviours live in one Recorder
// shared by the whole process, so the fixture resets it before and after a test. The pixel helpers
// read the surface of a top-level window, so drawing in a child is checked at its place in that
// window.
Recorder& Recorder::get() {
    static Recorder r;
    return r;
}

// The names go too: recordProc keeps a name it already has, so a handle value used again by a
// later test would otherwise keep the old one.
void Recorder::reset() {
    log.clear();
    behave.clear();
    names_.clear();
    enabled = true;
    // Assigning the whole set also undoes what a test added or removed. These messages still reach
    // the behaviours, since the set is consulted for logging alone.
    ignored = {WM_NCHITTEST, WM_SETCURSOR, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_GETTEXT,
               WM_GETTEXTLENGTH, WM_CTLCOLOR, WM_MOUSEACTIVATE, WM_GETFONT};
}

// A window without a recorded name, for instance before its WM_NCCREATE, appears as its decimal
// handle value.
std::string Recorder::nameOf(HWND h) const {
    auto it = names_.find(h);
    return it == names_.end() ? std::to_string(h) : it->second;
}

std::vector<std::string> Recorder::take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
}

std::string messageName(UINT msg) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"}, {WM_SETREDRAW, "WM_SETREDRAW"},
        {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"}, {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_SETFONT, "WM_SETFONT"}, {WM_GETFONT, "WM_GETFONT"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONUP, "WM_MBUTTONUP"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"}, {WM_CTLCOLOR, "WM_CTLCOLOR"},
        {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
    };
    auto it = names.find(msg);
    if (it != names.end()) return it->second;
    // WM_USER + 5 gives "WM_USER+5". Below WM_USER a message missing from the table prints as four
    // hex digits, so WM_QUERYENDSESSION becomes "0x0011".
    if (msg >= WM_USER) return "WM_USER+" + std::to_string(msg - WM_USER);
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", msg);
    return buf;
}

// Tests compare these lines as whole strings, so a change of wording, order or spacing here breaks
// their expectations.
std::string describe(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Recorder& r = Recorder::get();
    std::string s = r.nameOf(h) + ": " + messageName(msg);
    // The coordinate macros are signed: a position of -5 prints as -5, not as 65531.
    auto xy = [&] { return std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp)); };
    switch (msg) {
        case WM_SIZE:
            s += " " + std::to_string(LOWORD(lp)) + "x" + std::to_string(HIWORD(lp));
            // The type appears just when it is not zero, so plain sizing reads "WM_SIZE 30x25" and
            // minimizing "WM_SIZE 0x0 type=1".
            if (wp) s += " type=" + std::to_string(wp);
            break;
        case WM_MOVE: s += " " + xy(); break;
        case WM_SHOWWINDOW:
        case WM_ENABLE:
        case WM_NCACTIVATE:
        case WM_SETREDRAW:
        case WM_TIMER: s += " " + std::to_string(wp); break;
        case WM_ACTIVATE: s += " " + std::to_string(LOWORD(wp)); break;
        case WM_PARENTNOTIFY:
            s += " " + messageName(wp);
            // On creation and destruction the low word of lp is the child's handle; on the mouse
            // notifications lp holds a position instead.
            if (wp == WM_CREATE || wp == WM_DESTROY) s += " " + r.nameOf(static_cast<HWND>(LOWORD(lp)));
            else s += " " + xy();
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        // The key state in wp is left out, so held buttons do not alter the line.
        case WM_MBUTTONUP: s += " " + xy(); break;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCMOUSEMOVE: s += " ht=" + std::to_string(wp); break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            // Eight bytes hold the blank, "0x", up to four hex digits and the terminator; key 0x0D
            // prints as " 0x0D".
            char buf[8];
            std::snprintf(buf, sizeof buf, " 0x%02X", wp);
            s += buf;
            break;
        }
        case WM_CHAR:
        case WM_SYSCHAR:
            // Printable ASCII is shown as the character, so 65 gives "A"; a control character such
            // as 13 is shown as its number.
            if (wp >= 32 && wp < 127) s += std::string(" ") + static_cast<char>(wp);
            else s += " " + std::to_string(wp);
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // wp is the other window in the focus change, and zero when there is none.
            if (wp) s += " " + r.nameOf(wp);
            break;
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL: s += " " + std::to_string(wp); break;
        default: break;
    }
    return s;
}

LRESULT recordProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Recorder& r = Recorder::get();
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        // Naming happens before logging, so the WM_NCCREATE line already carries the name. A name
        // given earlier through name() wins over the creation text.
        if (cs && cs->lpszName && !r.names_.count(h)) r.names_[h] = cs->lpszName;
    }
    // Logged before a behaviour runs, so messages sent from inside the behaviour come after the
    // one that caused them.
    if (r.enabled && !r.ignored.count(msg)) r.log.push_back(describe(h, msg, wp, lp));
    std::string name = r.nameOf(h);
    // The window's own behaviour comes first; if it returns a value, neither "*" nor DefWindowProc
    // sees the message.
    for (const std::string& key : {name, std::string("*")}) {
        auto it = r.behave.find(key);
        if (it == r.behave.end()) continue;
        Behaviour b = it->second;  // the behaviour may replace itself
        if (std::optional<LRESULT> res = b(h, msg, wp, lp)) return *res;
    }
    return DefWindowProc(h, msg, wp, lp);
}

void UserTest::SetUp() {
    W16HeadlessReset();
    rec.reset();
    WNDCLASS wc{};
    wc.lpfnWndProc = recordProc;
    wc.style = CS_GLOBALCLASS;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "Rec";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.lpszClassName = "RecBrush";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.lpszClassName = "RecDbl";
    // The same WNDCLASS is reused, so the brush set for RecBrush has to be cleared or RecDbl would
    // erase in white too.
    wc.hbrBackground = 0;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    ASSERT_NE(RegisterClass(&wc), 0);
}

void UserTest::TearDown() {
    rec.enabled = false;
    // A behaviour may refer to locals of the test body, which has ended; it must be gone before
    // the windows below receive their destruction messages.
    rec.behave.clear();
    std::vector<HWND> tops;
    // The handles are gathered first and destroyed afterwards, so the window list does not change
    // while it is being enumerated.
    EnumWindows([](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&tops));
    for (HWND h : tops) DestroyWindow(h);
    W16PumpMessages();
    // A class cannot be unregistered while a window of it exists, so these checks also show that
    // the cleanup above was complete.
    EXPECT_TRUE(UnregisterClass("Rec", 0));
    EXPECT_TRUE(UnregisterClass("RecBrush", 0));
    EXPECT_TRUE(UnregisterClass("RecDbl", 0));
    W16HeadlessReset();
    rec.reset();
}

HWND UserTest::popup(const char* name, int x, int y, int w, int h, DWORD style, const char* cls) {
    return CreateWindow(cls, name, WS_POPUP | WS_VISIBLE | style, x, y, w, h, 0, 0, 0, nullptr);
}

HWND UserTest::child(HWND parent, const char* name, int x, int y, int w, int h, DWORD style, int id,
                     const char* cls, DWORD exStyle) {
    // For a child window the menu argument carries the control id.
    return CreateWindowEx(exStyle, cls, name, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                          static_cast<HMENU>(id), 0, nullptr);
}

COLORREF pixelAt(HWND top, int x, int y) {
    w16::Window* w = w16::wnd(top);
    // A missing surface or a point outside it gives CLR_INVALID instead of a read past the rows.
    if (!w || !w->surface || x < 0 || y < 0 || x >= w->surface->width || y >= w->surface->height)
        return CLR_INVALID;
    w->surface->sync();  // pixels some windows keep apart
    // The mask drops the top byte, so 0xFF112233 is converted as 0x112233.
    return w16::pixelToColorref(w->surface->row(y)[x] & 0xFFFFFF);
}

void fillClient(HWND h, COLORREF c) {
    HDC dc = GetDC(h);
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rc, b);
    DeleteObject(b);
    ReleaseDC(h, dc);
}

// Each row ends in a newline, the last one included: 3 by 2 pixels give 8 characters. Points
// outside the surface show as '?' unless the legend maps CLR_INVALID.
std::string picture(HWND top, int x, int y, int w, int h, const std::map<COLORREF, char>& legend) {
    std::string s;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            auto it = legend.find(pixelAt(top, i, j));
            s += it == legend.end() ? '?' : it->second;
        }
        s += '\n';
    }
    return s;
}

}  // namespace usertest
