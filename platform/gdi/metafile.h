// Metafiles: the object behind an HMETAFILE, the record function numbers
// and the bounds-checked record view the players read parameters through.
//
// A metafile is a global block holding the 18-byte header and the records.
// Record parameters are 16-bit words, most of them in the reverse order of
// the call's arguments; every read goes through MetaRecordView, which knows
// the record's real length.
#pragma once

#include <cstring>

#include <w16/gdi.h>

namespace w16 {

// Record function numbers. The high byte is the parameter word count of
// the fixed-size records; only the full value identifies a record.
#ifndef META_EOF
#define META_EOF 0x0000
#define META_REALIZEPALETTE 0x0035
#define META_SETPALENTRIES 0x0037
#define META_SAVEDC 0x001E
#define META_CREATEPALETTE 0x00F7
#define META_SETBKMODE 0x0102
#define META_SETMAPMODE 0x0103
#define META_SETROP2 0x0104
#define META_SETRELABS 0x0105
#define META_SETPOLYFILLMODE 0x0106
#define META_SETSTRETCHBLTMODE 0x0107
#define META_SETTEXTCHAREXTRA 0x0108
#define META_RESTOREDC 0x0127
#define META_INVERTREGION 0x012A
#define META_PAINTREGION 0x012B
#define META_SELECTCLIPREGION 0x012C
#define META_SELECTOBJECT 0x012D
#define META_SETTEXTALIGN 0x012E
#define META_RESIZEPALETTE 0x0139
#define META_DIBCREATEPATTERNBRUSH 0x0142
#define META_SETLAYOUT 0x0149
#define META_DELETEOBJECT 0x01F0
#define META_CREATEPATTERNBRUSH 0x01F9
#define META_SETBKCOLOR 0x0201
#define META_SETTEXTCOLOR 0x0209
#define META_SETTEXTJUSTIFICATION 0x020A
#define META_SETWINDOWORG 0x020B
#define META_SETWINDOWEXT 0x020C
#define META_SETVIEWPORTORG 0x020D
#define META_SETVIEWPORTEXT 0x020E
#define META_OFFSETWINDOWORG 0x020F
#define META_OFFSETVIEWPORTORG 0x0211
#define META_LINETO 0x0213
#define META_MOVETO 0x0214
#define META_OFFSETCLIPRGN 0x0220
#define META_FILLREGION 0x0228
#define META_SETMAPPERFLAGS 0x0231
#define META_SELECTPALETTE 0x0234
#define META_CREATEPENINDIRECT 0x02FA
#define META_CREATEFONTINDIRECT 0x02FB
#define META_CREATEBRUSHINDIRECT 0x02FC
#define META_POLYGON 0x0324
#define META_POLYLINE 0x0325
#define META_SCALEWINDOWEXT 0x0410
#define META_SCALEVIEWPORTEXT 0x0412
#define META_EXCLUDECLIPRECT 0x0415
#define META_INTERSECTCLIPRECT 0x0416
#define META_ELLIPSE 0x0418
#define META_FLOODFILL 0x0419
#define META_RECTANGLE 0x041B
#define META_SETPIXEL 0x041F
#define META_FRAMEREGION 0x0429
#define META_ANIMATEPALETTE 0x0436
#define META_TEXTOUT 0x0521
#define META_POLYPOLYGON 0x0538
#define META_EXTFLOODFILL 0x0548
#define META_ROUNDRECT 0x061C
#define META_PATBLT 0x061D
#define META_ESCAPE 0x0626
#define META_CREATEREGION 0x06FF
#define META_ARC 0x0817
#define META_PIE 0x081A
#define META_CHORD 0x0830
#define META_BITBLT 0x0922
#define META_DIBBITBLT 0x0940
#define META_EXTTEXTOUT 0x0A32
#define META_STRETCHBLT 0x0B23
#define META_DIBSTRETCHBLT 0x0B41
#define META_SETDIBTODEV 0x0D33
#define META_STRETCHDIB 0x0F43
#endif

inline constexpr size_t kMetaHeaderBytes = sizeof(METAHEADER);
inline constexpr size_t kMetaRecordHeaderBytes = 6;  // rdSize + rdFunction

struct MetaFileObj {
    HGLOBAL bits = 0;  // header + records; owned
    size_t bytes = 0;  // usable length: the header's size, cut to the block
    int playing = 0;   // playbacks under way (a callback may delete the metafile)
    bool deleted = false;
};

MetaFileObj* metaFileObj(HMETAFILE h);

// Checks a metafile header against the bytes that hold it; returns the
// usable length (header's mtSize cut to `size`), or 0 when it is no metafile.
size_t metaValidHeader(const uint8_t* data, size_t size);

// One record with its true length in bytes (header included). Parameter
// words are read with memcpy: records sit at any even offset.
class MetaRecordView {
public:
    MetaRecordView(const uint8_t* rec, size_t bytes) : p_(rec), bytes_(bytes) {
        std::memcpy(&function_, rec + 4, 2);
    }
    uint16_t function() const { return function_; }
    size_t params() const { return (bytes_ - kMetaRecordHeaderBytes) / 2; }
    bool has(size_t words) const { return params() >= words; }
    uint16_t u(size_t i) const {
        uint16_t v;
        std::memcpy(&v, param(i), 2);
        return v;
    }
    int16_t s(size_t i) const { return static_cast<int16_t>(u(i)); }
    // Words i (low) and i + 1 (high).
    uint32_t dw(size_t i) const { return u(i) | (uint32_t(u(i + 1)) << 16); }
    const uint8_t* param(size_t i) const { return p_ + kMetaRecordHeaderBytes + 2 * i; }
    // Bytes from word i to the end of the record (0 when i is past it).
    size_t bytesFrom(size_t i) const {
        size_t at = kMetaRecordHeaderBytes + 2 * i;
        return at < bytes_ ? bytes_ - at : 0;
    }

private:
    const uint8_t* p_;
    size_t bytes_;
    uint16_t function_ = 0;
};

// The object table of one playback and the DC it draws into.
struct MetaTable {
    HGDIOBJ* slots;
    UINT count;
    // Creates objects into the lowest free slot, as the recorder numbered
    // them; when the table is full the object is deleted and false returned.
    bool add(HGDIOBJ obj);
    HGDIOBJ at(uint16_t index) const { return index < count ? slots[index] : HGDIOBJ(0); }
    // The object at index when it is of the given kind, else 0.
    HGDIOBJ at(uint16_t index, int kind) const;
};

// Saved-state depth below which a metafile's RESTOREDC may not reach; -1
// when the record is played outside a playback of ours.
struct MetaPlayLimits {
    int baseDepth = -1;
};

// Plays one record whose length has been checked against its data.
void metaPlayRecord(HDC dc, MetaTable& table, const MetaRecordView& rec, const MetaPlayLimits& limits);

// Record families (metafile_records.cpp, metafile_objects.cpp,
// metafile_bitmaps.cpp); each returns false when it does not know the record.
bool metaPlayState(HDC dc, const MetaRecordView& rec, const MetaPlayLimits& limits);
bool metaPlayDrawing(HDC dc, MetaTable& table, const MetaRecordView& rec);
bool metaPlayObject(HDC dc, MetaTable& table, const MetaRecordView& rec);
bool metaPlayBitmap(HDC dc, MetaTable& table, const MetaRecordView& rec);

}  // namespace w16
