// Windows on a real X server: what the host is told about them, that the
// pixels on the screen are the retained ones (after painting, drawing
// outside WM_PAINT, exposure), moves by the host, and the close box.
#include "x11_support.h"

#include "user/internal.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace x11test {
namespace {

using Rect4 = std::tuple<int, int, int, int>;

// The rectangle in root coordinates, right and bottom exclusive like a RECT. XGetGeometry reports
// the position relative to the parent, so XTranslateCoordinates replaces it with the window's
// origin on the root; only the size is kept from the first call.
Rect4 xRect(Display* dpy, unsigned long xwin) {
    ::Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry(dpy, xwin, &root, &x, &y, &w, &h, &border, &depth);
    XTranslateCoordinates(dpy, xwin, root, 0, 0, &x, &y, &child);
    return {x, y, x + static_cast<int>(w), y + static_cast<int>(h)};
}

Rect4 windowRect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// -1 when the query fails. It equals none of the three map states, so a failed query cannot
// satisfy a check.
int mapState(Display* dpy, unsigned long xwin) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, xwin, &a) ? a.map_state : -1;
}

// Pixels that differ, with the first of them for the failure message.
::testing::AssertionResult samePixels(const std::vector<uint32_t>& screen, const std::vector<uint32_t>& surface,
                                      int width) {
    if (screen.size() != surface.size())
        return ::testing::AssertionFailure() << "sizes " << screen.size() << " and " << surface.size();
    size_t bad = 0, first = 0;
    // bad++ runs only for differing pixels, so first keeps the index of the earliest one. With
    // width 100, index 250 is reported as (50,2).
    for (size_t i = 0; i < screen.size(); ++i)
        if (screen[i] != surface[i] && bad++ == 0) first = i;
    if (!bad) return ::testing::AssertionSuccess();
    char buf[160];
    auto w = static_cast<size_t>(width);
    std::snprintf(buf, sizeof buf, "%zu pixels differ; first at (%zu,%zu): screen %06X, surface %06X", bad,
                  first % w, first / w, screen[first], surface[first]);
    return ::testing::AssertionFailure() << buf;
}

size_t colours(const std::vector<uint32_t>& px) { return std::set<uint32_t>(px.begin(), px.end()).size(); }

bool contains(const std::vector<uint32_t>& px, COLORREF c) {
    return std::find(px.begin(), px.end(), w16::colorrefToPixel(c)) != px.end();
}

// Empty when the property is absent, has another type or is not made of 8-bit items. The length is
// counted in 32-bit units, so at most 4096 bytes are read.
std::string property(Display* dpy, unsigned long xwin, const char* name, const char* type) {
    Atom actual = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(dpy, xwin, XInternAtom(dpy, name, False), 0, 1024, False, XInternAtom(dpy, type, False),
                           &actual, &format, &n, &after, &data) == Success &&
        data && format == 8)
        out.assign(reinterpret_cast<char*>(data), n);
    if (data) XFree(data);
    return out;
}

TEST_F(X11Test, HostWindowsCarryWhatTheHostNeedsToKnow) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    // The title is in code page 1252: u with umlaut, sharp s and, as 0x80, the euro sign. The
    // literal is split because an e right after \xDF would be read as another hex digit.
    HWND main = topLevel("Gr\xFC\xDF" "e \x80", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200);
    HWND dialog = topLevel("Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 150, 120, 200, 100, main);
    HWND menu = topLevel("menu", WS_POPUP | WS_BORDER | WS_VISIBLE, 120, 100, 80, 60, main);
    HWND hidden = topLevel("hidden", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    // The checks below use a second connection, whose requests are not ordered with the backend's;
    // without settling they could run before the windows are mapped.
    settle();
    unsigned long xmain = w16::x11WindowOf(main), xdialog = w16::x11WindowOf(dialog),
                  xmenu = w16::x11WindowOf(menu), xhidden = w16::x11WindowOf(hidden);
    ASSERT_TRUE(xmain && xdialog && xmenu && xhidden);

    // The host decorates captioned windows: their rectangle is all surface.
    EXPECT_EQ(xRect(xt, xmain), windowRect(main));
    EXPECT_EQ(xRect(xt, xmenu), windowRect(menu));
    EXPECT_EQ(std::get<2>(windowRect(main)) - std::get<0>(windowRect(main)), 300);
    EXPECT_EQ(property(xt, xmain, "_NET_WM_NAME", "UTF8_STRING"), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
    // STRING properties hold Latin-1, which has no euro sign, so that character becomes a question
    // mark while the other two keep their byte values.
    EXPECT_EQ(property(xt, xmain, "WM_NAME", "STRING"), "Gr\xFC\xDF" "e ?");
    SetWindowText(main, "Renamed");
    settle();
    EXPECT_EQ(property(xt, xmain, "_NET_WM_NAME", "UTF8_STRING"), "Renamed");

    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(xt, xmain, &protocols, &count));
    EXPECT_EQ(std::count(protocols, protocols + count, XInternAtom(xt, "WM_DELETE_WINDOW", False)), 1);
    XFree(protocols);

    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(xt, xmain, &a));
    EXPECT_FALSE(a.override_redirect);
    EXPECT_EQ(a.map_state, IsViewable);
    ASSERT_TRUE(XGetWindowAttributes(xt, xmenu, &a));
    EXPECT_TRUE(a.override_redirect);  // no decoration, no placement by the window manager
    ::Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(xt, xdialog, &owner));
    EXPECT_EQ(owner, xmain);
    EXPECT_EQ(mapState(xt, xhidden), IsUnmapped);

    ShowWindow(main, SW_HIDE);
    ShowWindow(hidden, SW_SHOWNORMAL);
    settle();
    EXPECT_EQ(mapState(xt, xmain), IsUnmapped);
    EXPECT_EQ(mapState(xt, xhidden), IsViewable);
}

class X11Paint : public X11Test, public ::testing::WithParamInterface<bool> {};

TEST_P(X11Paint, ScreenPixelsAreTheRetainedOnes) {
    // The call must report the mode asked for; otherwise one case would quietly run the other's
    // way of presenting and prove nothing of its own.
    ASSERT_EQ(w16::x11SetSharedMemory(GetParam()), GetParam());
    HWND top = topLevel("Scene", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 240, 160);
    HWND kid = child(top, 30, 40, 120, 70);
    HWND popup = topLevel("popup", WS_POPUP | WS_BORDER | WS_VISIBLE, 400, 300, 100, 80);
    paintScene(top, RGB(230, 230, 200));
    paintScene(kid, RGB(160, 200, 250));
    paintScene(popup, RGB(250, 220, 0));
    settle();
    for (HWND h : {top, popup}) {
        int w = 0, hgt = 0;
        std::vector<uint32_t> surface = surfacePixels(h, w, hgt);
        // Fill, lines, text (and the child, or our own border): a real picture.
        EXPECT_GE(colours(surface), 4u);
        EXPECT_TRUE(samePixels(screenPixels(w16::x11WindowOf(h), w, hgt), surface, w));
    }

    // Drawing outside WM_PAINT shows at the next idle moment.
    HDC dc = GetDC(kid);
    HBRUSH b = CreateSolidBrush(RGB(10, 120, 30));
    RECT rc{5, 5, 60, 30};
    FillRect(dc, &rc, b);
    DeleteObject(b);
    ReleaseDC(kid, dc);
    settle();
    int w = 0, hgt = 0;
    std::vector<uint32_t> surface = surfacePixels(top, w, hgt);
    std::vector<uint32_t> screen = screenPixels(w16::x11WindowOf(top), w, hgt);
    EXPECT_TRUE(contains(screen, RGB(10, 120, 30)));
    EXPECT_TRUE(samePixels(screen, surface, w));

    // A child scrolled sideways keeps its pixels apart from the window's
    // until they are shown: the screen shows them moved.
    for (int k = 0; k < 3; ++k) ScrollWindow(kid, -7, 0, nullptr, nullptr);
    settle();
    dc = GetDC(kid);
    // Three scrolls by -7 move the fill 21 to the left: columns 5 to 59 become -16 to 38, so 38 is
    // the last filled one and 40 lies beyond it. Row 10 is inside rows 5 to 29.
    EXPECT_EQ(GetPixel(dc, 38, 10), RGB(10, 120, 30));
    EXPECT_NE(GetPixel(dc, 40, 10), RGB(10, 120, 30));
    ReleaseDC(kid, dc);
    surface = surfacePixels(top, w, hgt);
    screen = screenPixels(w16::x11WindowOf(top), w, hgt);
    EXPECT_TRUE(samePixels(screen, surface, w));
    const w16::IRect kidArea = w16::clientRectInSurface(w16::wnd(kid));
    // Child coordinates are shifted by the child's client origin within the surface, then turned
    // into an index in the row-by-row pixels of the whole window.
    auto onScreen = [&](int x, int y) { return screen[size_t(kidArea.top + y) * w + kidArea.left + x]; };
    EXPECT_EQ(onScreen(38, 10), 0x0A781Eu);  // RGB(10, 120, 30) as 0xRRGGBB
    EXPECT_NE(onScreen(40, 10), 0x0A781Eu);
}

INSTANTIATE_TEST_SUITE_P(Presentation, X11Paint, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "SharedMemory" : "Connection";
                         });

TEST_F(X11Test, ExposedPixelsComeBackFromTheSurface) {
    HWND top = topLevel("Scene", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 200, 150);
    paintScene(top, RGB(200, 230, 230));
    settle();
    // Drops the messages of creation and first painting, so that the last check sees only what the
    // exposure causes.
    take();
    unsigned long xwin = w16::x11WindowOf(top);
    int w = 0, hgt = 0;
    std::vector<uint32_t> surface = surfacePixels(top, w, hgt);
    ASSERT_TRUE(samePixels(screenPixels(xwin, w, hgt), surface, w));

    // Another client's window covers part of ours, then goes away.
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0x00FF00;
    ::Window cover = XCreateWindow(xt, DefaultRootWindow(xt), 90, 100, 100, 80, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(xt, cover);
    XSync(xt, False);
    // The cover spans (90,100) to (190,180), inside our (60,60) to (260,210). The mismatch shows
    // that the covered pixels really changed on the screen, which gives the later match its
    // meaning.
    EXPECT_FALSE(samePixels(screenPixels(xwin, w, hgt), surface, w));
    XDestroyWindow(xt, cover);
    settle();
    EXPECT_TRUE(samePixels(screenPixels(xwin, w, hgt), surface, w));
    EXPECT_TRUE(take(top, {WM_PAINT}).empty());  // shown again, not painted again
}

TEST_F(X11Test, MovesByTheHostBecomeTheWindowsRectangle) {
    HWND top = topLevel("Moved", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
    paintScene(top, RGB(240, 200, 200));
    settle();
    take();
    unsigned long xwin = w16::x11WindowOf(top);
    // Sent over the test's own connection, so the backend learns of it only from the server, as
    // with a window manager's move.
    XMoveResizeWindow(xt, xwin, 300, 200, 320, 240);
    settle();
    EXPECT_EQ(windowRect(top), Rect4(300, 200, 620, 440));
    std::vector<std::string> got = describe(take(top, {WM_SIZE, WM_MOVE}));
    EXPECT_EQ(got, (std::vector<std::string>{"WM_SIZE 320x240", "WM_MOVE 300,200"}));
    // USER's answer did not move the window again.
    EXPECT_EQ(xRect(xt, xwin), Rect4(300, 200, 620, 440));
    int w = 0, hgt = 0;
    std::vector<uint32_t> surface = surfacePixels(top, w, hgt);
    // The surface has to have grown with the window, or the pixels below would be read at the old
    // size.
    EXPECT_EQ(w, 320);
    EXPECT_TRUE(samePixels(screenPixels(xwin, w, hgt), surface, w));

    // And the program's own moves reach the host.
    SetWindowPos(top, 0, 10, 20, 150, 100, SWP_NOZORDER);
    settle();
    EXPECT_EQ(xRect(xt, xwin), Rect4(10, 20, 160, 120));
    // Sizes recorded earlier were taken above, so the single WM_SIZE belongs to SetWindowPos; a
    // second would mean the server's event was treated as another change.
    EXPECT_EQ(take(top, {WM_SIZE}).size(), 1u);  // the host's confirmation is no news
}

TEST_F(X11Test, TheCloseBoxSendsTheCloseCommand) {
    HWND top = topLevel("Close me", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
    settle();
    take();
    unsigned long xwin = w16::x11WindowOf(top);
    // The message a window manager sends when its close box is used: type WM_PROTOCOLS, with the
    // protocol's atom in the first of the longs that format 32 selects.
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = xwin;
    ev.xclient.message_type = XInternAtom(xt, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(xt, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, which is
    // how the message reaches the backend's connection.
    XSendEvent(xt, xwin, False, NoEventMask, &ev);
    settle();
    // 61536 is 0xF060, SC_CLOSE. The order is part of the check: the command comes first, then
    // WM_CLOSE, and destruction last.
    EXPECT_EQ(describe(take(top, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY})),
              (std::vector<std::string>{"WM_SYSCOMMAND 61536", "WM_CLOSE", "WM_DESTROY"}));
    EXPECT_FALSE(IsWindow(top));
    // The X window went with it.
    ::Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    // The root's children are searched for the id, because asking about a destroyed window
    // directly would raise an X error.
    ASSERT_TRUE(XQueryTree(xt, DefaultRootWindow(xt), &root, &parent, &kids, &n));
    EXPECT_EQ(std::count(kids, kids + n, xwin), 0);
    if (kids) XFree(kids);
}

}  // namespace
}  // namespace x11test
