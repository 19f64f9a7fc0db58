// Device-independent bitmaps: header parsing, decoding and drawing, shared
// by the DIB calls, the BMP loader and metafile playback.
//
// Every function here takes the size of the data it may read and checks
// each size, offset, colour-table length and RLE run against it; nothing
// reads past data + size. Malformed input is refused (false / 0) or, for
// short bits and broken RLE streams, decoded only as far as it is sound.
//
// DIB coordinates: the public calls (and the packed-DIB helpers below that
// mirror them) take source rows counted from the DIB's origin, which is the
// bottom row of a bottom-up DIB and the top row of a top-down one. DibImage
// itself always holds the picture top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <w16/gdi.h>

#include "gdi/raster/surface.h"

namespace w16 {

// Largest picture decoded, in pixels (also bounds every allocation here).
inline constexpr int64_t kDibMaxPixels = int64_t(1) << 28;
// Pictures above this many pixels decode only from complete BI_RGB data, so
// that a few bytes of input cannot ask for a huge allocation.
inline constexpr int64_t kDibLenientPixels = int64_t(1) << 22;
// Compression with explicit colour masks (after a 40-byte header, or in a
// longer header).
inline constexpr uint32_t kBiBitfields = 3;

// A validated DIB header and its colour table.
struct DibHeader {
    int32_t width = 0;
    int32_t height = 0;        // rows, always > 0
    bool topDown = false;      // first stored row is the top one
    int bitCount = 0;          // 1, 4, 8, 16 (5-5-5), 24 or 32
    // BI_RGB, BI_RLE8 (8 bpp), BI_RLE4 (4 bpp) or kBiBitfields (16 / 32 bpp)
    uint32_t compression = BI_RGB;
    size_t headerBytes = 0;    // 12 (core header) or biSize (≥ 40)
    // Bytes after the header up to the bits: the three kBiBitfields masks of
    // a 40-byte header, then the colour table as stored.
    size_t colorBytes = 0;
    uint32_t colorCount = 0;   // entries in the colour table (≤ 256)
    size_t rowBytes = 0;       // BI_RGB: one stored row, padded to 4 bytes
    // Bytes of bits: BI_RGB rowBytes × height; RLE biSizeImage (0: unknown).
    size_t imageBytes = 0;
    // Resolved pixels (0x00RRGGBB) for every index the bit depth can hold;
    // indexes past the table read entry 0 (black when there is no table).
    uint32_t colors[256]{};
    // 16 and 32 bpp: red, green and blue masks (BI_RGB: 5-5-5 and 8-8-8).
    uint32_t masks[3]{};

    size_t bitsOffset() const { return headerBytes + colorBytes; }  // in a packed DIB
    size_t pixelCount() const { return size_t(width) * size_t(height); }
};

// Parses a BITMAPINFOHEADER (biSize ≥ 40) or BITMAPCOREHEADER (12 bytes) and
// its colour table from data[0, size). usage: DIB_RGB_COLORS (RGBQUAD, or
// RGBTRIPLE for core headers) or DIB_PAL_COLORS (16-bit indexes into pal;
// indexes past palCount take entry 0). Refuses unknown bit depths and
// compressions, zero or oversized dimensions and a table past the end.
bool parseDibHeader(const uint8_t* data, size_t size, UINT usage, const PALETTEENTRY* pal,
                    size_t palCount, DibHeader& out);

// The bytes of bits a header describes; bounds the calls that are given no
// size (the public API). RLE streams need biSizeImage there: without it
// the answer is 0 and nothing is decoded.
size_t dibBitsBound(const DibHeader& h);

// A decoded picture, top row first.
struct DibImage {
    Surface pixels;  // width × height, 0x00RRGGBB
    // One byte a pixel (row-major, stride = width), nonzero where the data
    // set the pixel. Empty when every pixel was set. RLE deltas and line
    // ends, and rows missing from short data, leave pixels unset; drawing
    // leaves the destination unchanged there.
    std::vector<uint8_t> written;
    int bitCount = 0;  // of the DIB it came from

    bool isWritten(int32_t x, int32_t y) const {
        return written.empty() || written[size_t(y) * size_t(pixels.width) + size_t(x)] != 0;
    }
};

// Decodes bits[0, bitsSize) as described by h into out. Short BI_RGB data
// decodes the complete rows present; an RLE stream stops at its end-of-
// bitmap code, at the end of the data or at the first code that would leave
// the picture (runs past the end of a row are cut). Unset pixels hold
// colour index 0. Returns false when no memory could be had, or for a
// picture above kDibLenientPixels without complete BI_RGB data.
// rowsDecoded (optional) receives the number of stored rows fully present
// (BI_RGB) or touched (RLE).
bool decodeDibBits(const DibHeader& h, const uint8_t* bits, size_t bitsSize, DibImage& out,
                   int32_t* rowsDecoded = nullptr);

// A packed DIB: header, colour table and bits in one block (metafile
// records, DIB pattern brushes, BMP files without their file header).
bool decodePackedDib(const uint8_t* data, size_t size, UINT usage, const PALETTEENTRY* pal,
                     size_t palCount, DibImage& out, DibHeader* header = nullptr);

// ---- Drawing (used by the public calls and by metafile playback) ----------

// Draws the image rectangle (xs, ys, ws, hs) — image coordinates, top row 0
// — into the logical rectangle (x, y, w, h) of dc with the ternary raster
// operation rop, as StretchBlt from a memory DC holding the image would
// (stretch mode, clip, mirroring by negative extents, pattern = dc's brush).
// Unset pixels (see DibImage::written) leave the destination alone.
bool blitDibImage(HDC dc, int x, int y, int w, int h, const DibImage& img, int xs, int ys,
                  int ws, int hs, DWORD rop);

// StretchDIBits on a packed DIB of known size. (xs, ys) counts from the
// DIB's origin. Returns the number of scan lines drawn (0 on failure).
// DIB_PAL_COLORS indexes the palette selected into dc.
int stretchPackedDib(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                     const uint8_t* packed, size_t size, UINT usage, DWORD rop);

// SetDIBitsToDevice on a packed DIB of known size: the bits hold `scans`
// stored rows starting at stored row startScan. Returns the rows set.
int setPackedDibToDevice(HDC dc, int x, int y, int w, int h, int xs, int ys, UINT startScan,
                         UINT scans, const uint8_t* packed, size_t size, UINT usage);

// A BS_DIBPATTERN brush from a packed DIB of known size: its first 8×8
// pixels, tiled when smaller. DIB_PAL_COLORS indexes pal (0: the default
// palette). 0 on malformed data.
HBRUSH createPackedDibPatternBrush(const uint8_t* packed, size_t size, UINT usage,
                                   HPALETTE pal = 0);

// A bitmap (monochrome when mono: nearest of black and white, else colour)
// holding the image. 0 when out of memory or handles.
HBITMAP bitmapFromDibImage(const DibImage& img, bool mono);

}  // namespace w16
