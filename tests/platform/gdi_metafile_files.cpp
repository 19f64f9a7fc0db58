// Real placeable metafiles (clip art) loaded the way the graph library
// loads its logo, played and enumerated into bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pixels.h"

namespace {

using w16test::TinyDC;

// Reads a placeable file: the 22-byte header, the metafile header at 22,
// then 2 × mtSize bytes from 22 into a global block given to
// SetMetaFileBits. Returns 0 on any failure.
HMETAFILE loadPlaceable(const std::string& path, RECT* bbox) {
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR) return 0;
    HMETAFILE mf = 0;
    APMFILEHEADER apm;
    METAHEADER mh;
    if (_lread(f, &apm, sizeof apm) == sizeof apm && apm.key == APM_KEY &&
        _llseek(f, sizeof apm, SEEK_SET) == LONG(sizeof apm) &&
        _lread(f, &mh, sizeof mh) == sizeof mh) {
        DWORD bytes = mh.mtSize * 2;
        HGLOBAL block = GlobalAlloc(GHND, bytes);
        void* p = block ? GlobalLock(block) : nullptr;
        if (p && _llseek(f, sizeof apm, SEEK_SET) == LONG(sizeof apm) && bytes <= 0xFFFF &&
            _lread(f, p, bytes) == bytes) {
            GlobalUnlock(block);
            mf = SetMetaFileBits(block);
            *bbox = apm.bbox;
        } else if (p) {
            GlobalUnlock(block);
        }
        if (!mf && block) GlobalFree(block);
    }
    _lclose(f);
    return mf;
}

// Maps the bounding box onto the whole DC, as the logo drawing does.
void mapBox(HDC dc, const RECT& box, int w, int h) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, box.left, box.top);
    SetWindowExt(dc, box.right - box.left, box.bottom - box.top);
    SetViewportOrg(dc, 0, 0);
    SetViewportExt(dc, w, h);
}

// Pixels are read in device units again.
void unmap(HDC dc) {
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, 0, 0);
}

struct Coverage {
    int changed = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Coverage coverage(const TinyDC& t) {
    Coverage c;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            if (t.at(x, y) == RGB(255, 255, 255)) continue;
            ++c.changed;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    return c;
}

int differingPixels(const TinyDC& a, const TinyDC& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

int CALLBACK withoutPalette(HDC dc, HANDLETABLE* table, METARECORD* record, int objects,
                            LPARAM data) {
    ++*reinterpret_cast<int*>(data);
    if (record->rdFunction != 0x0234 && record->rdFunction != 0x0035)
        PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}

class ClipArt : public testing::TestWithParam<const char*> {};

TEST_P(ClipArt, PlaysAndEnumeratesIntoTheBox) {
    std::string name = GetParam();
    RECT box{};
    HMETAFILE mf = loadPlaceable(w16test::dataPath("wmf/" + name + ".wmf"), &box);
    ASSERT_NE(mf, 0);
    EXPECT_LT(box.left, box.right);
    EXPECT_LT(box.top, box.bottom);

    constexpr int W = 240, H = 180;
    int pens = W16ObjectCount(W16_OBJ_PEN), brushes = W16ObjectCount(W16_OBJ_BRUSH);
    TinyDC played(W, H);
    mapBox(played.dc(), box, W, H);
    HGDIOBJ pen = GetCurrentObject(played.dc(), OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(played.dc(), OBJ_BRUSH);
    EXPECT_TRUE(PlayMetaFile(played.dc(), mf));
    unmap(played.dc());
    played.save("metafile_" + name + ".png");

    // Every object the records made is gone; the DC holds its own again.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), pens);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_BRUSH), brushes);
    EXPECT_EQ(GetCurrentObject(played.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(played.dc(), OBJ_BRUSH), brush);

    // A drawing, not a smear or nothing: a good share of the pixels, and
    // reaching nearly to every side of the box.
    Coverage c = coverage(played);
    EXPECT_GT(c.changed, W * H / 5) << name;
    EXPECT_LT(c.changed, W * H * 95 / 100) << name;
    EXPECT_LE(c.left, W / 10);
    EXPECT_GE(c.right, W - 1 - W / 10);
    EXPECT_LE(c.top, H / 10);
    EXPECT_GE(c.bottom, H - 1 - H / 10);

    // The logo drawing's enumeration gives the same picture.
    TinyDC enumerated(W, H);
    mapBox(enumerated.dc(), box, W, H);
    int records = 0;
    EXPECT_TRUE(EnumMetaFile(enumerated.dc(), mf, withoutPalette, reinterpret_cast<LPARAM>(&records)));
    EXPECT_GT(records, 50);
    unmap(enumerated.dc());
    EXPECT_EQ(differingPixels(enumerated, played), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), pens);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_BRUSH), brushes);

    EXPECT_TRUE(DeleteMetaFile(mf));
}

INSTANTIATE_TEST_SUITE_P(Files, ClipArt, testing::Values("fish", "beef"));

TEST(ClipArtFiles, PlaceableFileIsNoStandardMetafile) {
    int before = W16ObjectCount(W16_OBJ_GLOBAL);
    EXPECT_EQ(GetMetaFile(w16test::dataPath("wmf/fish.wmf").c_str()), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_GLOBAL), before);
}

}  // namespace
