// Stroking with the DC's pen: the one entry point that every outline
// (lines, polylines, polygon edges, arcs) goes through.
#pragma once

#include "gdi/dc.h"

namespace w16 {

// Strokes a polyline given in surface coordinates with the DC's selected
// pen (style, width in device units, colour, ROP2; the gaps of styled pens
// take the background colour in OPAQUE mode). A 1-pixel pen excludes the
// last point of the last segment; closed strokes the closing segment as
// well (then every point is drawn exactly once). Each pixel is written at
// most once per call, so R2_NOT and R2_XORPEN strokes are self-inverse.
void strokePolyline(DC& dc, const IPoint* pts, int count, bool closed);

// Pen width in device units (at least 1), from the pen's logical width.
int32_t penDeviceWidth(DC& dc, const PenObj& pen);

}  // namespace w16
