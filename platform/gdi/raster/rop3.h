// Ternary raster operations and the block-transfer engine behind PatBlt,
// BitBlt, StretchBlt and the DIB calls.
//
// A ROP3 code's bits 16–23 are an 8-bit truth table: bit (P·4 + S·2 + D)
// is the result for pattern bit P, source bit S and destination bit D. It
// is applied bitwise to the 24-bit RGB pixel values.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/dc.h"

namespace w16 {

inline uint8_t rop3Code(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
// Whether the result depends on the source / pattern / destination at all.
inline bool rop3UsesSource(uint8_t r) { return ((r >> 2) & 0x33) != (r & 0x33); }
inline bool rop3UsesPattern(uint8_t r) { return ((r >> 4) & 0x0F) != (r & 0x0F); }
inline bool rop3UsesDest(uint8_t r) { return ((r >> 1) & 0x55) != (r & 0x55); }

// The truth table spread into one all-ones / all-zeros word per minterm, so
// evaluation is a few ANDs and ORs.
struct Rop3 {
    uint32_t m[8];
    explicit Rop3(uint8_t r) {
        for (int i = 0; i < 8; ++i) m[i] = (r >> i) & 1 ? 0xFFFFFFu : 0u;
    }
    uint32_t operator()(uint32_t p, uint32_t s, uint32_t d) const {
        uint32_t nd = ~d;
        uint32_t f00 = (nd & m[0]) | (d & m[1]);
        uint32_t f01 = (nd & m[2]) | (d & m[3]);
        uint32_t f10 = (nd & m[4]) | (d & m[5]);
        uint32_t f11 = (nd & m[6]) | (d & m[7]);
        uint32_t f0 = (~s & f00) | (s & f01);
        uint32_t f1 = (~s & f10) | (s & f11);
        return (~p & f0) | (p & f1);
    }
};

inline uint32_t applyRop3(uint8_t r, uint32_t p, uint32_t s, uint32_t d) { return Rop3(r)(p, s, d); }

// The pattern of a DC's brush as block transfers see it: hatches are
// always opaque (gaps in the background colour), monochrome pattern
// brushes take the text and background colours. Pixels are made black or
// white for monochrome targets.
struct BlitPattern {
    bool none = true;   // null brush (or no brush): operations using P draw nothing
    bool solid = true;
    uint32_t color = 0;
    uint32_t pixels[64]{};  // 8×8, row-major
    int32_t orgX = 0, orgY = 0;  // pattern origin, surface coordinates

    uint32_t at(int32_t x, int32_t y) const {
        return solid ? color : pixels[(((y - orgY) & 7) << 3) | ((x - orgX) & 7)];
    }
};
BlitPattern blitPatternOf(DC& dc);

// How source pixels become destination pixels before the operation.
enum class SourceConvert : uint8_t {
    None,
    MonoToColor,  // black → fg, white → bg (destination's text and background colours)
    ColorToMono,  // srcBk (source's background colour) → white, all else black
    Nearest,      // nearest of black and white (DIBs into monochrome targets)
};

struct BlitSource {
    const Surface* surface = nullptr;  // nullptr: the operation has no source
    // Optional: one byte a pixel (stride = surface width); zero bytes mark
    // pixels that leave the destination unchanged.
    const std::vector<uint8_t>* written = nullptr;
    SourceConvert convert = SourceConvert::None;
    uint32_t fg = 0, bg = 0xFFFFFF;
    uint32_t srcBk = 0xFFFFFF;
};

// A rectangle in surface coordinates with signed extents: (x, y) is one
// corner, (x + w, y + h) the opposite one. Opposite signs of the
// destination's and source's extents along an axis mirror along it.
struct BlitRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// A logical rectangle of a DC as signed extents in its surface coordinates.
inline BlitRect logicalToSurface(const DC& d, int32_t x, int32_t y, int32_t w, int32_t h) {
    IPoint a = d.toDevice(x, y), b = d.toDevice(x + w, y + h);
    return BlitRect{a.x + d.originX, a.y + d.originY, b.x - a.x, b.y - a.y};
}

// The one block transfer. dst rectangle on dc's surface, clipped to its
// effective clip; src rectangle on src.surface (ignored when the operation
// does not use a source). Different sizes stretch by nearest-neighbour
// sampling; when shrinking, BLACKONWHITE / WHITEONBLACK merge the dropped
// pixels by AND / OR, other modes drop them. Destination pixels whose
// source pixel lies outside the source surface are left alone.
void rop3Transfer(DC& dc, const BlitRect& dst, const BlitSource& src, const BlitRect& srcRect,
                  uint8_t rop, int stretchMode);

}  // namespace w16
