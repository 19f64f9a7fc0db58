// Pens, brushes, bitmaps, palettes, stock objects; selection and deletion.
#include "gdi/objects.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "gdi/dc.h"

namespace w16 {
namespace {

// Keeps GDI objects on the heap behind handles and moves them in and out of DCs. A creator fills
// an object and passes it to gdiRegister, which owns it from then on; anyObject and the typed
// lookups lead from a handle back to the object. Selection retains the new object before it
// releases the old one, and DeleteObject merely marks an object that is still selected, so that
// the last gdiRelease destroys it. Stock objects are built on first demand by makeStock and are
// left alone by DeleteObject. Changing a palette's entries raises its generation, which makes the
// cached nearest-colour answers stale.
PaletteChangedHook g_paletteHook = nullptr;

// Indexed by the stock constants themselves and empty until makeStock has run, so readers go
// through GetStockObject or defaultPalette. Nothing is stored at index 9.
HGDIOBJ g_stock[17];
// Kept apart from g_stock because no stock index names it; stockBitmap hands it out.
HBITMAP g_stockBitmap = 0;

// Starts from a zeroed LOGFONT, so whatever a case leaves unset stays 0. The default case serves
// three indexes: SYSTEM_FIXED_FONT gets Fixedsys, the OEM and ANSI fixed fonts get Courier.
LOGFONT stockFontDesc(int index) {
    LOGFONT lf{};
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    switch (index) {
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            lf.lfHeight = 16;
            lf.lfWeight = FW_BOLD;
            lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            std::strcpy(lf.lfFaceName, "System");
            break;
        case ANSI_VAR_FONT:
            lf.lfHeight = 12;
            lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            std::strcpy(lf.lfFaceName, "MS Sans Serif");
            break;
        default:  // fixed fonts
            lf.lfHeight = 12;
            lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
            std::strcpy(lf.lfFaceName, index == SYSTEM_FIXED_FONT ? "Fixedsys" : "Courier");
            break;
    }
    return lf;
}

// The twenty static colours of the default palette.
const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};

// Runs its body once; later calls return at the flag. The accessors call it first, so nothing has
// to set the stock objects up at start.
void makeStock() {
    static bool made = false;
    if (made) return;
    made = true;
    // The last argument of gdiRegister marks the handle as stock. DeleteObject, ResizePalette and
    // SetPaletteEntries test that mark and leave such objects unchanged.
    auto brush = [](COLORREF c, int style) {
        auto* b = new BrushObj;
        b->lb.lbStyle = static_cast<uint16_t>(style);
        b->lb.lbColor = c;
        return gdiRegister(b, W16_OBJ_BRUSH, true);
    };
    auto pen = [](COLORREF c, int style) {
        auto* p = new PenObj;
        p->lp.lopnStyle = static_cast<uint16_t>(style);
        // Stock pens are cosmetic: one pixel whatever the mapping.
        p->lp.lopnWidth.x = 0;
        p->lp.lopnColor = c;
        return gdiRegister(p, W16_OBJ_PEN, true);
    };
    g_stock[WHITE_BRUSH] = brush(RGB(255, 255, 255), BS_SOLID);
    g_stock[LTGRAY_BRUSH] = brush(RGB(192, 192, 192), BS_SOLID);
    g_stock[GRAY_BRUSH] = brush(RGB(128, 128, 128), BS_SOLID);
    g_stock[DKGRAY_BRUSH] = brush(RGB(64, 64, 64), BS_SOLID);
    g_stock[BLACK_BRUSH] = brush(RGB(0, 0, 0), BS_SOLID);
    g_stock[NULL_BRUSH] = brush(0, BS_NULL);
    g_stock[WHITE_PEN] = pen(RGB(255, 255, 255), PS_SOLID);
    g_stock[BLACK_PEN] = pen(RGB(0, 0, 0), PS_SOLID);
    g_stock[NULL_PEN] = pen(0, PS_NULL);
    for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                  SYSTEM_FIXED_FONT}) {
        auto* f = new FontObj;
        f->lf = stockFontDesc(i);
        g_stock[i] = gdiRegister(f, W16_OBJ_FONT, true);
    }
    auto* pal = new PaletteObj;
    pal->entries.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
    g_stock[DEFAULT_PALETTE] = gdiRegister(pal, W16_OBJ_PALETTE, true);
    auto* bmp = new BitmapObj;
    // One monochrome pixel is the smallest bitmap a memory DC can hold. CreateCompatibleBitmap
    // looks at the monochrome flag of the selected bitmap, so this flag decides the format of what
    // it makes.
    bmp->surface.resize(1, 1, 0);
    bmp->surface.monochrome = true;
    bmp->bitsPixel = 1;
    g_stockBitmap = gdiRegister(bmp, W16_OBJ_BITMAP, true);
}

// Fetches the pointer while the handle is still live, because the lookup depends on it. Callers
// must have made sure that the object is neither selected nor stock.
void destroyObject(HGDIOBJ h) {
    auto* obj = static_cast<GdiObject*>(handleObject(h, handleKind(h)));
    handleFree(h);
    delete obj;
}

// Looks the object up under the kind its handle reports, and gives null for a handle of another
// kind, such as one that is no GDI object. The public calls use this as their validity test.
GdiObject* anyObject(HGDIOBJ h) {
    int k = handleKind(h);
    switch (k) {
        case W16_OBJ_PEN:
        case W16_OBJ_BRUSH:
        case W16_OBJ_FONT:
        case W16_OBJ_BITMAP:
        case W16_OBJ_PALETTE:
        case W16_OBJ_REGION:
            return static_cast<GdiObject*>(handleObject(h, k));
        default:
            return nullptr;
    }
}

// Surface pixels hold red in the high byte, the reverse of a COLORREF. The entry {166, 202, 240}
// becomes 0xA6CAF0, while RGB(166, 202, 240) would be 0xF0CAA6.
uint32_t colorFromEntry(const PALETTEENTRY& e) {
    return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}

}  // namespace

// Takes ownership of obj in either outcome: when no handle can be had, the object is deleted and 0
// returned. Callers therefore return the result directly and must not touch the pointer after a
// failure.
HGDIOBJ gdiRegister(GdiObject* obj, int kind, bool stock) {
    obj->kind = kind;
    HGDIOBJ h = handleAlloc(kind, obj, stock);
    if (!h) {
        delete obj;
        return 0;
    }
    obj->handle = h;
    return h;
}

// Counts one selection into a DC; each call needs a matching gdiRelease. Handles that anyObject
// does not know are ignored.
void gdiRetain(HGDIOBJ h) {
    if (GdiObject* o = anyObject(h)) ++o->selectCount;
}

// Undoes one gdiRetain. When the last selection ends, an object that DeleteObject had marked is
// destroyed here, so the handle may be dead once this returns.
void gdiRelease(HGDIOBJ h) {
    GdiObject* o = anyObject(h);
    if (!o) return;
    if (--o->selectCount <= 0) {
        // Keeps a surplus release from leaving a negative count, which would swallow the next
        // retain.
        o->selectCount = 0;
        if (o->deletePending) destroyObject(h);
    }
}

HBITMAP stockBitmap() {
    makeStock();
    return g_stockBitmap;
}

HPALETTE defaultPalette() {
    makeStock();
    return g_stock[DEFAULT_PALETTE];
}

// There is one hook, and a new one replaces it; null switches the notice off. AnimatePalette calls
// it after entries have been overwritten.
void setPaletteChangedHook(PaletteChangedHook hook) { g_paletteHook = hook; }

}  // namespace w16

using namespace w16;

HGDIOBJ GetStockObject(int index) {
    makeStock();
    // The range is checked before the table is read. Index 9 lies inside it but is a gap in the
    // stock numbering.
    if (index < 0 || index > SYSTEM_FIXED_FONT || index == 9) return 0;
    return g_stock[index];
}

// ---- Pens and brushes ----------------------------------------------------------

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return 0;
    auto* p = new (std::nothrow) PenObj;
    if (!p) return 0;
    p->lp = *lp;
    // Unknown styles draw as solid instead of failing. The field is unsigned, so a style of -1
    // given to CreatePen arrives as 65535 and ends up here too.
    if (p->lp.lopnStyle > PS_INSIDEFRAME) p->lp.lopnStyle = PS_SOLID;
    // Zero is left alone, since it means a one-pixel pen whatever the mapping; negative widths
    // become 1.
    if (p->lp.lopnWidth.x < 0) p->lp.lopnWidth.x = 1;
    p->lp.lopnWidth.y = 0;
    return gdiRegister(p, W16_OBJ_PEN);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    LOGPEN lp{};
    lp.lopnStyle = static_cast<uint16_t>(style);
    // LOGPEN holds 16-bit widths, so larger values wrap: 65535 turns into -1, which
    // CreatePenIndirect then makes 1.
    lp.lopnWidth.x = static_cast<int16_t>(width);
    lp.lopnColor = color;
    return CreatePenIndirect(&lp);
}

// Sends each style to the creator that knows how to read lbHatch: a hatch number, a bitmap handle
// or a global memory handle. For BS_DIBPATTERN the low word of lbColor is not a colour but says
// how the DIB's colour table is to be read.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return 0;
    switch (lb->lbStyle) {
        case BS_SOLID:
            return CreateSolidBrush(lb->lbColor);
        case BS_NULL: {
            auto* b = new BrushObj;
            b->lb = *lb;
            return gdiRegister(b, W16_OBJ_BRUSH);
        }
        case BS_HATCHED:
            return CreateHatchBrush(lb->lbHatch, lb->lbColor);
        case BS_PATTERN:
            return CreatePatternBrush(static_cast<HBITMAP>(lb->lbHatch));
        case BS_DIBPATTERN:
            return CreateDIBPatternBrush(static_cast<HGLOBAL>(lb->lbHatch), LOWORD(lb->lbColor));
        default:
            return 0;
    }
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* b = new (std::nothrow) BrushObj;
    if (!b) return 0;
    b->lb.lbStyle = BS_SOLID;
    b->lb.lbColor = color;
    return gdiRegister(b, W16_OBJ_BRUSH);
}

// Draws the hatch into an 8×8 mask, one byte per row with the leftmost pixel in the high bit.
// Styles outside the six known ones give 0, on which the metafile player falls back to a solid
// brush.
HBRUSH CreateHatchBrush(int style, COLORREF color) {
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return 0;
    auto* b = new (std::nothrow) BrushObj;
    if (!b) return 0;
    b->lb.lbStyle = BS_HATCHED;
    b->lb.lbColor = color;
    b->lb.lbHatch = static_cast<int16_t>(style);
    b->hasPattern = true;
    b->hatch = true;
    for (int y = 0; y < 8; ++y) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (style) {
                // Straight lines lie on the last row or column, so that repeated tiles show one
                // line every eight pixels. HS_CROSS gives 0x01 for rows 0 to 6 and 0xFF for row 7;
                // HS_FDIAGONAL starts at 0x80 and HS_BDIAGONAL at 0x01.
                case HS_HORIZONTAL: on = y == 7; break;
                case HS_VERTICAL: on = x == 7; break;
                case HS_FDIAGONAL: on = x == y; break;
                case HS_BDIAGONAL: on = x == 7 - y; break;
                case HS_CROSS: on = x == 7 || y == 7; break;
                case HS_DIAGCROSS: on = x == y || x == 7 - y; break;
            }
            if (on) bits |= static_cast<uint8_t>(0x80 >> x);
        }
        b->hatchBits[y] = bits;
    }
    return gdiRegister(b, W16_OBJ_BRUSH);
}

// Copies an 8×8 tile out of the bitmap, so the brush keeps its look if the bitmap is later changed
// or deleted. A larger bitmap gives its upper left corner; a smaller one is repeated, so a width
// of 3 yields columns 0, 1, 2, 0, 1, 2, 0, 1. An empty bitmap is refused first, as its size is the
// divisor.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObj* bm = bitmapObj(bitmap);
    if (!bm || bm->surface.width <= 0 || bm->surface.height <= 0) return 0;
    auto* b = new (std::nothrow) BrushObj;
    if (!b) return 0;
    b->lb.lbStyle = BS_PATTERN;
    // Kept for GetObject to report; the pixels come from the copy below.
    b->lb.lbHatch = static_cast<int16_t>(bitmap);
    b->hasPattern = true;
    b->patternMono = bm->surface.monochrome;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b->patternPixels[y * 8 + x] =
                bm->surface.row(y % bm->surface.height)[x % bm->surface.width];
    return gdiRegister(b, W16_OBJ_BRUSH);
}

BOOL UnrealizeObject(HGDIOBJ obj) { return anyObject(obj) != nullptr; }

// True for the six kinds anyObject knows, so a DC handle gives FALSE.
BOOL IsGDIObject(HGDIOBJ obj) { return anyObject(obj) != nullptr; }

// ---- Bitmaps -------------------------------------------------------------------

namespace w16 {
HBITMAP makeBitmap(int w, int h, bool mono) {
    // The product is taken in 64 bits so that it cannot overflow before the test. The limit is
    // 2^28 pixels: 16384 × 16384 just passes.
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (int64_t(1) << 28)) return 0;
    auto* b = new (std::nothrow) BitmapObj;
    if (!b) return 0;
    if (!b->surface.resize(w, h, mono ? 0 : 0)) {
        // The object has no handle yet, so it is deleted directly and not through destroyObject.
        delete b;
        return 0;
    }
    b->surface.monochrome = mono;
    b->bitsPixel = mono ? 1 : 32;
    return gdiRegister(b, W16_OBJ_BITMAP);
}
}  // namespace w16

namespace {

// Device-dependent bits of another depth, as 32-bit blue-green-red-unused
// pixels (the colour format of SetBitmapBits). Rows of the source are
// padded to 16 bits; 4- and 8-bit pixels index the default palette.
std::vector<uint8_t> widenBits(int w, int h, UINT bpp, const uint8_t* src) {
    // Rounds the bits of a row up to whole 16-bit words: 5 pixels of 4 bits are 20 bits, (20 + 15)
    // / 16 = 2 words, hence 4 bytes.
    size_t rowBytes = ((static_cast<size_t>(w) * bpp + 15) / 16) * 2;
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = src + rowBytes * static_cast<size_t>(y);
        for (int x = 0; x < w; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            switch (bpp) {
                case 4:
                case 8: {
                    // With 4 bits the even pixel is in the high half of the byte and the odd one
                    // in the low half.
                    unsigned idx = bpp == 8 ? row[x] : (x & 1 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
                    // The 16 colours sit at 0-7 and 12-19 of the default palette.
                    if (bpp == 4 && idx >= 8) idx += 4;
                    // Index 9 of a 4-bit bitmap has become 13 by now, which is pure red. Eight-bit
                    // indexes from 20 on have no static colour and take the last one, white.
                    const PALETTEENTRY& e = kDefaultPalette[idx < 20 ? idx : 19];
                    r = e.peRed;
                    g = e.peGreen;
                    b = e.peBlue;
                    break;
                }
                case 16: {
                    // Low byte first, then five bits each of red, green and blue; the top bit is
                    // ignored. Multiplying by 255 / 31 stretches the range so that 31 reaches 255,
                    // where a plain shift would stop at 248.
                    unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
                    r = static_cast<uint8_t>(((v >> 10) & 31) * 255 / 31);
                    g = static_cast<uint8_t>(((v >> 5) & 31) * 255 / 31);
                    b = static_cast<uint8_t>((v & 31) * 255 / 31);
                    break;
                }
                default:  // 24
                    b = row[3 * x];
                    g = row[3 * x + 1];
                    r = row[3 * x + 2];
                    break;
            }
            uint8_t* o = out.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            o[0] = b;
            o[1] = g;
            o[2] = r;
        }
    }
    return out;
}

}  // namespace

// Bitmaps are stored as 1-bit or 32-bit; the depths in between are accepted but widened first.
// Null bits leave a fresh bitmap, and a refused depth or size gives 0.
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitsPerPixel, const void* bits) {
    UINT depth = planes * bitsPerPixel;
    bool mono = depth == 1;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return 0;
    HBITMAP hb = makeBitmap(w, h, mono);
    if (!hb || !bits) return hb;
    if (depth == 1 || depth == 32) {
        SetBitmapBits(hb, 0xFFFFFFFFu, bits);
    } else {
        std::vector<uint8_t> wide = widenBits(w, h, depth, static_cast<const uint8_t*>(bits));
        // Widened rows are w × 4 bytes, already a multiple of two, so they need no padding to
        // match the rows SetBitmapBits reads.
        SetBitmapBits(hb, static_cast<DWORD>(wide.size()), wide.data());
    }
    return hb;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return 0;
    HBITMAP hb = CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, nullptr);
    if (hb && bm->bmBits) {
        // bmBits is a far pointer and must be translated before use; if that fails, the bitmap is
        // still returned, without the bits.
        if (void* p = FarPtrToNative(bm->bmBits))
            SetBitmapBits(hb, static_cast<DWORD>(bm->bmWidthBytes) * bm->bmHeight, p);
    }
    return hb;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int w, int h) {
    DC* d = dcFromHandle(dc);
    // A memory DC still holding its 1×1 monochrome bitmap makes monochrome
    // bitmaps, as the platform does.
    bool mono = false;
    if (d && d->kind == DCKind::Memory) {
        BitmapObj* cur = bitmapObj(d->st.bitmap);
        mono = cur && cur->surface.monochrome;
    }
    // A zero size still gives a usable bitmap, one monochrome pixel, whatever the DC. Negative
    // sizes go on to makeBitmap, which refuses them.
    if (w == 0 || h == 0) return makeBitmap(1, 1, true);
    return makeBitmap(w, h, mono);
}

DWORD GetBitmapDimension(HBITMAP) { return 0; }

// ---- Palettes ---------------------------------------------------------------------

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    // The version must be 0x300, which is why the metafile player writes that value itself rather
    // than passing on the recorded one.
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return 0;
    auto* p = new (std::nothrow) PaletteObj;
    if (!p) return 0;
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return gdiRegister(p, W16_OBJ_PALETTE);
}

BOOL ResizePalette(HPALETTE pal, UINT entries) {
    PaletteObj* p = paletteObj(pal);
    if (!p || entries == 0 || entries > 1024 || handleIsStock(pal)) return FALSE;
    // Growing adds black entries without flags; shrinking drops those at the end.
    p->entries.resize(entries, PALETTEENTRY{0, 0, 0, 0});
    // Nearest-colour answers found under the old generation no longer match and are searched
    // afresh.
    ++p->generation;
    return TRUE;
}

// Overwrites the part of the range that exists and returns how many entries that was. With 16
// entries, start 10 and count 10, it writes 6. Testing start first keeps the subtraction from
// wrapping below zero.
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries) {
    PaletteObj* p = paletteObj(pal);
    if (!p || !entries || handleIsStock(pal) || start >= p->entries.size()) return 0;
    count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    std::copy(entries, entries + count, p->entries.begin() + start);
    // New entries reach the screen only when the windows next draw with
    // them; unlike animation, nothing already shown changes.
    ++p->generation;
    return count;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries) {
    PaletteObj* p = paletteObj(pal);
    if (!p) return 0;
    // Without a buffer the answer is the palette's size, whatever start and count say.
    if (!entries) return static_cast<UINT>(p->entries.size());
    if (start >= p->entries.size()) return 0;
    count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    std::copy(p->entries.begin() + start, p->entries.begin() + start + count, entries);
    return count;
}

// Changes colours in place and tells the hook, so that what is already on screen can follow. The
// flags of an entry are kept, so a reserved entry can be animated again.
void AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries) {
    PaletteObj* p = paletteObj(pal);
    if (!p || !entries || start >= p->entries.size()) return;
    count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    bool changed = false;
    // Only entries marked PC_RESERVED animate.
    for (UINT i = 0; i < count; ++i) {
        PALETTEENTRY& e = p->entries[start + i];
        if (!(e.peFlags & PC_RESERVED)) continue;
        e.peRed = entries[i].peRed;
        e.peGreen = entries[i].peGreen;
        e.peBlue = entries[i].peBlue;
        changed = true;
    }
    // When no entry in the range was reserved, the generation stays and the hook is not called,
    // which saves a pointless redraw.
    if (!changed) return;
    ++p->generation;
    if (g_paletteHook) g_paletteHook(pal);
}

namespace {

// Compares squared distances in red, green and blue, which order the same way as true distances.
// On a tie the lowest index wins, because a later entry must be strictly nearer.
UINT nearestPaletteIndex(const PaletteObj& p, COLORREF color) {
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    UINT best = 0;
    // Stands for no candidate yet, as a squared distance is never negative.
    long bestD = -1;
    for (UINT i = 0; i < p.entries.size(); ++i) {
        const PALETTEENTRY& e = p.entries[i];
        long d = long(e.peRed - r) * (e.peRed - r) + long(e.peGreen - g) * (e.peGreen - g) +
                 long(e.peBlue - b) * (e.peBlue - b);
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

}  // namespace

// Answers from a 64-place cache in the palette and searches the entries on a miss. A place counts
// only if its generation equals the palette's, so a change of entries empties the cache without
// touching it.
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color) {
    PaletteObj* p = paletteObj(pal);
    if (!p || p->entries.empty()) return CLR_INVALID;
    // Four places from the colour's hash on: a graph's few dozen colours
    // then rarely push one another out.
    const uint32_t home = (uint32_t(color) * 2654435761u) >> 26;
    PaletteObj::Nearest* spare = nullptr;
    for (uint32_t k = 0; k < 4; ++k) {
        // The mask wraps the probe round the end: from home 62 it visits 62, 63, 0 and 1.
        PaletteObj::Nearest& n = p->nearest[(home + k) & 63];
        if (n.generation != p->generation) {
            // Remembers the first stale place but goes on looking, because the colour may still
            // sit further along.
            if (!spare) spare = &n;
        } else if (n.color == color) {
            return n.index;
        }
    }
    // With four current places and no match, the one at home is overwritten.
    PaletteObj::Nearest& slot = spare ? *spare : p->nearest[home];
    slot = PaletteObj::Nearest{color, nearestPaletteIndex(*p, color), p->generation};
    return slot.index;
}

HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL) {
    DC* d = dcFromHandle(dc);
    if (!d || !paletteObj(pal)) return 0;
    HPALETTE old = d->st.palette;
    // Retain comes before release so that selecting the palette already in the DC cannot drop its
    // count to 0 and destroy it when its deletion is pending.
    gdiRetain(pal);
    d->st.palette = pal;
    gdiRelease(old);
    return old;
}

UINT RealizePalette(HDC dc) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    // A true-colour device maps entries without changing a system palette.
    PaletteObj* p = paletteObj(d->st.palette);
    // Reports the size of the application's own palette, and 0 for the stock one.
    return p && !handleIsStock(d->st.palette) ? static_cast<UINT>(p->entries.size()) : 0;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!entries) return 0;
    UINT n = 0;
    for (UINT i = start; i < start + count && i < 20; ++i) entries[n++] = kDefaultPalette[i];
    return n;
}

namespace w16 {
uint32_t paletteEntryPixel(HPALETTE pal, UINT index) {
    PaletteObj* p = paletteObj(pal);
    if (!p || p->entries.empty()) return 0;
    // An index past the end falls back to the first entry; an empty palette has been answered with
    // 0 before.
    if (index >= p->entries.size()) index = 0;
    return colorFromEntry(p->entries[index]);
}
}  // namespace w16

// ---- Selection, deletion, inspection --------------------------------------------------

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    HGDIOBJ* slot = nullptr;
    switch (handleKind(obj)) {
        case W16_OBJ_PEN: slot = &d->st.pen; break;
        case W16_OBJ_BRUSH: slot = &d->st.brush; break;
        case W16_OBJ_FONT: slot = &d->st.font; break;
        case W16_OBJ_REGION: {
            // Selecting a region sets the clip; the answer is the region's complexity.
            return static_cast<HGDIOBJ>(SelectClipRgn(dc, obj));
        }
        case W16_OBJ_BITMAP: {
            if (d->kind != DCKind::Memory) return 0;
            BitmapObj* nb = bitmapObj(obj);
            // A bitmap can be in one memory DC at a time. The stock bitmap is exempt, since
            // several DCs may hold it at once.
            if (nb->selectedInto && nb->selectedInto != dc && !handleIsStock(obj)) return 0;
            HBITMAP old = d->st.bitmap;
            // Cleared before the new owner is written: when the same bitmap is selected again, the
            // reverse order would leave it marked as free.
            if (BitmapObj* ob = bitmapObj(old)) ob->selectedInto = 0;
            nb->selectedInto = dc;
            gdiRetain(obj);
            d->st.bitmap = obj;
            // The DC draws straight into the bitmap's surface, so pointer, size and clip must all
            // move to the new one before gdiRelease, which may delete the old bitmap.
            d->surface = &nb->surface;
            d->devWidth = nb->surface.width;
            d->devHeight = nb->surface.height;
            d->invalidateClip();
            gdiRelease(old);
            return old;
        }
        default:
            return 0;
    }
    if (d->meta) {
        // Recording DCs hand back the previous object as well.
    }
    HGDIOBJ old = *slot;
    // As in SelectPalette, retaining first protects an object that is selected over itself while
    // its deletion is pending.
    gdiRetain(obj);
    *slot = obj;
    gdiRelease(old);
    return old;
}

// TRUE means the request was accepted, not that the object is gone: stock objects stay, and
// selected ones wait for their last gdiRelease. FALSE is for handles that name no object.
BOOL DeleteObject(HGDIOBJ obj) {
    GdiObject* o = anyObject(obj);
    if (!o) return FALSE;
    if (handleIsStock(obj)) return TRUE;
    if (o->selectCount > 0) {
        o->deletePending = true;
        return TRUE;
    }
    destroyObject(obj);
    return TRUE;
}

int GetObject(HGDIOBJ obj, int size, void* out) {
    GdiObject* o = anyObject(obj);
    if (!o) return 0;
    // Without a buffer it returns the size needed. Otherwise it copies what fits, so a short
    // buffer gets the leading part, and a negative size copies nothing and returns 0.
    auto copy = [&](const void* src, int n) {
        if (!out) return n;
        n = std::min(n, size);
        if (n > 0) std::memcpy(out, src, static_cast<size_t>(n));
        return std::max(n, 0);
    };
    switch (o->kind) {
        case W16_OBJ_PEN: return copy(&static_cast<PenObj*>(o)->lp, sizeof(LOGPEN));
        case W16_OBJ_BRUSH: return copy(&static_cast<BrushObj*>(o)->lb, sizeof(LOGBRUSH));
        case W16_OBJ_FONT: return copy(&static_cast<FontObj*>(o)->lf, sizeof(LOGFONT));
        case W16_OBJ_PALETTE: {
            // For a palette the answer is the number of entries, in two bytes; GetPaletteEntries
            // gives the colours.
            uint16_t n = static_cast<uint16_t>(static_cast<PaletteObj*>(o)->entries.size());
            return copy(&n, sizeof n);
        }
        case W16_OBJ_BITMAP: {
            auto* b = static_cast<BitmapObj*>(o);
            BITMAP bm{};
            bm.bmWidth = static_cast<int16_t>(b->surface.width);
            bm.bmHeight = static_cast<int16_t>(b->surface.height);
            bm.bmPlanes = 1;
            bm.bmBitsPixel = static_cast<BYTE>(b->bitsPixel);
            int bits = b->bitsPixel == 1 ? 1 : 32;
            // Rows are padded to 16 bits: 10 pixels take 2 bytes in monochrome and 40 bytes at 32
            // bits.
            bm.bmWidthBytes = static_cast<int16_t>(((b->surface.width * bits + 15) / 16) * 2);
            return copy(&bm, sizeof bm);
        }
        default:
            return 0;
    }
}
