// The handle table, object accounting, stock objects, selection and the
// DC state stack.
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "kernel/handles.h"

namespace {

// Exercises the GDI layer from the handle table up to DC state, reading results back through
// handles, object counts and resolved colours. The first tests call the table directly, and most
// later ones create pens, bitmaps or palettes, select them into memory DCs and undo that before
// deleting. Object counts outlive a single test, and W16LeakCount() is compared with a plain 0. A
// test that leaves an object behind can therefore make a later one fail in the same process.
TEST(Handles, AllocateFreeAndCount) {
    int before = W16ObjectCount(W16_OBJ_PEN);
    // Only the address matters: the table must hand back this pointer, and since it is on the
    // stack, handleFree() must not try to release the object itself.
    int dummy = 0;
    HANDLE h = w16::handleAlloc(W16_OBJ_PEN, &dummy);
    ASSERT_NE(h, 0);
    EXPECT_EQ(w16::handleObject(h, W16_OBJ_PEN), &dummy);
    EXPECT_EQ(w16::handleObject(h, W16_OBJ_BRUSH), nullptr);  // wrong kind
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), before + 1);
    w16::handleFree(h);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), before);
    EXPECT_EQ(w16::handleObject(h, W16_OBJ_PEN), nullptr);
    w16::handleFree(h);  // a second free is harmless
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), before);
}

TEST(Handles, FreedSlotsAreNotReusedAtOnce) {
    int dummy = 0;
    HANDLE a = w16::handleAlloc(W16_OBJ_PEN, &dummy);
    w16::handleFree(a);
    HANDLE b = w16::handleAlloc(W16_OBJ_PEN, &dummy);
    // Kind and pointer are the same both times, so only a new handle value keeps a stale copy of a
    // from naming the new object.
    EXPECT_NE(a, b);
    w16::handleFree(b);
}

TEST(StockObjects, AreStableAndNeverDeleted) {
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    ASSERT_NE(pen, 0);
    EXPECT_EQ(pen, GetStockObject(BLACK_PEN));
    // Deleting a stock object reports success but leaves it alive, so callers need not know where
    // a handle came from.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(IsGDIObject(pen));
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), (int)sizeof lb);
    COLORREF colour = lb.lbColor;  // packed field: copy before comparing
    EXPECT_EQ(colour, RGB(192, 192, 192));
    // Index 9 is a gap in the stock object numbering, so there is nothing to return.
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(W16LeakCount(), 0);  // stock objects are not counted
}

TEST(Selection, DeletingASelectedObjectWaitsForDeselection) {
    HDC dc = CreateCompatibleDC(0);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    // The delete is accepted but only marks the pen while the DC still holds it. Selecting the old
    // pen back completes it, so no second DeleteObject() is needed.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(IsGDIObject(pen));  // still selected
    SelectObject(dc, old);
    EXPECT_FALSE(IsGDIObject(pen));
    DeleteDC(dc);
}

TEST(Selection, BitmapGoesIntoOneMemoryDCAtATime) {
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ oldA = SelectObject(a, bmp);
    EXPECT_NE(oldA, 0);
    // The refused selection returns 0. The bitmap stays in a until oldA is put back, after which
    // the same call on b succeeds.
    EXPECT_EQ(SelectObject(b, bmp), 0);
    SelectObject(a, oldA);
    EXPECT_NE(SelectObject(b, bmp), 0);
    DeleteDC(b);  // deleting the DC deselects
    DeleteObject(bmp);
    DeleteDC(a);
    EXPECT_EQ(W16LeakCount(), 0);
}

TEST(Bitmaps, CompatibleWithAFreshMemoryDCIsMonochrome) {
    HDC mem = CreateCompatibleDC(0);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // A new memory DC holds a one-bit default bitmap, and a compatible bitmap takes its depth from
    // that. The display DC gives 32 bits instead.
    HBITMAP mono = CreateCompatibleBitmap(mem, 8, 8);
    HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
    BITMAP bm{};
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 8);
    DeleteObject(mono);
    DeleteObject(colour);
    DeleteDC(screen);
    DeleteDC(mem);
}

TEST(DCState, SaveAndRestoreAreAStack) {
    HDC dc = CreateCompatibleDC(0);
    SetTextColor(dc, RGB(1, 0, 0));
    int l1 = SaveDC(dc);
    SetTextColor(dc, RGB(2, 0, 0));
    HPEN pen = CreatePen(PS_DOT, 1, 0);
    SelectObject(dc, pen);
    int l2 = SaveDC(dc);
    SetTextColor(dc, RGB(3, 0, 0));
    EXPECT_EQ(l1, 1);
    EXPECT_EQ(l2, 2);
    // A negative level counts back from the top, so -1 pops level 2 and returns to colour 2 with
    // the dotted pen still selected.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(2, 0, 0));
    // A positive level names the saved state itself. Level 1 was saved before the pen was
    // selected, so restoring it also brings the black pen back.
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 0, 0));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
    // Neither the DC nor a saved level holds the pen now, so this delete takes effect at once.
    DeleteObject(pen);
    EXPECT_FALSE(IsGDIObject(pen));
    DeleteDC(dc);
}

TEST(Mapping, AnisotropicRoundsAndInverts) {
    HDC dc = CreateCompatibleDC(0);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 100, 100);
    SetWindowExt(dc, 200, -300);
    SetViewportOrg(dc, 10, 20);
    SetViewportExt(dc, 100, 100);
    POINT p[2] = {{100, 100}, {301, 400}};
    // Each axis is (logical - window origin) * viewport extent / window extent + viewport origin.
    // For y of the second point: (400 - 100) * 100 / -300 + 20 = -80.
    LPtoDP(dc, p, 2);
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 20);
    EXPECT_EQ(p[1].x, 10 + 101);  // 201 * 100 / 200 = 100.5 rounds away from zero
    EXPECT_EQ(p[1].y, 20 - 100);
    // Only the first point is converted back. The second was rounded and would return as x = (111
    // - 10) * 200 / 100 + 100 = 302, not 301.
    DPtoLP(dc, p, 1);
    EXPECT_EQ(p[0].x, 100);
    EXPECT_EQ(p[0].y, 100);
    // Extents are ignored in MM_TEXT.
    SetMapMode(dc, MM_TEXT);
    // The return value is the previous extent pair, which reads as 1 by 1 in this mode.
    EXPECT_EQ(SetWindowExt(dc, 5, 5), (DWORD)MAKELONG(1, 1));
    DeleteDC(dc);
}

TEST(Mapping, HugeLogicalCoordinatesClampInsteadOfOverflowing) {
    HDC dc = CreateCompatibleDC(0);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 1, 1);
    SetViewportExt(dc, 30000, 30000);
    // The scale gives 30000 * 30000 = 900,000,000 on each axis, far past the limit, and the sign
    // must survive the clamping.
    w16::IPoint p = w16::dcFromHandle(dc)->toDevice(30000, -30000);
    EXPECT_EQ(p.x, w16::kCoordLimit);
    EXPECT_EQ(p.y, -w16::kCoordLimit);
    DeleteDC(dc);
}

TEST(Palettes, ResolvePaletteRelativeAndIndexColours) {
    LOGPALETTE lp{0x300, 1, {{10, 20, 30, 0}}};
    HPALETTE pal = CreatePalette(&lp);
    ASSERT_TRUE(ResizePalette(pal, 3));
    // These fill slots 1 and 2, while slot 0 keeps the colour from CreatePalette(). Only slot 1 is
    // reserved.
    PALETTEENTRY e[2] = {{200, 0, 0, PC_RESERVED}, {0, 0, 250, 0}};
    EXPECT_EQ(SetPaletteEntries(pal, 1, 2, e), 2u);
    HDC dc = CreateCompatibleDC(0);
    w16::DC* d = w16::dcFromHandle(dc);
    // Without a palette selected, palette-relative colours are exact.
    EXPECT_EQ(d->resolveColor(PALETTERGB(1, 2, 3)), 0x010203u);
    SelectPalette(dc, pal, FALSE);
    EXPECT_EQ(RealizePalette(dc), 3u);
    EXPECT_EQ(d->resolveColor(PALETTEINDEX(2)), 0x0000FAu);
    // Squared distances from (190, 10, 0) are 33400 to entry 0, 200 to entry 1 and 98700 to entry
    // 2, so entry 1 wins. Resolved colours are 0xRRGGBB, the reverse of COLORREF's byte order.
    EXPECT_EQ(d->resolveColor(PALETTERGB(190, 10, 0)), 0xC80000u);  // nearest entry
    // Only reserved entries animate.
    PALETTEENTRY anim[2] = {{0, 255, 0, 0}, {1, 1, 1, 0}};
    AnimatePalette(pal, 1, 2, anim);
    EXPECT_EQ(d->resolveColor(PALETTEINDEX(1)), 0x00FF00u);
    EXPECT_EQ(d->resolveColor(PALETTEINDEX(2)), 0x0000FAu);
    // The palette is taken out of the DC before it is deleted.
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteDC(dc);
    DeleteObject(pal);
}

}  // namespace

namespace {

TEST(Bitmaps, DeviceBitsOfOtherDepthsAreWidened) {
    // 2×1 pixels, rows padded to 16 bits: 24-bit blue then red; 4-bit
    // light grey (7) then bright red (9).
    const uint8_t bits24[8] = {255, 0, 0, 0, 0, 255, 0, 0};
    // The high nibble is the left pixel, so 0x79 reads as 7, then 9. The second byte is row
    // padding.
    const uint8_t bits4[2] = {0x79, 0};
    HBITMAP b24 = CreateBitmap(2, 1, 1, 24, bits24);
    HBITMAP b4 = CreateBitmap(2, 1, 1, 4, bits4);
    ASSERT_TRUE(b24 && b4);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, b24);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    SelectObject(dc, b4);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b24);
    DeleteObject(b4);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 7, nullptr), 0);  // no such depth
}

TEST(Surfaces, ResizeReportsRunningOutOfMemory) {
    w16::Surface s;
    EXPECT_TRUE(s.resize(4, 4));
    // This asks for 2^60 pixels, a product that would wrap to 0 in 32 bits. Failure must leave the
    // surface empty and not at its earlier 4 by 4 size.
    EXPECT_FALSE(s.resize(1 << 30, 1 << 30));
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.pixels, nullptr);
}

}  // namespace
