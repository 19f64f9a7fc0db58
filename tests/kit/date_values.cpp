// Date-time and duration values of the combo library: building, taking
// apart, round trips over the whole range, the clock, the export table.
#include <cmath>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

#include <gkcombo.h>

namespace {

// A date value counts days, so one hundredth of a second is 1 / (24 * 60 * 60 * 100) of a day.
const double kHundredth = 1 / 8640000.0;

// The time fields default to midnight. The start value of -1 lies below every date the tests
// expect, so a call that stored nothing would show up as a wrong result.
double makeDate(int d, int m, int y, int hh = 0, int mm = 0, int ss = 0, int cc = 0) {
    double v = -1;
    GKMAKEDATE(&v, d, m, y, hh, mm, ss, cc);
    return v;
}

// The year here is what GKEXTRACTDATE delivers, counted from 1900: 2005 reads as 105. makeDate
// takes the full year, so 1900 must be added before a result is fed back.
struct Ymd {
    int day, month, year;
    bool operator==(const Ymd&) const = default;
};
// Lets gtest print the fields when a comparison fails. It has to stay in the namespace of Ymd,
// where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Ymd& d) {
    return os << d.day << "." << d.month << "." << d.year;
}
// The library writes through 16-bit pointers, so the locals are int16_t and widen to int on
// return. No expected date has a field of -1, which makes an unwritten one visible.
Ymd extractDate(double v) {
    int16_t d = -1, m = -1, y = -1;
    GKEXTRACTDATE(v, &d, &m, &y);
    return {d, m, y};
}

// Not limited to clock readings: the expected results include hour 24 for a value just below
// midnight and hour -6 for -0.25.
struct Hms {
    int hour, minute, second, hundredth;
    bool operator==(const Hms&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Hms& t) {
    return os << t.hour << ":" << t.minute << ":" << t.second << "." << t.hundredth;
}
Hms extractTime(double v) {
    int16_t h = -1, m = -1, s = -1, c = -1;
    GKEXTRACTTIME(v, &h, &m, &s, &c);
    return {h, m, s, c};
}

}  // namespace

// The expected numbers follow from 365 days a year plus one for each fourth year, 1900 included.
// For 1 January 1904 that is 4 * 365 + 1 = 1461. The year 2150 is taken as 1950: 50 * 365 plus 13
// leap days gives 18263. Whole day numbers are exact in a double, so plain equality is enough.
TEST(DateValues, MakeDateCountsDaysFrom1900WithEveryFourthYearLeap) {
    struct Case {
        int d, m, y;
        double expect;
    } cases[] = {
        {1, 1, 1900, 0},       {28, 2, 1900, 58},     {29, 2, 1900, 59},
        {1, 3, 1900, 60},      {31, 12, 1900, 365},   {1, 1, 1901, 366},
        {1, 1, 1904, 1461},    {1, 3, 1904, 1521},    {5, 6, 1995, 34854},
        {1, 3, 2000, 36585},   {31, 12, 2099, 73049},
        // Two-digit years and years outside 1900–2099 keep their last two digits.
        {5, 6, 95, 34854},     {1, 1, 5, 1827},       {1, 1, 2150, 18263},
        // Day and month fields wrap at 32 and 13; 0 becomes 1.
        {0, 1, 1900, 0},       {32, 1, 1900, 0},      {1, 0, 1901, 366},
        {1, 13, 1901, 366},
        // No month-length test: 31 February runs on into March.
        {31, 2, 1995, 34760},  {3, 3, 1995, 34760},   {31, 2, 1996, 35125},
        {2, 3, 1996, 35125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        EXPECT_EQ(makeDate(c.d, c.m, c.y), c.expect);
    }
    // 2005 is not 1905.
    EXPECT_EQ(extractDate(makeDate(1, 1, 2005)), (Ymd{1, 1, 105}));
}

// The excess of a wrapped field is dropped, not carried: 25:61:75.101 becomes 1:01:15.01, and the
// 61 minutes add no hour.
TEST(DateValues, MakeDateAddsTheTimeInHundredthsWithFieldsWrapped) {
    EXPECT_EQ(makeDate(1, 1, 1900, 12), 0.5);
    EXPECT_EQ(makeDate(17, 8, 1977, 12), makeDate(17, 8, 1977) + 0.5);
    EXPECT_EQ(makeDate(1, 1, 1900, 0, 0, 0, 1), kHundredth);
    EXPECT_EQ(makeDate(1, 1, 1900, 0, 1), 1 / 1440.0);
    // Hours wrap at 24, minutes and seconds at 60, hundredths at 100.
    EXPECT_EQ(makeDate(2, 1, 1900, 25, 61, 75, 101), makeDate(2, 1, 1900, 1, 1, 15, 1));
}

TEST(DateValues, MakeDateSumsTheTimeTermsBeforeAddingTheDay) {
    // Equal fields give equal bits only with one fixed order of additions.
    int mismatches = 0;
    // The steps give 10 days, 29 years and 15 times, 4,350 combinations in all. The time step of
    // 604793 hundredths is 1:40:47.93, so all four fields change from one step to the next.
    for (int day = 1; day <= 28; day += 3)
        for (int year = 1900; year < 2100; year += 7)
            for (int t = 0; t < 8640000; t += 86399 * 7) {
                int hh = t / 360000, mm = t / 6000 % 60, ss = t / 100 % 60, cc = t % 100;
                int date = static_cast<int>(makeDate(day, 5, year));
                // Hours and minutes form one quotient, seconds and hundredths another; these are
                // summed first and the day comes last. Adding the day earlier can round the last
                // bits differently, which the exact comparison below would count.
                double expect = ((hh * 60 + mm) / 1440.0 + (ss * 100 + cc) / 8640000.0) + date;
                // Mismatches are counted so that a wrong order of additions gives one failure
                // instead of thousands.
                if (makeDate(day, 5, year, hh, mm, ss, cc) != expect) ++mismatches;
            }
    EXPECT_EQ(mismatches, 0);
}

// The day count is not wrapped, as 400 days show, but the hours are: 25 hours give 1/24, not a day
// and an hour. In the last case 6:30 is 390 minutes and 15.50 seconds are 1550 hundredths.
TEST(DateValues, MakeDurationAddsDaysToTheTimeOfDay) {
    double v = -1;
    GKMAKEDURATION(&v, 2, 12, 0, 0, 0);
    EXPECT_EQ(v, 2.5);
    GKMAKEDURATION(&v, 0, 25, 0, 0, 0);
    EXPECT_EQ(v, 1 / 24.0);
    GKMAKEDURATION(&v, 400, 0, 0, 0, 1);
    EXPECT_EQ(v, 400 + kHundredth);
    GKMAKEDURATION(&v, 0, 6, 30, 15, 50);
    EXPECT_EQ(v, (390 / 1440.0 + 0) + 1550 / 8640000.0);
}

// The fraction is cut off, not rounded: 1520.99 is still day 1520, 29 February 1904. Values below
// 0 give the first day and values from 73050 up give the last, 31 December 2099, whose year reads
// as 199.
TEST(DateValues, ExtractDateClampsToTheRangeAndWalksYearsAndMonths) {
    struct Case {
        double v;
        Ymd expect;
    } cases[] = {
        {0, {1, 1, 0}},
        {58, {28, 2, 0}},
        {59, {29, 2, 0}},
        {60.25, {1, 3, 0}},
        {365, {31, 12, 0}},
        {366, {1, 1, 1}},
        {1520.99, {29, 2, 4}},
        {34854.57, {5, 6, 95}},
        {73049.5, {31, 12, 199}},
        {73050, {31, 12, 199}},
        {80000, {31, 12, 199}},
        {-5, {1, 1, 0}},
        {-0.5, {1, 1, 0}},
        {std::numeric_limits<double>::infinity(), {31, 12, 199}},
        {-std::numeric_limits<double>::infinity(), {1, 1, 0}},
        // NaN has no day: it reads as the first one.
        {std::numeric_limits<double>::quiet_NaN(), {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(extractDate(c.v), c.expect);
    }
}

// Whole days are ignored, so 34854.75 reads as 18:00. Rounding can fill the day: 0.999999999 is
// 8639999.99 hundredths, which rounds to 8640000 and reads as hour 24 instead of wrapping to 0.
TEST(DateValues, ExtractTimeRoundsToTheNearestHundredth) {
    struct Case {
        double v;
        Hms expect;
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {0.5, {12, 0, 0, 0}},
        {34854.75, {18, 0, 0, 0}},
        {kHundredth, {0, 0, 0, 1}},
        {kHundredth * 0.49, {0, 0, 0, 0}},
        {kHundredth * 0.51, {0, 0, 0, 1}},
        {(13 * 3600 + 45 * 60 + 30) / 86400.0 + 25 * kHundredth, {13, 45, 30, 25}},
        // Within half a hundredth of midnight the day is full.
        {0.999999999, {24, 0, 0, 0}},
        // The fraction of a negative value is negative.
        {-0.25, {-6, 0, 0, 0}},
        {std::numeric_limits<double>::infinity(), {0, 0, 0, 0}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(extractTime(c.v), c.expect);
    }
}

TEST(DateValues, EveryDayAndTimeSurvivesARoundTrip) {
    // Every day of the range, at a time that moves through the day.
    for (int day = 0; day <= 73049; ++day) {
        Ymd d = extractDate(day);
        // Each day moves the time on by 79.19 seconds, wrapping after about 1,091 days, so the
        // times spread over the whole day many times. Day 100 gives 791900 hundredths, which is
        // 2:11:59.00.
        int t = static_cast<int>((day * 7919LL) % 8640000);
        Hms h{t / 360000, t / 6000 % 60, t / 100 % 60, t % 100};
        // Without the 1900, a year such as 105 would keep only its last two digits and come back
        // as 1905.
        double v = makeDate(d.day, d.month, d.year + 1900, h.hour, h.minute, h.second, h.hundredth);
        // Checks that adding the time never rounds the value into a neighbouring day. ASSERT ends
        // the loop at the first bad day.
        ASSERT_EQ(static_cast<int>(v), day) << d;
        ASSERT_EQ(extractDate(v), d) << "day " << day;
        ASSERT_EQ(extractTime(v), h) << "day " << day;
    }
}

TEST(DateValues, GetNowReadsTheLocalClock) {
    // Builds the expected value from the system clock through makeDate. tm_mon counts from 0 and
    // tm_year from 1900, hence the two corrections. Hundredths are left out, so the result is up
    // to a second early.
    auto localNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        time_t secs = ts.tv_sec;
        tm t{};
        localtime_r(&secs, &t);
        return makeDate(t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    };
    // The library's reading is bracketed by two of our own, so the order of these calls matters.
    // The first has its hundredths cut off and can't exceed the library's; the second gets a full
    // second added to make up for the cut.
    double before = localNow();
    double now = -1;
    GKGETNOW(&now);
    double after = localNow() + 1 / 86400.0;  // the hundredths of the last second
    EXPECT_LE(before, now);
    EXPECT_LT(now, after);
}

TEST(DateValues, TheLibraryExportsTheFiveFunctionsByOrdinal) {
    HMODULE combo = GetModuleHandle("GKCOMBO");
    // The lookups below need a valid module handle, so the test stops here without one.
    ASSERT_NE(combo, 0);
    EXPECT_FALSE(W16ModuleFailed("GKCOMBO"));
    struct Case {
        int ordinal;
        const char* name;
        FARPROC proc;
    } cases[] = {
        {2, "GKMAKEDATE", reinterpret_cast<FARPROC>(&GKMAKEDATE)},
        {3, "GKMAKEDURATION", reinterpret_cast<FARPROC>(&GKMAKEDURATION)},
        {4, "GKEXTRACTTIME", reinterpret_cast<FARPROC>(&GKEXTRACTTIME)},
        {5, "GKEXTRACTDATE", reinterpret_cast<FARPROC>(&GKEXTRACTDATE)},
        {6, "GKGETNOW", reinterpret_cast<FARPROC>(&GKGETNOW)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MAKEINTRESOURCE passes the ordinal in place of a name pointer. Both lookups must yield
        // the very address that this program is linked against.
        EXPECT_EQ(GetProcAddress(combo, MAKEINTRESOURCE(c.ordinal)), c.proc);
        EXPECT_EQ(GetProcAddress(combo, c.name), c.proc);
    }
}
