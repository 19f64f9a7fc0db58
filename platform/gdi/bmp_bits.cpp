// Device-dependent bitmap bits: GetBitmapBits and SetBitmapBits.
//
// Formats, rows from the top: monochrome bitmaps use 1 bit a pixel, most
// significant bit first, 1 = white, each row padded to 16 bits; colour
// bitmaps use 4 bytes a pixel, blue, green, red and an unused byte (the
// surface's own 0x00RRGGBB words in little-endian order).
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/dc.h"

namespace w16 {
namespace {

size_t rowBytesOf(const BitmapObj& b) {
    return b.surface.monochrome ? ((size_t(b.surface.width) + 15) / 16) * 2
                                : size_t(b.surface.width) * 4;
}

}  // namespace
}  // namespace w16

using namespace w16;

LONG GetBitmapBits(HBITMAP bmp, LONG bytes, void* bits) {
    BitmapObj* b = bitmapObj(bmp);
    if (!b || !bits || bytes <= 0 || !b->surface.pixels) return 0;
    const Surface& s = b->surface;
    const size_t stride = rowBytesOf(*b);
    const size_t total = std::min(stride * size_t(s.height), size_t(bytes));
    auto* out = static_cast<uint8_t*>(bits);
    std::vector<uint8_t> row(stride);
    for (int32_t y = 0; size_t(y) * stride < total; ++y) {
        const uint32_t* px = s.row(y);
        if (s.monochrome) {
            std::fill(row.begin(), row.end(), 0);
            for (int32_t x = 0; x < s.width; ++x)
                if (px[x] & 0xFFFFFFu) row[size_t(x) >> 3] |= uint8_t(0x80 >> (x & 7));
        } else {
            for (int32_t x = 0; x < s.width; ++x) {
                uint32_t v = px[x] & 0xFFFFFFu;
                std::memcpy(&row[size_t(x) * 4], &v, 4);
            }
        }
        size_t n = std::min(stride, total - size_t(y) * stride);
        std::memcpy(out + size_t(y) * stride, row.data(), n);
    }
    return static_cast<LONG>(total);
}

LONG SetBitmapBits(HBITMAP bmp, DWORD bytes, const void* bits) {
    BitmapObj* b = bitmapObj(bmp);
    if (!b || !bits || bytes == 0 || !b->surface.pixels) return 0;
    Surface& s = b->surface;
    const size_t stride = rowBytesOf(*b);
    const size_t total = std::min<size_t>(stride * size_t(s.height), bytes);
    const auto* in = static_cast<const uint8_t*>(bits);
    // Whole pixels only: a partial last row sets the pixels it covers.
    for (int32_t y = 0; size_t(y) * stride < total; ++y) {
        const uint8_t* row = in + size_t(y) * stride;
        size_t have = std::min(stride, total - size_t(y) * stride);
        uint32_t* px = s.row(y);
        if (s.monochrome) {
            int32_t n = static_cast<int32_t>(std::min<size_t>(size_t(s.width), have * 8));
            for (int32_t x = 0; x < n; ++x)
                px[x] = (row[size_t(x) >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFu : 0u;
        } else {
            int32_t n = static_cast<int32_t>(have / 4);
            for (int32_t x = 0; x < n; ++x) {
                uint32_t v;
                std::memcpy(&v, row + size_t(x) * 4, 4);
                px[x] = v & 0xFFFFFFu;
            }
        }
    }
    s.markDirty(s.bounds());
    return static_cast<LONG>(total);
}
