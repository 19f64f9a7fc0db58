// The DIB calls: CreateDIBitmap, SetDIBitsToDevice, StretchDIBits and
// CreateDIBPatternBrush, and their sized forms for metafile playback.
//
// The public calls get pointers without lengths; they trust the header as
// the platform does and read exactly what it describes (RLE streams up to
// biSizeImage; without it they draw nothing).
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/raster/rop3.h"

namespace w16 {
namespace {

// Length used for a header the caller vouches for.
constexpr size_t kTrusted = std::numeric_limits<size_t>::max() / 4;

// Carries DIBs to device contexts, bitmaps and brushes. The drawing calls look up the DC, take a
// view of its selected palette and parse the header; stretching and 1:1 setting then each go
// through one shared helper that decodes the bits and passes the result to rop3Transfer. The sized
// forms limit reading to the rest of their block, whereas the public forms must derive the limit
// from the header. Bitmaps and brushes are filled by copying decoded pixels straight into the new
// object. Palette views and blit sources only borrow their data and are used up within the call.
struct PaletteView {
    const PALETTEENTRY* entries = nullptr;
    size_t count = 0;
};

// Handle 0 selects the default palette. An unknown or empty palette yields a null view with count
// 0, for which the header parser leaves palette-indexed colours black. The pointer refers to the
// palette object's own storage, so the view must not outlive a change to it.
PaletteView paletteOf(HPALETTE h) {
    PaletteObj* p = paletteObj(h ? h : defaultPalette());
    if (!p || p->entries.empty()) return {};
    return {p->entries.data(), p->entries.size()};
}

// The result points into img, which has to stay alive until the transfer is done. A null written
// map stands for a picture without unset pixels. Monochrome targets ask for conversion to the
// nearest of the two colours.
BlitSource imageSource(const DC& d, const DibImage& img) {
    BlitSource s;
    s.surface = &img.pixels;
    s.written = img.written.empty() ? nullptr : &img.written;
    if (d.surface && d.surface->monochrome) s.convert = SourceConvert::Nearest;
    return s;
}

int stretchDecoded(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                   const DibHeader& hd, const uint8_t* bits, size_t bitsSize, DWORD rop) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    const uint8_t code = rop3Code(rop);
    // An operation that ignores the source is run without decoding anything, so the bits may be
    // null here; StretchDIBits depends on that. The transfer gets an empty source and only the
    // destination rectangle matters.
    if (!rop3UsesSource(code)) {
        if (d->surface)
            rop3Transfer(*d, logicalToSurface(*d, x, y, w, h), BlitSource{}, BlitRect{}, code,
                         d->st.stretchMode);
        return hd.height;
    }
    DibImage img;
    if (!decodeDibBits(hd, bits, bitsSize, img)) return 0;
    // Source rows count from the DIB's origin: the bottom row when bottom-up.
    int imgY = hd.topDown ? ys : hd.height - ys - hs;
    if (!blitDibImage(dc, x, y, w, h, img, xs, imgY, ws, hs, rop)) return 0;
    // Success is reported as the DIB's full height, whatever part of it was asked for or clipped
    // away.
    return hd.height;
}

// SetDIBitsToDevice: `scans` stored rows from startScan are present; the
// rows (ys … ys + h) of the source, counted from the origin, land 1:1 at
// device point (x, y) mapped, the first stored row lowest for bottom-up.
int setDecodedToDevice(HDC dc, int x, int y, int w, int h, int xs, int ys, UINT startScan,
                       UINT scans, const DibHeader& hdIn, const uint8_t* bits, size_t bitsSize) {
    DC* d = dcFromHandle(dc);
    if (!d || scans == 0 || !bits) return 0;
    // The rows supplied are decoded as a small DIB of their own. Only the height and the byte
    // count change, so the decoder flips bottom-up rows within the band rather than within the
    // whole picture.
    DibHeader band = hdIn;
    int64_t first = startScan, rows = scans;
    if (hdIn.compression == BI_RLE8 || hdIn.compression == BI_RLE4) {
        first = 0;  // a run-length stream always starts at the first row
        rows = hdIn.height;
    } else {
        if (first >= hdIn.height) return 0;
        // Scans reaching past the last row are cut: height 100 with startScan 95 and 10 scans
        // leaves 5 rows.
        rows = std::min<int64_t>(rows, hdIn.height - first);
        band.height = static_cast<int32_t>(rows);
        band.imageBytes = band.rowBytes * size_t(rows);
        bitsSize = std::min(bitsSize, band.imageBytes);
    }
    DibImage img;
    int32_t decoded = 0;
    if (!decodeDibBits(band, bits, bitsSize, img, &decoded)) return 0;
    // With nothing to draw on, or an empty extent, the call still reports the rows it decoded.
    if (!d->surface || w <= 0 || h <= 0) return decoded;
    // Intersects the rows asked for, [ys, ys + h), with the rows present, [first, first + rows),
    // both counted from the origin. The 64-bit sums keep large caller values from overflowing.
    int64_t s0 = std::max<int64_t>(ys, first), s1 = std::min<int64_t>(int64_t(ys) + h, first + rows);
    if (s0 >= s1) return decoded;
    int64_t bandTop, dstTop;
    if (band.topDown) {
        bandTop = s0 - first;
        dstTop = s0 - ys;
    } else {
        // In a bottom-up band the highest stored row is the top line. With ys = 0, h = 30 and a
        // band of rows 10 to 19, s0 = 10 and s1 = 20: bandTop = 10 - (20 - 10) = 0 and dstTop = 0
        // + 30 - 20 = 10, so the band lands 10 lines below the top of the target area.
        bandTop = rows - (s1 - first);
        dstTop = int64_t(ys) + h - s1;
    }
    // Only the corner goes through the mapping mode. The extents w and h are used as device
    // pixels, which makes source and destination rectangles equal in size.
    IPoint p = d->toDevice(x, y);
    BlitRect dr{p.x + d->originX, clampCoord(p.y + d->originY + dstTop), w,
                static_cast<int32_t>(s1 - s0)};
    BlitRect sr{xs, static_cast<int32_t>(bandTop), w, static_cast<int32_t>(s1 - s0)};
    rop3Transfer(*d, dr, imageSource(*d, img), sr, rop3Code(SRCCOPY), d->st.stretchMode);
    return decoded;
}

// Copies the pattern into the brush, so img may be discarded afterwards. The image must have
// nonzero dimensions, because they are divisors below; a successful decode ensures that.
HBRUSH brushFromImage(const DibImage& img, UINT usage) {
    auto* b = new (std::nothrow) BrushObj;
    if (!b) return 0;
    b->lb.lbStyle = BS_DIBPATTERN;
    b->lb.lbColor = usage;
    b->hasPattern = true;
    const Surface& s = img.pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b->patternPixels[y * 8 + x] = s.row(y % s.height)[x % s.width] & 0xFFFFFFu;
    return gdiRegister(b, W16_OBJ_BRUSH);
}

}  // namespace

bool blitDibImage(HDC dc, int x, int y, int w, int h, const DibImage& img, int xs, int ys,
                  int ws, int hs, DWORD rop) {
    DC* d = dcFromHandle(dc);
    if (!d || !img.pixels.pixels) return false;
    // A DC without a surface, such as an info DC, counts as success although nothing is drawn, so
    // callers do not mistake it for a failure.
    if (!d->surface) return true;
    rop3Transfer(*d, logicalToSurface(*d, x, y, w, h), imageSource(*d, img),
                 BlitRect{xs, ys, ws, hs}, rop3Code(rop), d->st.stretchMode);
    return true;
}

int stretchPackedDib(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                     const uint8_t* packed, size_t size, UINT usage, DWORD rop) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    PaletteView pal = paletteOf(d->st.palette);
    DibHeader hd;
    if (!parseDibHeader(packed, size, usage, pal.entries, pal.count, hd)) return 0;
    // A parsed header lies wholly inside the block, so off is at most size and the remaining
    // length cannot wrap. It may be 0, in which case there are no bits to decode.
    size_t off = hd.bitsOffset();
    return stretchDecoded(dc, x, y, w, h, xs, ys, ws, hs, hd, packed + off, size - off, rop);
}

int setPackedDibToDevice(HDC dc, int x, int y, int w, int h, int xs, int ys, UINT startScan,
                         UINT scans, const uint8_t* packed, size_t size, UINT usage) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    PaletteView pal = paletteOf(d->st.palette);
    DibHeader hd;
    if (!parseDibHeader(packed, size, usage, pal.entries, pal.count, hd)) return 0;
    size_t off = hd.bitsOffset();
    // The length passed on covers everything after the colour table. For uncompressed data the
    // helper trims it to the rows of the band.
    return setDecodedToDevice(dc, x, y, w, h, xs, ys, startScan, scans, hd, packed + off,
                              size - off);
}

// The brush ignores the map of unset pixels: where short or run-length data left gaps, the pattern
// shows colour index 0.
HBRUSH createPackedDibPatternBrush(const uint8_t* packed, size_t size, UINT usage, HPALETTE pal) {
    PaletteView pv = paletteOf(pal);
    DibImage img;
    if (!decodePackedDib(packed, size, usage, pv.entries, pv.count, img)) return 0;
    return brushFromImage(img, usage);
}

// Every pixel is copied, including unset ones, which hold colour index 0. The caller owns the
// returned handle.
HBITMAP bitmapFromDibImage(const DibImage& img, bool mono) {
    const Surface& s = img.pixels;
    HBITMAP hb = makeBitmap(s.width, s.height, mono);
    BitmapObj* b = bitmapObj(hb);
    // A handle may exist without pixel memory, so both are checked and the handle is deleted
    // before giving up.
    if (!b || !b->surface.pixels) {
        if (hb) DeleteObject(hb);
        return 0;
    }
    for (int32_t y = 0; y < s.height; ++y) {
        const uint32_t* src = s.row(y);
        uint32_t* dst = b->surface.row(y);
        for (int32_t x = 0; x < s.width; ++x) dst[x] = mono ? monoPixel(src[x]) : (src[x] & 0xFFFFFFu);
    }
    return hb;
}

}  // namespace w16

using namespace w16;

// The size comes from header but the pixels come from info, and the two may disagree; only their
// common area is filled. A null or unknown DC is accepted and gives a colour bitmap and the
// default palette.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header) return 0;
    int64_t w, h;
    // A core header is only 12 bytes long with a different layout, so it is copied by its own size
    // and the longer structure's fields are not touched.
    if (header->biSize == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, header, sizeof core);
        w = core.bcWidth;
        h = core.bcHeight;
    } else {
        w = header->biWidth;
        // Widened before negation, because the smallest 32-bit height has no positive counterpart
        // in 32 bits.
        h = header->biHeight < 0 ? -int64_t(header->biHeight) : header->biHeight;
    }
    if (w <= 0 || h <= 0 || w * h > kDibMaxPixels) return 0;
    // Compatible with the DC, as CreateCompatibleBitmap: a memory DC still
    // holding a monochrome bitmap makes monochrome ones.
    DC* d = dcFromHandle(dc);
    bool mono = false;
    if (d && d->kind == DCKind::Memory) {
        BitmapObj* cur = bitmapObj(d->st.bitmap);
        mono = cur && cur->surface.monochrome;
    }
    HBITMAP hb = makeBitmap(static_cast<int>(w), static_cast<int>(h), mono);
    BitmapObj* b = bitmapObj(hb);
    if (!b || !b->surface.pixels) {
        if (hb) DeleteObject(hb);
        return 0;
    }
    // Without CBM_INIT, or without bits or a description of them, the new bitmap is returned as
    // makeBitmap left it.
    if (!(init & CBM_INIT) || !bits || !info) return hb;
    PaletteView pal = paletteOf(d ? d->st.palette : 0);
    DibHeader hd;
    DibImage img;
    if (!parseDibHeader(reinterpret_cast<const uint8_t*>(info), kTrusted, usage, pal.entries,
                        pal.count, hd) ||
        !decodeDibBits(hd, static_cast<const uint8_t*>(bits), dibBitsBound(hd), img)) {
        // The bitmap is already registered at this point and would leak if it were not deleted.
        DeleteObject(hb);
        return 0;
    }
    // A bottom-up DIB of another height lines up with the bitmap's bottom.
    Surface& dst = b->surface;
    const int32_t rows = std::min(dst.height, img.pixels.height);
    const int32_t cols = std::min(dst.width, img.pixels.width);
    // k counts from the edge the two pictures share. For a bottom-up DIB of 6 rows and a bitmap of
    // 10, k = 0 copies picture row 5 to bitmap row 9, and bitmap rows 0 to 3 stay as they were.
    for (int32_t k = 0; k < rows; ++k) {
        int32_t sy = hd.topDown ? k : img.pixels.height - 1 - k;
        int32_t dy = hd.topDown ? k : dst.height - 1 - k;
        const uint32_t* s = img.pixels.row(sy);
        uint32_t* o = dst.row(dy);
        for (int32_t x = 0; x < cols; ++x) {
            if (!img.isWritten(x, sy)) continue;
            o[x] = mono ? monoPixel(s[x]) : s[x];
        }
    }
    return hb;
}

int SetDIBitsToDevice(HDC dc, int x, int y, int w, int h, int xs, int ys, UINT startScan,
                      UINT scans, const void* bits, const BITMAPINFO* info, UINT usage) {
    DC* d = dcFromHandle(dc);
    if (!d || !info || !bits) return 0;
    PaletteView pal = paletteOf(d->st.palette);
    DibHeader hd;
    if (!parseDibHeader(reinterpret_cast<const uint8_t*>(info), kTrusted, usage, pal.entries,
                        pal.count, hd))
        return 0;
    // The caller's buffer holds only the scans it announces, so the full image size would read too
    // far. With height 100, 10 scans and 12-byte rows the limit is 120 bytes, not 1200. A
    // run-length stream is limited by its stated size instead.
    size_t bound = hd.compression == BI_RLE8 || hd.compression == BI_RLE4
                       ? dibBitsBound(hd)
                       : hd.rowBytes * std::min<size_t>(scans, size_t(hd.height));
    return setDecodedToDevice(dc, x, y, w, h, xs, ys, startScan, scans, hd,
                              static_cast<const uint8_t*>(bits), bound);
}

int StretchDIBits(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DC* d = dcFromHandle(dc);
    if (!d || !info) return 0;
    PaletteView pal = paletteOf(d->st.palette);
    DibHeader hd;
    if (!parseDibHeader(reinterpret_cast<const uint8_t*>(info), kTrusted, usage, pal.entries,
                        pal.count, hd))
        return 0;
    // Null bits are acceptable only for operations that do not read the source, such as PATCOPY.
    if (!bits && rop3UsesSource(rop3Code(rop))) return 0;
    return stretchDecoded(dc, x, y, w, h, xs, ys, ws, hs, hd, static_cast<const uint8_t*>(bits),
                          bits ? dibBitsBound(hd) : 0, rop);
}

// The brush keeps its own pattern; the block stays the caller's. Palette
// indexes (DIB_PAL_COLORS) resolve through the default palette.
HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage) {
    auto* p = static_cast<const uint8_t*>(GlobalLock(packedDib));
    if (!p) return 0;
    // The pixels are copied into the brush during this call, so the block can be unlocked right
    // after it, whether or not a brush was made.
    HBRUSH b = createPackedDibPatternBrush(p, GlobalSize(packedDib), usage, 0);
    GlobalUnlock(packedDib);
    if (BrushObj* o = brushObj(b)) o->lb.lbHatch = static_cast<int16_t>(packedDib);
    return b;
}
