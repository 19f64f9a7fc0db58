// Dates in the graph library: the forwarded date exports, the two label
// lines of a date-time value and the tic step of a time axis.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <gkcombo.h>

#include "engine/date.h"

namespace {

// Checks the date functions by building day values, whole days with the time as a fraction, and
// comparing extracted fields, formatted text or tic steps. The helper format runs FORMATDATETIME
// and returns both label lines as one Lines value. The separators are global buffers that tests
// overwrite, so the fixture puts the defaults back afterwards. The tic test needs no window: it
// fills in a GRAPH and calls TIMETICSSPACING on it.
double at(int d, int m, int y, int hh = 0, int mm = 0, int ss = 0, int cc = 0) {
    double v;
    PXMAKEDATE(&v, d, m, y, hh, mm, ss, cc);
    return v;
}

struct Lines {
    std::string date, time;
    bool operator==(const Lines&) const = default;
};
// Lets a failed comparison print both lines; the brackets make an empty line or a trailing blank
// visible.
std::ostream& operator<<(std::ostream& os, const Lines& l) {
    return os << "[" << l.date << "] [" << l.time << "]";
}

Lines format(double v, WORD code) {
    char s1[21], s2[21];
    // A line takes 20 characters and a terminator. The filling with x means an expected empty line
    // passes just when the function itself wrote the terminator.
    std::memset(s1, 'x', sizeof s1);
    std::memset(s2, 'x', sizeof s2);
    FORMATDATETIME(v, code, s1, s2);
    return {s1, s2};
}

// Sets a separator for one test and restores the default.
class Separators : public ::testing::Test {
protected:
    void TearDown() override {
        std::strcpy(SZDATESEP, "/");
        std::strcpy(SZTIMESEP, ":");
    }
};

}  // namespace

TEST(DateExports, ForwardToTheComboLibrary) {
    double a, b;
    PXMAKEDATE(&a, 5, 6, 1995, 13, 45, 30, 25);
    GKMAKEDATE(&b, 5, 6, 1995, 13, 45, 30, 25);
    EXPECT_EQ(a, b);
    PXMAKEDURATION(&a, 2, 12, 0, 0, 0);
    // 2 days and 12 hours: 2 + 12/24 = 2.5.
    EXPECT_EQ(a, 2.5);
    int16_t d, m, y, hh, mm, ss, cc;
    PXEXTRACTDATE(34854.5, &d, &m, &y);
    // The half day is noon and does not affect the date. The year comes back without its century,
    // as 95.
    EXPECT_EQ((std::vector<int>{d, m, y}), (std::vector<int>{5, 6, 95}));
    PXEXTRACTTIME(b, &hh, &mm, &ss, &cc);
    EXPECT_EQ((std::vector<int>{hh, mm, ss, cc}), (std::vector<int>{13, 45, 30, 25}));
    // Starts below any valid result, so a call that writes nothing fails the check.
    double now = -1;
    PXGETNOW(&now);
    EXPECT_GT(now, at(1, 1, 2020));
}

TEST_F(Separators, EveryDateAndTimeCodeFormatsItsLine) {
    double v = at(5, 6, 1995, 13, 45, 30, 25);
    struct Case {
        // The low byte selects the date form and the high byte the time form: 0x0301 is date form
        // 1 with time form 3.
        WORD code;
        Lines expect;
    } cases[] = {
        {0x0001, {"05/06/95", ""}},    {0x0002, {"95/06/05", ""}},
        {0x0003, {"06/05/95", ""}},    {0x0004, {"05 Jun 95", ""}},
        {0x0005, {"95 Jun 05", ""}},   {0x0006, {"Jun 05, 95", ""}},
        {0x0100, {"", "13:45"}},       {0x0200, {"", "45:30"}},
        {0x0300, {"", "13:45:30"}},    {0x0400, {"", "30.25"}},
        {0x0500, {"", "45:30.25"}},    {0x0600, {"", "13:45:30.25"}},
        {0x0301, {"05/06/95", "13:45:30"}},
        // Codes outside 1..6 give an empty line.
        {0x0007, {"", ""}},            {0xFF00, {"", ""}},
        {0x0700, {"", ""}},            {0x0000, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        EXPECT_EQ(format(v, c.code), c.expect);
    }
}

TEST_F(Separators, YearsPrintTwoDigitsAndFieldsPadToTwo) {
    EXPECT_EQ(format(at(5, 6, 1995, 13, 45, 30), 0x0301), (Lines{"05/06/95", "13:45:30"}));
    EXPECT_EQ(format(at(5, 6, 1995, 13, 45, 30), 0x0400), (Lines{"", "30.00"}));
    EXPECT_EQ(format(at(9, 1, 2005, 7, 3, 2, 1), 0x0601), (Lines{"09/01/05", "07:03:02.01"}));
    // 1900 and 2099 print as 00 and 99, so the century cannot be read from a label.
    EXPECT_EQ(format(at(1, 12, 1900), 0x0006), (Lines{"Dec 01, 00", ""}));
    EXPECT_EQ(format(at(31, 12, 2099), 0x0004), (Lines{"31 Dec 99", ""}));
}

TEST_F(Separators, TheSystemSeparatorsAreUsed) {
    std::strcpy(SZDATESEP, "-");
    EXPECT_EQ(format(at(5, 6, 1995), 0x0001), (Lines{"05-06-95", ""}));
    // A separator may be longer than one character: ". " appears twice in the expected date.
    std::strcpy(SZDATESEP, ". ");
    std::strcpy(SZTIMESEP, "h");
    EXPECT_EQ(format(at(5, 6, 1995, 13, 45), 0x0102), (Lines{"95. 06. 05", "13h45"}));
}

TEST_F(Separators, LinesAreCutToTwentyCharacters) {
    std::strcpy(SZTIMESEP, "::::");
    // A negative time: every field carries a sign.
    double v = -(12 * 3600 + 34 * 60 + 56 + 0.78) / 86400.0;
    int16_t hh, mm, ss, cc;
    PXEXTRACTTIME(v, &hh, &mm, &ss, &cc);
    char full[64];
    // Built from the extracted fields, so rounding in the hundredths affects both sides alike.
    // With a sign on each field, "-12::::-34::::-56.-78" has 21 characters, one more than fits.
    std::snprintf(full, sizeof full, "%02d::::%02d::::%02d.%02d", hh, mm, ss, cc);
    ASSERT_EQ(std::strlen(full), 21u) << full;
    Lines l = format(v, 0x0600);
    EXPECT_EQ(l.time, std::string(full, 20));
    EXPECT_EQ(l.date, "");
}

// Nearness is measured by ratio. For one hour a fifth is 12 minutes: 12/5 = 2.4 beats 30/12 = 2.5,
// so the step is 5 minutes. For 2.5 days a fifth is half a day, a factor of 2 from both 6 hours
// and 1 day, and the longer is taken.
TEST(TimeTics, TheStepIsThePreferredSpanNearestAFifthOfTheRange) {
    struct Case {
        double xRange, expect;
    } cases[] = {
        {1, 0.25},               // 4.8 hours → 6 hours
        {30, 7},                 // 6 days → a week
        {1 / 24.0, 1 / 288.0},   // 12 minutes → 5 minutes, closer by ratio than 30
        {1000, 30},              // beyond the longest
        {1e-6, 1 / 86400.0},     // below the shortest
        {5 * 7, 7},
        {2.5, 1},                // half a day: as near 1 day as 6 hours; the longer wins
        {0, 1},                  // no range: as for one day
        {-3, 1},
    };
    GRAPH g{};
    for (const Case& c : cases) {
        g.xRange = c.xRange;
        // No valid step is negative, so a value left over from the previous case cannot pass.
        g.xtic = -1;
        TIMETICSSPACING(&g);
        EXPECT_DOUBLE_EQ(+g.xtic, c.expect) << c.xRange;
    }
}
