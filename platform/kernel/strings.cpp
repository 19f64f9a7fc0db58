// The platform's string helpers. NULL reads as the empty string, as the
// platform tolerates it; case mapping covers ASCII only, so UTF-8 text
// passes through unchanged.
#include <cstdint>
#include <cstring>

#include <w16/kernel.h>

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int sign(int v) { return (v > 0) - (v < 0); }

// Case-blind comparison with the folded characters as unsigned bytes.
int compareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        auto ca = static_cast<unsigned char>(lower(*a)), cb = static_cast<unsigned char>(lower(*b));
        if (ca != cb || ca == 0) return sign(ca - cb);
    }
}

}  // namespace

int lstrlen(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    if (!src) src = "";
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

// Copies at most n - 1 characters and always terminates (when n > 0).
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int n) {
    if (!dst) return nullptr;
    if (n <= 0) return dst;
    if (!src) src = "";
    size_t len = strnlen(src, static_cast<size_t>(n - 1));
    std::memmove(dst, src, len);
    dst[len] = '\0';
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    if (!src) return dst;
    std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
    return dst;
}

// The platform sorts as a dictionary does: letters compare without regard
// to case first, and only strings equal but for case put lower case first.
int lstrcmp(LPCSTR a, LPCSTR b) {
    if (!a) a = "";
    if (!b) b = "";
    if (int r = compareFolded(a, b)) return r;
    for (; *a; ++a, ++b)
        if (*a != *b) return (*a >= 'a' && *a <= 'z') ? -1 : 1;
    return 0;
}

int lstrcmpi(LPCSTR a, LPCSTR b) { return compareFolded(a ? a : "", b ? b : ""); }

namespace {

// A "pointer" whose high word is 0 carries one character in its low byte;
// the converted character is returned the same way.
LPSTR mapCase(LPSTR s, char (*map)(char)) {
    auto v = reinterpret_cast<uintptr_t>(s);
    if (v >> 16 == 0) {
        auto c = static_cast<unsigned char>(map(static_cast<char>(v & 0xFF)));
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c));
    }
    for (char* p = s; *p; ++p) *p = map(*p);
    return s;
}

}  // namespace

LPSTR AnsiUpper(LPSTR s) { return mapCase(s, upper); }
LPSTR AnsiLower(LPSTR s) { return mapCase(s, lower); }
