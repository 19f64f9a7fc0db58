// Test support for menus: a window class with the test menu, input
// helpers, where bar titles and popup items are on the screen, and steps
// run while a menu waits for input.
#pragma once

#include <functional>

#include "user/menu.h"
#include "user_support.h"

namespace menutest {

struct Command {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    bool operator==(const Command& o) const { return msg == o.msg && wp == o.wp && lp == o.lp; }
};

void key(int vk);  // press and release
inline void keys(std::initializer_list<int> vks) {
    for (int vk : vks) key(vk);
}
void altKey(int vk);  // vk pressed while Alt is held
void click(POINT p, int button = 1);
inline void moveTo(POINT p) { W16InjectMouseMove(p.x, p.y); }

// Screen points: a bar title of hwnd, an item of an open popup.
POINT barItem(HWND hwnd, int index);
POINT popupItem(HWND popup, int index);
// Open popups, outermost first.
std::vector<HWND> popups();

// "MenuRec": the recording procedure with class menu "TestMenu" of the
// test module; WM_COMMAND and WM_SYSCOMMAND are collected in commands.
class MenuTest : public usertest::UserTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible overlapped window at (40, 30), 320×200, menu from its class.
    HWND mainWindow(const char* cls = "MenuRec", DWORD style = WS_OVERLAPPEDWINDOW, HMENU menu = 0);

    // Each time the menu (or any loop) waits for input, the next step runs;
    // steps must make input. The steps left are dropped at tear-down.
    void whenIdle(std::function<void()> step);
    int stepsLeft() const;

    HINSTANCE inst = 0;
    std::vector<Command> commands;
    // The menu's messages to its window: WM_INITMENU, WM_INITMENUPOPUP,
    // WM_MENUSELECT, WM_MENUCHAR, WM_ENTERIDLE, WM_ENTERMENULOOP, WM_EXITMENULOOP.
    std::vector<Command> notes;
};

}  // namespace menutest
