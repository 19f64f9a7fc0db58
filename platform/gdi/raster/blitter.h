// The blitter: the only code that writes pixels for pens, brushes and text.
// Primitives produce spans in surface coordinates; the blitter clips them to
// the DC's effective clip region and applies the binary raster operation.
//
// Sources: a solid pixel, or an 8×8 pattern (hatched and pattern brushes)
// aligned to the surface with the brush origin.
#pragma once

#include <cstdint>

#include "gdi/raster/surface.h"
#include "gdi/region.h"

namespace w16 {

// dst' = rop2(pen, dst), for the sixteen R2_ codes (1…16).
inline uint32_t applyRop2(int rop2, uint32_t p, uint32_t d) {
    switch (rop2) {
        case 1: return 0;                  // R2_BLACK
        case 2: return ~(p | d);           // R2_NOTMERGEPEN
        case 3: return ~p & d;             // R2_MASKNOTPEN
        case 4: return ~p;                 // R2_NOTCOPYPEN
        case 5: return p & ~d;             // R2_MASKPENNOT
        case 6: return ~d;                 // R2_NOT
        case 7: return p ^ d;              // R2_XORPEN
        case 8: return ~(p & d);           // R2_NOTMASKPEN
        case 9: return p & d;              // R2_MASKPEN
        case 10: return ~(p ^ d);          // R2_NOTXORPEN
        case 11: return d;                 // R2_NOP
        case 12: return ~p | d;            // R2_MERGENOTPEN
        case 14: return p | ~d;            // R2_MERGEPENNOT
        case 15: return p | d;             // R2_MERGEPEN
        case 16: return 0xFFFFFFFFu;       // R2_WHITE
        default: return p;                 // R2_COPYPEN
    }
}

struct PatternSource {
    uint32_t pixels[64];  // 8×8, row-major
    int32_t originX = 0, originY = 0;  // brush origin in surface coordinates
};

class Blitter {
public:
    // clip: in surface coordinates, already limited to the surface; nullptr
    // means the whole surface.
    Blitter(Surface& s, const Region* clip, int rop2, uint32_t pixel);

    void setPixelValue(uint32_t pixel) { pixel_ = s_.monochrome ? monoPixel(pixel) : pixel; }
    void setPattern(const PatternSource* pattern) { pattern_ = pattern; }
    void setRop2(int rop2) { rop2_ = rop2; }
    uint32_t pixelValue() const { return pixel_; }
    Surface& surface() { return s_; }
    const IRect& clipBounds() const { return clipBounds_; }

    // [x0, x1) on row y. Callers need not clip.
    void hspan(int32_t y, int32_t x0, int32_t x1);
    void pixel(int32_t x, int32_t y);
    // [x0, x1) × [y0, y1).
    void rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // A span whose pixels take colours from src (one per pixel, already
    // resolved); used by text and blits that go through the clip.
    void hspanColors(int32_t y, int32_t x0, int32_t x1, const uint32_t* src);
    // Coverage mask for one row: pixels whose mask byte is nonzero are
    // painted with the current source.
    void hspanMask(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask);

    // Device-space writer for one span already inside the surface and the
    // clip. Callers must do clipping.
    void spanUnclipped(int32_t y, int32_t x0, int32_t x1);

private:
    // One row's pixels [x0, x1) from the source; no clipping, no dirty mark.
    void fillRow(int32_t y, int32_t x0, int32_t x1);
    template <typename Fn>
    void forEachClipSpan(int32_t y, int32_t x0, int32_t x1, Fn&& fn);

    Surface& s_;
    const Region* clip_;
    IRect clipBounds_;
    int rop2_;
    uint32_t pixel_;
    const PatternSource* pattern_ = nullptr;
    // Band cursor: rows are mostly visited in order, so remember where the
    // last row's band started.
    size_t bandHint_ = 0;
};

}  // namespace w16
