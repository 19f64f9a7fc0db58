// Writers for the resource pictures that the art tools draw with our own
// GDI: 16-colour BMP files, icons and cursors (32×32 with an AND mask).
#pragma once

#include <string>

#include <w16.h>

namespace art {

// The sixteen colours of the standard 4-bit palette.
extern const COLORREF kPalette16[16];

// A drawing surface: a memory DC holding a w×h colour bitmap.
class Canvas {
public:
    Canvas(int w, int h, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    int width() const { return w_; }
    int height() const { return h_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
    int w_, h_;
};

// Each pixel becomes the nearest of the sixteen colours. Returns false on
// an I/O error.
bool writeBmp16(const Canvas& c, const std::string& path);
// 32×32 (or smaller, padded) 4-bit icon; pixels equal to `transparent` are
// masked out. For a cursor, give the hot spot.
bool writeIcon(const Canvas& c, COLORREF transparent, const std::string& path);
bool writeCursor(const Canvas& c, COLORREF transparent, int hotX, int hotY,
                 const std::string& path);

}  // namespace art
