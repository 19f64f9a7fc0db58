// Icons and resource cursors: icon/cursor file parsing, icon objects,
// LoadIcon, DrawIcon, DestroyIcon, and the loader USER asks for cursors of
// an instance.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <w16/module.h>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "kernel/handles.h"
#include "user/controls/controls.h"
#include "user/internal.h"

namespace w16 {
namespace {

// Turns icon and cursor resources into pictures and puts them behind handles. LoadIcon and
// loadResourceCursor find the resource; decodeIconFile then walks its directory, keeps the entry
// nearest the wanted size and has decodeEntry split it into a colour image and a mask. Numbers are
// read byte by byte as little-endian, so alignment does not matter. Standard icons are drawn on
// first use and kept in a cache. DrawIcon takes icon handles and also cursors that own a picture.
uint16_t rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t rd32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One picture of an icon or cursor file, as its own header tells it.
struct Entry {
    // Points into the caller's file data and owns nothing, so an Entry must not outlive that data.
    const uint8_t* data = nullptr;
    size_t size = 0;
    int32_t width = 0, height = 0;
    int bitCount = 0;
    int hotX = 0, hotY = 0;
};

bool readEntryHeader(const uint8_t* data, size_t size, Entry& e) {
    if (size < 40) return false;
    uint32_t hdrSize = rd32(data);
    if (hdrSize < 40 || hdrSize > size) return false;  // core headers and PNG pictures are not icons here
    int32_t w = static_cast<int32_t>(rd32(data + 4));
    int32_t h2 = static_cast<int32_t>(rd32(data + 8));
    int bpp = rd16(data + 14);
    // The stored height covers colour and mask rows, so its limit is twice that of the width: 64
    // means a picture 32 high.
    if (w <= 0 || w > 1024 || h2 < 2 || h2 > 2048) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    e.data = data;
    e.size = size;
    e.width = w;
    e.height = h2 / 2;
    e.bitCount = bpp;
    return true;
}

// The smaller total distance from the wanted size wins. For 32, a 32x32 entry scores 0, while
// 48x48 and 16x16 both score 32, and that tie goes to the higher bit count.
bool better(const Entry& a, const Entry& b, int want) {
    auto dist = [want](const Entry& e) { return std::abs(e.width - want) + std::abs(e.height - want); };
    if (dist(a) != dist(b)) return dist(a) < dist(b);
    return a.bitCount > b.bitCount;
}

bool decodeEntry(const Entry& e, IconImage& out) {
    // The stored height counts the colour rows and the mask rows.
    std::vector<uint8_t> copy(e.data, e.data + e.size);
    uint32_t h = static_cast<uint32_t>(e.height);
    // The halved height is written into the copy, so the DIB parser sees an ordinary picture and
    // the resource stays untouched.
    std::memcpy(copy.data() + 8, &h, 4);
    std::memset(copy.data() + 20, 0, 4);  // biSizeImage: covers both parts, not needed
    DibHeader hdr;
    if (!parseDibHeader(copy.data(), copy.size(), DIB_RGB_COLORS, nullptr, 0, hdr)) return false;
    if (hdr.compression != BI_RGB) return false;
    const size_t bitsAt = hdr.bitsOffset();
    if (bitsAt > copy.size()) return false;
    const size_t avail = copy.size() - bitsAt;
    const size_t xorBytes = hdr.rowBytes * size_t(hdr.height);
    DibImage img;
    // The limit keeps mask bytes from being taken for colour rows.
    if (!decodeDibBits(hdr, copy.data() + bitsAt, std::min(avail, xorBytes), img)) return false;
    const int32_t w = hdr.width, hgt = hdr.height;
    if (!out.image.resize(w, hgt, 0) || !out.mask.resize(w, hgt, 0)) return false;

    // 32-bit pictures with an alpha channel use it; others the AND mask.
    const uint8_t* bits = copy.data() + bitsAt;
    bool alpha = false;
    // The fourth byte of each pixel is alpha, and a single nonzero one is enough. If all are 0,
    // the picture has no alpha and the mask decides.
    if (hdr.bitCount == 32 && avail >= xorBytes)
        for (size_t i = 3; i < xorBytes && !alpha; i += 4) alpha = bits[i] != 0;
    // Mask rows hold one bit a pixel, padded to four bytes: a width of 32 takes 4 bytes, 48 takes
    // 8.
    const size_t maskRow = size_t((w + 31) / 32) * 4;
    const uint8_t* mask = avail > xorBytes ? bits + xorBytes : nullptr;
    const size_t maskAvail = avail > xorBytes ? avail - xorBytes : 0;

    for (int32_t y = 0; y < hgt; ++y) {
        // Stored row of picture row y (bottom-up unless the header says otherwise).
        int32_t stored = hdr.topDown ? y : hgt - 1 - y;
        const uint32_t* src = img.pixels.row(y);
        uint32_t* dst = out.image.row(y);
        uint32_t* msk = out.mask.row(y);
        for (int32_t x = 0; x < w; ++x) {
            bool clear;
            if (alpha) {
                // Alpha is reduced to on or off: 127 is clear, 128 is opaque.
                clear = bits[size_t(stored) * hdr.rowBytes + size_t(x) * 4 + 3] < 128;
            } else {
                size_t at = size_t(stored) * maskRow + size_t(x / 8);
                // The leftmost pixel is the highest bit, so x = 10 is byte 1, bit 0x20. Where the
                // mask is missing or cut short, the pixel is opaque.
                clear = mask && at < maskAvail && (mask[at] & (0x80 >> (x % 8)));
            }
            // Pixels the decoder did not write become black.
            uint32_t c = img.isWritten(x, y) ? (src[x] & 0xFFFFFFu) : 0u;
            msk[x] = clear ? 0xFFFFFFu : 0u;
            // Under an AND mask a clear pixel keeps its colour, because a nonblack one there can
            // still be XORed onto the background. With alpha it is simply black.
            dst[x] = (clear && alpha) ? 0u : c;
        }
    }
    return true;
}

void freeIconObj(HICON h) {
    IconObj* o = iconObj(h);
    if (!o) return;
    handleFree(h);
    delete o;
}

HICON systemIcon(int id) {
    // Allocated once and never freed, so no destructor runs on it at exit.
    static std::map<int, HICON>* cache = new std::map<int, HICON>;
    auto it = cache->find(id);
    if (it != cache->end()) return it->second;
    auto* o = new IconObj;
    o->systemId = id;
    // A failure is not cached, so the next request tries again.
    if (!drawSystemIcon(id, o->image)) {
        delete o;
        return 0;
    }
    HICON h = handleAlloc(W16_OBJ_ICON, o, true);
    if (!h) {
        delete o;
        return 0;
    }
    (*cache)[id] = h;
    return h;
}

HCURSOR loadResourceCursor(HINSTANCE inst, LPCSTR name) {
    const W16Resource* r = W16FindResource(inst, name, RT_CURSOR);
    if (!r) return 0;
    IconImage img;
    if (!decodeIconFile(r->data, r->size, true, GetSystemMetrics(SM_CXCURSOR), img)) return 0;
    return cursorCreate(std::move(img));
}

}  // namespace

bool decodeIconFile(const uint8_t* data, size_t size, bool cursor, int want, IconImage& out) {
    if (!data || size < 6 || rd16(data) != 0) return false;
    int type = rd16(data + 2);
    if (type != 1 && type != 2) return false;
    int count = rd16(data + 4);
    // The directory is 6 bytes plus 16 for each entry, so three entries need at least 54 bytes.
    if (count <= 0 || 6 + size_t(count) * 16 > size) return false;
    Entry best;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* d = data + 6 + size_t(i) * 16;
        uint32_t bytes = rd32(d + 8), offset = rd32(d + 12);
        if (offset >= size) continue;
        // A length that runs past the end is cut to what is there. An entry that cannot be read is
        // skipped, and the others still get their chance.
        size_t len = std::min<size_t>(bytes, size - offset);
        Entry e;
        if (!readEntryHeader(data + offset, len, e)) continue;
        // These two fields are the hot spot in a cursor file but planes and bit count in an icon
        // file, so icons keep 0, 0.
        if (cursor || type == 2) {
            e.hotX = rd16(d + 4);
            e.hotY = rd16(d + 6);
        }
        if (!found || better(e, best, want)) {
            best = e;
            found = true;
        }
    }
    if (!found) return false;
    // Decoded into a local first, so out is unchanged when decoding fails.
    IconImage img;
    if (!decodeEntry(best, img)) return false;
    out.image.takeFrom(img.image);
    out.mask.takeFrom(img.mask);
    // Keeps the hot spot inside the picture: 40 in a picture 32 wide becomes 31.
    out.hotX = std::clamp(best.hotX, 0, std::max(0, best.width - 1));
    out.hotY = std::clamp(best.hotY, 0, std::max(0, best.height - 1));
    return true;
}

IconObj* iconObj(HICON h) { return handleAs<IconObj>(h, W16_OBJ_ICON); }

HICON iconCreate(IconImage&& image) {
    auto* o = new IconObj;
    o->image.takeFrom(image);
    HICON h = handleAlloc(W16_OBJ_ICON, o);
    if (!h) delete o;
    return h;
}

// Installed with the control classes, at load time.
void installCursorLoader() { setCursorLoader(loadResourceCursor); }

}  // namespace w16

using namespace w16;

HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
    if (!name) return 0;
    if (!hInstance) {
        if (!IS_INTRESOURCE(name)) return 0;
        int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        return id >= 32512 && id <= 32516 ? systemIcon(id) : 0;
    }
    const W16Resource* r = W16FindResource(hInstance, name, RT_ICON);
    if (!r) return 0;
    IconImage img;
    if (!decodeIconFile(r->data, r->size, false, GetSystemMetrics(SM_CXICON), img)) return 0;
    return iconCreate(std::move(img));
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const IconImage* img = nullptr;
    if (IconObj* o = iconObj(icon)) img = &o->image;
    else if (CursorObj* c = cursorObj(icon); c && !c->systemId) img = &c->image;
    DC* d = dcFromHandle(dc);
    if (!img || !d || !d->surface) return FALSE;
    IPoint p = d->toDevice(x, y);
    drawIconImage(*d, p.x, p.y, *img);
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    // Stock icons are refused, as the cache in systemIcon goes on handing out their handles.
    if (!iconObj(icon) || handleIsStock(icon)) return FALSE;
    freeIconObj(icon);
    return TRUE;
}
