// BMP loading on arbitrary bytes: must never read outside the input, and
// every bitmap it makes must be deletable.
#include <cstddef>
#include <cstdint>

#include <w16.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    // Copied so that reads past the end are caught even when the input
    // buffer is larger than size.
    auto* copy = new uint8_t[size ? size : 1];
    for (size_t i = 0; i < size; ++i) copy[i] = data[i];
    HBITMAP b = W16LoadBMPMemory(copy, static_cast<DWORD>(size));
    if (b) DeleteObject(b);
    delete[] copy;
    return 0;
}
