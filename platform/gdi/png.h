// PNG files for the window manager, tests and tools: 8-bit RGB out, any
// PNG in.
#pragma once

#include "gdi/geometry.h"
#include "gdi/raster/surface.h"

namespace w16 {

// Writes the rectangle r of s (cut to the surface) as an 8-bit RGB PNG.
// False when the rectangle is empty or the file cannot be written.
bool savePNG(const Surface& s, const IRect& r, const char* path);

// Reads a PNG of any colour type and depth into s as 0x00RRGGBB pixels
// (alpha dropped). False when the file is missing or malformed, or holds
// more than 2^28 pixels.
bool loadPNG(const char* path, Surface& s);

}  // namespace w16
