// The demo's logo, genlogo.wmf: a well-formed placeable metafile that our
// player draws as the badge it was designed to be. (The tour shows that the
// graph library takes it: no message at start-up.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <w16.h>

#include "pixels.h"

namespace {

std::vector<uint8_t> LogoBytes() {
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/genlogo.wmf", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t Long(const std::vector<uint8_t>& b, size_t at) { return Word(b, at) | uint32_t(Word(b, at + 2)) << 16; }

TEST(DemoLogo, IsAPlaceableMetafileWithAConsistentHeader) {
    std::vector<uint8_t> b = LogoBytes();
    ASSERT_GT(b.size(), 22u + 18u);
    APMFILEHEADER apm;
    std::memcpy(&apm, b.data(), sizeof apm);
    EXPECT_EQ(apm.key, APM_KEY);
    uint16_t sum = 0;
    for (size_t i = 0; i < 10; ++i) sum ^= Word(b, 2 * i);
    EXPECT_EQ(apm.checksum, sum);
    EXPECT_EQ(apm.bbox.left, 0);
    EXPECT_EQ(apm.bbox.top, 0);
    EXPECT_EQ(apm.bbox.right, 3 * apm.bbox.bottom);  // a 3:1 badge beside the title
    EXPECT_GT(apm.inch, 0);

    METAHEADER mh;
    std::memcpy(&mh, b.data() + 22, sizeof mh);
    EXPECT_EQ(mh.mtHeaderSize, 9);
    EXPECT_EQ(mh.mtVersion, 0x0300);
    EXPECT_EQ(size_t(mh.mtSize) * 2, b.size() - 22);

    // Walk the records as a player does: every object goes into the lowest
    // free slot of a table of mtNoObjects, and is deleted again by the end.
    std::vector<bool> slots(mh.mtNoObjects, false);
    uint32_t largest = 0;
    size_t at = 22 + 18;
    bool sawEof = false;
    while (at + 6 <= b.size()) {
        uint32_t size = Long(b, at);
        uint16_t fn = Word(b, at + 4);
        ASSERT_GE(size, 3u);
        ASSERT_LE(at + size * 2, b.size());
        largest = std::max(largest, size);
        if (fn == 0x0000) {
            sawEof = true;
            EXPECT_EQ(at + size * 2, b.size()) << "bytes after the end record";
            break;
        }
        if (fn == 0x02FA || fn == 0x02FB || fn == 0x02FC) {  // pen, font, brush
            auto free = std::find(slots.begin(), slots.end(), false);
            ASSERT_NE(free, slots.end()) << "more objects than the header declares";
            *free = true;
        } else if (fn == 0x01F0 || fn == 0x012D) {  // delete, select
            uint16_t index = Word(b, at + 6);
            ASSERT_LT(index, slots.size());
            EXPECT_TRUE(slots[index]) << "record at " << at << " names an empty slot";
            if (fn == 0x01F0) slots[index] = false;
        }
        at += size * 2;
    }
    EXPECT_TRUE(sawEof);
    EXPECT_EQ(mh.mtMaxRecord, largest);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), true), 0) << "objects left undeleted";
}

// Played into 300 × 100 as the graph plays it (anisotropic, window = box).
TEST(DemoLogo, PlaysAsANavyBadgeWithChartAndName) {
    std::vector<uint8_t> b = LogoBytes();
    ASSERT_GT(b.size(), 22u);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, b.size() - 22);
    std::memcpy(GlobalLock(block), b.data() + 22, b.size() - 22);
    GlobalUnlock(block);
    HMETAFILE mf = SetMetaFileBits(block);
    ASSERT_NE(mf, 0);

    const COLORREF grey = RGB(192, 192, 192);
    w16test::TinyDC t(300, 100, grey);
    SetMapMode(t.dc(), MM_ANISOTROPIC);
    SetViewportExt(t.dc(), 300, 100);
    SetWindowExt(t.dc(), 1200, 400);
    EXPECT_TRUE(PlayMetaFile(t.dc(), mf));
    DeleteMetaFile(mf);
    SetMapMode(t.dc(), MM_TEXT);  // pixels are read in device units
    t.save("demo-logo.png");

    EXPECT_EQ(t.at(0, 0), grey) << "the badge's corners are rounded";
    EXPECT_EQ(t.at(299, 99), grey);
    EXPECT_GT(t.count(RGB(26, 52, 112)) + t.count(RGB(44, 80, 150)), 300 * 100 / 3) << "navy face and sheen";
    EXPECT_GT(t.count(RGB(248, 250, 252)), 100) << "chart tile";
    EXPECT_GT(t.count(RGB(232, 88, 28)), 100) << "orange curve and underline";
    int whiteInName = 0;  // the word, white, right of the tile
    for (int y = 20; y < 80; ++y)
        for (int x = 100; x < 290; ++x) whiteInName += t.at(x, y) == RGB(255, 255, 255);
    EXPECT_GT(whiteInName, 600);
}

}  // namespace
