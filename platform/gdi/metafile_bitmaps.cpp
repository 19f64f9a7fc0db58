// Metafile records: blits, bitmaps and pattern brushes.
//
// Sections: device-dependent bitmaps (the old records) · blit records ·
// pattern brushes.
//
// DIBs in records go to the sized DIB functions with the bytes left in the
// record, so the DIB code itself checks header, colours and bits against
// what is really there.
#include <algorithm>
#include <vector>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/metafile.h"

namespace w16 {
namespace {

// ---- Device-dependent bitmaps ------------------------------------------------------

// The old records carry a device-dependent bitmap: type, width, height,
// bytes per row, planes and bits per pixel (a byte each), then the rows
// from the top. Monochrome and true-colour ones are understood;
// palette-dependent depths are not (their colours belong to the recording
// device).
struct Bitmap16 {
    int width = 0, height = 0, widthBytes = 0, bitsPixel = 0;
    const uint8_t* bits = nullptr;
};

bool readBitmap16(const uint8_t* p, size_t size, size_t bitsOffset, Bitmap16& bm) {
    if (size < bitsOffset || bitsOffset < 10) return false;
    int16_t w, h, wb;
    std::memcpy(&w, p + 2, 2);
    std::memcpy(&h, p + 4, 2);
    std::memcpy(&wb, p + 6, 2);
    int planes = p[8], bpp = p[9];
    if (planes != 1 || (bpp != 1 && bpp != 24 && bpp != 32)) return false;
    if (w <= 0 || h <= 0 || int64_t(w) * h > kDibLenientPixels) return false;
    if (wb < (int64_t(w) * bpp + 7) / 8) return false;
    if (uint64_t(wb) * uint64_t(h) > size - bitsOffset) return false;
    bm.width = w;
    bm.height = h;
    bm.widthBytes = wb;
    bm.bitsPixel = bpp;
    bm.bits = p + bitsOffset;
    return true;
}

// A bitmap with the pixels of a Bitmap16 (monochrome for 1 bpp), made
// through a top-down packed DIB.
HBITMAP makeBitmap16(const Bitmap16& bm) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = bm.width;
    h.biHeight = -bm.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bm.bitsPixel);
    h.biCompression = BI_RGB;
    const size_t colours = bm.bitsPixel == 1 ? 2 * sizeof(RGBQUAD) : 0;
    const size_t stride = ((size_t(bm.width) * size_t(bm.bitsPixel) + 31) / 32) * 4;
    const size_t used = (size_t(bm.width) * size_t(bm.bitsPixel) + 7) / 8;
    std::vector<uint8_t> dib(sizeof h + colours + stride * size_t(bm.height), 0);
    std::memcpy(dib.data(), &h, sizeof h);
    if (colours) {
        const RGBQUAD white{255, 255, 255, 0};  // entry 0 stays black
        std::memcpy(dib.data() + sizeof h + sizeof(RGBQUAD), &white, sizeof white);
    }
    uint8_t* rows = dib.data() + sizeof h + colours;
    for (int y = 0; y < bm.height; ++y)
        std::memcpy(rows + size_t(y) * stride, bm.bits + size_t(y) * size_t(bm.widthBytes), used);
    DibImage img;
    if (!decodePackedDib(dib.data(), dib.size(), DIB_RGB_COLORS, nullptr, 0, img)) return 0;
    return bitmapFromDibImage(img, bm.bitsPixel == 1);
}

void stretchFromBitmap16(HDC dc, const Bitmap16& bm, int x, int y, int w, int h, int xs, int ys,
                         int ws, int hs, DWORD rop) {
    HBITMAP bmp = makeBitmap16(bm);
    if (!bmp) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    StretchBlt(dc, x, y, w, h, mem, xs, ys, ws, hs, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

// Ternary operations whose result does not depend on the source.
bool ropUsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x00330000u) != 0; }

// A blit recorded without a bitmap draws with the pattern and the
// destination only, or copies within the DC.
void blitWithoutBitmap(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                       DWORD rop) {
    if (!ropUsesSource(rop)) PatBlt(dc, x, y, w, h, rop);
    else StretchBlt(dc, x, y, w, h, dc, xs, ys, ws, hs, rop);
}

// ---- Blit records -------------------------------------------------------------------

// Records without a bitmap hold exactly (function >> 8) parameter words.
bool withoutBitmap(const MetaRecordView& r) { return r.params() == size_t(r.function() >> 8); }

void bitBlt(HDC dc, const MetaRecordView& r, bool dib) {
    // ROP (2 words), ySrc, xSrc, [reserved when without bitmap], height,
    // width, yDest, xDest, [bitmap].
    if (!r.has(8)) return;
    DWORD rop = r.dw(0);
    int ys = r.s(2), xs = r.s(3);
    if (withoutBitmap(r)) {
        int h = r.s(5), w = r.s(6);
        blitWithoutBitmap(dc, r.s(8), r.s(7), w, h, xs, ys, w, h, rop);
        return;
    }
    int h = r.s(4), w = r.s(5), y = r.s(6), x = r.s(7);
    if (dib) {
        stretchPackedDib(dc, x, y, w, h, xs, ys, w, h, r.param(8), r.bytesFrom(8), DIB_RGB_COLORS, rop);
        return;
    }
    Bitmap16 bm;
    if (readBitmap16(r.param(8), r.bytesFrom(8), 10, bm))
        stretchFromBitmap16(dc, bm, x, y, w, h, xs, ys, w, h, rop);
}

void stretchBlt(HDC dc, const MetaRecordView& r, bool dib) {
    // ROP (2 words), srcHeight, srcWidth, ySrc, xSrc, [reserved when
    // without bitmap], height, width, yDest, xDest, [bitmap].
    if (!r.has(10)) return;
    DWORD rop = r.dw(0);
    int hs = r.s(2), ws = r.s(3), ys = r.s(4), xs = r.s(5);
    if (withoutBitmap(r)) {
        blitWithoutBitmap(dc, r.s(10), r.s(9), r.s(8), r.s(7), xs, ys, ws, hs, rop);
        return;
    }
    int h = r.s(6), w = r.s(7), y = r.s(8), x = r.s(9);
    if (dib) {
        stretchPackedDib(dc, x, y, w, h, xs, ys, ws, hs, r.param(10), r.bytesFrom(10), DIB_RGB_COLORS,
                         rop);
        return;
    }
    Bitmap16 bm;
    if (readBitmap16(r.param(10), r.bytesFrom(10), 10, bm))
        stretchFromBitmap16(dc, bm, x, y, w, h, xs, ys, ws, hs, rop);
}

void stretchDib(HDC dc, const MetaRecordView& r) {
    // ROP (2 words), usage, srcHeight, srcWidth, ySrc, xSrc, height, width,
    // yDest, xDest, DIB.
    if (!r.has(11)) return;
    stretchPackedDib(dc, r.s(10), r.s(9), r.s(8), r.s(7), r.s(6), r.s(5), r.s(4), r.s(3),
                     r.param(11), r.bytesFrom(11), r.u(2), r.dw(0));
}

void setDibToDev(HDC dc, const MetaRecordView& r) {
    // Usage, scan count, start scan, yDib, xDib, height, width, yDest,
    // xDest, DIB holding scan-count rows from the start scan.
    if (!r.has(9)) return;
    setPackedDibToDevice(dc, r.s(8), r.s(7), r.s(6), r.s(5), r.s(4), r.s(3), r.u(2), r.u(1),
                         r.param(9), r.bytesFrom(9), r.u(0));
}

// ---- Pattern brushes -------------------------------------------------------------------

HBRUSH dibPatternBrush(HDC dc, const MetaRecordView& r) {
    // Style, usage, DIB. A BS_PATTERN style means explicit colours.
    if (!r.has(2)) return 0;
    UINT usage = r.u(0) == BS_PATTERN ? DIB_RGB_COLORS : r.u(1);
    // Palette indexes resolve through the palette the records selected.
    DC* d = dcFromHandle(dc);
    return createPackedDibPatternBrush(r.param(2), r.bytesFrom(2), usage, d ? d->st.palette : 0);
}

HBRUSH patternBrush(const MetaRecordView& r) {
    // Bitmap16 header with its (unused) bits pointer, 18 reserved bytes,
    // then the rows.
    Bitmap16 bm;
    if (!readBitmap16(r.param(0), r.bytesFrom(0), 32, bm)) return 0;
    HBITMAP bmp = makeBitmap16(bm);
    if (!bmp) return 0;
    HBRUSH brush = CreatePatternBrush(bmp);
    DeleteObject(bmp);  // the brush keeps its own copy of the pattern
    return brush;
}

}  // namespace

bool metaPlayBitmap(HDC dc, MetaTable& table, const MetaRecordView& r) {
    switch (r.function()) {
        case META_PATBLT:
            // ROP (2 words), height, width, y, x.
            if (r.has(6)) PatBlt(dc, r.s(5), r.s(4), r.s(3), r.s(2), r.dw(0));
            return true;
        case META_BITBLT: bitBlt(dc, r, false); return true;
        case META_DIBBITBLT: bitBlt(dc, r, true); return true;
        case META_STRETCHBLT: stretchBlt(dc, r, false); return true;
        case META_DIBSTRETCHBLT: stretchBlt(dc, r, true); return true;
        case META_STRETCHDIB: stretchDib(dc, r); return true;
        case META_SETDIBTODEV: setDibToDev(dc, r); return true;
        case META_DIBCREATEPATTERNBRUSH: {
            HBRUSH b = dibPatternBrush(dc, r);
            table.add(b ? b : GetStockObject(NULL_BRUSH));
            return true;
        }
        case META_CREATEPATTERNBRUSH: {
            HBRUSH b = patternBrush(r);
            table.add(b ? b : GetStockObject(NULL_BRUSH));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace w16
