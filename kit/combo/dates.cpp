// Date-time and duration values: building them from fields, taking them
// apart, and the current local time.
#include <gkcombo.h>

#include <cmath>
#include <ctime>

namespace {

// Packs calendar fields into a day count with a fraction and splits such a value again. Fields out
// of range are wrapped by modulo instead of being refused, so building a value cannot fail. The
// date side uses only the whole part and the time side only the fraction, and the current time is
// built through the same packing function. Both tables are indexed by month 1 to 12; entry 0 is a
// filler.
const int kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const int kMonthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const double kMinutesPerDay = 1440.0;
const double kHundredthsPerDay = 8640000.0;
// Day 73050 is 1 January 2100, the first day past the range.
const double kDayLimit = 73050.0;

// Leap years among the years 0 … y − 1 since 1900 (every fourth, 1900 included).
int leapDays(int y) { return y == 0 ? 0 : (y - 1) / 4 + 1; }

}  // namespace

GKCOMBO_API void GKMAKEDATE(double FAR* lpDate, WORD nDay, WORD nMonth, WORD nYear, WORD nHour,
                            WORD nMinute, WORD nSecond, WORD nHundredth) {
    // A day past the end of its month is not clipped: 31 February 1901 counts on to 3 March.
    int day = nDay % 32;
    if (day == 0) day = 1;
    int month = nMonth % 13;
    if (month == 0) month = 1;
    // Other years keep their last two digits, so 95 gives 95 and 2100 gives 0, which is 1900.
    int y = (nYear >= 1900 && nYear < 2100) ? nYear - 1900 : nYear % 100;

    // leapDays covers earlier years only; this year's own leap day is added below. For 1 March
    // 1904, 59 + 0 + 1460 + 1 makes 1520, then 1521.
    int date = kDaysBefore[month] + (day - 1) + y * 365 + leapDays(y);
    if (y % 4 == 0 && month > 2) date += 1;

    // At most 1439 minutes and 5999 hundredths, so the time stays below one day and cannot carry
    // into the date.
    int minutes = (nHour % 24) * 60 + (nMinute % 60);
    int hundredths = (nSecond % 60) * 100 + (nHundredth % 100);
    // The time terms are summed before the date so equal fields give equal bits.
    double time = minutes / kMinutesPerDay + hundredths / kHundredthsPerDay;
    *lpDate = time + date;
}

// Days are taken as given, but hours wrap at 24 without carrying: 25 hours counts as 1.
GKCOMBO_API void GKMAKEDURATION(double FAR* lpDuration, WORD nDays, WORD nHour, WORD nMinute,
                                WORD nSecond, WORD nHundredth) {
    int minutes = (nHour % 24) * 60 + (nMinute % 60);
    int hundredths = (nSecond % 60) * 100 + (nHundredth % 100);
    *lpDuration = (minutes / kMinutesPerDay + nDays) + hundredths / kHundredthsPerDay;
}

GKCOMBO_API void GKEXTRACTDATE(double datetime, int16_t FAR* lpnDay, int16_t FAR* lpnMonth,
                               int16_t FAR* lpnYear) {
    // NaN has no day; it reads as day 0 rather than reaching the conversion.
    if (std::isnan(datetime) || datetime < 0) datetime = 0;
    // Clamps to the last hundredth of 31 December 2099, which also bounds the year loop.
    if (datetime >= kDayLimit) datetime = kDayLimit - 1 / kHundredthsPerDay;
    int32_t days = static_cast<int32_t>(datetime);

    int32_t start = 0, yearStart = 0;
    int y = 0, year = 0;
    // Runs one year past the target, so yearStart and year keep the year holding the day. Day 366
    // ends with yearStart 366 and year 1, which is 1 January 1901.
    while (start <= days) {
        yearStart = start;
        year = y;
        start += (y % 4 == 0) ? 366 : 365;
        ++y;
    }
    int dayOfYear = days - yearStart + 1;

    int month = 1;
    while (month < 12) {
        int length = kMonthLength[month] + ((month == 2 && year % 4 == 0) ? 1 : 0);
        if (dayOfYear <= length) break;
        dayOfYear -= length;
        ++month;
    }
    *lpnDay = static_cast<int16_t>(dayOfYear);
    *lpnMonth = static_cast<int16_t>(month);
    *lpnYear = static_cast<int16_t>(year);
}

GKCOMBO_API void GKEXTRACTTIME(double datetime, int16_t FAR* lpnHour, int16_t FAR* lpnMinute,
                               int16_t FAR* lpnSecond, int16_t FAR* lpnHundredth) {
    double whole;
    double f = std::isnan(datetime) ? 0.0 : std::modf(datetime, &whole);
    // Rounds to the nearest hundredth, because the fraction is rarely exact in binary and
    // truncating could lose one. Half a day gives 4320000, which the divisions below reduce to
    // 12:00:00.00.
    double t = std::floor(f * kHundredthsPerDay + 0.5);
    *lpnHundredth = static_cast<int16_t>(std::fmod(t, 100.0));
    t = std::floor(t / 100.0);
    *lpnSecond = static_cast<int16_t>(std::fmod(t, 60.0));
    t = std::floor(t / 60.0);
    *lpnMinute = static_cast<int16_t>(std::fmod(t, 60.0));
    t = std::floor(t / 60.0);
    *lpnHour = static_cast<int16_t>(t);
}

GKCOMBO_API void GKGETNOW(double FAR* now) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the offsets. The hundredths come from the
    // same clock reading as the seconds, so the two cannot disagree.
    GKMAKEDATE(now, static_cast<WORD>(local.tm_mday), static_cast<WORD>(local.tm_mon + 1),
               static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_hour),
               static_cast<WORD>(local.tm_min), static_cast<WORD>(local.tm_sec),
               static_cast<WORD>(ts.tv_nsec / 10000000));
}
