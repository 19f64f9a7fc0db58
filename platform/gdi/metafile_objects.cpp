// Metafile records: objects of the table and palettes.
//
// Sections: creation (pen, brush, font, palette, region) · selection and
// deletion · palette changes.
//
// Objects go into the lowest free slot, the numbering the recorder used.
// A record whose object cannot be made still takes its slot (with a stock
// object that draws nothing, or an empty region), so that later records
// name the objects they meant.
#include <algorithm>

#include "gdi/dc.h"
#include "gdi/metafile.h"
#include "gdi/objects.h"

namespace w16 {
namespace {

void addOrPlaceholder(MetaTable& table, HGDIOBJ made, HGDIOBJ placeholder) {
    table.add(made ? made : placeholder);
}

HPEN createPen(const MetaRecordView& r) {
    // LOGPEN as stored: style, width (x, y), COLORREF.
    if (!r.has(5)) return 0;
    LOGPEN lp;
    std::memcpy(&lp, r.param(0), sizeof lp);
    return CreatePenIndirect(&lp);
}

HBRUSH createBrush(const MetaRecordView& r) {
    // LOGBRUSH as stored: style, COLORREF, hatch.
    if (!r.has(4)) return 0;
    LOGBRUSH lb;
    std::memcpy(&lb, r.param(0), sizeof lb);
    switch (lb.lbStyle) {
        case BS_SOLID:
        case BS_NULL:
            return CreateBrushIndirect(&lb);
        case BS_HATCHED:
            if (HBRUSH h = CreateHatchBrush(lb.lbHatch, lb.lbColor)) return h;
            return CreateSolidBrush(lb.lbColor);
        case BS_PATTERN:
        case BS_DIBPATTERN:
            // The hatch field would be a handle of the recording process;
            // pattern brushes come in their own records.
            return CreateSolidBrush(lb.lbColor);
        default:
            return 0;
    }
}

HFONT createFont(const MetaRecordView& r) {
    // LOGFONT with the face name cut to what the record holds.
    constexpr size_t fixed = offsetof(LOGFONT, lfFaceName);
    if (r.bytesFrom(0) < fixed) return 0;
    LOGFONT lf{};
    std::memcpy(&lf, r.param(0), std::min(sizeof lf, r.bytesFrom(0)));
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return CreateFontIndirect(&lf);
}

// Start (or version) and count, then count PALETTEENTRYs from word 2.
bool paletteEntries(const MetaRecordView& r, UINT& start, std::vector<PALETTEENTRY>& entries) {
    if (!r.has(2)) return false;
    start = r.u(0);
    size_t count = r.u(1);
    if (count * 2 > r.params() - 2) return false;
    entries.resize(count);
    if (count) std::memcpy(entries.data(), r.param(2), count * sizeof(PALETTEENTRY));
    return true;
}

HPALETTE createPalette(const MetaRecordView& r) {
    UINT version;
    std::vector<PALETTEENTRY> entries;
    if (!paletteEntries(r, version, entries) || entries.empty()) return 0;
    std::vector<uint8_t> buf(offsetof(LOGPALETTE, palPalEntry) + entries.size() * sizeof(PALETTEENTRY));
    LOGPALETTE head{};
    head.palVersion = 0x300;  // some recorders store 0 here
    head.palNumEntries = static_cast<uint16_t>(entries.size());
    std::memcpy(buf.data(), &head, offsetof(LOGPALETTE, palPalEntry));
    std::memcpy(buf.data() + offsetof(LOGPALETTE, palPalEntry), entries.data(),
                entries.size() * sizeof(PALETTEENTRY));
    return CreatePalette(reinterpret_cast<const LOGPALETTE*>(buf.data()));
}

HRGN createRegion(const MetaRecordView& r) {
    // Region object: next in chain, object type (6), object count (2
    // words), region size, scan count, largest scan, bounding box (4
    // words), then scans of: x count, top, bottom, count x values as
    // left/right pairs, x count again.
    constexpr size_t kScans = 11;
    if (!r.has(kScans)) return 0;
    size_t scanCount = r.u(5);
    std::vector<IRect> rects;
    size_t at = kScans;
    for (size_t scan = 0; scan < scanCount; ++scan) {
        if (!r.has(at + 3)) break;
        size_t xs = r.u(at);
        int32_t top = r.s(at + 1), bottom = r.s(at + 2);
        if (xs % 2 || !r.has(at + 3 + xs + 1)) break;
        for (size_t i = 0; i < xs; i += 2) {
            int32_t left = r.s(at + 3 + i), right = r.s(at + 3 + i + 1);
            IRect rc{left, top, right, bottom};
            if (!rc.empty()) rects.push_back(rc);
        }
        at += 3 + xs + 1;
    }
    auto* obj = new (std::nothrow) RegionObj;
    if (!obj) return 0;
    obj->rgn = Region::fromRects(rects);
    return gdiRegister(obj, W16_OBJ_REGION);
}

HPALETTE currentPalette(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? d->st.palette : HPALETTE(0);
}

}  // namespace

bool metaPlayObject(HDC dc, MetaTable& table, const MetaRecordView& r) {
    switch (r.function()) {
        case META_CREATEPENINDIRECT:
            addOrPlaceholder(table, createPen(r), GetStockObject(NULL_PEN));
            return true;
        case META_CREATEBRUSHINDIRECT:
            addOrPlaceholder(table, createBrush(r), GetStockObject(NULL_BRUSH));
            return true;
        case META_CREATEFONTINDIRECT:
            addOrPlaceholder(table, createFont(r), GetStockObject(SYSTEM_FONT));
            return true;
        case META_CREATEPALETTE:
            addOrPlaceholder(table, createPalette(r), GetStockObject(DEFAULT_PALETTE));
            return true;
        case META_CREATEREGION: {
            HRGN rgn = createRegion(r);
            table.add(rgn ? rgn : CreateRectRgn(0, 0, 0, 0));
            return true;
        }
        // Selection and deletion name a slot of the table.
        case META_SELECTOBJECT: {
            if (!r.has(1)) return true;
            HGDIOBJ h = table.at(r.u(0));
            // Palettes have their own record.
            if (h && handleKind(h) != W16_OBJ_PALETTE) SelectObject(dc, h);
            return true;
        }
        case META_SELECTCLIPREGION:
            // A slot without a region stands for no region: the clip is reset.
            if (r.has(1)) SelectClipRgn(dc, table.at(r.u(0), W16_OBJ_REGION));
            return true;
        case META_DELETEOBJECT: {
            if (!r.has(1) || r.u(0) >= table.count) return true;
            HGDIOBJ& slot = table.slots[r.u(0)];
            // A selected object lives on until it is deselected.
            if (slot) DeleteObject(slot);
            slot = 0;
            return true;
        }
        case META_SELECTPALETTE:
            if (r.has(1)) {
                if (HGDIOBJ h = table.at(r.u(0), W16_OBJ_PALETTE)) SelectPalette(dc, h, FALSE);
            }
            return true;
        case META_REALIZEPALETTE:
            RealizePalette(dc);
            return true;
        // Palette changes apply to the palette selected in the DC.
        case META_SETPALENTRIES:
        case META_ANIMATEPALETTE: {
            UINT start;
            std::vector<PALETTEENTRY> entries;
            if (!paletteEntries(r, start, entries) || entries.empty()) return true;
            HPALETTE pal = currentPalette(dc);
            auto n = static_cast<UINT>(entries.size());
            if (r.function() == META_SETPALENTRIES) SetPaletteEntries(pal, start, n, entries.data());
            else AnimatePalette(pal, start, n, entries.data());
            return true;
        }
        case META_RESIZEPALETTE:
            if (r.has(1)) ResizePalette(currentPalette(dc), r.u(0));
            return true;
        default:
            return false;
    }
}

}  // namespace w16
