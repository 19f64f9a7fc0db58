// PNG output of DCs and bitmaps, and PNG input for tests, through
// libpng's simplified interface.
#include "gdi/png.h"

#include <png.h>

#include <cstring>
#include <new>
#include <vector>

#include "gdi/dc.h"

namespace w16 {

// Copies the clipped rectangle into a tightly packed buffer and hands it to libpng in one call, so
// a rectangle partly off the surface gives a smaller image, not a padded one.
bool savePNG(const Surface& s, const IRect& rect, const char* path) {
    IRect r = rect.intersect(s.bounds());
    if (!path || r.empty() || !s.pixels) return false;
    std::vector<uint8_t> rgb;
    try {
        // Widened before multiplying: 20000 × 40000 × 3 is 2.4 billion, more than int32_t holds.
        rgb.resize(size_t(r.width()) * size_t(r.height()) * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* o = rgb.data();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint32_t* px = s.row(y);
        for (int32_t x = r.left; x < r.right; ++x) {
            // 0x00112233 is written as the bytes 11, 22, 33.
            uint32_t v = px[x];
            *o++ = uint8_t(v >> 16);
            *o++ = uint8_t(v >> 8);
            *o++ = uint8_t(v);
        }
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(r.width());
    img.height = png_uint_32(r.height());
    img.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed without padding.
    bool ok = png_image_write_to_file(&img, path, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

bool loadPNG(const char* path, Surface& s) {
    if (!path) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path)) return false;
    // A 64-bit product, since 65536 × 65536 would wrap to 0 in 32 bits and pass the size check.
    const uint64_t pixels = uint64_t(img.width) * img.height;
    if (img.width == 0 || img.height == 0 || pixels > (uint64_t(1) << 28) ||
        img.width > 0x7FFFFFFFu || img.height > 0x7FFFFFFFu) {
        png_image_free(&img);
        return false;
    }
    // Blue, green, red, alpha bytes: a little-endian 0xAARRGGBB word.
    img.format = PNG_FORMAT_BGRA;
    // The old contents of s are gone from here on, even if decoding then fails.
    s.resize(int32_t(img.width), int32_t(img.height));
    if (!s.pixels) {
        png_image_free(&img);
        return false;
    }
    // The stride is counted in bytes here, four per pixel; the limit of 2^28 pixels keeps it
    // within int32_t.
    if (!png_image_finish_read(&img, nullptr, s.pixels, int32_t(s.stride * 4), nullptr)) {
        png_image_free(&img);
        // Drops any rows decoded before the error.
        s.resize(0, 0);
        return false;
    }
    // Alpha is cleared, not blended: 0x80112233 becomes 0x00112233.
    for (uint32_t& v : s.storage) v &= 0xFFFFFFu;
    s.monochrome = false;
    return true;
}

}  // namespace w16

using namespace w16;

// Memory DCs save their bitmap; window and printer DCs their device area
// on the surface they draw into.
BOOL W16SaveDCAsPNG(HDC dc, LPCSTR path) {
    DC* d = dcFromHandle(dc);
    if (!d || !d->surface) return FALSE;
    // The origin is in surface coordinates; savePNG cuts off whatever part of the device area lies
    // outside the surface.
    IRect r = d->kind == DCKind::Memory
                  ? d->surface->bounds()
                  : IRect{d->originX, d->originY, d->originX + d->devWidth, d->originY + d->devHeight};
    return savePNG(*d->surface, r, path) ? TRUE : FALSE;
}

BOOL W16SaveBitmapAsPNG(HBITMAP bmp, LPCSTR path) {
    BitmapObj* b = bitmapObj(bmp);
    if (!b) return FALSE;
    return savePNG(b->surface, b->surface.bounds(), path) ? TRUE : FALSE;
}
