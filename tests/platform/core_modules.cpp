// Modules, exports by ordinal and resources compiled by w16rc.
#include <cstring>

#include <gtest/gtest.h>

#include <w16.h>
#include <w16/module.h>

namespace {

// Registers a small library inside the test program and checks how modules, their exports and
// their resources are looked up. The library's entry procedure stores its instance here, so a test
// can compare it with the handle found by name. Resource tests use the test program's own module
// and compare compiled menus, dialogs, strings and bitmaps with the expected bytes or values.
HINSTANCE g_libInstance = 0;
int g_wepCalls = 0;

// Returning nonzero reports success; failingLibMain returns 0 to make its library fail to load.
int testLibMain(HINSTANCE inst, WORD, WORD, LPSTR) {
    g_libInstance = inst;
    return 1;
}
int testWep(int) { return ++g_wepCalls; }
int failingLibMain(HINSTANCE, WORD, WORD, LPSTR) { return 0; }

// Each export returns its own ordinal, so a call shows which entry a lookup reached.
int exportedTwo() { return 2; }
int exportedThree() { return 3; }

// The ordinals start at 2, so a lookup that used them as array indexes would miss. The mixed case
// of "Three" serves the test of names in another case.
const W16Export kExports[] = {
    {2, "TWO", reinterpret_cast<FARPROC>(exportedTwo)},
    {3, "Three", reinterpret_cast<FARPROC>(exportedThree)},
};

}  // namespace

W16_LIBRARY("TESTLIB", testLibMain, testWep, kExports)

namespace {

TEST(Modules, LibMainRunsAtLoadWithTheInstance) {
    // The name is registered as "TESTLIB": a lookup ignores case and accepts the .dll ending.
    HMODULE m = GetModuleHandle("testlib.dll");
    ASSERT_NE(m, 0);
    EXPECT_EQ(m, g_libInstance);
    EXPECT_EQ(GetModuleHandle("TESTLIB"), m);
    EXPECT_EQ(GetModuleHandle("NOSUCH"), 0);
}

TEST(Modules, ExportsByOrdinalAndName) {
    HMODULE m = GetModuleHandle("TESTLIB");
    // MAKEINTRESOURCE carries the ordinal in the name argument, and the result must be cast back
    // to the function's real type before the call.
    auto two = reinterpret_cast<int (*)()>(GetProcAddress(m, MAKEINTRESOURCE(2)));
    auto three = reinterpret_cast<int (*)()>(GetProcAddress(m, "three"));
    ASSERT_TRUE(two && three);
    EXPECT_EQ(two(), 2);
    EXPECT_EQ(three(), 3);
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(4)), nullptr);
    EXPECT_EQ(GetProcAddress(0, "TWO"), nullptr);
}

TEST(Modules, FailedInitialisationIsReported) {
    HINSTANCE h = W16RegisterLibrary("BADLIB", failingLibMain, nullptr, kExports, 0);
    // Registration still hands back an instance when the entry procedure returns 0, so the handle
    // alone does not show success. The failure shows in W16ModuleFailed and in the name no longer
    // being found.
    EXPECT_NE(h, 0);
    EXPECT_TRUE(W16ModuleFailed("BADLIB"));
    EXPECT_EQ(GetModuleHandle("BADLIB"), 0);
}

TEST(Resources, FoundByNumberNameAndHashNumber) {
    HINSTANCE inst = GetModuleHandle("W16TESTS");
    ASSERT_NE(inst, 0);
    HRSRC byNumber = FindResource(inst, MAKEINTRESOURCE(7), RT_BITMAP);
    EXPECT_NE(byNumber, 0);
    // "#7" is the text form of number 7 and must give the very same resource handle.
    EXPECT_EQ(FindResource(inst, "#7", RT_BITMAP), byNumber);
    EXPECT_NE(FindResource(inst, "nAmEd", RT_BITMAP), 0);
    EXPECT_EQ(FindResource(inst, MAKEINTRESOURCE(7), RT_MENU), 0);  // other type
    // Resources belong to their own instance only.
    EXPECT_EQ(FindResource(GetModuleHandle("TESTLIB"), MAKEINTRESOURCE(7), RT_BITMAP), 0);
    HGLOBAL loaded = LoadResource(inst, byNumber);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // File header, info header and two rows of 12 bytes: 78 bytes in all. The file header is kept,
    // which is why the data begins with "BM".
    EXPECT_EQ(SizeofResource(inst, byNumber), 14u + 40u + 2u * 12u);
    EXPECT_EQ(W16LeakCount(), 0);
}

TEST(Resources, StringsAreTruncatedToTheBuffer) {
    HINSTANCE inst = GetModuleHandle("W16TESTS");
    char buf[64];
    EXPECT_EQ(LoadString(inst, 12, buf, sizeof buf), 14);
    EXPECT_STREQ(buf, "Hello, \"world\"");
    // The size includes the terminator, so 6 leaves room for five characters, and the result
    // counts only those.
    EXPECT_EQ(LoadString(inst, 12, buf, 6), 5);
    EXPECT_STREQ(buf, "Hello");
    // A missing string returns 0 and also empties the buffer, replacing the "Hello" left by the
    // call before.
    EXPECT_EQ(LoadString(inst, 13, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST(Resources, MenusUseTheTemplateFormat) {
    const W16Resource* r = W16FindResource(GetModuleHandle("W16TESTS"), "testmenu", RT_MENU);
    ASSERT_NE(r, nullptr);
    // header, popup "&File" (flags 0x10), item 101, separator, popup "&More"
    // (last of File: 0x90) holding item 110 grayed+end (0x81), then the last
    // top-level item "&Help" with MF_END.
    std::vector<uint8_t> expect = {0, 0, 0, 0, 0x10, 0, '&', 'F', 'i', 'l', 'e', 0,
                                   0, 0, 101, 0, '&', 'O', 'p', 'e', 'n', 0,
                                   0, 0, 0, 0, 0,
                                   0x90, 0, '&', 'M', 'o', 'r', 'e', 0,
                                   0x81, 0, 110, 0, '&', 'D', 'e', 'e', 'p', 0,
                                   0x80, 0, 200, 0, '&', 'H', 'e', 'l', 'p', 0};
    // Popups hold flags and text, while items have an id word between the two. The separator is
    // therefore five zero bytes: flags, id and an empty text. Comparing whole vectors also checks
    // the length.
    EXPECT_EQ(std::vector<uint8_t>(r->data, r->data + r->size), expect);
}

TEST(Resources, DialogsUseTheTemplateFormat) {
    const W16Resource* r = W16FindResource(GetModuleHandle("W16TESTS"), "BOX", RT_DIALOG);
    ASSERT_NE(r, nullptr);
    const uint8_t* d = r->data;
    uint32_t style;
    // Copied out because the template is packed bytes with no promise of alignment. The count
    // follows at byte 4, then four 16-bit fields, low byte first, and the strings start at byte
    // 13.
    std::memcpy(&style, d, 4);
    EXPECT_EQ(style, 0x80000000u | 0x00C00000u | 0x80u | 0x40u);  // DS_SETFONT added
    EXPECT_EQ(d[4], 2);  // two controls
    EXPECT_EQ(d[5] | (d[6] << 8), 10);
    EXPECT_EQ(d[11] | (d[12] << 8), 50);
    const char* p = reinterpret_cast<const char*>(d + 13);
    EXPECT_STREQ(p, "");  // no menu
    p += 1;
    EXPECT_STREQ(p, "BorDlg_Gray");
    // The strings have no length field, so each one is found by stepping past the terminator of
    // the one before: menu, class, caption.
    p += std::strlen(p) + 1;
    EXPECT_STREQ(p, "Box");
    p += std::strlen(p) + 1;
    EXPECT_EQ(static_cast<uint8_t>(p[0]), 8);
    // Skips the 16-bit point size that stands before the font name.
    EXPECT_STREQ(p + 2, "Arial");
}

TEST(Resources, BitmapsLoadFromTheModule) {
    HINSTANCE inst = GetModuleHandle("W16TESTS");
    HBITMAP bmp = LoadBitmap(inst, MAKEINTRESOURCE(7));
    ASSERT_NE(bmp, 0);
    BITMAP bm{};
    GetObject(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    HDC dc = CreateCompatibleDC(0);
    // GetPixel reads through a device context, so the bitmap is selected into a memory one. The
    // old bitmap goes back before the clean-up, since a bitmap still selected cannot be properly
    // deleted.
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(128, 128, 128));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(99)), 0);
}

}  // namespace
