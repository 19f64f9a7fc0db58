/*
 * Turns drawings made in a memory DC into 16-colour BMP, icon and cursor files. The public writers
 * hand a canvas to one shared encoder, dib4, which packs header, colour table and rows into a byte
 * vector; its transparent pointer chooses between the plain bitmap and the icon layout. A file
 * header whose sizes come from that vector is then put in front, and the whole is written at once.
 * Numbers are stored low byte first throughout.
 */
#include "artio.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace art {

// A colour's position here is the value stored for its pixels, and the colour table is written in
// this order. Black must stay first: masked pixels are stored as 0.
const COLORREF kPalette16[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

Canvas::Canvas(int w, int h, COLORREF fill) : w_(w), h_(h) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc_ = CreateCompatibleDC(screen);
    // Compatible with the screen, not with dc_: a fresh memory DC holds a monochrome bitmap and
    // would yield another one.
    bmp_ = CreateCompatibleBitmap(screen, w, h);
    DeleteDC(screen);
    old_ = SelectObject(dc_, bmp_);
    HBRUSH b = CreateSolidBrush(fill);
    RECT rc{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
    FillRect(dc_, &rc, b);
    DeleteObject(b);
}

Canvas::~Canvas() {
    // A bitmap cannot be deleted while it is selected, so the DC's first one goes back in before.
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
}

namespace {

// Least squared distance in RGB; on a tie the lower index stays. RGB(160,160,160) is 3072 away
// from both greys and becomes 7, the light one.
int nearest(COLORREF c) {
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < 16; ++i) {
        long dr = GetRValue(c) - GetRValue(kPalette16[i]);
        long dg = GetGValue(c) - GetGValue(kPalette16[i]);
        long db = GetBValue(c) - GetBValue(kPalette16[i]);
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// BITMAPINFOHEADER + 16-colour table + 4-bit rows, bottom-up. With a mask,
// the height doubles and the 1-bit AND rows follow (icon image layout).
std::vector<uint8_t> dib4(const Canvas& c, int w, int h, const COLORREF* transparent) {
    std::vector<uint8_t> d;
    // Rows are padded to whole 4-byte units: 11 pixels at 4 bits are 44 bits, stored in 8 bytes.
    int xorStride = ((w * 4 + 31) / 32) * 4;
    int andStride = ((w + 31) / 32) * 4;
    put32(d, 40);
    put32(d, static_cast<uint32_t>(w));
    put32(d, static_cast<uint32_t>(transparent ? h * 2 : h));
    put16(d, 1);
    put16(d, 4);
    put32(d, 0);
    put32(d, static_cast<uint32_t>(xorStride * h + (transparent ? andStride * h : 0)));
    put32(d, 0);
    put32(d, 0);
    put32(d, 16);
    put32(d, 0);
    for (COLORREF p : kPalette16) {
        d.push_back(GetBValue(p));
        d.push_back(GetGValue(p));
        d.push_back(GetRValue(p));
        d.push_back(0);
    }
    auto pixel = [&](int x, int y) -> COLORREF {
        if (x >= c.width() || y >= c.height()) return transparent ? *transparent : RGB(0, 0, 0);
        return c.at(x, y);
    };
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(static_cast<size_t>(xorStride), 0);
        for (int x = 0; x < w; ++x) {
            COLORREF p = pixel(x, y);
            // Transparent pixels are stored as black, because this value is XORed over the screen
            // where the mask bit is set; another would invert what lies behind.
            int idx = (transparent && p == *transparent) ? 0 : nearest(p);
            // The left pixel of a pair takes the high half of the byte.
            row[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(x % 2 ? idx : idx << 4);
        }
        d.insert(d.end(), row.begin(), row.end());
    }
    if (transparent) {
        for (int y = h - 1; y >= 0; --y) {
            std::vector<uint8_t> row(static_cast<size_t>(andStride), 0);
            for (int x = 0; x < w; ++x)
                if (pixel(x, y) == *transparent) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            d.insert(d.end(), row.begin(), row.end());
        }
    }
    return d;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream o(path, std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(o);
}

bool writeIconFile(const Canvas& c, COLORREF transparent, bool cursor, int hotX, int hotY,
                   const std::string& path) {
    std::vector<uint8_t> img = dib4(c, 32, 32, &transparent);
    std::vector<uint8_t> f;
    put16(f, 0);
    put16(f, cursor ? 2 : 1);
    put16(f, 1);
    f.push_back(32);
    f.push_back(32);
    f.push_back(16);
    f.push_back(0);
    // These two fields hold the hot spot for a cursor, but planes and bit count for an icon.
    put16(f, cursor ? static_cast<uint32_t>(hotX) : 1);
    put16(f, cursor ? static_cast<uint32_t>(hotY) : 4);
    put32(f, static_cast<uint32_t>(img.size()));
    // The image starts after the 6-byte header and one 16-byte entry.
    put32(f, 22);
    f.insert(f.end(), img.begin(), img.end());
    return writeFile(path, f);
}

}  // namespace

bool writeBmp16(const Canvas& c, const std::string& path) {
    std::vector<uint8_t> dib = dib4(c, c.width(), c.height(), nullptr);
    std::vector<uint8_t> f;
    put16(f, 0x4D42);
    put32(f, static_cast<uint32_t>(14 + dib.size()));
    put16(f, 0);
    put16(f, 0);
    // Pixels start after file header, info header and sixteen 4-byte colours, at 118.
    put32(f, 14 + 40 + 64);
    f.insert(f.end(), dib.begin(), dib.end());
    return writeFile(path, f);
}

bool writeIcon(const Canvas& c, COLORREF transparent, const std::string& path) {
    return writeIconFile(c, transparent, false, 0, 0, path);
}

bool writeCursor(const Canvas& c, COLORREF transparent, int hotX, int hotY, const std::string& path) {
    return writeIconFile(c, transparent, true, hotX, hotY, path);
}

}  // namespace art
