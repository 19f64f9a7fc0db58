// DIB headers and pixel decoding: BI_RGB rows of every depth, colour
// masks, and the two run-length encodings.
#include "gdi/dib.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace w16 {
namespace {

// Turns a DIB header and its stored rows into a picture of 0x00RRGGBB pixels held top row first.
// Parsing comes first: it checks sizes, resolves the colour table to pixels and settles the
// channel masks, and the decoders then index by those fields without checking them again. Decoding
// fills the picture with colour 0 and hands the bits to the plain-row or the run-length decoder.
// Both flip bottom-up rows as they write and keep a per-pixel map of what the data set, which
// stays empty when nothing is missing. Multi-byte fields are copied out bytewise, since packed
// data may be unaligned.
uint16_t rd16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
uint32_t rd32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t rgbPixel(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// One colour channel of a mask, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0, bits = 0;

    // Finds the lowest set bit, then counts the unbroken run of ones above it. For 0x03E0 that
    // gives shift 5 and bits 5. A zero mask has to return early, because the search for a set bit
    // would not end.
    explicit Channel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        uint32_t v = m >> shift;
        while (bits < 32 && ((v >> bits) & 1)) ++bits;
    }
    uint32_t operator()(uint32_t px) const {
        if (!bits) return 0;
        uint32_t v = (px & mask) >> shift;
        // A channel of eight bits or more keeps its top eight: a 10-bit 1023 becomes 1023 >> 2 =
        // 255.
        if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
        // Replicate the high bits so that full scale maps to 255.
        uint32_t out = 0;
        int filled = 0;
        // Appends copies of the value until at least eight bits are there, then drops the surplus
        // low ones. A 5-bit 16 gives 16 << 5 | 16 = 528 with 10 bits filled, and 528 >> 2 = 132.
        while (filled < 8) {
            out = (out << bits) | v;
            filled += bits;
        }
        return (out >> (filled - 8)) & 0xFF;
    }
};

// Converts one stored row of h.width pixels. The caller guarantees that the row's bytes are
// present, and ch is read only for 16 bpp and for 32 bpp with unusual masks. Palette depths index
// h.colors unchecked, which holds because all 256 entries are filled by the parser.
void decodeRow(const DibHeader& h, const uint8_t* src, uint32_t* dst, const Channel* ch) {
    const int32_t w = h.width;
    switch (h.bitCount) {
        case 1:
            // The leftmost pixel is the high bit of its byte: x = 10 reads byte 1, shifted right
            // by 5.
            for (int32_t x = 0; x < w; ++x) dst[x] = h.colors[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int32_t x = 0; x < w; ++x)
                dst[x] = h.colors[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
            break;
        case 8:
            for (int32_t x = 0; x < w; ++x) dst[x] = h.colors[src[x]];
            break;
        case 16:
            for (int32_t x = 0; x < w; ++x) {
                uint32_t v = rd16(src + 2 * x);
                dst[x] = rgbPixel(ch[0](v), ch[1](v), ch[2](v));
            }
            break;
        case 24:
            for (int32_t x = 0; x < w; ++x)
                dst[x] = rgbPixel(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            // With the usual 8-8-8 masks the stored value already is the pixel once its top byte
            // is cleared, so the per-channel work is skipped.
            if (h.masks[0] == 0xFF0000u && h.masks[1] == 0xFF00u && h.masks[2] == 0xFFu) {
                for (int32_t x = 0; x < w; ++x) dst[x] = rd32(src + 4 * x) & 0xFFFFFFu;
            } else {
                for (int32_t x = 0; x < w; ++x) {
                    uint32_t v = rd32(src + 4 * x);
                    dst[x] = rgbPixel(ch[0](v), ch[1](v), ch[2](v));
                }
            }
            break;
    }
}

// Decodes the complete rows found in n bytes and returns their number. Rows that are missing keep
// the fill colour and are marked as unset.
int32_t decodeRgb(const DibHeader& h, const uint8_t* bits, size_t n, DibImage& out) {
    const size_t pixelBytes = (size_t(h.width) * size_t(h.bitCount) + 7) / 8;
    int32_t rows = 0;
    // The last row may lack its padding, so only pixelBytes are demanded of it. Three pixels at 24
    // bpp use 9 bytes in a 12-byte row: 21 bytes hold (21 - 9) / 12 + 1 = 2 rows, while 20 bytes
    // hold one.
    if (n >= pixelBytes)
        rows = static_cast<int32_t>(std::min<size_t>(size_t(h.height), (n - pixelBytes) / h.rowBytes + 1));
    const Channel ch[3] = {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2])};
    for (int32_t r = 0; r < rows; ++r) {
        int32_t y = h.topDown ? r : h.height - 1 - r;
        decodeRow(h, bits + size_t(r) * h.rowBytes, out.pixels.row(y), ch);
    }
    // The map is built only when rows are missing. An empty map means that every pixel was set, so
    // a full picture costs no extra memory.
    if (rows < h.height) {
        out.written.assign(h.pixelCount(), 0);
        for (int32_t r = 0; r < rows; ++r) {
            int32_t y = h.topDown ? r : h.height - 1 - r;
            std::fill_n(out.written.begin() + ptrdiff_t(size_t(y) * size_t(h.width)), h.width, 1);
        }
    }
    return rows;
}

// Both run-length encodings: pairs (count, value) draw runs; (0, 0) ends a
// line, (0, 1) the bitmap, (0, 2, dx, dy) moves, (0, n ≥ 3) starts n
// literal pixels padded to a word.
int32_t decodeRle(const DibHeader& h, const uint8_t* bits, size_t n, DibImage& out) {
    const bool four = h.compression == BI_RLE4;
    const int32_t w = h.width, hgt = h.height;
    out.written.assign(h.pixelCount(), 0);
    // r counts stored rows from the bottom, which put() turns into picture rows; the parser
    // refuses top-down run-length data. lastRow stays -1 until a pixel is drawn, so a stream that
    // draws nothing returns 0.
    int32_t x = 0, r = 0, lastRow = -1;
    auto put = [&](int32_t px, uint8_t index) {
        int32_t y = hgt - 1 - r;
        out.pixels.row(y)[px] = h.colors[index];
        out.written[size_t(y) * size_t(w) + size_t(px)] = 1;
        lastRow = r;
    };
    size_t p = 0;
    while (p + 2 <= n && r < hgt) {
        uint8_t count = bits[p], value = bits[p + 1];
        p += 2;
        if (count) {
            // A run is cut at the right edge and x stops at w. It does not wrap: the following
            // pixels of that line are dropped until an end-of-line code or a move sets the
            // position again.
            int32_t end = std::min<int32_t>(w, x + count);
            for (int32_t i = 0; x + i < end; ++i)
                put(x + i, four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            x = std::min<int32_t>(w, x + count);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++r;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (p + 2 > n) break;
            int32_t dx = bits[p], dy = bits[p + 1];
            p += 2;
            // A move can only go right and up, as both offsets are unsigned bytes. Landing on x =
            // w is allowed, since nothing can be drawn there, but a row outside the picture ends
            // the stream.
            if (r + dy >= hgt || x + dx > w) break;
            x += dx;
            r += dy;
        } else {
            // Two 4-bit pixels share a byte, so 5 literals take 3 bytes. The whole literal block
            // must be present before any of it is drawn.
            size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            if (bytes > n - p) break;
            int32_t end = std::min<int32_t>(w, x + value);
            for (int32_t i = 0; x + i < end; ++i) {
                uint8_t b = bits[p + size_t(four ? i / 2 : i)];
                put(x + i, four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            x = std::min<int32_t>(w, x + value);
            // Skips the pad byte that follows an odd byte count, 3 becoming 4. If that pad is
            // missing at the end of the data, p passes n by one and the loop condition ends the
            // decoding.
            p += (bytes + 1) & ~size_t(1);
        }
    }
    if (std::find(out.written.begin(), out.written.end(), 0) == out.written.end())
        out.written.clear();
    return lastRow + 1;
}

}  // namespace

// On false, out may already be partly filled and must not be used. Dimensions are held in 64 bits,
// so negating the smallest 32-bit height and multiplying width by height cannot overflow.
bool parseDibHeader(const uint8_t* data, size_t size, UINT usage, const PALETTEENTRY* pal,
                    size_t palCount, DibHeader& out) {
    out = DibHeader{};
    if (!data || size < 4 || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
    const uint32_t hs = rd32(data);
    int64_t width, height;
    unsigned planes, bpp;
    uint32_t compression = BI_RGB, sizeImage = 0;
    uint64_t count, entry;
    size_t maskBytes = 0;
    if (hs == sizeof(BITMAPCOREHEADER)) {
        if (size < hs) return false;
        width = rd16(data + 4);
        height = rd16(data + 6);
        planes = rd16(data + 8);
        bpp = rd16(data + 10);
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
        count = bpp <= 8 ? uint64_t(1) << bpp : 0;
        entry = usage == DIB_PAL_COLORS ? 2 : 3;
    } else if (hs >= sizeof(BITMAPINFOHEADER) && hs <= size) {
        width = int32_t(rd32(data + 4));
        height = int32_t(rd32(data + 8));
        planes = rd16(data + 12);
        bpp = rd16(data + 14);
        compression = rd32(data + 16);
        sizeImage = rd32(data + 20);
        uint32_t clrUsed = rd32(data + 32);
        switch (bpp) {
            case 1: case 4: case 8: case 16: case 24: case 32: break;
            default: return false;
        }
        count = clrUsed ? clrUsed : bpp <= 8 ? uint64_t(1) << bpp : 0;
        entry = usage == DIB_PAL_COLORS ? 2 : 4;
        if (height < 0) {
            out.topDown = true;
            height = -height;
        }
        switch (compression) {
            case BI_RGB: break;
            case BI_RLE8: if (bpp != 8 || out.topDown) return false; break;
            case BI_RLE4: if (bpp != 4 || out.topDown) return false; break;
            case kBiBitfields: {
                if (bpp != 16 && bpp != 32) return false;
                // A header of 52 bytes or more contains the masks at offset 40. A shorter one is
                // followed by them, and those 12 bytes then count as part of the colour data, so
                // that the table and the bits are found behind them.
                size_t at = hs >= 52 ? 40 : hs;
                if (hs < 52) {
                    maskBytes = 12;
                    if (size - hs < 12) return false;
                }
                for (int i = 0; i < 3; ++i) out.masks[i] = rd32(data + at + 4 * i);
                break;
            }
            default: return false;
        }
    } else {
        return false;
    }
    if (planes != 1 || width <= 0 || height <= 0 || width * height > kDibMaxPixels) return false;
    const uint64_t tableBytes = count * entry;
    // The subtraction cannot wrap: both header branches made sure that hs fits in size, and the
    // mask branch that 12 more bytes follow. Passing here also keeps bitsOffset() within size.
    if (tableBytes > size - hs - maskBytes) return false;

    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.bitCount = static_cast<int>(bpp);
    out.compression = compression;
    out.headerBytes = hs;
    // The table counts at its full stored length, even beyond 256 entries, because the bits start
    // after all of it. Only colorCount is capped.
    out.colorBytes = maskBytes + static_cast<size_t>(tableBytes);
    out.colorCount = static_cast<uint32_t>(std::min<uint64_t>(count, 256));
    // Rounds the row up to whole 32-bit units: 3 pixels at 24 bpp are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    out.rowBytes = static_cast<size_t>(((uint64_t(width) * bpp + 31) / 32) * 4);
    out.imageBytes = compression == BI_RLE8 || compression == BI_RLE4
                         ? sizeImage
                         : out.rowBytes * static_cast<size_t>(height);
    if (compression == BI_RGB && bpp == 16) {
        out.masks[0] = 0x7C00u;
        out.masks[1] = 0x03E0u;
        out.masks[2] = 0x001Fu;
    } else if (compression == BI_RGB && bpp == 32) {
        out.masks[0] = 0xFF0000u;
        out.masks[1] = 0xFF00u;
        out.masks[2] = 0xFFu;
    }
    if (bpp <= 8) {
        // Only the entries the depth can index are read.
        const uint32_t used = std::min<uint32_t>(out.colorCount, 1u << bpp);
        const uint8_t* t = data + hs + maskBytes;
        for (uint32_t i = 0; i < used; ++i) {
            if (usage == DIB_PAL_COLORS) {
                uint16_t index = rd16(t + 2 * i);
                // Without a palette the entries stay 0, which is black.
                if (palCount && pal) {
                    const PALETTEENTRY& e = pal[index < palCount ? index : 0];
                    out.colors[i] = rgbPixel(e.peRed, e.peGreen, e.peBlue);
                }
            } else {
                const uint8_t* q = t + entry * i;
                out.colors[i] = rgbPixel(q[2], q[1], q[0]);
            }
        }
        // Pixel data may hold indexes beyond a short table. With 20 entries at 8 bpp, indexes 20
        // to 255 read entry 0, and the decoders need no range check.
        for (uint32_t i = used; i < 256; ++i) out.colors[i] = out.colors[0];
    }
    return true;
}

size_t dibBitsBound(const DibHeader& h) { return h.imageBytes; }

bool decodeDibBits(const DibHeader& h, const uint8_t* bits, size_t bitsSize, DibImage& out,
                   int32_t* rowsDecoded) {
    if (rowsDecoded) *rowsDecoded = 0;
    out.written.clear();
    out.bitCount = h.bitCount;
    // Null bits count as no data: a picture small enough for lenient decoding still succeeds, with
    // every pixel unset and 0 rows reported.
    if (!bits) bitsSize = 0;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    if (int64_t(h.pixelCount()) > kDibLenientPixels) {
        // The last row is again accepted without its padding, matching how decodeRgb counts rows.
        if (rle || bitsSize < h.rowBytes * size_t(h.height - 1) + (size_t(h.width) * h.bitCount + 7) / 8)
            return false;
    }
    if (h.width <= 0 || h.height <= 0) return false;
    // The fill must come before decoding, as both decoders write only the pixels the data covers.
    // Above 8 bpp there is no table to resolve and colors[0] is 0.
    out.pixels.resize(h.width, h.height, h.colors[0]);
    if (!out.pixels.pixels) return false;
    try {
        int32_t rows = rle ? decodeRle(h, bits, bitsSize, out) : decodeRgb(h, bits, bitsSize, out);
        if (rowsDecoded) *rowsDecoded = rows;
    } catch (const std::bad_alloc&) {
        // Building the map can run out of memory after the pixels were allocated, so both are
        // dropped and no half-decoded picture is left behind.
        out.pixels.resize(0, 0);
        out.written.clear();
        return false;
    }
    return true;
}

bool decodePackedDib(const uint8_t* data, size_t size, UINT usage, const PALETTEENTRY* pal,
                     size_t palCount, DibImage& out, DibHeader* header) {
    DibHeader h;
    if (!parseDibHeader(data, size, usage, pal, palCount, h)) return false;
    // The header is handed out before the bits are decoded, so it is filled in even if decoding
    // then fails.
    if (header) *header = h;
    size_t off = h.bitsOffset();
    return decodeDibBits(h, data + off, size - off, out);
}

}  // namespace w16
