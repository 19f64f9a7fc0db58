// A pixel surface: 32 bits a pixel, 0x00RRGGBB. Bitmaps, window surfaces and
// printer pages are all surfaces; the rasterizer writes nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/geometry.h"

namespace w16 {

struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // pixels per row
    uint32_t* pixels = nullptr;
    std::vector<uint32_t> storage;
    // A monochrome bitmap keeps 32-bit pixels but only ever holds black
    // (0x000000) and white (0xFFFFFF).
    bool monochrome = false;
    // Bounds of what was drawn since the presenter last looked.
    IRect dirty;
    // Some windows keep their pixels apart until they are looked at (see
    // the window manager's scroll backings): whoever reads a surface's
    // pixels calls sync() first. Properties of the surface, not of its
    // pixels: takeFrom leaves them.
    void (*syncHook)(Surface*) = nullptr;
    bool syncPending = false;
    void sync() {
        if (syncPending && syncHook) syncHook(this);
    }

    Surface() = default;
    Surface(int32_t w, int32_t h, uint32_t fill = 0) { resize(w, h, fill); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Returns false (and leaves the surface empty) when memory runs out.
    bool resize(int32_t w, int32_t h, uint32_t fill = 0);
    uint32_t* row(int32_t y) { return pixels + static_cast<intptr_t>(y) * stride; }
    const uint32_t* row(int32_t y) const { return pixels + static_cast<intptr_t>(y) * stride; }
    IRect bounds() const { return IRect{0, 0, width, height}; }
    // Takes the pixels of src, which is left empty: surfaces do not copy.
    void takeFrom(Surface& src) {
        storage.swap(src.storage);
        width = src.width;
        height = src.height;
        stride = src.stride;
        monochrome = src.monochrome;
        pixels = storage.empty() ? nullptr : storage.data();
        src.storage.clear();
        src.pixels = nullptr;
        src.width = src.height = src.stride = 0;
    }
    void markDirty(const IRect& r) { dirty = dirty.unite(r.intersect(bounds())); }
};

inline uint32_t colorrefToPixel(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t pixelToColorref(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// The nearer of black and white, for monochrome targets.
inline uint32_t monoPixel(uint32_t p) {
    unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 384 ? 0xFFFFFFu : 0u;
}

}  // namespace w16
