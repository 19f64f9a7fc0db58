/*
 * Draws into small memory bitmaps and turns them into text, colour counts or PNG files for tests
 * to check. The constructor leaves the bitmap selected into its DC, and clearing, reading and
 * saving all work through that DC until the destructor takes it apart. The free functions build
 * expected text in the same row format and the paths of test files.
 */
#include "pixels.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace w16test {

TinyDC::TinyDC(int w, int h, COLORREF fill) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(0);
    // A new memory DC holds a monochrome bitmap, so the colour format has to come from a display
    // DC.
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    bmp_ = CreateCompatibleBitmap(screen, w, h);
    DeleteDC(screen);
    old_ = SelectObject(dc_, bmp_);
    clear(fill);
}

TinyDC::~TinyDC() {
    // The bitmap must be out of the DC before it can be deleted.
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
}

void TinyDC::clear(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT rc{0, 0, static_cast<int16_t>(w_), static_cast<int16_t>(h_)};
    FillRect(dc_, &rc, b);
    DeleteObject(b);
}

std::string TinyDC::ascii() const { return ascii(""); }

std::string TinyDC::ascii(const std::string& legend) const {
    std::map<COLORREF, char> names{{RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), '.'}};
    std::istringstream in(legend);
    std::string item;
    while (in >> item) {
        if (item.size() < 3 || item[1] != ':') continue;
        // "R:ff0000" maps RGB(255, 0, 0) to 'R'. The channels are repacked because a COLORREF
        // keeps red in its low byte. An entry for black or white replaces '#' or '.'.
        unsigned v = static_cast<unsigned>(std::stoul(item.substr(2), nullptr, 16));
        names[RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF)] = item[0];
    }
    std::string out;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            auto it = names.find(at(x, y));
            out += it == names.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

int TinyDC::count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) n += at(x, y) == c;
    return n;
}

std::string TinyDC::save(const std::string& name) const {
    std::string path = outputPath(name);
    W16SaveDCAsPNG(dc_, path.c_str());
    return path;
}

std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

std::string outputPath(const std::string& name) {
    std::filesystem::path dir(W16_TEST_OUTPUT);
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string dataPath(const std::string& name) {
    return (std::filesystem::path(W16_TESTDATA) / name).string();
}

}  // namespace w16test
