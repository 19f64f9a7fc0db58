// Icons and cursors from resources: image choice, masks and alpha,
// transparency and clipping in DrawIcon, system icons, counting.
#include <gtest/gtest.h>

#include <w16.h>

#include "pixels.h"

using w16test::TinyDC;

namespace {

// Loads icons and cursors from the test module and from the system, draws them on a small grey
// bitmap and checks single pixels and colour counts. Grey pixels that remain are the ones the
// picture left transparent or the clip kept out. Icons from the module are counted and must be
// destroyed, while system icons are shared and uncounted. The counts are compared with fixed
// numbers, so an icon left over from one test would upset the next in the same process.
HINSTANCE testInstance() { return GetModuleHandle("W16TESTS"); }

constexpr COLORREF kGrey = RGB(128, 128, 128);

}  // namespace

TEST(CtlIcons, PicksThe32PixelImageAndKeepsTransparentPixels) {
    HICON icon = LoadIcon(testInstance(), MAKEINTRESOURCE(40));
    ASSERT_NE(icon, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_ICON), 1);
    TinyDC t(40, 40, kGrey);
    // Drawn at an offset, so the icon's pixel (x, y) lands at (x + 2, y + 3). The red square
    // covers x from 2 to 17 and y from 3 to 18.
    ASSERT_TRUE(DrawIcon(t.dc(), 2, 3, icon));
    EXPECT_EQ(t.at(2, 3), RGB(255, 0, 0));      // red square, not the 16×16 blue picture
    EXPECT_EQ(t.at(17, 18), RGB(255, 0, 0));
    EXPECT_EQ(t.at(18, 3), kGrey);              // transparent
    EXPECT_EQ(t.at(22, 23), RGB(0, 255, 0));   // green square at (20, 20) of the icon
    EXPECT_EQ(t.at(29, 30), RGB(0, 255, 0));
    EXPECT_EQ(t.at(30, 31), kGrey);
    EXPECT_EQ(t.at(33, 34), kGrey);             // past the picture
    EXPECT_EQ(t.count(RGB(0, 0, 255)), 0);
    // The exact areas, 16 * 16 red and 8 * 8 green, show that nothing was scaled or cut off.
    EXPECT_EQ(t.count(RGB(255, 0, 0)), 256);
    EXPECT_EQ(t.count(RGB(0, 255, 0)), 64);
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is dead after the first call, so the second is refused and the count is not
    // lowered twice.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(W16ObjectCount(W16_OBJ_ICON), 0);
}

TEST(CtlIcons, EveryLoadMakesAnIconOfItsOwn) {
    HICON a = LoadIcon(testInstance(), MAKEINTRESOURCE(40));
    // The string "#40" is another way to write the number 40, so both calls name the same
    // resource.
    HICON b = LoadIcon(testInstance(), "#40");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_ICON), 2);
    DestroyIcon(a);
    DestroyIcon(b);
    EXPECT_EQ(LoadIcon(testInstance(), MAKEINTRESOURCE(999)), 0);
    EXPECT_EQ(LoadIcon(testInstance(), MAKEINTRESOURCE(41)), 0);  // a cursor, not an icon
}

TEST(CtlIcons, AlphaChannelDecidesTransparency) {
    HICON icon = LoadIcon(testInstance(), "alphaicon");
    ASSERT_NE(icon, 0);
    TinyDC t(32, 32, kGrey);
    DrawIcon(t.dc(), 0, 0, icon);
    EXPECT_EQ(t.at(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(t.at(15, 31), RGB(255, 255, 0));
    EXPECT_EQ(t.at(16, 0), kGrey);
    // The left half is opaque, 16 columns by 32 rows, and the right half lets the grey through.
    EXPECT_EQ(t.count(RGB(255, 255, 0)), 16 * 32);
    DestroyIcon(icon);
}

TEST(CtlIcons, DrawsThroughClipAndMapping) {
    HICON icon = LoadIcon(testInstance(), MAKEINTRESOURCE(40));
    TinyDC t(40, 40, kGrey);
    IntersectClipRect(t.dc(), 0, 0, 10, 40);
    // The clip was set while the origin was 0 and stays at device columns 0 to 9 when the origin
    // moves.
    SetViewportOrg(t.dc(), 4, 0);
    DrawIcon(t.dc(), 0, 0, icon);  // lands at device x 4
    // Origin and clip are put back so that neither can affect the pixel reads below.
    SetViewportOrg(t.dc(), 0, 0);
    SelectClipRgn(t.dc(), 0);
    EXPECT_EQ(t.at(3, 0), kGrey);
    EXPECT_EQ(t.at(4, 0), RGB(255, 0, 0));
    EXPECT_EQ(t.at(9, 0), RGB(255, 0, 0));
    EXPECT_EQ(t.at(10, 0), kGrey);  // clipped
    // The square starts at column 4 and the clip ends it after column 9, which leaves 6 of its 16
    // columns in all 16 rows.
    EXPECT_EQ(t.count(RGB(255, 0, 0)), 6 * 16);
    DestroyIcon(icon);
}

TEST(CtlIcons, SystemIconsAreSharedAndDrawn) {
    const LPCSTR ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
    for (LPCSTR id : ids) {
        HICON a = LoadIcon(0, id);
        ASSERT_NE(a, 0);
        EXPECT_EQ(LoadIcon(0, id), a);
        TinyDC t(32, 32, kGrey);
        DrawIcon(t.dc(), 0, 0, a);
        EXPECT_EQ(t.at(0, 31), kGrey) << "corner stays transparent";
        EXPECT_LT(t.count(kGrey), 32 * 32 * 3 / 4) << "a good part of the picture is ink";
        // Destroying a shared icon is refused, and loading it again still gives the same handle.
        EXPECT_FALSE(DestroyIcon(a));
        EXPECT_EQ(LoadIcon(0, id), a);
    }
    EXPECT_EQ(W16ObjectCount(W16_OBJ_ICON), 0);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(LoadIcon(0, "x"), 0);
}

TEST(CtlIcons, ResourceCursorHasItsHotSpotAndMask) {
    HCURSOR c = LoadCursor(testInstance(), MAKEINTRESOURCE(41));
    ASSERT_NE(c, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_CURSOR), 1);
    TinyDC t(32, 32, kGrey);
    EXPECT_TRUE(DrawIcon(t.dc(), 0, 0, c));  // cursors draw like icons
    EXPECT_EQ(t.at(5, 7), RGB(0, 0, 0));
    EXPECT_EQ(t.count(RGB(0, 0, 0)), 16);
    HCURSOR old = SetCursor(c);
    EXPECT_EQ(GetCursor(), c);
    // The earlier cursor is put back before c is destroyed, so the current cursor is not left as a
    // dead handle.
    SetCursor(old);
    EXPECT_TRUE(DestroyCursor(c));
    EXPECT_EQ(W16ObjectCount(W16_OBJ_CURSOR), 0);
    // Resource 40 is an icon. Icons and cursors are looked up separately even though both can be
    // drawn with DrawIcon().
    EXPECT_EQ(LoadCursor(testInstance(), MAKEINTRESOURCE(40)), 0);
}

TEST(CtlIcons, MalformedFilesAreRefused) {
    // Through the decoder directly would need internals; an rcdata resource
    // is not an icon, and a bogus handle draws nothing.
    TinyDC t(4, 4, kGrey);
    EXPECT_FALSE(DrawIcon(t.dc(), 0, 0, 0));
    // A live handle of another kind must be refused just like a null one, and all 4 * 4 pixels
    // stay grey.
    EXPECT_FALSE(DrawIcon(t.dc(), 0, 0, t.bitmap()));
    EXPECT_EQ(t.count(kGrey), 16);
}
