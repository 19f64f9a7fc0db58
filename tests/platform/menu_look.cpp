// How open menus look: the popup frame, the highlighted item, etched
// separators, check marks, accelerator texts, submenu arrows, grayed
// items, and the highlighted title in the bar. Pictures are written to the
// test output folder.
#include "menu_support.h"

#include "pixels.h"

namespace menutest {
namespace {

class MenuLook : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        main = mainWindow();
    }
    void save(HWND h, const std::string& name) {
        EXPECT_TRUE(W16SaveWindowPNG(h, w16test::outputPath(name).c_str()));
    }
    // Pixels of a colour inside a window rectangle (window coordinates).
    int count(HWND h, const w16::IRect& r, COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += usertest::pixelAt(h, x, y) == c;
        return n;
    }
    w16::IRect itemRect(HWND popup, int i) {
        w16::Menu* m = w16::menuObj(static_cast<HMENU>(GetWindowWord(popup, 0)));
        return m ? m->items[static_cast<size_t>(i)].rect : w16::IRect{};
    }
    // The part of an item left of its text: where check marks go.
    w16::IRect checkArea(HWND popup, int i) {
        w16::IRect r = itemRect(popup, i);
        return w16::IRect{r.left, r.top, r.left + 16, r.bottom};
    }
    // The right end of an item: where submenu arrows go.
    w16::IRect arrowArea(HWND popup, int i) {
        w16::IRect r = itemRect(popup, i);
        return w16::IRect{r.right - 14, r.top, r.right, r.bottom};
    }
    HWND main = 0;
};

COLORREF sys(int i) { return GetSysColor(i); }

TEST_F(MenuLook, AnOpenMenuLooksLikeAClassicMenu) {
    keys({VK_MENU, VK_DOWN, VK_UP, VK_RIGHT});  // File ▸ More ▸ Deep
    whenIdle([&] {
        std::vector<HWND> p = popups();
        ASSERT_EQ(p.size(), 2u);
        save(main, "menu_open_owner.png");
        save(p[0], "menu_open_file.png");
        save(p[1], "menu_open_more.png");
        RECT r;
        GetWindowRect(p[0], &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        // Frame: dark outer edge right and bottom, light inner edge left and top.
        EXPECT_EQ(usertest::pixelAt(p[0], w - 1, h / 2), sys(COLOR_WINDOWFRAME));
        EXPECT_EQ(usertest::pixelAt(p[0], w / 2, h - 1), sys(COLOR_WINDOWFRAME));
        EXPECT_EQ(usertest::pixelAt(p[0], 1, h / 2), sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(usertest::pixelAt(p[0], w - 2, h / 2), sys(COLOR_BTNSHADOW));
        // Open: black text on the menu colour.
        w16::IRect open = itemRect(p[0], 0);
        EXPECT_GT(count(p[0], open, sys(COLOR_MENUTEXT)), 20);
        EXPECT_EQ(count(p[0], open, sys(COLOR_HIGHLIGHT)), 0);
        // The separator is etched: a shadow line over a light one.
        w16::IRect sep = itemRect(p[0], 1);
        int y = -1;
        for (int j = sep.top; j < sep.bottom; ++j)
            if (usertest::pixelAt(p[0], (sep.left + sep.right) / 2, j) == sys(COLOR_BTNSHADOW)) y = j;
        ASSERT_GE(y, 0);
        EXPECT_EQ(usertest::pixelAt(p[0], (sep.left + sep.right) / 2, y + 1), sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(count(p[0], w16::IRect{sep.left, y, sep.right, y + 1}, sys(COLOR_BTNSHADOW)), sep.width());
        // More is selected: highlight colour, white text, a white arrow.
        w16::IRect more = itemRect(p[0], 2);
        EXPECT_GT(count(p[0], more, sys(COLOR_HIGHLIGHT)), more.width() * more.height() / 2);
        EXPECT_GT(count(p[0], more, sys(COLOR_HIGHLIGHTTEXT)), 20);
        EXPECT_GE(count(p[0], arrowArea(p[0], 2), sys(COLOR_HIGHLIGHTTEXT)), 10);
        // Deep is grayed and selected: grey text on the highlight.
        w16::IRect deep = itemRect(p[1], 0);
        EXPECT_GT(count(p[1], deep, sys(COLOR_GRAYTEXT)), 10);
        EXPECT_EQ(count(p[1], deep, sys(COLOR_HIGHLIGHTTEXT)), 0);
        // The submenu starts at the right of its parent item.
        RECT r1;
        GetWindowRect(p[1], &r1);
        EXPECT_NEAR(r1.left, r.left + more.right, 4);
        EXPECT_NEAR(r1.top, r.top + more.top, 4);
        // The File title is highlighted in the bar, the popup hangs below it.
        POINT title = barItem(main, 0);
        RECT wr;
        GetWindowRect(main, &wr);
        w16::IRect bar = w16::menuBarRect(w16::wnd(main));
        EXPECT_EQ(usertest::pixelAt(main, bar.left + 2, title.y - wr.top), sys(COLOR_HIGHLIGHT));
        EXPECT_EQ(r.top, wr.top + bar.bottom);
        keys({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
    });
    W16PumpMessages();
    EXPECT_EQ(stepsLeft(), 0);
}

TEST_F(MenuLook, ChecksGraysAndAcceleratorsShowInThePopup) {
    HMENU bar = GetMenu(main);
    // Checked, and then grayed, Open is drawn so.
    CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_CHECKED);
    keys({VK_MENU, VK_DOWN, VK_UP});  // More selected, Open plain
    whenIdle([&] {
        HWND p = popups().at(0);
        save(p, "menu_checked.png");
        EXPECT_GE(count(p, checkArea(p, 0), sys(COLOR_MENUTEXT)), 12);
        EXPECT_EQ(count(p, checkArea(p, 2), sys(COLOR_MENUTEXT)), 0);
        keys({VK_ESCAPE, VK_ESCAPE});
    });
    W16PumpMessages();
    CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_UNCHECKED);
    EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_GRAYED);
    keys({VK_MENU, VK_DOWN, VK_UP});
    whenIdle([&] {
        HWND p = popups().at(0);
        save(p, "menu_grayed.png");
        w16::IRect open = itemRect(p, 0);
        EXPECT_EQ(count(p, checkArea(p, 0), sys(COLOR_MENUTEXT)), 0);
        EXPECT_EQ(count(p, open, sys(COLOR_MENUTEXT)), 0);
        EXPECT_GT(count(p, open, sys(COLOR_GRAYTEXT)), 10);
        EXPECT_GT(count(p, open, sys(COLOR_BTNHIGHLIGHT)), 5);  // embossed
        keys({VK_UP, VK_RETURN, VK_ESCAPE, VK_ESCAPE});  // Enter on the grayed Open: nothing
    });
    W16PumpMessages();
    EXPECT_TRUE(commands.empty());

    // Accelerator texts stand at the right, after a gap.
    HMENU wide = LoadMenu(inst, "WideMenu");
    SetMenu(main, wide);
    DestroyMenu(bar);
    keys({VK_MENU, VK_DOWN});
    whenIdle([&] {
        HWND p = popups().at(0);
        save(p, "menu_wide_edit.png");
        w16::IRect copy = itemRect(p, 1);
        // Right half: "Ctrl+C"; left column: the check mark.
        w16::IRect right{copy.right - copy.width() / 3, copy.top, copy.right, copy.bottom};
        EXPECT_GT(count(p, right, sys(COLOR_MENUTEXT)), 15);
        EXPECT_GE(count(p, checkArea(p, 1), sys(COLOR_MENUTEXT)), 12);
        key(VK_RIGHT);
    });
    whenIdle([&] {
        std::vector<HWND> p = popups();
        EXPECT_EQ(p.size(), 1u);
        save(main, "menu_wide_owner.png");
        save(p.at(0), "menu_wide_view.png");
        // Disabled but not grayed: drawn as usual.
        EXPECT_GT(count(p.at(0), itemRect(p.at(0), 3), sys(COLOR_MENUTEXT)), 20);
        keys({VK_ESCAPE, VK_ESCAPE});
    });
    W16PumpMessages();
    EXPECT_EQ(stepsLeft(), 0);
}

}  // namespace
}  // namespace menutest
