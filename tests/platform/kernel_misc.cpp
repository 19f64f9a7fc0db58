// MulDiv, wsprintf and wvsprintf, the string helpers, the tick count and
// debug output.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <w16.h>

#include "kernel/misc.h"

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsErrors) {
    // Results are exact quotients rounded to the nearest integer: 10*96/72 = 13.33 gives 13, and
    // -5*1/2 = -2.5 gives -3. A zero divisor or a result outside int gives -1, as for INT_MIN /
    // -1. The product needs more than 32 bits: INT_MAX*INT_MAX/INT_MAX must still come out as
    // INT_MAX. As -1 can also be a true quotient, callers cannot tell the two apart.
    struct Case {
        int a, b, c, want;
    } cases[] = {
        {10, 3, 2, 15},       {5, 1, 2, 3},        {-5, 1, 2, -3},   {5, -1, 2, -3},
        {5, 1, -2, -3},       {-5, -1, 2, 3},      {-5, 1, -2, 3},   {7, 1, 3, 2},
        {8, 1, 3, 3},         {-8, 1, 3, -3},      {12, 96, 72, 16}, {10, 96, 72, 13},
        {9, 96, 72, 12},      {0, 5, 7, 0},        {1, 1, 0, -1},    {INT_MAX, 2, 1, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {65536, 65536, 1, -1}, {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1}, {INT_MAX, INT_MAX, 1 << 30, -1}, {3, 1, INT_MIN, 0},
        {INT_MIN, 1, INT_MIN, 1}, {98, 4, 5, 78},  // preview tic: 78.4
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

template <typename... Args>
std::string ws(const char* fmt, Args... args) {
    char buf[1100];
    // The filler makes a missing terminator visible: strlen would then run on into the '#' bytes
    // and differ from the returned length.
    std::memset(buf, '#', sizeof buf);
    int n = wsprintf(buf, fmt, args...);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf))) << fmt;
    return buf;
}

TEST(Wsprintf, ConversionsFlagsWidthAndPrecision) {
    EXPECT_EQ(ws("%d|%i", -5, 42), "-5|42");
    EXPECT_EQ(ws("%u", 4000000000u), "4000000000");
    // The # flag adds the 0x prefix to 255 but not to zero, which prints as a plain 0.
    EXPECT_EQ(ws("%x %X %#x %#X", 255, 255, 255, 0), "ff FF 0xff 0");
    EXPECT_EQ(ws("%04d|%04d|%02d:%02d", 7, -7, 5, 7), "0007|-007|05:07");
    // The minus flag wins over the zero flag, so %-05d pads on the right with spaces.
    EXPECT_EQ(ws("%5d|%-5d|%-05d|", 42, 42, 42), "   42|42   |42   |");
    // Precision sets the least number of digits: -7 becomes -007 and is then padded to six
    // columns. Zero with precision zero prints nothing.
    EXPECT_EQ(ws("%.3d|%6.3d|%.0d|", 7, -7, 0), "007|  -007||");
    EXPECT_EQ(ws("%ld %lu %lx %lX", LONG{-100000}, DWORD{3000000000u}, DWORD{0xDEADBEEF},
                 DWORD{0xBEEF}),
              "-100000 3000000000 deadbeef BEEF");
    EXPECT_EQ(ws("%c%c|%3c|%-3c|", 'o', 'k', 'x', 'y'), "ok|  x|y  |");
    EXPECT_EQ(ws("%s|%-10s|%10s|%5.2s|%.1s", "abc", "Times", "Arial", "abc", "xyz"),
              "abc|Times     |     Arial|   ab|x");
    EXPECT_EQ(ws("Curve%dAlarmLow", 3), "Curve3AlarmLow");
    EXPECT_EQ(ws("%d %d %d %d %d", 255, 0, 128, 2, 1), "255 0 128 2 1");
    // An unknown conversion loses its percent sign and keeps the letter, so %y gives y; a lone
    // percent sign at the end disappears.
    EXPECT_EQ(ws("100%% %y %"), "100% y ");
    EXPECT_EQ(ws("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(Wsprintf, OutputStopsAt1023Characters) {
    std::string longText(2000, 'a');
    std::vector<char> buf(4096, '#');
    EXPECT_EQ(wsprintf(buf.data(), "%s%s", longText.c_str(), "tail"), 1023);
    EXPECT_EQ(std::strlen(buf.data()), 1023u);
    // 1023 characters and the terminator fill indexes 0 to 1023, so 1024 is the first byte that
    // must keep its filler.
    EXPECT_EQ(buf[1024], '#');  // nothing written past the limit
}

TEST(Wvsprintf, ReadsThePacked16BitArgumentLayout) {
    HGLOBAL h = GlobalAlloc(GHND, 16);
    auto* text = static_cast<char*>(GlobalLock(h));
    std::strcpy(text, "block");
    static const char other[] = "static";

    // %d %u %x %c take words, %ld a long, %s a far pointer.
    unsigned char args[32];
    unsigned char* at = args;
    // Each helper copies the raw bytes and advances the cursor by 2 or 4. No padding is inserted:
    // four words and four dwords take 24 of the 32 bytes.
    auto word = [&](uint16_t v) { std::memcpy(at, &v, 2); at += 2; };
    auto dword = [&](uint32_t v) { std::memcpy(at, &v, 4); at += 4; };
    // Read as a signed word, 0xFFFB is -5; the 0xFFFF after it is read unsigned as 65535. The
    // format string alone decides the width and sign of each argument.
    word(0xFFFB);
    word(0xFFFF);
    word(0xBEEF);
    word('z');
    dword(static_cast<uint32_t>(-100000));
    // This pointer carries the block's handle and the next one an alias selector, so both ways of
    // resolving %s are used. The block must stay allocated until wvsprintf has run.
    dword(FarPtrFromNative(text));
    dword(FarPtrFromNative(other));
    dword(0);
    char out[128];
    int n = wvsprintf(out, "%d %u %x %c %ld %s %s %s", args);
    EXPECT_STREQ(out, "-5 65535 beef z -100000 block static (null)");
    EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(KernelStrings, ToleratesNullAsThePlatformDoes) {
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen("abc"), 3);
    char buf[16] = "old";
    // A null source counts as an empty string, while a null destination makes the call return null
    // without writing.
    EXPECT_EQ(lstrcpy(buf, nullptr), buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
    EXPECT_EQ(lstrcmpi("", nullptr), 0);
    EXPECT_LT(lstrcmp(nullptr, "a"), 0);
    lstrcpy(buf, "ab");
    EXPECT_STREQ(lstrcat(buf, nullptr), "ab");
}

TEST(KernelStrings, CopyConcatenateAndCompare) {
    char buf[16];
    EXPECT_STREQ(lstrcpy(buf, "Plotix"), "Plotix");
    EXPECT_STREQ(lstrcat(buf, ".hlp"), "Plotix.hlp");
    // The count includes the terminator, so 4 leaves room for three characters.
    EXPECT_STREQ(lstrcpyn(buf, "abcdef", 4), "abc");
    EXPECT_STREQ(lstrcpyn(buf, "ab", 10), "ab");
    EXPECT_STREQ(lstrcpyn(buf, "xyz", 0), "ab");  // n = 0 writes nothing

    // The order is not the byte order: "B" comes after "a", since letters are first compared
    // without case. Where only case differs, the lower-case form comes first, so "a" against "A"
    // gives -1. Results are exactly -1, 0 or 1, which lets the swapped call be checked by
    // negation.
    struct Case {
        const char *a, *b;
        int cmp, cmpi;
    } cases[] = {
        {"abc", "abc", 0, 0}, {"a", "b", -1, -1},   {"ab", "abc", -1, -1},
        {"a", "A", -1, 0},    {"B", "a", 1, 1},     {"Apple", "apple", 1, 0},
        {"_x", "ax", -1, -1}, {"DISPLAY", "display", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(lstrcmp(c.b, c.a), -c.cmp) << c.b << " " << c.a;
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi) << c.a << " " << c.b;
    }
}

TEST(KernelStrings, CaseMappingCoversAsciiAndSingleCharacters) {
    // The bytes C3 A9 are one accented letter in UTF-8; mapping either byte by itself would break
    // the sequence.
    char s[] = "Grid \xC3\xA9t\xC3\xA9 42";
    EXPECT_EQ(AnsiUpper(s), s);
    EXPECT_STREQ(s, "GRID \xC3\xA9T\xC3\xA9 42");  // UTF-8 bytes untouched
    EXPECT_STREQ(AnsiLower(s), "grid \xC3\xA9t\xC3\xA9 42");
    // A pointer with a zero high word carries one character.
    auto one = [](LPSTR r) { return static_cast<char>(reinterpret_cast<uintptr_t>(r)); };
    // A value this small is taken as the character itself, not as an address, and the mapped
    // character comes back in the same form.
    EXPECT_EQ(one(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{'q'}))), 'Q');
    EXPECT_EQ(one(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t{'Q'}))), 'q');
    EXPECT_EQ(one(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{'1'}))), '1');
}

DWORD fakeClock() { return 123456u; }

TEST(TickCount, IsMonotonicAndCanFollowAnotherClock) {
    DWORD a = GetTickCount(), b = GetTickCount();
    EXPECT_LE(a, b);
    w16::setTickSource(fakeClock);
    EXPECT_EQ(GetTickCount(), 123456u);
    // Null puts the built-in clock back. Without this, later tests in the process would keep
    // reading the fixed 123456.
    w16::setTickSource(nullptr);
    EXPECT_GE(GetTickCount(), b);
}

// Restores an environment variable when it goes out of scope.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because a later setenv may invalidate the pointer from getenv. had_
        // separates a variable that was unset from one that was set to an empty string.
        if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
    }
    ~EnvGuard() {
        if (had_)
            ::setenv(name_, saved_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST(DebugOutput, GoesToStderrOnlyWhenAsked) {
    EnvGuard guard("W16_DEBUG");
    ::unsetenv("W16_DEBUG");
    testing::internal::CaptureStderr();
    OutputDebugString("quiet\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ::setenv("W16_DEBUG", "1", 1);
    // The variable is changed between calls in one process, so the setting must not be remembered
    // from the first call. The null string after "loud" must add nothing to the output.
    testing::internal::CaptureStderr();
    OutputDebugString("loud\n");
    OutputDebugString(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud\n");
}

}  // namespace
