// Stroking with the DC's pen: the one entry point that every outline
// (lines, polylines, polygon edges, arcs) goes through.
#pragma once

#include "gdi/dc.h"

namespace w16 {

// Strokes a polyline given in surface coordinates with the DC's selected
// pen (style, width in device units, colour, ROP2; the gaps of styled pens
// take the background colour in OPAQUE mode). Clipping is the DC's
// effective clip and never moves a pixel.
//
// A 1-pixel pen follows the line rule of gdi/raster/line.h and excludes the
// last point of the last segment; closed strokes the closing segment as well
// (then every point is drawn exactly once). Its style pattern starts at the
// first point and runs on across the segments.
//
// A wider pen draws solid whatever its style: the union of one round-capped
// capsule per segment, centred on the path (see stroke_wide.cpp), end points
// included.
//
// Each pixel is written at most once per call, so R2_NOT and R2_XORPEN
// strokes are self-inverse.
void strokePolyline(DC& dc, const IPoint* pts, int count, bool closed);

// Pen width in device units (at least 1), from the pen's logical width
// scaled along x; width 0 is one pixel at any scale.
int32_t penDeviceWidth(DC& dc, const PenObj& pen);

}  // namespace w16
