// DIB decoding (every depth, both row orders, core headers, palette
// indexes, colour masks, both run-length encodings), refusal of malformed
// headers, and the DIB calls that draw, create bitmaps and brushes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "pixels.h"

using w16test::rows;
using w16test::TinyDC;

namespace {

using Bytes = std::vector<uint8_t>;

// Channel values that survive 5-bit quantisation, so 16-bit DIBs can use
// the same picture.
const COLORREF kColours[6] = {RGB(0xFF, 0, 0),       RGB(0, 0x84, 0),       RGB(0, 0, 0xC6),
                              RGB(0x21, 0x42, 0x84), RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0)};
// The 3×2 picture, top row first, as indexes into kColours.
const int kPicture[2][3] = {{0, 1, 2}, {3, 4, 5}};
// One bit a pixel: indexes into a two-entry table {kColours[2], kColours[3]}.
const int kPicture1[2][3] = {{0, 1, 0}, {1, 0, 1}};

void add16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void add32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

Bytes infoHeader(int32_t w, int32_t h, int bpp, uint32_t compression = BI_RGB, uint32_t clrUsed = 0,
                 uint32_t sizeImage = 0) {
    Bytes b;
    add32(b, 40);
    add32(b, uint32_t(w));
    add32(b, uint32_t(h));
    add16(b, 1);
    add16(b, uint16_t(bpp));
    add32(b, compression);
    add32(b, sizeImage);
    add32(b, 0);
    add32(b, 0);
    add32(b, clrUsed);
    add32(b, 0);
    return b;
}

void addQuad(Bytes& b, COLORREF c) {
    b.insert(b.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
}

// Rows of the test picture in the given depth, bottom-up unless topDown.
Bytes pictureRows(int bpp, bool topDown) {
    Bytes out;
    for (int k = 0; k < 2; ++k) {
        int y = topDown ? k : 1 - k;
        Bytes row;
        for (int x = 0; x < 3; ++x) {
            int idx = bpp == 1 ? kPicture1[y][x] : kPicture[y][x];
            COLORREF c = kColours[idx];
            switch (bpp) {
                case 1:
                    if (x == 0) row.push_back(0);
                    row[0] |= uint8_t(idx << (7 - x));
                    break;
                case 4:
                    if (x % 2 == 0) row.push_back(uint8_t(idx << 4));
                    else row.back() |= uint8_t(idx);
                    break;
                case 8: row.push_back(uint8_t(idx)); break;
                case 16:
                    add16(row, uint16_t(((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) |
                                        (GetBValue(c) >> 3)));
                    break;
                case 24: row.insert(row.end(), {GetBValue(c), GetGValue(c), GetRValue(c)}); break;
                case 32: addQuad(row, c); break;
            }
        }
        while (row.size() % 4) row.push_back(0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes pictureDib(int bpp, bool topDown) {
    Bytes b = infoHeader(3, topDown ? -2 : 2, bpp);
    if (bpp == 1) {
        addQuad(b, kColours[2]);
        addQuad(b, kColours[3]);
    } else if (bpp <= 8) {
        for (int i = 0; i < (1 << bpp); ++i) addQuad(b, kColours[i % 6]);
    }
    Bytes px = pictureRows(bpp, topDown);
    b.insert(b.end(), px.begin(), px.end());
    return b;
}

COLORREF expected(int bpp, int x, int y) {
    return bpp == 1 ? kColours[2 + kPicture1[y][x]] : kColours[kPicture[y][x]];
}

COLORREF pixelAt(const w16::DibImage& img, int x, int y) {
    return w16::pixelToColorref(img.pixels.row(y)[x]);
}

bool decode(const Bytes& b, w16::DibImage& img, const PALETTEENTRY* pal = nullptr, size_t n = 0,
            UINT usage = DIB_RGB_COLORS) {
    return w16::decodePackedDib(b.data(), b.size(), usage, pal, n, img);
}

TEST(DibDecode, EveryDepthInBothRowOrders) {
    for (int bpp : {1, 4, 8, 16, 24, 32})
        for (bool topDown : {false, true}) {
            w16::DibImage img;
            ASSERT_TRUE(decode(pictureDib(bpp, topDown), img)) << bpp;
            ASSERT_EQ(img.pixels.width, 3);
            ASSERT_EQ(img.pixels.height, 2);
            EXPECT_TRUE(img.written.empty());
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(pixelAt(img, x, y), expected(bpp, x, y))
                        << bpp << " bpp, top-down " << topDown << " at " << x << "," << y;
        }
}

TEST(DibDecode, CoreHeaderPaletteIndexesAndMasks) {
    // Core header: 16-bit sizes and three-byte colour entries.
    Bytes core;
    add32(core, 12);
    add16(core, 3);
    add16(core, 2);
    add16(core, 1);
    add16(core, 8);
    for (int i = 0; i < 256; ++i) {
        COLORREF c = kColours[i % 6];
        core.insert(core.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
    Bytes px = pictureRows(8, false);
    core.insert(core.end(), px.begin(), px.end());
    w16::DibImage img;
    ASSERT_TRUE(decode(core, img));
    EXPECT_EQ(pixelAt(img, 2, 1), kColours[5]);
    EXPECT_EQ(pixelAt(img, 1, 0), kColours[1]);

    // DIB_PAL_COLORS: the table holds 16-bit indexes into a palette;
    // indexes past its end read entry 0.
    PALETTEENTRY pal[3] = {{9, 9, 9, 0}, {200, 100, 50, 0}, {1, 2, 3, 0}};
    Bytes b = infoHeader(2, 1, 1);
    add16(b, 1);
    add16(b, 7);
    b.insert(b.end(), {0x80, 0, 0, 0});
    ASSERT_TRUE(decode(b, img, pal, 3, DIB_PAL_COLORS));
    EXPECT_EQ(pixelAt(img, 0, 0), RGB(9, 9, 9));
    EXPECT_EQ(pixelAt(img, 1, 0), RGB(200, 100, 50));

    // Colour masks after a 40-byte header: 5-6-5.
    Bytes m = infoHeader(4, 1, 16, w16::kBiBitfields);
    add32(m, 0xF800);
    add32(m, 0x07E0);
    add32(m, 0x001F);
    for (uint16_t v : {0xF800, 0x07E0, 0x001F, 0x0841}) add16(m, v);
    ASSERT_TRUE(decode(m, img));
    EXPECT_EQ(pixelAt(img, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixelAt(img, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(pixelAt(img, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixelAt(img, 3, 0), RGB(8, 8, 8));
}

Bytes rleDib(int bpp, int w, int h, const Bytes& stream) {
    Bytes b = infoHeader(w, h, bpp, bpp == 8 ? BI_RLE8 : BI_RLE4, 16, uint32_t(stream.size()));
    for (int i = 0; i < 16; ++i) addQuad(b, RGB(i * 16, 0, 0));
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

// Each row as characters: index as a hex digit, '-' for unset pixels.
std::string indexes(const w16::DibImage& img) {
    std::string s;
    for (int y = 0; y < img.pixels.height; ++y) {
        for (int x = 0; x < img.pixels.width; ++x)
            s += img.isWritten(x, y) ? "0123456789abcdef"[GetRValue(pixelAt(img, x, y)) / 16] : '-';
        s += '\n';
    }
    return s;
}

TEST(DibDecode, RunLengthEncodings) {
    // Rows from the bottom: a run and a line end; a literal run and a run
    // cut at the row's end; a move, an overlong run, and the end code.
    Bytes rle8 = {2, 1, 0, 0,  0, 3, 2, 3, 1, 0, 1, 2, 0, 0,  0, 2, 1, 0, 5, 3, 0, 1};
    w16::DibImage img;
    ASSERT_TRUE(decode(rleDib(8, 4, 3, rle8), img));
    EXPECT_EQ(indexes(img), rows({"-333", "2312", "11--"}));

    Bytes rle4 = {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
    ASSERT_TRUE(decode(rleDib(4, 4, 2, rle4), img));
    EXPECT_EQ(indexes(img), rows({"345-", "1212"}));

    // Streams that stop early or point outside the picture decode what
    // came before and nothing else.
    const Bytes broken[] = {
        {2, 1, 0, 3, 2},             // literal run cut short
        {2, 1, 0, 2, 0, 9},          // move below the last row
        {2, 1, 0, 2, 9, 0},          // move past the row's end
        {2, 1, 0},                   // half a code
    };
    for (const Bytes& s : broken) {
        ASSERT_TRUE(decode(rleDib(8, 4, 3, s), img));
        EXPECT_EQ(indexes(img), rows({"----", "----", "11--"}));
    }
}

TEST(DibDecode, ShortPixelDataDecodesTheRowsPresent) {
    Bytes b = pictureDib(24, false);
    b.resize(b.size() - 12);  // the top row is missing
    w16::DibImage img;
    int32_t decoded = 0;
    w16::DibHeader h;
    ASSERT_TRUE(w16::parseDibHeader(b.data(), b.size(), DIB_RGB_COLORS, nullptr, 0, h));
    ASSERT_TRUE(w16::decodeDibBits(h, b.data() + h.bitsOffset(), b.size() - h.bitsOffset(), img,
                                   &decoded));
    EXPECT_EQ(decoded, 1);
    EXPECT_FALSE(img.isWritten(0, 0));
    EXPECT_TRUE(img.isWritten(0, 1));
    EXPECT_EQ(pixelAt(img, 2, 1), kColours[5]);
    // The last row may lack its padding.
    b = pictureDib(24, false);
    b.resize(b.size() - 3);
    ASSERT_TRUE(w16::decodeDibBits(h, b.data() + h.bitsOffset(), b.size() - h.bitsOffset(), img,
                                   &decoded));
    EXPECT_EQ(decoded, 2);
}

TEST(DibDecode, MalformedHeadersAreRefused) {
    auto patch32 = [](Bytes b, size_t at, uint32_t v) {
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    auto patch16 = [](Bytes b, size_t at, uint16_t v) {
        std::memcpy(&b[at], &v, 2);
        return b;
    };
    const Bytes good = pictureDib(8, false);
    const Bytes bitfields = patch32(patch16(good, 14, 16), 16, w16::kBiBitfields);
    const Bytes bad[] = {
        patch32(good, 4, 0),                      // no width
        patch32(good, 8, 0),                      // no height
        patch32(good, 8, 0x80000000u),            // most negative height
        patch32(patch32(good, 4, 32768), 8, 32768),  // 2^30 pixels
        patch16(good, 12, 2),                     // two planes
        patch16(good, 14, 7),                     // no such depth
        patch32(good, 16, 9),                     // no such compression
        patch32(patch16(good, 14, 24), 16, BI_RLE8),  // RLE8 needs 8 bits a pixel
        patch32(patch32(good, 16, BI_RLE8), 8, uint32_t(-2)),  // RLE is bottom-up only
        patch32(good, 32, 300),                   // colour table past the end
        patch32(good, 0, 20),                     // unknown header size
        patch32(good, 0, 4000),                   // header past the end
        Bytes(good.begin(), good.begin() + 30),   // header cut short
        Bytes(bitfields.begin(), bitfields.begin() + 48),  // masks cut short
        {},
    };
    int i = 0;
    for (const Bytes& b : bad) {
        w16::DibImage img;
        w16::DibHeader h;
        bool parsed = w16::parseDibHeader(b.data(), b.size(), DIB_RGB_COLORS, nullptr, 0, h);
        EXPECT_FALSE(parsed && w16::decodePackedDib(b.data(), b.size(), DIB_RGB_COLORS, nullptr, 0, img))
            << "case " << i;
        ++i;
    }
    // A picture above the lenient size needs all of its pixel data.
    Bytes big = infoHeader(4096, 4096, 8, BI_RGB);
    big.resize(big.size() + 1024 + 64, 0);
    w16::DibImage img;
    EXPECT_FALSE(decode(big, img));
}

// ---- Drawing ------------------------------------------------------------------

const BITMAPINFO* infoOf(const Bytes& b) { return reinterpret_cast<const BITMAPINFO*>(b.data()); }
const void* bitsOf(const Bytes& b) {
    w16::DibHeader h;
    w16::parseDibHeader(b.data(), b.size(), DIB_RGB_COLORS, nullptr, 0, h);
    return b.data() + h.bitsOffset();
}

TEST(DibDraw, StretchDIBitsCountsSourceRowsFromTheBottom) {
    Bytes dib = pictureDib(24, false);
    TinyDC t(6, 4, RGB(1, 1, 1));
    EXPECT_EQ(StretchDIBits(t.dc(), 1, 1, 3, 2, 0, 0, 3, 2, bitsOf(dib), infoOf(dib),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(t.at(1 + x, 1 + y), expected(24, x, y));
    // Source row 0 is the bottom row of a bottom-up DIB...
    StretchDIBits(t.dc(), 0, 0, 3, 1, 0, 0, 3, 1, bitsOf(dib), infoOf(dib), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(t.at(0, 0), expected(24, 0, 1));
    // ...and the top row of a top-down one.
    Bytes td = pictureDib(24, true);
    StretchDIBits(t.dc(), 0, 0, 3, 1, 0, 0, 3, 1, bitsOf(td), infoOf(td), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(t.at(0, 0), expected(24, 0, 0));
    // Doubled, with another raster operation.
    t.clear(RGB(255, 255, 255));
    StretchDIBits(t.dc(), 0, 0, 6, 4, 0, 0, 3, 2, bitsOf(dib), infoOf(dib), DIB_RGB_COLORS,
                  SRCINVERT);
    EXPECT_EQ(t.at(5, 3), RGB(255, 255, 255));  // black ^ white
    EXPECT_EQ(t.at(1, 1), RGB(255, 255, 255) ^ expected(24, 0, 0));
}

TEST(DibDraw, UnsetRunLengthPixelsLeaveTheDestination) {
    Bytes rle8 = {2, 1, 0, 0, 0, 1};  // bottom row: two pixels; nothing else
    Bytes dib = rleDib(8, 3, 2, rle8);
    TinyDC t(3, 2, RGB(0, 255, 0));
    StretchDIBits(t.dc(), 0, 0, 3, 2, 0, 0, 3, 2, bitsOf(dib), infoOf(dib), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(t.ascii("G:00ff00 r:100000"), rows({"GGG", "rrG"}));
    // Without biSizeImage the call has no length for the stream: nothing is read.
    std::memset(&dib[20], 0, 4);
    t.clear(RGB(0, 255, 0));
    StretchDIBits(t.dc(), 0, 0, 3, 2, 0, 0, 3, 2, bitsOf(dib), infoOf(dib), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(t.count(RGB(0, 255, 0)), 6);
}

TEST(DibDraw, SetDIBitsToDeviceDrawsABandOfRows) {
    // Four stored rows (bottom-up), of which rows 1 and 2 are given.
    Bytes b = infoHeader(2, 4, 24);
    Bytes band;
    for (int s = 1; s <= 2; ++s) {
        for (int x = 0; x < 2; ++x) band.insert(band.end(), {0, 0, uint8_t(s * 100)});
        band.insert(band.end(), {0, 0});
    }
    TinyDC t(2, 4);
    EXPECT_EQ(SetDIBitsToDevice(t.dc(), 0, 0, 2, 4, 0, 0, 1, 2, band.data(), infoOf(b),
                                DIB_RGB_COLORS),
              2);
    // Stored row s lands on device row 3 - s; the rows not given stay.
    EXPECT_EQ(t.ascii("a:640000 b:c80000"), rows({"..", "bb", "aa", ".."}));
    // The packed form with its length gives the same.
    Bytes packed = b;
    packed.insert(packed.end(), band.begin(), band.end());
    t.clear(RGB(255, 255, 255));
    EXPECT_EQ(w16::setPackedDibToDevice(t.dc(), 0, 0, 2, 4, 0, 0, 1, 2, packed.data(),
                                        packed.size(), DIB_RGB_COLORS),
              2);
    EXPECT_EQ(t.ascii("a:640000 b:c80000"), rows({"..", "bb", "aa", ".."}));
}

TEST(DibDraw, PaletteIndexesUseTheSelectedPalette) {
    struct {
        LOGPALETTE lp;
        PALETTEENTRY more[1];
    } pal{{0x300, 2, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}}};
    HPALETTE hp = CreatePalette(&pal.lp);
    Bytes b = infoHeader(2, 1, 1);
    add16(b, 1);
    add16(b, 0);
    b.insert(b.end(), {0x40, 0, 0, 0});  // pixel 0: index 0 → entry 1; pixel 1: entry 0
    TinyDC t(2, 1);
    HPALETTE old = SelectPalette(t.dc(), hp, FALSE);
    StretchDIBits(t.dc(), 0, 0, 2, 1, 0, 0, 2, 1, b.data() + 44, infoOf(b), DIB_PAL_COLORS, SRCCOPY);
    EXPECT_EQ(t.at(0, 0), RGB(40, 50, 60));
    EXPECT_EQ(t.at(1, 0), RGB(10, 20, 30));
    SelectPalette(t.dc(), old, FALSE);
    DeleteObject(hp);
}

TEST(DibDraw, CreateDIBitmapCopiesTheBitsIntoACompatibleBitmap) {
    Bytes dib = pictureDib(4, false);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bmp = CreateDIBitmap(screen, &infoOf(dib)->bmiHeader, CBM_INIT, bitsOf(dib),
                                 infoOf(dib), DIB_RGB_COLORS);
    ASSERT_NE(bmp, 0);
    BITMAP bm{};
    GetObject(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(GetPixel(mem, x, y), expected(4, x, y));
    SelectObject(mem, old);
    DeleteObject(bmp);
    // A memory DC still holding its monochrome bitmap makes monochrome ones.
    bmp = CreateDIBitmap(mem, &infoOf(dib)->bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
    GetObject(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(bmp);
    DeleteDC(mem);
    DeleteDC(screen);
}

TEST(DibDraw, DibPatternBrushTilesItsPicture) {
    Bytes dib = infoHeader(2, 2, 24);
    // Bottom row red, blue; top row green, white.
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 0, 255)}) dib.insert(dib.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    dib.insert(dib.end(), {0, 0});
    for (COLORREF c : {RGB(0, 255, 0), RGB(255, 255, 255)}) dib.insert(dib.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    dib.insert(dib.end(), {0, 0});
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(dib.size()));
    std::memcpy(GlobalLock(block), dib.data(), dib.size());
    GlobalUnlock(block);
    LOGBRUSH lb{BS_DIBPATTERN, DIB_RGB_COLORS, int16_t(block)};
    HBRUSH brush = CreateBrushIndirect(&lb);
    ASSERT_NE(brush, 0);
    GlobalFree(block);  // the brush keeps its own pattern
    TinyDC t(4, 4);
    HGDIOBJ old = SelectObject(t.dc(), brush);
    PatBlt(t.dc(), 0, 0, 4, 4, PATCOPY);
    EXPECT_EQ(t.ascii("R:ff0000 G:00ff00 B:0000ff"), rows({"G.G.", "RBRB", "G.G.", "RBRB"}));
    DeleteObject(SelectObject(t.dc(), old));
    // Malformed blocks make no brush.
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    EXPECT_EQ(CreateDIBPatternBrush(junk, DIB_RGB_COLORS), 0);
    GlobalFree(junk);
}

TEST(BitmapBits, DeviceDependentFormats) {
    // Monochrome: 1 bit a pixel, rows padded to 16 bits, 1 = white.
    const uint8_t mono[4] = {0xC0, 0x40, 0x00, 0x80};  // 10 wide: pixels 0, 1, 9 / 8 white
    HBITMAP m = CreateBitmap(10, 2, 1, 1, mono);
    uint8_t back[4] = {};
    EXPECT_EQ(GetBitmapBits(m, sizeof back, back), 4);
    EXPECT_EQ(std::memcmp(back, mono, 4), 0);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, m);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, 2, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mem, 9, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, 0, 1), RGB(0, 0, 0));
    SelectObject(mem, old);
    DeleteObject(m);
    DeleteDC(mem);
    // Colour: blue, green, red and an unused byte a pixel.
    TinyDC t(2, 1);
    SetPixel(t.dc(), 0, 0, RGB(1, 2, 3));
    uint8_t px[8];
    EXPECT_EQ(GetBitmapBits(t.bitmap(), sizeof px, px), 8);
    EXPECT_EQ(px[0], 3);
    EXPECT_EQ(px[1], 2);
    EXPECT_EQ(px[2], 1);
    const uint8_t set[4] = {30, 20, 10, 0};
    EXPECT_EQ(SetBitmapBits(t.bitmap(), 4, set), 4);  // only the first pixel
    EXPECT_EQ(t.at(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(t.at(1, 0), RGB(255, 255, 255));
}

}  // namespace
