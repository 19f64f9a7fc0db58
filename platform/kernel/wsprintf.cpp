// wsprintf and wvsprintf: the platform's small formatter (no floating
// point). Conversions %c %d %i %u %x %X %s and %%, with the flags '-', '#'
// and '0', a width, a precision and the size prefixes 'l' and 'h'. Output
// stops at 1023 characters plus the terminating NUL, the platform's
// 1024-byte limit. Any other character after '%' is copied as is.
//
// wsprintf reads its variable arguments the C way: %d, %u, %x, %c take an
// int and %ld, %lu, %lx a LONG or DWORD (32 bits here, as on the platform;
// both are int-sized on this host). wvsprintf reads a packed argument
// block as the 16-bit platform lays it out: 16-bit words for %d %i %u %x %c,
// 32-bit values for the 'l' forms, and 32-bit far pointers for %s.
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include <w16/kernel.h>

namespace {

constexpr int kOutputLimit = 1024;

class Output {
public:
    explicit Output(char* out) : out_(out) {}
    void put(char c) {
        if (n_ < kOutputLimit - 1) out_[n_++] = c;
    }
    void put(const char* s, size_t len) {
        for (size_t i = 0; i < len; ++i) put(s[i]);
    }
    void pad(char c, int count) {
        for (int i = 0; i < count; ++i) put(c);
    }
    int finish() {
        out_[n_] = '\0';
        return n_;
    }

private:
    char* out_;
    int n_ = 0;
};

// Arguments from a C variadic list.
class VaArgs {
public:
    explicit VaArgs(va_list ap) { va_copy(ap_, ap); }
    ~VaArgs() { va_end(ap_); }
    VaArgs(const VaArgs&) = delete;
    VaArgs& operator=(const VaArgs&) = delete;

    int64_t integer(bool /*isLong*/, bool isSigned) {
        if (isSigned) return va_arg(ap_, int);
        return va_arg(ap_, unsigned);
    }
    const char* string() { return va_arg(ap_, const char*); }

private:
    va_list ap_;
};

// Arguments from a packed block of 16-bit words, 32-bit longs and far
// pointers.
class PackedArgs {
public:
    explicit PackedArgs(const void* p) : p_(static_cast<const uint8_t*>(p)) {}

    int64_t integer(bool isLong, bool isSigned) {
        if (isLong) {
            uint32_t v;
            std::memcpy(&v, p_, 4);
            p_ += 4;
            return isSigned ? static_cast<int64_t>(static_cast<int32_t>(v)) : v;
        }
        uint16_t v;
        std::memcpy(&v, p_, 2);
        p_ += 2;
        return isSigned ? static_cast<int64_t>(static_cast<int16_t>(v)) : v;
    }
    const char* string() {
        FARPTR32 fp;
        std::memcpy(&fp, p_, 4);
        p_ += 4;
        return static_cast<const char*>(FarPtrToNative(fp));
    }

private:
    const uint8_t* p_;
};

struct Spec {
    bool left = false, alt = false, zero = false, isLong = false;
    int width = 0, precision = -1;
};

void emitPadded(Output& out, const Spec& s, const char* prefix, const char* body, size_t len,
                int zeros) {
    int plen = static_cast<int>(std::strlen(prefix));
    int total = plen + zeros + static_cast<int>(len);
    int fill = s.width > total ? s.width - total : 0;
    if (!s.left && !(s.zero && s.precision < 0)) out.pad(' ', fill);
    out.put(prefix, static_cast<size_t>(plen));
    if (!s.left && s.zero && s.precision < 0) out.pad('0', fill);
    out.pad('0', zeros);
    out.put(body, len);
    if (s.left) out.pad(' ', fill);
}

void emitNumber(Output& out, const Spec& s, int64_t v, int base, bool upperDigits) {
    const char* digits = upperDigits ? "0123456789ABCDEF" : "0123456789abcdef";
    bool negative = v < 0;
    uint64_t mag = negative ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
    char buf[24];
    size_t len = 0;
    do {
        buf[sizeof buf - 1 - len++] = digits[mag % static_cast<uint64_t>(base)];
        mag /= static_cast<uint64_t>(base);
    } while (mag);
    if (s.precision == 0 && v == 0) len = 0;  // as printf: no digits for 0
    int zeros = s.precision > static_cast<int>(len) ? s.precision - static_cast<int>(len) : 0;
    const char* prefix = negative ? "-" : "";
    if (s.alt && base == 16 && v != 0) prefix = upperDigits ? "0X" : "0x";
    emitPadded(out, s, prefix, buf + sizeof buf - len, len, zeros);
}

template <typename Args>
int format(char* dst, const char* fmt, Args& args) {
    if (!dst) return 0;
    Output out(dst);
    if (!fmt) return out.finish();
    while (*fmt) {
        if (*fmt != '%') {
            out.put(*fmt++);
            continue;
        }
        ++fmt;
        Spec s;
        for (;; ++fmt) {
            if (*fmt == '-') s.left = true;
            else if (*fmt == '#') s.alt = true;
            else if (*fmt == '0') s.zero = true;
            else break;
        }
        while (*fmt >= '0' && *fmt <= '9') s.width = s.width * 10 + (*fmt++ - '0');
        if (*fmt == '.') {
            ++fmt;
            s.precision = 0;
            while (*fmt >= '0' && *fmt <= '9') s.precision = s.precision * 10 + (*fmt++ - '0');
        }
        if (*fmt == 'l' || *fmt == 'L') {
            s.isLong = true;
            ++fmt;
        } else if (*fmt == 'h') {
            ++fmt;
        }
        char type = *fmt;
        if (!type) break;
        ++fmt;
        switch (type) {
            case 'd':
            case 'i':
                emitNumber(out, s, args.integer(s.isLong, true), 10, false);
                break;
            case 'u':
                emitNumber(out, s, args.integer(s.isLong, false), 10, false);
                break;
            case 'x':
            case 'X':
                emitNumber(out, s, args.integer(s.isLong, false), 16, type == 'X');
                break;
            case 'c': {
                char c = static_cast<char>(args.integer(s.isLong, false));
                Spec cs = s;
                cs.precision = -1;
                emitPadded(out, cs, "", &c, 1, 0);
                break;
            }
            case 's': {
                const char* str = args.string();
                if (!str) str = "(null)";
                size_t len = s.precision >= 0 ? strnlen(str, static_cast<size_t>(s.precision))
                                              : std::strlen(str);
                Spec ss = s;
                ss.precision = -1;
                emitPadded(out, ss, "", str, len, 0);
                break;
            }
            default:
                out.put(type);
                break;
        }
    }
    return out.finish();
}

}  // namespace

int wsprintf(LPSTR out, LPCSTR format, ...) {
    va_list ap;
    va_start(ap, format);
    VaArgs args(ap);
    va_end(ap);
    return ::format(out, format, args);
}

int wvsprintf(LPSTR out, LPCSTR format, const void* args) {
    PackedArgs packed(args);
    return ::format(out, format, packed);
}
