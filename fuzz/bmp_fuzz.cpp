// BMP loading and DIB drawing on arbitrary bytes: nothing may read outside
// the input, and every bitmap made must be deletable.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <w16.h>

#include "gdi/dib.h"

namespace {

// A small colour target for the drawing calls, made once.
HDC target() {
    static HDC dc = [] {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HDC mem = CreateCompatibleDC(screen);
        SelectObject(mem, CreateCompatibleBitmap(screen, 16, 16));
        DeleteDC(screen);
        return mem;
    }();
    return dc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    // Copied so that reads past the end are caught even when the input
    // buffer is larger than size.
    auto* copy = new uint8_t[size ? size : 1];
    if (size) std::memcpy(copy, data, size);
    HBITMAP b = W16LoadBMPMemory(copy, static_cast<DWORD>(size));
    if (b) DeleteObject(b);
    // The same bytes as a packed DIB drawn stretched, mirrored and in a
    // band, with colours and with palette indexes.
    for (UINT usage : {DIB_RGB_COLORS, DIB_PAL_COLORS}) {
        w16::stretchPackedDib(target(), -3, 18, 21, -20, 1, 0, 7, 5, copy, size, usage, SRCINVERT);
        w16::setPackedDibToDevice(target(), 2, 1, 9, 9, 0, 1, 1, 3, copy, size, usage);
    }
    if (HBRUSH br = w16::createPackedDibPatternBrush(copy, size, DIB_RGB_COLORS)) DeleteObject(br);
    delete[] copy;
    return 0;
}
