// The parsers of multi-value settings lines: where each stops, what it
// stores, and how a chain over one line ends at the first failure.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/file.h"

namespace {

// Reads a line with one parser chained as far as it goes.
template <typename T, typename F>
std::vector<T> chain(const char* line, F parse, std::string* rest = nullptr) {
    std::vector<T> out;
    LPCSTR p = line;
    LPCSTR last = line;
    while (true) {
        T v{};
        p = parse(p, &v);
        if (!p) break;
        out.push_back(v);
        last = p;
    }
    if (rest) *rest = last;
    return out;
}

}  // namespace

TEST(FileParsers, GetIntChainsOverBlankSeparatedValuesAndStopsAtTheFirstFailure) {
    struct Case {
        const char* line;
        std::vector<int16_t> values;
        const char* rest;  // after the last value read
    } cases[] = {
        {"255 128 0", {255, 128, 0}, ""},
        {"  12\t-7\n3", {12, -7, 3}, ""},
        {"1 2 x 4", {1, 2}, " x 4"},
        {"10,20", {10}, ",20"},  // no separator but blanks
        {"+5", {}, "+5"},        // no '+'
        {"- 5", {}, "- 5"},      // the digits must follow the sign
        {"-", {}, "-"},
        {"", {}, ""},
        {"   ", {}, "   "},
        {"007 08", {7, 8}, ""},
        {"12abc", {12}, "abc"},
        {"1.5 2", {1}, ".5 2"},
        // Accumulated in 16 bits: 70000 wraps to 4464, 40000 to -25536.
        {"70000 40000 -32768 65535", {4464, -25536, -32768, -1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string rest;
        EXPECT_EQ(chain<int16_t>(c.line, GETINT, &rest), c.values);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(FileParsers, GetIntStoresNothingOnFailureAndTakesNoNull) {
    int16_t v = 99;
    EXPECT_EQ(GETINT("abc", &v), nullptr);
    EXPECT_EQ(v, 99);
    EXPECT_EQ(GETINT(nullptr, &v), nullptr);
    EXPECT_EQ(v, 99);
    const char* s = " 42 ";
    EXPECT_EQ(GETINT(s, &v), s + 3);
    EXPECT_EQ(v, 42);
}

TEST(FileParsers, GetLongConvertsLikeStrtolAndZeroesOnFailure) {
    struct Case {
        const char* line;
        std::vector<LONG> values;
    } cases[] = {
        {"500", {500}},
        {" 60000 -1 +7", {60000, -1, 7}},  // strtol takes '+'
        {"100000", {100000}},
        {"1 2 z 3", {1, 2}},
        {"", {}},
        {"0x10", {0}},  // base 10: the 0 only, then "x10" stops the chain
        // A long of the records is 32 bits.
        {"99999999999 -99999999999", {INT32_MAX, INT32_MIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(chain<LONG>(c.line, GETLONG), c.values);
    }
    LONG v = 5;
    EXPECT_EQ(GETLONG("none", &v), nullptr);
    EXPECT_EQ(v, 0);
    v = 5;
    EXPECT_EQ(GETLONG(nullptr, &v), nullptr);
    EXPECT_EQ(v, 5);
}

TEST(FileParsers, GetDoubleConvertsLikeStrtodAndZeroesOnFailure) {
    struct Case {
        const char* line;
        std::vector<double> values;
    } cases[] = {
        {"0 100", {0, 100}},
        {"1 -2", {1, -2}},
        {"-1.5e3 .25 7.", {-1500, 0.25, 7}},
        {"0.10000000000000000555 0.33333333333333331483", {0.1, 1.0 / 3}},
        {"1.7976931348623157081E+308", {1.7976931348623157e308}},
        {"5 five 6", {5}},
        {"", {}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(chain<double>(c.line, GETDOUBLE), c.values);
    }
    double v = 5;
    EXPECT_EQ(GETDOUBLE("x", &v), nullptr);
    EXPECT_EQ(v, 0);
    v = 5;
    EXPECT_EQ(GETDOUBLE(nullptr, &v), nullptr);
    EXPECT_EQ(v, 5);
}

TEST(FileParsers, ParsersMixInOneChainAsAPenLineIsRead) {
    // "red green blue style width" then a limit, as the dialogs read them.
    const char* line = "255 0 128 2 3 12.5";
    int16_t r = 0, g = 0, b = 0, style = 0, width = 0;
    double limit = 0;
    LPCSTR p = GETINT(line, &r);
    p = GETINT(p, &g);
    p = GETINT(p, &b);
    p = GETINT(p, &style);
    p = GETINT(p, &width);
    p = GETDOUBLE(p, &limit);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, '\0');
    EXPECT_EQ((std::vector<int>{r, g, b, style, width}), (std::vector<int>{255, 0, 128, 2, 3}));
    EXPECT_EQ(limit, 12.5);
    // A short line ends the chain: later parsers get the null pointer.
    p = GETINT("1 2", &r);
    p = GETINT(p, &g);
    p = GETINT(p, &b);
    EXPECT_EQ(GETINT(p, &style), nullptr);
}
