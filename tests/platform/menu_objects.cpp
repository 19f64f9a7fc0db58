// Menu objects: templates, structure queries, item edits, states, and the
// ownership of popups (what destroying, deleting and replacing frees).
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <w16.h>

namespace {

HINSTANCE testModule() { return GetModuleHandle("W16TESTS"); }

std::string text(HMENU m, UINT item, UINT flags) {
    char buf[64];
    GetMenuString(m, item, buf, sizeof buf, flags);
    return buf;
}

int menus() { return W16ObjectCount(W16_OBJ_MENU); }

TEST(MenuObjects, TheTestMenuLoadsWithItsStructure) {
    HMENU bar = LoadMenu(testModule(), "testmenu");
    ASSERT_NE(bar, 0);
    EXPECT_EQ(menus(), 3);  // bar, File, More
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, 0);
    EXPECT_EQ(GetSubMenu(bar, 1), 0);
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a popup
    EXPECT_EQ(GetMenuItemID(bar, 1), 200u);
    EXPECT_EQ(text(bar, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(text(bar, 200, MF_BYCOMMAND), "&Help");
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);

    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(file, 1), 0u);
    HMENU more = GetSubMenu(file, 2);
    ASSERT_NE(more, 0);
    EXPECT_EQ(text(file, 2, MF_BYPOSITION), "&More");
    // By command the search goes into submenus.
    EXPECT_EQ(GetMenuState(bar, 110, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(text(bar, 110, MF_BYCOMMAND), "&Deep");
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(bar, 7), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(bar, -1), 0);

    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(menus(), 0);  // the popups went with it
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST(MenuObjects, MissingAndMalformedTemplatesMakeNothing) {
    EXPECT_EQ(LoadMenu(testModule(), "NoSuchMenu"), 0);
    EXPECT_EQ(LoadMenu(testModule(), MAKEINTRESOURCE(7)), 0);  // a bitmap
    // Broken templates come as resources of their exact size (LoadMenuIndirect
    // has only the end marker to go by).
    static const std::vector<std::vector<uint8_t>> bad = {
        {},
        {0, 0},
        {1, 0, 0, 0, 0x80, 0, 1, 0, 'a', 0},                // version 1
        {0, 0, 0, 0, 0x10, 0, 'P', 0, 0x80, 0, 5, 0, 'x'},   // text runs off the end
        {0, 0, 0, 0, 0x10, 0, 'P', 0, 0, 0, 5, 0, 'x', 0},   // the popup never ends
        {0, 0, 0, 0, 0, 0, 5, 0, 'a', 0},                     // the menu never ends
    };
    static const char* const names[] = {"Bad0", "Bad1", "Bad2", "Bad3", "Bad4", "Bad5"};
    static std::vector<W16Resource> res;
    if (res.empty()) {
        for (size_t i = 0; i < bad.size(); ++i)
            res.push_back(W16Resource{4, 0, names[i], bad[i].data(), static_cast<DWORD>(bad[i].size())});
        W16AddResources("W16TESTS", res.data(), static_cast<int>(res.size()));
    }
    for (const char* name : names) {
        EXPECT_EQ(LoadMenu(testModule(), name), 0) << name;
        EXPECT_EQ(menus(), 0) << name;
    }
    const uint8_t good[] = {0, 0, 2, 0, 0xEE, 0xEE, 0x80, 0, 7, 0, 'G', 'o', 0};  // offset 2
    HMENU m = LoadMenuIndirect(good);
    ASSERT_NE(m, 0);
    EXPECT_EQ(GetMenuItemID(m, 0), 7u);
    EXPECT_EQ(text(m, 7, MF_BYCOMMAND), "Go");
    DestroyMenu(m);
}

TEST(MenuObjects, ItemsAreAppendedInsertedModifiedAndTakenOut) {
    HMENU m = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(m, MF_STRING, 1, "One"));
    EXPECT_TRUE(AppendMenu(m, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(m, MF_STRING | MF_CHECKED | MF_GRAYED, 3, "Three"));
    EXPECT_TRUE(InsertMenu(m, 1, MF_BYPOSITION | MF_STRING, 2, "Two"));       // before the separator
    EXPECT_TRUE(InsertMenu(m, 3, MF_BYCOMMAND | MF_STRING, 4, "Four"));       // before item 3
    EXPECT_TRUE(InsertMenu(m, static_cast<UINT>(-1), MF_BYPOSITION, 5, "Five"));  // appended
    EXPECT_FALSE(InsertMenu(m, 77, MF_BYCOMMAND, 6, "Six"));
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(m); ++i) ids.push_back(GetMenuItemID(m, i));
    EXPECT_EQ(ids, (std::vector<UINT>{1, 2, 0, 4, 3, 5}));
    EXPECT_EQ(GetMenuState(m, 3, MF_BYCOMMAND), UINT(MF_CHECKED | MF_GRAYED));

    EXPECT_TRUE(ModifyMenu(m, 4, MF_BYCOMMAND | MF_STRING | MF_DISABLED, 40, "Forty"));
    EXPECT_EQ(text(m, 40, MF_BYCOMMAND), "Forty");
    EXPECT_EQ(GetMenuState(m, 40, MF_BYCOMMAND), UINT(MF_DISABLED));
    EXPECT_EQ(GetMenuState(m, 4, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(DeleteMenu(m, 0, MF_BYPOSITION));
    EXPECT_TRUE(RemoveMenu(m, 5, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(m, 5, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(text(m, 0, MF_BYPOSITION), "Two");
    // Strings are cut to the buffer; a null buffer asks for the length.
    char small[4];
    EXPECT_EQ(GetMenuString(m, 40, small, sizeof small, MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "For");
    EXPECT_EQ(GetMenuString(m, 40, nullptr, 0, MF_BYCOMMAND), 5);
    // Pictures and owner-drawn items are not offered.
    EXPECT_FALSE(AppendMenu(m, MF_BITMAP, 9, nullptr));
    EXPECT_FALSE(AppendMenu(m, MF_OWNERDRAW, 9, nullptr));
    DestroyMenu(m);
}

TEST(MenuObjects, PopupsBelongToTheOneMenuHoldingThem) {
    HMENU bar = CreateMenu();
    HMENU a = CreatePopupMenu(), b = CreatePopupMenu(), c = CreatePopupMenu();
    AppendMenu(b, MF_STRING, 21, "In b");
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, a, "&A"));
    ASSERT_TRUE(AppendMenu(a, MF_POPUP, b, "&B"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, b, "again"));  // b has a home
    EXPECT_FALSE(AppendMenu(b, MF_POPUP, bar, "loop"));   // bar holds b
    EXPECT_FALSE(AppendMenu(c, MF_POPUP, c, "self"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7777, "none"));
    EXPECT_EQ(GetMenuState(bar, 21, MF_BYCOMMAND), 0u);
    EXPECT_EQ(menus(), 4);

    // Removing keeps the popup; it may go elsewhere then.
    EXPECT_TRUE(RemoveMenu(a, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(b));
    EXPECT_TRUE(AppendMenu(c, MF_POPUP, b, "&B"));
    // Replacing a popup item destroys the popup it had.
    EXPECT_TRUE(ModifyMenu(c, 0, MF_BYPOSITION | MF_STRING, 30, "plain"));
    EXPECT_FALSE(IsMenu(b));
    // Keeping the same popup keeps it.
    EXPECT_TRUE(ModifyMenu(bar, 0, MF_BYPOSITION | MF_POPUP, a, "&Again"));
    EXPECT_TRUE(IsMenu(a));
    EXPECT_EQ(text(bar, 0, MF_BYPOSITION), "&Again");
    // Deleting destroys it.
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, c, "&C"));
    EXPECT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(c));
    // Destroying a popup still held takes it out of its menu.
    EXPECT_TRUE(DestroyMenu(a));
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    DestroyMenu(bar);
    EXPECT_EQ(menus(), 0);
}

TEST(MenuObjects, EnableAndCheckAnswerThePreviousState) {
    HMENU bar = LoadMenu(testModule(), "TestMenu");
    EXPECT_EQ(EnableMenuItem(bar, 110, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, 110, MF_BYCOMMAND), 0u);
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_GRAYED), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(bar, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);  // a title
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & 0xFF, UINT(MF_POPUP | MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(bar, 200, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 200, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(bar, 555, MF_BYCOMMAND), -1);
    EXPECT_EQ(CheckMenuItem(bar, 9, MF_BYPOSITION), -1);
    EXPECT_EQ(EnableMenuItem(0x7777, 1, MF_BYCOMMAND), -1);
    EXPECT_EQ(GetMenuItemCount(0x7777), -1);
    DestroyMenu(bar);
}

}  // namespace
