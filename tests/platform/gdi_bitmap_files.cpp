// BMP files (every format the bitmap tests' data holds, file header
// optional), PNG output and input, and icon drawing with transparency.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gdi/dc.h"
#include "gdi/icon.h"
#include "gdi/png.h"
#include "pixels.h"

using w16test::rows;
using w16test::TinyDC;

namespace {

// The picture of tests/data/bmp (see make_bmps.py): 5×3, index (x + 2y) % n.
COLORREF fileColour(int i) { return RGB((i * 16) & 0xFF, (255 - i * 16) & 0xFF, (i * 37) & 0xFF); }
int fileIndex(int x, int y, int n) { return (x + 2 * y) % n; }
// Rounds a channel to five bits and widens it again by repeating its top three bits below, as the
// loader is expected to do: 37 becomes 4, then 32 | 1 = 33, while 255 stays 255.
int q5(int v) { return ((v >> 3) << 3) | (v >> 5); }

// A file that can't be opened gives an empty vector, not an error, so callers that index into the
// result must check its size first.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds a bitmap in a memory DC of its own so that GetPixel can read it. `dc` must stay declared
// before `old`, whose initialiser uses it. The destructor puts the old object back before deleting
// the DC; the bitmap itself stays the caller's.
struct Selected {
    HDC dc;
    HGDIOBJ old;
    explicit Selected(HBITMAP b) : dc(CreateCompatibleDC(0)), old(SelectObject(dc, b)) {}
    ~Selected() {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
};

TEST(BmpFiles, EveryFormatLoads) {
    struct Case {
        const char* file;
        int colours;  // 0: true colour
        // The file stores five bits a channel, so the expected colours go through q5.
        bool fiveBit;
    } cases[] = {{"idx1.bmp", 2, false},  {"idx4.bmp", 16, false},  {"idx8.bmp", 16, false},
                 {"rle4.bmp", 16, false},  {"rle8.bmp", 16, false},  {"core8.bmp", 16, false},
                 {"rgb16.bmp", 0, true},   {"rgb24.bmp", 0, false},  {"rgb32.bmp", 0, false},
                 {"rgb24_topdown.bmp", 0, false}};
    for (const Case& c : cases) {
        HBITMAP b = W16LoadBMPFile(w16test::dataPath(std::string("bmp/") + c.file).c_str());
        ASSERT_NE(b, 0) << c.file;
        BITMAP bm{};
        GetObject(b, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 5);
        EXPECT_EQ(bm.bmHeight, 3);
        // Two-colour files stay 1 bit deep; all others, palette files included, must come out as
        // 32 bits.
        EXPECT_EQ(bm.bmBitsPixel, c.colours == 2 ? 1 : 32) << c.file;
        Selected s(b);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                COLORREF want = fileColour(fileIndex(x, y, c.colours == 2 ? 2 : 16));
                // A 1-bit bitmap reads back as plain black and white, so fileColour doesn't apply
                // here.
                if (c.colours == 2) want = fileIndex(x, y, 2) ? RGB(255, 255, 255) : RGB(0, 0, 0);
                if (c.fiveBit) want = RGB(q5(GetRValue(want)), q5(GetGValue(want)), q5(GetBValue(want)));
                EXPECT_EQ(GetPixel(s.dc, x, y), want) << c.file << " at " << x << "," << y;
            }
        DeleteObject(b);
    }
}

TEST(BmpFiles, MemoryWithOrWithoutFileHeader) {
    auto data = readFile(w16test::dataPath("bmp/idx8.bmp"));
    ASSERT_GT(data.size(), 14u);
    HBITMAP a = W16LoadBMPMemory(data.data(), DWORD(data.size()));
    // 14 bytes is the size of the BMP file header, so this copy starts directly at the info
    // header.
    HBITMAP b = W16LoadBMPMemory(data.data() + 14, DWORD(data.size() - 14));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    Selected sa(a), sb(b);
    EXPECT_EQ(GetPixel(sa.dc, 4, 2), GetPixel(sb.dc, 4, 2));
    // Index (4 + 2 * 2) % 16 = 8, which is RGB(128, 127, 40).
    EXPECT_EQ(GetPixel(sa.dc, 4, 2), fileColour(8));
    DeleteObject(a);
    DeleteObject(b);
}

TEST(BmpFiles, BrokenFilesAreRefused) {
    auto data = readFile(w16test::dataPath("bmp/rgb24.bmp"));
    // Returns a changed copy, leaving `data` intact for the next case. Offset 10 is the file
    // header's field for where the pixels start.
    auto with = [&](size_t at, uint32_t v) {
        auto d = data;
        std::memcpy(&d[at], &v, 4);
        return d;
    };
    const std::vector<uint8_t> bad[] = {
        with(10, 5000),                                         // pixels past the end
        with(10, 20),                                           // pixels inside the header
        std::vector<uint8_t>(data.begin(), data.begin() + 54),  // no pixels at all
        std::vector<uint8_t>(data.begin(), data.begin() + 20),  // header cut short
    };
    for (const auto& d : bad) EXPECT_EQ(W16LoadBMPMemory(d.data(), DWORD(d.size())), 0);
    // The size claims 100 bytes, so the null pointer alone must cause the refusal.
    EXPECT_EQ(W16LoadBMPMemory(nullptr, 100), 0);
    EXPECT_EQ(W16LoadBMPFile(w16test::dataPath("bmp/missing.bmp").c_str()), 0);
}

TEST(PngFiles, SaveAndLoadRoundTrip) {
    TinyDC t(7, 5);
    // Every channel stays within 0 to 255 (at most 180, 200 and 200), and no two pixels share a
    // colour, so swapped rows or columns would show.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) SetPixel(t.dc(), x, y, RGB(x * 30, y * 50, 200 - x * y));
    std::string path = t.save("blit_roundtrip.png");
    w16::Surface s;
    ASSERT_TRUE(w16::loadPNG(path.c_str(), s));
    ASSERT_EQ(s.width, 7);
    ASSERT_EQ(s.height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(w16::pixelToColorref(s.row(y)[x]), t.at(x, y));
    // Bitmaps save the same way; a part of a surface saves only that part.
    std::string p2 = w16test::outputPath("blit_bitmap.png");
    ASSERT_TRUE(W16SaveBitmapAsPNG(t.bitmap(), p2.c_str()));
    w16::Surface s2;
    ASSERT_TRUE(w16::loadPNG(p2.c_str(), s2));
    EXPECT_EQ(s2.storage, s.storage);
    // Right and bottom are exclusive: 4 - 2 = 2 wide and 5 - 1 = 4 high. Loading into the used
    // `s2` must replace its 7×5 picture.
    ASSERT_TRUE(w16::savePNG(s, w16::IRect{2, 1, 4, 5}, p2.c_str()));
    ASSERT_TRUE(w16::loadPNG(p2.c_str(), s2));
    EXPECT_EQ(s2.width, 2);
    EXPECT_EQ(s2.height, 4);
    EXPECT_EQ(s2.row(0)[0], s.row(1)[2]);
    // The rectangle lies wholly outside the 7×5 surface, so there is nothing to save.
    EXPECT_FALSE(w16::savePNG(s, w16::IRect{9, 9, 12, 12}, p2.c_str()));
    EXPECT_FALSE(w16::loadPNG(w16test::dataPath("bmp/idx1.bmp").c_str(), s2));
}

// Each pixel becomes (background AND mask) XOR image. On blue, the inverting pixel gives 0000ff ^
// ffffff = ffff00, the yellow expected below.
TEST(Icons, MaskKeepsTheBackgroundAndImageXorsIn) {
    w16::IconImage icon;
    icon.mask.resize(3, 2, 0);
    icon.image.resize(3, 2, 0);
    // Pixel 0: opaque red; 1: transparent; 2: inverting (mask white, image white).
    for (int y = 0; y < 2; ++y) {
        icon.image.row(y)[0] = 0xFF0000;
        icon.mask.row(y)[1] = 0xFFFFFF;
        icon.mask.row(y)[2] = 0xFFFFFF;
        icon.image.row(y)[2] = 0xFFFFFF;
    }
    TinyDC t(5, 3, RGB(0, 0, 255));
    int saved = SaveDC(t.dc());
    SetMapMode(t.dc(), MM_ANISOTROPIC);  // the mapping scales neither place nor size
    // If the mapping applied, (1, 1) would land on (3, 3), below the three-row surface.
    SetViewportExt(t.dc(), 3, 3);
    // The clip ends above row 2, so only the icon's first row, drawn at y = 1, may appear.
    HRGN clip = CreateRectRgn(0, 0, 5, 2);
    SelectClipRgn(t.dc(), clip);
    DeleteObject(clip);
    w16::drawIconImage(*w16::dcFromHandle(t.dc()), 1, 1, icon);
    RestoreDC(t.dc(), saved);
    EXPECT_EQ(t.ascii("R:ff0000 B:0000ff Y:ffff00"), rows({"BBBBB", "BRBYB", "BBBBB"}));
}

}  // namespace
