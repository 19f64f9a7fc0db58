// Helpers for pixel tests on tiny bitmaps.
#pragma once

#include <string>

#include <w16.h>

namespace w16test {

// A memory DC holding a w×h colour bitmap, filled white. Frees both.
class TinyDC {
public:
    TinyDC(int w, int h, COLORREF fill = RGB(255, 255, 255));
    ~TinyDC();
    TinyDC(const TinyDC&) = delete;
    TinyDC& operator=(const TinyDC&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bmp_; }
    int width() const { return w_; }
    int height() const { return h_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    void clear(COLORREF c);
    // One character a pixel, rows separated by '\n': '#' black, '.' white,
    // '?' anything else (or a character from the legend: "R=FF0000" pairs
    // given as {{'R', RGB(255,0,0)}}).
    std::string ascii() const;
    std::string ascii(const std::string& legend) const;  // e.g. "R:ff0000 G:00ff00"
    // Number of pixels of a colour.
    int count(COLORREF c) const;
    // Writes a PNG under the test output folder; returns its path.
    std::string save(const std::string& name) const;

private:
    HDC dc_ = 0;
    HBITMAP bmp_ = 0;
    HGDIOBJ old_ = 0;
    int w_, h_;
};

// Joins rows into the ascii() form: rows({"#..", ".#."}) == "#..\n.#.\n".
std::string rows(std::initializer_list<const char*> lines);

// Folder for pictures that tests write (created on demand).
std::string outputPath(const std::string& name);
// Real test data shipped with the tests.
std::string dataPath(const std::string& name);

}  // namespace w16test
