// The reference stroker: the line rules written out plainly, one pixel at a
// time, over a plain pixel buffer. Tests and benchmarks hold the real
// stroker against it; it is slow on purpose and shares no code with it.
//
// Rules (the same as gdi/raster/line.h and stroke_wide.cpp):
// - 1-pixel line p0 → p1: n = max(|dx|, |dy|) pixels, i = 0 … n−1, pixel i
//   is i steps from p0 along the major axis (x when |dx| ≥ |dy|) and
//   floor((2·i·d + n) / (2·n)) across it (d: signed minor delta).
// - Styled pens: step i of the stroke is a dash or a gap pixel by its
//   pattern position (phase + i); dash wins over gap; gaps are painted in
//   the background colour only when opaque.
// - Wide pens (w > 1): pixel (x, y) is painted when its centre lies within
//   w/2 of a segment; the segments join the centres of the points' pixels
//   (odd w) or their top-left corners (even w). Round caps and joins.
// - Each pixel is painted once per call.
#pragma once

#include <cstdint>

#include "gdi/geometry.h"

namespace w16::ref {

struct Canvas {
    uint32_t* pixels = nullptr;
    int32_t width = 0, height = 0, stride = 0;  // stride in pixels
};

struct ThinPen {
    int style = 0;  // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT
    uint32_t color = 0;  // 0x00RRGGBB
    uint32_t bkColor = 0xFFFFFF;
    bool opaque = true;
    int rop2 = 13;  // R2_COPYPEN
};

// Pixel i (0 ≤ i < lineSteps) of the 1-pixel line from p0 to p1.
IPoint linePixel(IPoint p0, IPoint p1, int64_t i);
// Whether pattern step `step` of a style is a dash (solid styles: always).
bool dashAt(int style, int64_t step);

// One stroke call with a 1-pixel pen (LineTo: two points; Polyline; closed
// adds the segment back to the first point). Only pixels inside `clip` (and
// the canvas) change. Returns the phase after the stroke, modulo 120.
int32_t strokeThin(Canvas& canvas, const IRect& clip, const ThinPen& pen, const IPoint* pts,
                   int count, bool closed, int32_t phase);

// Whether the centre of pixel (x, y) is within w/2 of the segment a → b, as
// placed by the wide-pen rule.
bool wideCovers(IPoint a, IPoint b, int32_t width, int32_t x, int32_t y);
// One stroke call with a solid pen of width w > 1.
void strokeWide(Canvas& canvas, const IRect& clip, int32_t width, uint32_t color, int rop2,
                const IPoint* pts, int count, bool closed);

}  // namespace w16::ref
