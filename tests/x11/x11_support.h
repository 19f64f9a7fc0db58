// Test support for the X11 backend: a private X server for the process,
// a fixture with a second connection to look at the screen and fake input
// through, and a recording window class.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <w16.h>
#include <w16/headless.h>

// The platform's headers before Xlib's (see x11_internal.h).
#include "backends/x11/x11.h"
#include "backends/x11/x11_internal.h"

namespace x11test {

// The X server this process uses; empty name when none could be started
// (reason says why).
struct Server {
    std::string display;
    std::string reason;
    pid_t pid = 0;
};
const Server& server();

// One message a recording window received.
struct Msg {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

class X11Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Until the server, the backend and the message queue are all idle:
    // our requests are handled, the events they caused are delivered and
    // dispatched, and what was presented is on the screen.
    void settle();
    // Messages received since the last take (for one window when given),
    // only those of the kinds listed when any are.
    std::vector<Msg> take(HWND only = 0, std::initializer_list<UINT> kinds = {});

    // Windows of the recording class "X11Rec" (white background).
    HWND topLevel(const char* title, DWORD style, int x, int y, int w, int h, HWND owner = 0);
    HWND child(HWND parent, int x, int y, int w, int h);
    // Messages with these numbers paint: a fill, lines and text.
    static void paintScene(HWND h, COLORREF fill);

    // The pixels of an X window as 0x00RRGGBB, read over our connection.
    std::vector<uint32_t> screenPixels(unsigned long xwin, int w, int h);
    // A top-level window's retained surface.
    static std::vector<uint32_t> surfacePixels(HWND top, int& w, int& h);

    // Fake input through XTEST.
    void movePointer(int x, int y);
    void button(int xbutton, bool down);
    void key(unsigned long keysym, bool down);
    void tap(unsigned long keysym);

    Display* xt = nullptr;  // our own connection to the server
    unsigned long errorsBefore = 0;
};

// A readable form of a message: "WM_LBUTTONDOWN 10,20", "WM_CHAR a" …
std::string describe(const Msg& m);
std::vector<std::string> describe(const std::vector<Msg>& ms);

}  // namespace x11test
