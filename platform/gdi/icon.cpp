// Icon drawing: dst = (dst AND mask) XOR image, at the picture's own pixel
// size, through the DC's clip.
#include "gdi/icon.h"

#include <algorithm>

namespace w16 {

// Blends the picture straight into the surface's pixels, placing it at the DC origin, cutting it
// to the clip's bounds and walking the clip rectangle by rectangle.
void drawIconImage(DC& dc, int32_t x, int32_t y, const IconImage& icon) {
    if (!dc.surface || !dc.surface->pixels || !icon.image.pixels) return;
    Surface& ds = *dc.surface;
    const bool hasMask = icon.mask.pixels != nullptr;
    // The smaller size wins, so neither picture is read past its edge.
    const int32_t w = hasMask ? std::min(icon.image.width, icon.mask.width) : icon.image.width;
    const int32_t h = hasMask ? std::min(icon.image.height, icon.mask.height) : icon.image.height;
    const int32_t ox = clampCoord(int64_t(x) + dc.originX), oy = clampCoord(int64_t(y) + dc.originY);
    const IRect area{ox, oy, ox + w, oy + h};
    const Region& clip = dc.effectiveClip();
    const IRect box = area.intersect(clip.bounds());
    if (box.empty()) return;
    const bool mono = ds.monochrome;
    for (const IRect& r : clip.rects()) {
        IRect c = r.intersect(box);
        if (c.empty()) continue;
        for (int32_t py = c.top; py < c.bottom; ++py) {
            uint32_t* dst = ds.row(py);
            const uint32_t* img = icon.image.row(py - oy);
            const uint32_t* msk = hasMask ? icon.mask.row(py - oy) : nullptr;
            for (int32_t px = c.left; px < c.right; ++px) {
                // Without a mask m is 0 and the image replaces the destination. Mask 0xFFFFFF with
                // image 0 keeps the destination; with image 0xFFFFFF it inverts it.
                uint32_t m = msk ? msk[px - ox] : 0u;
                uint32_t v = ((dst[px] & m) ^ img[px - ox]) & 0xFFFFFFu;
                dst[px] = mono ? monoPixel(v) : v;
            }
        }
    }
    // One box covers all clip rectangles, including gaps between them that were not painted.
    ds.markDirty(box);
}

}  // namespace w16
