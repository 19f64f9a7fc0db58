// MulDiv, the tick count and debug output.
#include "kernel/misc.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <w16/kernel.h>

namespace w16 {
namespace {

TickSource& tickSource() {
    static TickSource source = nullptr;
    return source;
}

}  // namespace

void setTickSource(TickSource source) { tickSource() = source; }

}  // namespace w16

// a * b / c in 64 bits, rounded to nearest with halves away from zero;
// -1 when c is 0 or the result does not fit 32 bits.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c, r = p % c;
    int64_t ar = r < 0 ? -r : r, ac = c < 0 ? -static_cast<int64_t>(c) : c;
    if (2 * ar >= ac) q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q < INT32_MIN || q > INT32_MAX) return -1;
    return static_cast<int>(q);
}

// Milliseconds of the monotonic clock; wraps like the platform's after
// about 49 days.
DWORD GetTickCount() {
    if (w16::TickSource s = w16::tickSource()) return s();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                              static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

// Goes to stderr only when W16_DEBUG is set (and not "0"), so programs stay
// quiet by default.
void OutputDebugString(LPCSTR text) {
    if (!text) return;
    const char* d = std::getenv("W16_DEBUG");
    if (!d || !*d || (d[0] == '0' && d[1] == '\0')) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}
