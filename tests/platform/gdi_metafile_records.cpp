// Metafile records on small synthetic metafiles: drawing, the object
// table, saved states, mapping, clipping, bitmaps, palettes; metafile
// objects (file, block, deletion during playback); malformed data.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gdi/metafile.h"
#include "kernel/handles.h"
#include "pixels.h"

namespace {

using w16test::rows;
using w16test::TinyDC;
using Words = std::vector<uint16_t>;

// Builds metafiles word by word in memory, plays them into small bitmap DCs and checks the
// resulting pixels, DC state and object counts. The record makers return parameter words in stored
// order, Meta joins them into records behind a header, and Mf turns the bytes into a metafile
// handle that lives as long as the test needs it. Tests that look inside playback use EnumMetaFile
// with callbacks, which pass their findings back through the LPARAM. The last group damages sizes,
// counts and indexes to check whether playback skips a record or ends, and that no objects are
// left behind.
uint16_t w(int v) { return static_cast<uint16_t>(v); }
// A 32-bit value is stored low word first, so RGB(255, 0, 0), which is 0x000000FF, becomes
// {0x00FF, 0}.
Words colour(COLORREF c) { return {LOWORD(c), HIWORD(c)}; }
// Joins the parts in the order given, which lets fixed fields, colours and whole bitmaps be
// written side by side in one record.
Words cat(std::initializer_list<Words> parts) {
    Words out;
    for (const Words& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds a metafile: header, records, EOF.
class Meta {
public:
    // Record sizes are counted in words and include the 3-word head, two for the size and one for
    // the function. A pen record with 5 parameter words therefore says 8.
    Meta& rec(uint16_t fn, const Words& params = {}) {
        return raw(static_cast<uint32_t>(3 + params.size()), fn, params);
    }
    // A record whose size field says what it is told to.
    Meta& raw(uint32_t rdSize, uint16_t fn, const Words& params) {
        words_.push_back(LOWORD(rdSize));
        words_.push_back(HIWORD(rdSize));
        words_.push_back(fn);
        words_.insert(words_.end(), params.begin(), params.end());
        // Uses the true length, not the claimed rdSize, so a record that lies about its size
        // leaves the header's maximum honest.
        maxRecord_ = std::max<uint32_t>(maxRecord_, uint32_t(3 + params.size()));
        return *this;
    }
    // Leaves the builder unchanged, so one Meta can be turned into several variants. The objects
    // argument sets how many slots the handle table gets during playback, and leaving eof off
    // makes the last record end the data.
    std::vector<uint8_t> bytes(uint16_t objects, bool eof = true, uint16_t type = 1) const {
        Words all = words_;
        // The end record is a bare head: size 3 in two words, then function 0.
        if (eof) all.insert(all.end(), {3, 0, 0});
        METAHEADER mh{};
        mh.mtType = type;
        mh.mtHeaderSize = 9;
        mh.mtVersion = 0x300;
        // Counted in words with the 9-word header included; an empty Meta with its end record
        // gives 9 + 3 = 12 words, or 24 bytes.
        mh.mtSize = static_cast<uint32_t>(9 + all.size());
        mh.mtNoObjects = objects;
        mh.mtMaxRecord = maxRecord_;
        std::vector<uint8_t> out(sizeof mh + all.size() * 2);
        std::memcpy(out.data(), &mh, sizeof mh);
        std::memcpy(out.data() + sizeof mh, all.data(), all.size() * 2);
        return out;
    }

private:
    Words words_;
    // Starts at 3 because the end record, which does not pass through raw, is that long.
    uint32_t maxRecord_ = 3;
};

// Record makers, parameters in stored order.
Words pen(int style, int width, COLORREF c) { return cat({{w(style), w(width), 0}, colour(c)}); }
// Four words: style, the colour in two, and the hatch, which solid brushes leave at 0.
Words brush(int style, COLORREF c, int hatch = 0) { return cat({{w(style)}, colour(c), {w(hatch)}}); }
// Takes left, top, right, bottom but stores them backwards, as rectangle and clip records hold
// their parameters in reverse call order.
Words box(int l, int t, int r, int b) { return {w(b), w(r), w(t), w(l)}; }
// Arguments come as x, y and are stored y first.
Words yx(int x, int y) { return {w(y), w(x)}; }
// The raster operation comes first as two words, then height, width, y and x.
Words patBlt(int x, int y, int wd, int ht, DWORD rop) { return cat({colour(rop), {w(ht), w(wd), w(y), w(x)}}); }
// The count leads, and each point is stored x before y, the opposite of yx.
Words points(std::initializer_list<POINT> pts) {
    Words out{w(int(pts.size()))};
    for (POINT p : pts) out.insert(out.end(), {w(p.x), w(p.y)});
    return out;
}

// A metafile handle that deletes itself.
struct Mf {
    // Zero means SetMetaFileBits refused the block, or a test has already deleted the metafile and
    // cleared the field.
    HMETAFILE h = 0;
    explicit Mf(const std::vector<uint8_t>& bytes) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
        if (void* p = GlobalLock(block)) {
            std::memcpy(p, bytes.data(), bytes.size());
            GlobalUnlock(block);
        }
        // On success the block belongs to the metafile and must not be freed here; on refusal it
        // is still ours, hence the free that follows.
        h = SetMetaFileBits(block);
        if (!h) GlobalFree(block);
    }
    ~Mf() {
        if (h) DeleteMetaFile(h);
    }
    // A copy would delete the same handle a second time.
    Mf(const Mf&) = delete;
    Mf& operator=(const Mf&) = delete;
};

// Plays onto a fresh DC and returns its picture as text, where '#' is black, '.' is white and the
// legend gives letters to other colours. Mf frees the metafile on return, after the text has been
// made.
std::string played(const Meta& m, uint16_t objects, int wd, int ht, const std::string& legend = "") {
    TinyDC t(wd, ht);
    Mf mf(m.bytes(objects));
    EXPECT_NE(mf.h, 0);
    EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h));
    return t.ascii(legend);
}

// ---- Drawing -------------------------------------------------------------------

TEST(MetafileDrawing, RectangleWithTheRecordsPenAndBrush) {
    // Created objects take table slots in order, so the pen is 0 and the brush 1, and the select
    // records name them by those numbers. Right and bottom are excluded: the box fills columns 2
    // to 7 and rows 2 to 5, with a one-pixel red edge around 4 by 2 blue pixels.
    Meta m;
    m.rec(META_CREATEPENINDIRECT, pen(PS_SOLID, 1, RGB(255, 0, 0)))
        .rec(META_SELECTOBJECT, {0})
        .rec(META_CREATEBRUSHINDIRECT, brush(BS_SOLID, RGB(0, 0, 255)))
        .rec(META_SELECTOBJECT, {1})
        .rec(META_RECTANGLE, box(2, 2, 8, 6));
    EXPECT_EQ(played(m, 2, 10, 8, "R:ff0000 B:0000ff"), rows({"..........",
                                                               "..........",
                                                               "..RRRRRR..",
                                                               "..RBBBBR..",
                                                               "..RBBBBR..",
                                                               "..RRRRRR..",
                                                               "..........",
                                                               ".........."}));
}

TEST(MetafileDrawing, PolylineAndLines) {
    Meta m;
    // Thin lines leave out their last point: the polyline stops at (6,3), not (6,4), and the line
    // from x 1 to 4 paints columns 1 to 3.
    m.rec(META_CREATEPENINDIRECT, pen(PS_SOLID, 1, RGB(255, 0, 0)))
        .rec(META_SELECTOBJECT, {0})
        .rec(META_POLYLINE, points({{1, 1}, {6, 1}, {6, 4}}))
        .rec(META_MOVETO, yx(1, 3))
        .rec(META_LINETO, yx(4, 3));
    EXPECT_EQ(played(m, 1, 8, 5, "R:ff0000"), rows({"........",
                                                     ".RRRRRR.",
                                                     "......R.",
                                                     ".RRR..R.",
                                                     "........"}));
}

TEST(MetafileDrawing, ExtTextOutOpaqueRectangleAndText) {
    // Opaque box only (no characters), then text that must mark pixels.
    Meta m;
    // The text record holds y and x, a character count of 0, the options and then the rectangle as
    // left, top, right, bottom. With no characters, the background colour fills columns 1 to 4 and
    // rows 1 to 3.
    m.rec(META_SETBKCOLOR, colour(RGB(255, 0, 0)))
        .rec(META_EXTTEXTOUT, cat({yx(0, 0), {0, ETO_OPAQUE}, {1, 1, 5, 4}}));
    EXPECT_EQ(played(m, 0, 6, 5, "R:ff0000"), rows({"......",
                                                     ".RRRR.",
                                                     ".RRRR.",
                                                     ".RRRR.",
                                                     "......"}));
    Meta text;
    // The length comes first, then the two characters packed into one word, then y and x.
    text.rec(META_SETBKMODE, {TRANSPARENT}).rec(META_TEXTOUT, {2, MAKEWORD('H', 'i'), 2, 2});
    TinyDC t(40, 24);
    Mf mf(text.bytes(0));
    EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h));
    // A loose bound keeps the check independent of the exact glyph shapes.
    EXPECT_GT(t.count(RGB(0, 0, 0)), 5);
    EXPECT_EQ(t.at(0, 0), RGB(255, 255, 255));
}

TEST(MetafileDrawing, UnknownRecordsAreSkipped) {
    Meta m;
    // The blit comes last on purpose: its two pixels appear only if the records before it were
    // stepped over by their size.
    m.rec(0x0999, {1, 2, 3})
        .rec(META_ESCAPE, {15, 4, 0x4241, 0x4443})
        .rec(META_SETRELABS)
        .rec(META_PATBLT, patBlt(1, 1, 2, 1, BLACKNESS));
    EXPECT_EQ(played(m, 0, 4, 2), rows({"....", ".##."}));
}

// ---- The object table --------------------------------------------------------------

COLORREF penColour(HGDIOBJ h) {
    LOGPEN lp{};
    // Anything that does not fill a whole LOGPEN yields CLR_INVALID, which no RGB() value equals,
    // so a missing pen cannot match an expected colour.
    return GetObject(h, sizeof lp, &lp) == int(sizeof lp) ? lp.lopnColor : CLR_INVALID;
}

// The table and the DC's pen after each record, taken while they live.
struct Snapshot {
    HGDIOBJ slot0, slot1, pen;
    COLORREF slot0Colour, penColour;
    int slot1Kind;
};

int CALLBACK playAndSnapshot(HDC dc, HANDLETABLE* table, METARECORD* record, int objects,
                             LPARAM data) {
    // Playing first makes snapshot i show the state after record i. Handles are captured here
    // because the table's objects are deleted when playback ends.
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    EXPECT_EQ(objects, 2);
    auto* shots = reinterpret_cast<std::vector<Snapshot>*>(data);
    HGDIOBJ* slots = table->objectHandle;
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    // The braces fill Snapshot by position, so this order must follow its field order.
    shots->push_back({slots[0], slots[1], pen, penColour(slots[0]), penColour(pen),
                      w16::handleKind(slots[1])});
    return 1;
}

TEST(MetafileObjects, LowestFreeSlotsSelectionAndDeletion) {
    int pens = W16ObjectCount(W16_OBJ_PEN), brushes = W16ObjectCount(W16_OBJ_BRUSH);
    Meta m;
    // The table has two slots. Deleting slot 0 while its pen is selected empties the slot but
    // keeps the pen usable, so the blue pen takes slot 0 again. The second brush then finds no
    // free slot and must not push out either object.
    m.rec(META_CREATEPENINDIRECT, pen(PS_SOLID, 1, RGB(255, 0, 0)))     // 0: slot 0
        .rec(META_CREATEBRUSHINDIRECT, brush(BS_SOLID, RGB(0, 255, 0)))  // 1: slot 1
        .rec(META_SELECTOBJECT, {0})                                     // 2
        .rec(META_DELETEOBJECT, {0})                                     // 3: selected, lives on
        .rec(META_CREATEPENINDIRECT, pen(PS_SOLID, 1, RGB(0, 0, 255)))   // 4: slot 0 again
        .rec(META_CREATEBRUSHINDIRECT, brush(BS_SOLID, RGB(1, 1, 1)))    // 5: table full
        .rec(META_SELECTOBJECT, {0});                                    // 6
    TinyDC t(4, 4);
    HGDIOBJ ownPen = GetCurrentObject(t.dc(), OBJ_PEN);
    Mf mf(m.bytes(2));
    std::vector<Snapshot> s;
    ASSERT_TRUE(EnumMetaFile(t.dc(), mf.h, playAndSnapshot, reinterpret_cast<LPARAM>(&s)));
    // Seven records give seven calls, so the end record is not passed to the callback. The check
    // is fatal because the lines below index up to s[6].
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].slot0Colour, RGB(255, 0, 0));
    EXPECT_EQ(s[1].slot1Kind, W16_OBJ_BRUSH);
    EXPECT_EQ(s[2].pen, s[0].slot0);
    EXPECT_EQ(s[3].slot0, 0);
    EXPECT_EQ(s[3].pen, s[0].slot0);  // deleted, but still selected and alive
    EXPECT_EQ(s[3].penColour, RGB(255, 0, 0));
    EXPECT_EQ(s[4].slot0Colour, RGB(0, 0, 255));
    EXPECT_EQ(s[5].slot0, s[4].slot0);  // table full: nothing replaced
    EXPECT_EQ(s[5].slot1, s[1].slot1);
    EXPECT_EQ(s[6].pen, s[4].slot0);
    // All gone after playback, the deleted-while-selected pen included.
    EXPECT_EQ(GetCurrentObject(t.dc(), OBJ_PEN), ownPen);
    // The red pen left the table at record 3 and was still selected until record 6, so cleaning up
    // the table alone would miss it.
    EXPECT_FALSE(IsGDIObject(s[0].slot0));
    EXPECT_FALSE(IsGDIObject(s[4].slot0));
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), pens);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_BRUSH), brushes);
}

TEST(MetafileObjects, FontsPalettesAndRegionsAreDeletedAfterPlayback) {
    LOGFONT lf{};
    lf.lfHeight = 12;
    std::strcpy(lf.lfFaceName, "Arial");
    // 13 words are 26 bytes: 18 of numeric fields and 8 of the name, which still hold "Arial" and
    // its terminator.
    Words font(13);  // the face name cut after 8 bytes
    std::memcpy(font.data(), &lf, font.size() * 2);
    Meta m;
    // The font takes slot 0, the palette 1 and the region 2, which are the indexes the select
    // records use. The palette is changed while selected, so deleting it afterwards also covers a
    // palette that has been resized.
    m.rec(META_CREATEFONTINDIRECT, font)
        .rec(META_SELECTOBJECT, {0})
        .rec(META_CREATEPALETTE, {0x300, 2, 0x00FF, 0, 0xFF00, 0})
        .rec(META_SELECTPALETTE, {1})
        .rec(META_REALIZEPALETTE)
        .rec(META_SETPALENTRIES, {0, 1, 0x1234, 0x0056})
        .rec(META_ANIMATEPALETTE, {0, 1, 0x1234, 0x0056})
        .rec(META_RESIZEPALETTE, {4})
        .rec(META_CREATEREGION, {0, 6, 0, 0, 34, 1, 4, 0, 0, 4, 4, 2, 0, 4, 0, 4, 2})
        .rec(META_SELECTOBJECT, {2});
    TinyDC t(4, 4);
    Mf mf(m.bytes(3));
    int before = W16LeakCount();
    EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h));
    // The DC's own palette is back: selecting the default again hands it back.
    HPALETTE def = GetStockObject(DEFAULT_PALETTE);
    // SelectPalette returns the palette that was selected before, so getting the default back
    // shows the record's palette is no longer in the DC.
    EXPECT_EQ(SelectPalette(t.dc(), def, FALSE), def);
    // Selecting the region made it the clip, which outlives playback; it is dropped so that it
    // does not count as a leak.
    SelectClipRgn(t.dc(), 0);
    EXPECT_EQ(W16LeakCount(), before);
}

// ---- Saved states, mapping, clipping --------------------------------------------------

TEST(MetafileState, RestoreDCStaysWithinTheMetafilesOwnStates) {
    int pens = W16ObjectCount(W16_OBJ_PEN);
    Meta m;
    // The first save and restore pair undoes the red background. The next restore has no save of
    // the metafile's own to match, so the green text colour set just before it must survive. The
    // last save is left open with a pen selected, which playback has to clean up.
    m.rec(META_SAVEDC)
        .rec(META_SETBKCOLOR, colour(RGB(255, 0, 0)))
        .rec(META_RESTOREDC, {w(-1)})
        .rec(META_SETTEXTCOLOR, colour(RGB(0, 255, 0)))
        .rec(META_RESTOREDC, {w(-1)})  // would close the caller's state: ignored
        .rec(META_SAVEDC)              // never restored
        .rec(META_CREATEPENINDIRECT, pen(PS_SOLID, 1, RGB(1, 2, 3)))
        .rec(META_SELECTOBJECT, {0});
    TinyDC t(2, 2);
    // The caller's state is number 1 and must still be there afterwards; without it the ignored
    // restore would have nothing to damage.
    ASSERT_EQ(SaveDC(t.dc()), 1);
    Mf mf(m.bytes(1));
    EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h));
    EXPECT_EQ(GetBkColor(t.dc()), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(t.dc()), RGB(0, 255, 0));  // state changes stay
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), pens);
    EXPECT_TRUE(RestoreDC(t.dc(), -1));   // the caller's state is intact
    EXPECT_FALSE(RestoreDC(t.dc(), -1));  // and the metafile left none behind
    // Black comes back from the caller's saved state, which undoes the green that playback left.
    EXPECT_EQ(GetTextColor(t.dc()), RGB(0, 0, 0));
}

TEST(MetafileState, MappingRecordsStayInForce) {
    Meta m;
    m.rec(META_SETMAPMODE, {MM_ANISOTROPIC})
        .rec(META_SETWINDOWORG, yx(10, 20))
        .rec(META_SETWINDOWEXT, yx(100, 200))
        .rec(META_SETVIEWPORTEXT, yx(50, 50))
        .rec(META_SETVIEWPORTORG, yx(1, 2))
        .rec(META_SCALEWINDOWEXT, {2, 1, 2, 3})  // y × 1/2, x × 3/2
        .rec(META_SCALEVIEWPORTEXT, {1, 2, 0, 5})  // zero denominator: no change
        .rec(META_OFFSETWINDOWORG, yx(5, -5))
        .rec(META_OFFSETVIEWPORTORG, yx(1, 1));
    TinyDC t(2, 2);
    Mf mf(m.bytes(0));
    EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h));
    EXPECT_EQ(GetMapMode(t.dc()), MM_ANISOTROPIC);
    // The low word is x: 10 + 5 = 15, and y is 20 - 5 = 15.
    EXPECT_EQ(GetWindowOrg(t.dc()), DWORD(MAKELONG(15, 15)));
    // Scale records store y denominator, y numerator, x denominator, x numerator. {2, 1, 2, 3}
    // turns 100 by 200 into 150 by 100.
    EXPECT_EQ(GetWindowExt(t.dc()), DWORD(MAKELONG(150, 100)));
    // The zero x denominator cancels the whole record, so y is not doubled to 100 either.
    EXPECT_EQ(GetViewportExt(t.dc()), DWORD(MAKELONG(50, 50)));
    EXPECT_EQ(GetViewportOrg(t.dc()), DWORD(MAKELONG(2, 3)));
}

TEST(MetafileState, ClipRecords) {
    struct Case {
        const char* name;
        Meta m;
        std::string expected;
    };
    // After the bounds 1, 1, 4, 3 comes one scan: two x values, top 1, bottom 3, from 1 to 4, and
    // the count again. Right and bottom are excluded, so it covers columns 1 to 3 of rows 1 and 2.
    Words region = {0, 6, 0, 0, 34, 1, 2, 1, 1, 4, 3, 2, 1, 3, 1, 4, 2};  // (1,1)-(4,3)
    std::vector<Case> cases;
    cases.push_back({"region", Meta().rec(META_CREATEREGION, region).rec(META_SELECTCLIPREGION, {0}),
                     rows({"......", ".###..", ".###..", "......"})});
    // Selecting a region through the general select record must act as a clip, just like the
    // dedicated record above.
    cases.push_back({"region as object", Meta().rec(META_CREATEREGION, region).rec(META_SELECTOBJECT, {0}),
                     rows({"......", ".###..", ".###..", "......"})});
    cases.push_back({"intersect", Meta().rec(META_INTERSECTCLIPRECT, box(2, 0, 4, 2)),
                     rows({"..##..", "..##..", "......", "......"})});
    cases.push_back({"exclude", Meta().rec(META_EXCLUDECLIPRECT, box(0, 0, 5, 3)),
                     rows({".....#", ".....#", ".....#", "######"})});
    // The 2 by 2 clip at the origin moves by (3, 1) to columns 3 and 4, rows 1 and 2.
    cases.push_back({"offset", Meta().rec(META_INTERSECTCLIPRECT, box(0, 0, 2, 2)).rec(META_OFFSETCLIPRGN, yx(3, 1)),
                     rows({"......", "...##.", "...##.", "......"})});
    // Slot 0 was not filled in this case, so the record selects no region and lifts the one-pixel
    // clip set before it.
    cases.push_back({"reset by an empty slot",
                     Meta().rec(META_INTERSECTCLIPRECT, box(0, 0, 1, 1)).rec(META_SELECTCLIPREGION, {0}),
                     rows({"######", "######", "######", "######"})});
    for (Case& c : cases) {
        // The blit covers the whole 6 by 4 surface, so the black pixels are exactly the clip's
        // shape.
        c.m.rec(META_PATBLT, patBlt(0, 0, 6, 4, BLACKNESS));
        TinyDC t(6, 4);
        Mf mf(c.m.bytes(1));
        EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h));
        SelectClipRgn(t.dc(), 0);  // the clip stays after playback; pixels outside it read as invalid
        EXPECT_EQ(t.ascii(), c.expected) << c.name;
    }
}

// ---- Bitmaps ----------------------------------------------------------------------------

// A 2×2 24-bit DIB: bottom row blue, green; top row red, white.
Words dib2x2() {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 2;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 24;
    // Rows are padded to 4 bytes: two pixels take 6 and are stored in 8, giving 16 for both rows.
    // A 24-bit bitmap needs no colour table here.
    std::vector<uint8_t> bytes(sizeof h + 16);
    std::memcpy(bytes.data(), &h, sizeof h);
    const uint8_t px[16] = {255, 0, 0, 0, 255, 0, 0, 0,  // blue, green (BGR), pad
                            0, 0, 255, 255, 255, 255, 0, 0};  // red, white, pad
    std::memcpy(bytes.data() + sizeof h, px, sizeof px);
    Words out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

TEST(MetafileBitmaps, DibRecordsPlaceTheirPixels) {
    const std::string legend = "R:ff0000 G:00ff00 B:0000ff";
    // Each source pixel becomes a 2 by 2 block. The white one reads as '.', like the untouched
    // paper.
    const std::string quadrants = rows({"RR..", "RR..", "BBGG", "BBGG"});
    struct Case {
        const char* name;
        Meta m;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back({"STRETCHDIB",
                     Meta().rec(META_STRETCHDIB, cat({colour(SRCCOPY), {DIB_RGB_COLORS, 2, 2, 0, 0, 4, 4, 0, 0},
                                                      dib2x2()})),
                     quadrants});
    // The same fields as the record above without the colour usage word; a reader that expected it
    // would shift the rest by one.
    cases.push_back({"DIBSTRETCHBLT",
                     Meta().rec(META_DIBSTRETCHBLT, cat({colour(SRCCOPY), {2, 2, 0, 0, 4, 4, 0, 0}, dib2x2()})),
                     quadrants});
    // Copied unscaled with its corner at (1,1): the fields are source y and x, height, width, then
    // destination y and x.
    cases.push_back({"DIBBITBLT", Meta().rec(META_DIBBITBLT, cat({colour(SRCCOPY), {0, 0, 2, 2, 1, 1}, dib2x2()})),
                     rows({"....", ".R..", ".BG.", "...."})});
    // Has no raster operation. After the usage word come the scan count 2 and first scan 0, then
    // source, size, and destination y 1 and x 2.
    cases.push_back({"SETDIBTODEV",
                     Meta().rec(META_SETDIBTODEV, cat({{DIB_RGB_COLORS, 2, 0, 0, 0, 2, 2, 1, 2}, dib2x2()})),
                     rows({"....", "..R.", "..BG", "...."})});
    for (Case& c : cases) {
        TinyDC t(4, 4);
        Mf mf(c.m.bytes(0));
        EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h)) << c.name;
        EXPECT_EQ(t.ascii(legend), c.expected) << c.name;
    }
}

// An 8×8 checkerboard as a monochrome DIB (black, white).
Words checkerDib() {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 8;
    h.biHeight = 8;
    h.biPlanes = 1;
    h.biBitCount = 1;
    // The 8 bytes are a two-entry colour table and the 32 are eight rows of 4 bytes, of which the
    // first byte holds the pixels.
    std::vector<uint8_t> bytes(sizeof h + 8 + 32, 0);
    std::memcpy(bytes.data(), &h, sizeof h);
    const uint8_t white[4] = {255, 255, 255, 0};
    // Writes the second table entry; the first stays zero and so is black.
    std::memcpy(bytes.data() + sizeof h + 4, white, 4);
    // 0xAA is 10101010 and 0x55 is 01010101, so neighbouring rows are shifted by one pixel.
    for (int y = 0; y < 8; ++y) bytes[sizeof h + 8 + y * 4] = y % 2 ? 0x55 : 0xAA;
    Words out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

TEST(MetafileBitmaps, PatternBrushes) {
    Words bitmap16 = {0, 8, 8, 2, MAKEWORD(1, 1), 0, 0};  // type, w, h, row bytes, planes/bpp, bits ptr
    // 7 header words and 9 reserved ones make 16, so the pixel rows start at word 16.
    bitmap16.resize(16, 0);                              // 18 reserved bytes
    // Rows are word-aligned here, not 4 bytes long as in the DIB. The low byte is stored first and
    // holds the eight pixels.
    for (int y = 0; y < 8; ++y) bitmap16.push_back(y % 2 ? 0x55 : 0xAA);
    struct Case {
        const char* name;
        Meta m;
    };
    std::vector<Case> cases;
    cases.push_back({"DIBCREATEPATTERNBRUSH",
                     Meta().rec(META_DIBCREATEPATTERNBRUSH, cat({{BS_DIBPATTERN, DIB_RGB_COLORS}, checkerDib()}))});
    cases.push_back({"CREATEPATTERNBRUSH", Meta().rec(META_CREATEPATTERNBRUSH, bitmap16)});
    for (Case& c : cases) {
        int brushes = W16ObjectCount(W16_OBJ_BRUSH);
        // Added to both cases so they differ just in how the brush in slot 0 was made.
        c.m.rec(META_SELECTOBJECT, {0}).rec(META_PATBLT, patBlt(0, 0, 8, 8, PATCOPY));
        TinyDC t(8, 8);
        Mf mf(c.m.bytes(1));
        EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h));
        // Half of the 64 pixels. Together with the neighbour checks below, it accepts the
        // checkerboard in either phase.
        EXPECT_EQ(t.count(RGB(0, 0, 0)), 32) << c.name;
        EXPECT_NE(t.at(0, 0), t.at(1, 0)) << c.name;
        EXPECT_EQ(t.at(0, 0), t.at(1, 1)) << c.name;
        EXPECT_EQ(W16ObjectCount(W16_OBJ_BRUSH), brushes) << c.name;
    }
}

TEST(MetafileBitmaps, OldBlitsWithAndWithoutBitmap) {
    // A 4×1 monochrome device bitmap 1010 blitted at (0,1); a blit with no
    // bitmap darkens row 0 by its raster operation alone.
    Words bitmap = {0, 4, 1, 2, MAKEWORD(1, 1), 0x00A0};
    Meta m;
    // The blit without a bitmap carries one extra word before the height, where the bitmap would
    // otherwise be expected. The stretch doubles 4 source columns to 8, turning ".#.#" into
    // "..##..##" in row 2.
    m.rec(META_BITBLT, cat({colour(SRCCOPY), {0, 0, 1, 4, 1, 0}, bitmap}))
        .rec(META_BITBLT, cat({colour(BLACKNESS), {0, 0, 0, 1, 3, 0, 0}}))
        .rec(META_STRETCHBLT, cat({colour(SRCCOPY), {1, 4, 0, 0, 1, 8, 2, 0}, bitmap}));
    EXPECT_EQ(played(m, 0, 8, 3), rows({"###.....", ".#.#....", "..##..##"}));
}

// ---- Metafile objects ---------------------------------------------------------------------

TEST(MetafileObjects, GetMetaFileReadsStandardFilesOnly) {
    Meta m;
    m.rec(META_PATBLT, patBlt(0, 0, 1, 1, BLACKNESS));
    // Type 2 marks a metafile kept on disk, where the other tests use type 1 for memory.
    std::vector<uint8_t> bytes = m.bytes(0, true, 2);
    std::string path = w16test::outputPath("standard.wmf");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    HMETAFILE mf = GetMetaFile(path.c_str());
    ASSERT_NE(mf, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_METAFILE), 1);
    {
        TinyDC t(2, 1);
        EXPECT_TRUE(PlayMetaFile(t.dc(), mf));
        EXPECT_EQ(t.ascii(), rows({"#."}));
    }
    // The bits come back whole; the metafile is gone.
    HGLOBAL block = GetMetaFileBits(mf);
    ASSERT_NE(block, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_METAFILE), 0);
    EXPECT_FALSE(DeleteMetaFile(mf));
    // Global blocks may be rounded up in size, so the block can be larger than what was stored.
    ASSERT_GE(GlobalSize(block), bytes.size());
    EXPECT_EQ(std::memcmp(GlobalLock(block), bytes.data(), bytes.size()), 0);
    GlobalUnlock(block);
    GlobalFree(block);

    EXPECT_EQ(GetMetaFile(w16test::outputPath("no-such.wmf").c_str()), 0);
    EXPECT_EQ(GetMetaFile(nullptr), 0);
}

TEST(MetafileObjects, SetMetaFileBitsRefusesOtherBlocks) {
    std::vector<uint8_t> good = Meta().bytes(0);
    // Patches one 16-bit header field in a copy of a valid 24-byte metafile, so each case is wrong
    // in a single place. Byte offsets 0, 2, 4 and 6 are the type, header size, version and total
    // size.
    auto with = [&](size_t at, uint16_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &v, 2);
        return b;
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"type", with(0, 7)},
        {"header size", with(2, 8)},
        {"version", with(4, 0x200)},
        {"size below the header", with(6, 4)},
    };
    for (auto& [name, bytes] : bad) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        // Refusal must leave ownership alone: the size check and the free below both use the block
        // again.
        EXPECT_EQ(SetMetaFileBits(block), 0) << name;
        EXPECT_EQ(GlobalSize(block), bytes.size()) << name;  // still the caller's
        GlobalFree(block);
    }
    EXPECT_EQ(SetMetaFileBits(0), 0);
}

struct DeleteDuring {
    HMETAFILE mf;
    int calls = 0;
};

int CALLBACK deleteOnFirst(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
    auto* d = reinterpret_cast<DeleteDuring*>(data);
    // Runs the deletion once, on the first record. The delete succeeds and new playback on the
    // handle fails at once, yet the enumeration in progress goes on reading the records.
    if (d->calls++ == 0) {
        EXPECT_EQ(GetMetaFileBits(d->mf), 0);  // not while it is read
        EXPECT_TRUE(DeleteMetaFile(d->mf));
        EXPECT_FALSE(PlayMetaFile(dc, d->mf));
    }
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}

int CALLBACK stopAtSecond(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
    // Returns before playing, so the second record has no effect.
    if (++*reinterpret_cast<int*>(data) == 2) return 0;
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}

TEST(MetafileObjects, EnumerationSurvivesDeletionAndStops) {
    Meta m;
    m.rec(META_CREATEPENINDIRECT, pen(PS_SOLID, 1, 0))
        .rec(META_PATBLT, patBlt(0, 0, 1, 1, BLACKNESS))
        .rec(META_PATBLT, patBlt(1, 0, 1, 1, BLACKNESS));
    {
        TinyDC t(2, 1);
        Mf mf(m.bytes(1));
        DeleteDuring d{mf.h};
        EXPECT_TRUE(EnumMetaFile(t.dc(), mf.h, deleteOnFirst, reinterpret_cast<LPARAM>(&d)));
        // The pen and both blits still arrive although the metafile was deleted during the first
        // call.
        EXPECT_EQ(d.calls, 3);
        EXPECT_EQ(t.ascii(), rows({"##"}));
        // The callback has deleted the handle, so the destructor must not do it again.
        mf.h = 0;
        EXPECT_EQ(W16ObjectCount(W16_OBJ_METAFILE), 0);
    }
    TinyDC t(2, 1);
    Mf mf(m.bytes(1));
    int calls = 0;
    // A callback returning 0 makes the whole enumeration report FALSE.
    EXPECT_FALSE(EnumMetaFile(t.dc(), mf.h, stopAtSecond, reinterpret_cast<LPARAM>(&calls)));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(t.ascii(), rows({".."}));
    // The first record made a pen before the stop, and ending early must still free it.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN), 0);
}

// ---- Malformed data ------------------------------------------------------------------------

// Each case sits between two blits: the first shows playback started, the
// second whether it went on past the bad record.
TEST(MetafileMalformed, BadRecordsAreSkippedOrEndPlayback) {
    // result is what PlayMetaFile must return, and continued says whether the second blit is
    // expected to paint. Below, an unusable record size ends playback with FALSE, while bad
    // contents behind a correct size cost just that record.
    struct Case {
        const char* name;
        Meta bad;
        BOOL result;
        bool continued;
    };
    BITMAPINFOHEADER huge{};
    huge.biSize = 40;
    // At 90000 bytes a row this claims 2,700,000,000 bytes, more than a signed 32-bit number
    // holds, while the record carries just the 40-byte header.
    huge.biWidth = 30000;
    huge.biHeight = 30000;
    huge.biPlanes = 1;
    huge.biBitCount = 24;
    Words hugeDib(20);
    std::memcpy(hugeDib.data(), &huge, 40);
    Words hugeHeader = hugeDib;
    // Overwrites the low word of biSize, so the header claims 65520 bytes.
    hugeHeader[0] = 0xFFF0;
    std::vector<Case> cases;
    // A size below the 3-word head gives no way to find the next record; stepping by 0 would loop
    // on the same one.
    cases.push_back({"rdSize 0", Meta().raw(0, META_RECTANGLE, box(0, 0, 1, 1)), FALSE, false});
    cases.push_back({"rdSize 2", Meta().raw(2, META_RECTANGLE, box(0, 0, 1, 1)), FALSE, false});
    cases.push_back({"rdSize past the end", Meta().raw(5000, META_RECTANGLE, box(0, 0, 1, 1)), FALSE, false});
    // Doubling 0x80000000 words into bytes wraps to 0 in 32 bits, which would slip past a check
    // made after the multiplication.
    cases.push_back({"rdSize 2^31", Meta().raw(0x80000000u, META_SAVEDC, {}), FALSE, false});
    cases.push_back({"object index out of range",
                     Meta().rec(META_SELECTOBJECT, {500}).rec(META_DELETEOBJECT, {500}).rec(META_SELECTPALETTE, {9})
                         .rec(META_FILLREGION, {7, 8}), TRUE, true});
    cases.push_back({"huge point count", Meta().rec(META_POLYGON, {30000, 1, 1, 2, 2}), TRUE, true});
    cases.push_back({"negative point count", Meta().rec(META_POLYLINE, {w(-2), 1, 1, 2, 2}), TRUE, true});
    // Two polygons claim 3 and 40000 points where three points follow. The first count alone would
    // fit, so the sum has to be checked.
    cases.push_back({"polygon counts beyond the points", Meta().rec(META_POLYPOLYGON, {2, 3, 40000, 1, 1, 2, 2, 3, 3}),
                     TRUE, true});
    cases.push_back({"polygon count beyond the record", Meta().rec(META_POLYPOLYGON, {60000, 3}), TRUE, true});
    cases.push_back({"text longer than the record", Meta().rec(META_TEXTOUT, {200, 0x4141, 1, 1}), TRUE, true});
    // ETO_CLIPPED calls for four rectangle words and one is present.
    cases.push_back({"ext text rectangle missing", Meta().rec(META_EXTTEXTOUT, {1, 1, 0, ETO_CLIPPED, 1}), TRUE, true});
    cases.push_back({"ext text longer than the record", Meta().rec(META_EXTTEXTOUT, {1, 1, 9, 0, 0x4141}), TRUE, true});
    cases.push_back({"DIB bigger than the record",
                     Meta().rec(META_STRETCHDIB, cat({colour(SRCCOPY), {0, 2, 2, 0, 0, 4, 4, 0, 0}, hugeDib})), TRUE, true});
    cases.push_back({"DIB header bigger than the record",
                     Meta().rec(META_DIBSTRETCHBLT, cat({colour(SRCCOPY), {2, 2, 0, 0, 4, 4, 0, 0}, hugeHeader})), TRUE,
                     true});
    cases.push_back({"DIB pattern bigger than the record",
                     Meta().rec(META_DIBCREATEPATTERNBRUSH, cat({{BS_DIBPATTERN, 0}, hugeDib})), TRUE, true});
    cases.push_back({"device bitmap bigger than the record",
                     Meta().rec(META_BITBLT, cat({colour(SRCCOPY), {0, 0, 1, 4, 1, 0}, {0, 900, 900, 114, 0x0101}})),
                     TRUE, true});
    cases.push_back({"region scans beyond the record",
                     Meta().rec(META_CREATEREGION, {0, 6, 0, 0, 34, 9000, 4, 0, 0, 4, 4, 40000, 0, 4}), TRUE, true});
    cases.push_back({"palette entries beyond the record", Meta().rec(META_CREATEPALETTE, {0x300, 900, 1, 2}), TRUE, true});
    cases.push_back({"palette changes beyond the record", Meta().rec(META_SETPALENTRIES, {0, 900, 1, 2}), TRUE, true});
    for (Case& c : cases) {
        Meta m;
        // Paints pixel 0 before the bad record; the tail blit paints pixel 1, so the picture reads
        // "##" or "#.".
        m.rec(META_PATBLT, patBlt(0, 0, 1, 1, BLACKNESS));
        // Splice the bad record in by rebuilding from its bytes.
        std::vector<uint8_t> badBytes = c.bad.bytes(0, false);
        std::vector<uint8_t> head = m.bytes(0, false);
        Meta tail;
        tail.rec(META_PATBLT, patBlt(1, 0, 1, 1, BLACKNESS));
        std::vector<uint8_t> tailBytes = tail.bytes(0, true);
        std::vector<uint8_t> all(head);
        // Each piece was built with its own header, so the second and third are skipped and the
        // head's serves the joined file.
        all.insert(all.end(), badBytes.begin() + sizeof(METAHEADER), badBytes.end());
        all.insert(all.end(), tailBytes.begin() + sizeof(METAHEADER), tailBytes.end());
        uint32_t words = static_cast<uint32_t>(all.size() / 2);
        // Byte 6 is the total size in words and byte 10 the object count. The head's size covered
        // its own record alone, so without this the bad record would lie outside the metafile.
        std::memcpy(&all[6], &words, 4);
        // Two slots put the indexes 500, 9, 7 and 8 used above outside the table.
        uint16_t objects = 2;
        std::memcpy(&all[10], &objects, 2);

        TinyDC t(2, 1);
        Mf mf(all);
        // A bad record does not stop the block from being accepted; the fault shows up during
        // playback.
        ASSERT_NE(mf.h, 0) << c.name;
        EXPECT_EQ(PlayMetaFile(t.dc(), mf.h), c.result) << c.name;
        EXPECT_EQ(t.ascii(), c.continued ? rows({"##"}) : rows({"#."})) << c.name;
        EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN) + W16ObjectCount(W16_OBJ_BRUSH) +
                      W16ObjectCount(W16_OBJ_PALETTE) + W16ObjectCount(W16_OBJ_REGION),
                  0)
            << c.name;
    }
}

TEST(MetafileMalformed, EveryRecordWithTooFewOrExtremeParameters) {
    // Every known function with 0 to 12 parameter words of extreme values,
    // with and without objects in the table: nothing may crash or leak.
    const uint16_t functions[] = {
        META_REALIZEPALETTE, META_SETPALENTRIES, META_SAVEDC, META_CREATEPALETTE, META_SETBKMODE,
        META_SETMAPMODE, META_SETROP2, META_SETRELABS, META_SETPOLYFILLMODE, META_SETSTRETCHBLTMODE,
        META_SETTEXTCHAREXTRA, META_RESTOREDC, META_INVERTREGION, META_PAINTREGION,
        META_SELECTCLIPREGION, META_SELECTOBJECT, META_SETTEXTALIGN, META_RESIZEPALETTE,
        META_DIBCREATEPATTERNBRUSH, META_DELETEOBJECT, META_CREATEPATTERNBRUSH, META_SETBKCOLOR,
        META_SETTEXTCOLOR, META_SETWINDOWORG, META_SETWINDOWEXT, META_SETVIEWPORTORG,
        META_SETVIEWPORTEXT, META_OFFSETWINDOWORG, META_OFFSETVIEWPORTORG, META_LINETO, META_MOVETO,
        META_OFFSETCLIPRGN, META_FILLREGION, META_SELECTPALETTE, META_CREATEPENINDIRECT,
        META_CREATEFONTINDIRECT, META_CREATEBRUSHINDIRECT, META_POLYGON, META_POLYLINE,
        META_SCALEWINDOWEXT, META_SCALEVIEWPORTEXT, META_EXCLUDECLIPRECT, META_INTERSECTCLIPRECT,
        META_ELLIPSE, META_FLOODFILL, META_RECTANGLE, META_SETPIXEL, META_FRAMEREGION,
        META_ANIMATEPALETTE, META_TEXTOUT, META_POLYPOLYGON, META_EXTFLOODFILL, META_ROUNDRECT,
        META_PATBLT, META_ESCAPE, META_CREATEREGION, META_ARC, META_PIE, META_CHORD, META_BITBLT,
        META_DIBBITBLT, META_EXTTEXTOUT, META_STRETCHBLT, META_DIBSTRETCHBLT, META_SETDIBTODEV,
        META_STRETCHDIB};
    // As signed 16-bit numbers these include -1, -32768 and 32767. The values 0 and 1 also name
    // the two slots filled first, while 40 lies beyond the table of four.
    const uint16_t values[] = {0, 1, 0xFFFF, 0x8000, 0x7FFF, 40};
    for (uint16_t v : values) {
        Meta m;
        m.rec(META_CREATEPENINDIRECT, pen(PS_SOLID, 1, 0)).rec(META_CREATEBRUSHINDIRECT, brush(BS_SOLID, 0));
        // The sizes are truthful however few parameters there are, which is why playback is
        // expected to reach the end and return TRUE for each value.
        for (uint16_t fn : functions)
            for (size_t n = 0; n <= 12; ++n) m.rec(fn, Words(n, v));
        TinyDC t(8, 8);
        // The records change clipping, mapping and colours and include restores by -1; the
        // RestoreDC below succeeds only if they left this state in place.
        SaveDC(t.dc());
        Mf mf(m.bytes(4));
        ASSERT_NE(mf.h, 0);
        EXPECT_TRUE(PlayMetaFile(t.dc(), mf.h)) << v;
        EXPECT_TRUE(RestoreDC(t.dc(), -1)) << v;
        EXPECT_EQ(W16ObjectCount(W16_OBJ_PEN) + W16ObjectCount(W16_OBJ_BRUSH) +
                      W16ObjectCount(W16_OBJ_FONT) + W16ObjectCount(W16_OBJ_PALETTE) +
                      W16ObjectCount(W16_OBJ_REGION),
                  0)
            << v;
    }
}

TEST(MetafileMalformed, HeaderSizesThatDisagreeWithTheData) {
    Meta m;
    m.rec(META_PATBLT, patBlt(0, 0, 1, 1, BLACKNESS)).rec(META_PATBLT, patBlt(1, 0, 1, 1, BLACKNESS));
    // mtSize beyond the block: played as far as the block goes.
    std::vector<uint8_t> big = m.bytes(0);
    uint32_t words = 100000;
    std::memcpy(&big[6], &words, 4);
    // mtSize cutting the second record: playback stops at the cut.
    std::vector<uint8_t> cut = m.bytes(0);
    // The true layout is 9 header words, two blits of 9 and an end record of 3. Stopping after 22
    // words leaves 4 of the second blit.
    words = 9 + 9 + 4;
    std::memcpy(&cut[6], &words, 4);
    // No EOF record: the data's end is the metafile's end.
    std::vector<uint8_t> noEof = m.bytes(0, false);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        BOOL result;
        std::string picture;
    } cases[] = {{"mtSize beyond the block", big, TRUE, rows({"##"})},
                 {"mtSize cutting a record", cut, FALSE, rows({"#."})},
                 {"no EOF", noEof, TRUE, rows({"##"})}};
    for (Case& c : cases) {
        TinyDC t(2, 1);
        Mf mf(c.bytes);
        ASSERT_NE(mf.h, 0) << c.name;
        EXPECT_EQ(PlayMetaFile(t.dc(), mf.h), c.result) << c.name;
        EXPECT_EQ(t.ascii(), c.picture) << c.name;
    }
}

TEST(MetafileMalformed, TruncatedRealFile) {
    // The fish's body cut inside a polygon record: the part before plays.
    FILE* f = std::fopen(w16test::dataPath("wmf/fish.wmf").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> file(20000);
    // Shrinks the buffer to the bytes really read.
    file.resize(std::fread(file.data(), 1, file.size(), f));
    std::fclose(f);
    // Skips the 22-byte placeable header so the block starts with the metafile header, then keeps
    // 5000 bytes. The file must hold at least 5022.
    std::vector<uint8_t> body(file.begin() + 22, file.begin() + 22 + 5000);
    TinyDC t(60, 40);
    SetMapMode(t.dc(), MM_ANISOTROPIC);
    SetViewportExt(t.dc(), 60, 40);
    Mf mf(body);
    ASSERT_NE(mf.h, 0);
    // The records before the cut are played, but the incomplete one makes the call report failure.
    EXPECT_FALSE(PlayMetaFile(t.dc(), mf.h));
    // Some pixel must no longer be white, showing that drawing happened before the cut.
    EXPECT_GT(60 * 40 - t.count(RGB(255, 255, 255)), 0);
}

}  // namespace
