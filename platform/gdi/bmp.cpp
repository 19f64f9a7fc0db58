// Windows BMP files: a 14-byte file header (optional in memory) in front of
// a packed DIB, loaded as a bitmap compatible with the screen. One bit per
// pixel files become monochrome bitmaps.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "gdi/dc.h"
#include "gdi/dib.h"

namespace w16 {
namespace {

// Files above this are refused before reading (the largest picture at
// 32 bits a pixel plus headers).
constexpr long kMaxFileBytes = long((kDibMaxPixels * 4) + (1 << 16));

HBITMAP loadBmp(const uint8_t* data, size_t size) {
    if (!data || size < 4) return 0;
    size_t dibAt = 0, bitsAt = 0;
    if (size >= sizeof(BITMAPFILEHEADER) && data[0] == 'B' && data[1] == 'M') {
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, data, sizeof fh);
        dibAt = sizeof fh;
        bitsAt = fh.bfOffBits;
    }
    DibHeader h;
    if (!parseDibHeader(data + dibAt, size - dibAt, DIB_RGB_COLORS, nullptr, 0, h)) return 0;
    const size_t tableEnd = dibAt + h.bitsOffset();
    // bfOffBits 0 means "right after the colour table"; otherwise it may
    // leave a gap but must not point into the headers or past the end.
    if (bitsAt == 0) bitsAt = tableEnd;
    if (bitsAt < tableEnd || bitsAt > size) return 0;
    size_t bitsSize = size - bitsAt;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    if (rle && h.imageBytes) bitsSize = std::min(bitsSize, h.imageBytes);
    DibImage img;
    int32_t rows = 0;
    if (!decodeDibBits(h, data + bitsAt, bitsSize, img, &rows) || rows == 0) return 0;
    return bitmapFromDibImage(img, h.bitCount == 1);
}

}  // namespace
}  // namespace w16

using namespace w16;

HBITMAP W16LoadBMPMemory(const void* data, DWORD size) {
    return loadBmp(static_cast<const uint8_t*>(data), size);
}

HBITMAP W16LoadBMPFile(LPCSTR path) {
    if (!path) return 0;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::vector<uint8_t> data;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long len = ok ? std::ftell(f) : -1;
    ok = ok && len > 0 && len <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        try {
            data.resize(size_t(len));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    ok = ok && std::fread(data.data(), 1, data.size(), f) == data.size();
    std::fclose(f);
    if (!ok) return 0;
    return loadBmp(data.data(), data.size());
}
