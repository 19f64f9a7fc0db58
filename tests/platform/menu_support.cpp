// Test support for menus (see menu_support.h).
#include "menu_support.h"

#include <deque>

namespace menutest {
namespace {

// Kept at file scope because runStep, installed as the idle hook, is a plain function that gets no
// fixture. MenuTest::TearDown empties it, so one test's leftover steps don't run in the next.
std::deque<std::function<void()>> g_steps;

BOOL runStep() {
    if (g_steps.empty()) return FALSE;
    // The step is moved out and popped before it runs. A step may itself enter a loop that waits,
    // and the nested call must find the next step at the front, not the running one again.
    std::function<void()> step = std::move(g_steps.front());
    g_steps.pop_front();
    step();
    return TRUE;
}

BOOL collectPopups(HWND h, LPARAM p) {
    char name[16];
    GetClassName(h, name, sizeof name);
    // The buffer takes 15 characters and the terminator, so the popup class name has to fit in
    // that to match.
    if (std::string(name) == w16::kMenuPopupClass && IsWindowVisible(h))
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
}

}  // namespace

void MenuTest::SetUp() {
    UserTest::SetUp();
    inst = GetModuleHandle("W16TESTS");
    WNDCLASS wc{};
    wc.lpfnWndProc = usertest::recordProc;
    wc.hInstance = inst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = "TestMenu";
    wc.lpszClassName = "MenuRec";
    ASSERT_NE(RegisterClass(&wc), 0);
    rec.behave["*"] = [this](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        // The requests that start a menu are not choices.
        bool entry = msg == WM_SYSCOMMAND && ((wp & 0xFFF0) == SC_KEYMENU || (wp & 0xFFF0) == SC_MOUSEMENU);
        // The low four bits of a WM_SYSCOMMAND wParam are used by the system, hence the mask
        // before comparing. Returning nullopt below leaves the message to its usual handling after
        // it was noted.
        if ((msg == WM_COMMAND || msg == WM_SYSCOMMAND) && !entry) commands.push_back(Command{msg, wp, lp});
        if (msg == WM_INITMENU || msg == WM_INITMENUPOPUP || msg == WM_MENUSELECT || msg == WM_ENTERIDLE ||
            msg == WM_MENUCHAR || msg == WM_ENTERMENULOOP || msg == WM_EXITMENULOOP)
            notes.push_back(Command{msg, wp, lp});
        return std::nullopt;
    };
    W16SetIdleHook(runStep);
}

// Steps go first, so a loop entered during the base tear-down can't run one. The class goes last:
// unregistering fails while a window still uses it.
void MenuTest::TearDown() {
    g_steps.clear();
    UserTest::TearDown();
    EXPECT_TRUE(UnregisterClass("MenuRec", inst));
}

// Pumps and empties the recorder, so tests see just what they cause. commands and notes are not
// cleared here; a test that makes a second window clears commands itself.
HWND MenuTest::mainWindow(const char* cls, DWORD style, HMENU menu) {
    HWND h = CreateWindow(cls, "main", style | WS_VISIBLE, 40, 30, 320, 200, 0, menu, inst, nullptr);
    W16PumpMessages();
    rec.take();
    return h;
}

void key(int vk) {
    W16InjectKey(vk, TRUE);
    W16InjectKey(vk, FALSE);
}

void altKey(int vk) {
    W16InjectKey(VK_MENU, TRUE);
    key(vk);
    W16InjectKey(VK_MENU, FALSE);
}

void click(POINT p, int button) {
    W16InjectMouseButton(p.x, p.y, button, TRUE);
    W16InjectMouseButton(p.x, p.y, button, FALSE);
}

// Item rectangles are relative to the bar and are filled in by the layout call, which must precede
// reading them. With the window at x 40, the bar at 4 and a title spanning 0 to 30, x is 40 + 4 +
// 15 = 59. A bad window, menu or index gives (-1, -1).
POINT barItem(HWND hwnd, int index) {
    w16::Window* w = w16::wnd(hwnd);
    w16::Menu* m = w ? w16::menuObj(w->menu) : nullptr;
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return POINT{-1, -1};
    w16::IRect bar = w16::menuBarRect(w);
    w16::menuBarLayout(m, bar.width());
    const w16::IRect& r = m->items[static_cast<size_t>(index)].rect;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    return POINT{static_cast<int16_t>(wr.left + bar.left + (r.left + r.right) / 2),
                 static_cast<int16_t>(wr.top + bar.top + (r.top + r.bottom) / 2)};
}

// Word 0 of a popup window holds its menu handle. No layout is made here: the rectangles must
// already be those of the open popup, relative to its window.
POINT popupItem(HWND popup, int index) {
    w16::Menu* m = w16::menuObj(static_cast<HMENU>(GetWindowWord(popup, 0)));
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return POINT{-1, -1};
    const w16::IRect& r = m->items[static_cast<size_t>(index)].rect;
    RECT wr;
    GetWindowRect(popup, &wr);
    return POINT{static_cast<int16_t>(wr.left + (r.left + r.right) / 2),
                 static_cast<int16_t>(wr.top + (r.top + r.bottom) / 2)};
}

std::vector<HWND> popups() {
    std::vector<HWND> v;
    EnumWindows(collectPopups, reinterpret_cast<LPARAM>(&v));
    std::reverse(v.begin(), v.end());  // the newest is on top
    return v;
}

void MenuTest::whenIdle(std::function<void()> step) { g_steps.push_back(std::move(step)); }

int MenuTest::stepsLeft() const { return static_cast<int>(g_steps.size()); }

}  // namespace menutest
