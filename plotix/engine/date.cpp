// Dates of the graph library: the PX date exports (forwarded to the combo
// library), the two x label lines of a date-time value and the tic step of
// a time axis.
#include "date.h"

#include <cmath>

#include <gkcombo.h>

char SZDATESEP[5] = "/";
char SZTIMESEP[5] = ":";
const char* const SZMONTHNAME[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {

// Preferred time tic steps in days, longest first: a month, a week, a day,
// 6 hours, 1 hour, 30, 5 and 1 minutes, 10 seconds, 1 second.
const double kTicsPrefered[10] = {30.0,       7.0,          1.0,          0.25,        1.0 / 24,
                                  1.0 / 48,   1.0 / 288,    1.0 / 1440,   1.0 / 8640,  1.0 / 86400};

const int kLineLength = 20;

void copyLine(LPSTR dst, const char* src) {
    int i = 0;
    for (; i < kLineLength && src[i]; ++i) dst[i] = src[i];
    dst[i] = '\0';
}

}  // namespace

// ---- Exports ------------------------------------------------------------------------

PLOTIX_API void PXMAKEDATE(double FAR* lpDate, WORD nDay, WORD nMonth, WORD nYear, WORD nHour,
                           WORD nMinute, WORD nSecond, WORD nHundredth) {
    GKMAKEDATE(lpDate, nDay, nMonth, nYear, nHour, nMinute, nSecond, nHundredth);
}

PLOTIX_API void PXMAKEDURATION(double FAR* lpDuration, WORD nDays, WORD nHour, WORD nMinute,
                               WORD nSecond, WORD nHundredth) {
    GKMAKEDURATION(lpDuration, nDays, nHour, nMinute, nSecond, nHundredth);
}

PLOTIX_API void PXEXTRACTDATE(double datetime, int16_t FAR* lpnDay, int16_t FAR* lpnMonth,
                              int16_t FAR* lpnYear) {
    GKEXTRACTDATE(datetime, lpnDay, lpnMonth, lpnYear);
}

PLOTIX_API void PXEXTRACTTIME(double datetime, int16_t FAR* lpnHour, int16_t FAR* lpnMinute,
                              int16_t FAR* lpnSecond, int16_t FAR* lpnHundredth) {
    GKEXTRACTTIME(datetime, lpnHour, lpnMinute, lpnSecond, lpnHundredth);
}

PLOTIX_API void PXGETNOW(double FAR* now) { GKGETNOW(now); }

// ---- Label lines --------------------------------------------------------------------

PX_ENGINE_API void FORMATDATETIME(double datetime, WORD wTimeFormat, LPSTR str1, LPSTR str2) {
    // Lines are formatted at full length and cut to the 20 characters a
    // label holds: a negative time with four-character separators runs past.
    char line[64];
    line[0] = '\0';
    if (LOBYTE(wTimeFormat) != 0) {
        int16_t day, month, year;
        PXEXTRACTDATE(datetime, &day, &month, &year);
        int yy = year % 100;
        const char* name = SZMONTHNAME[month];
        switch (LOBYTE(wTimeFormat)) {
        case 1:
            wsprintf(line, "%02d%s%02d%s%02d", day, SZDATESEP, month, SZDATESEP, yy);
            break;
        case 2:
            wsprintf(line, "%02d%s%02d%s%02d", yy, SZDATESEP, month, SZDATESEP, day);
            break;
        case 3:
            wsprintf(line, "%02d%s%02d%s%02d", month, SZDATESEP, day, SZDATESEP, yy);
            break;
        case 4:
            wsprintf(line, "%02d %s %02d", day, name, yy);
            break;
        case 5:
            wsprintf(line, "%02d %s %02d", yy, name, day);
            break;
        case 6:
            wsprintf(line, "%s %02d, %02d", name, day, yy);
            break;
        default:
            break;
        }
    }
    copyLine(str1, line);

    line[0] = '\0';
    if (HIBYTE(wTimeFormat) != 0) {
        int16_t hour, minute, second, hundredth;
        PXEXTRACTTIME(datetime, &hour, &minute, &second, &hundredth);
        switch (HIBYTE(wTimeFormat)) {
        case 1:
            wsprintf(line, "%02d%s%02d", hour, SZTIMESEP, minute);
            break;
        case 2:
            wsprintf(line, "%02d%s%02d", minute, SZTIMESEP, second);
            break;
        case 3:
            wsprintf(line, "%02d%s%02d%s%02d", hour, SZTIMESEP, minute, SZTIMESEP, second);
            break;
        case 4:
            wsprintf(line, "%02d.%02d", second, hundredth);
            break;
        case 5:
            wsprintf(line, "%02d%s%02d.%02d", minute, SZTIMESEP, second, hundredth);
            break;
        case 6:
            wsprintf(line, "%02d%s%02d%s%02d.%02d", hour, SZTIMESEP, minute, SZTIMESEP, second,
                     hundredth);
            break;
        default:
            break;
        }
    }
    copyLine(str2, line);
}

// ---- Time tic step ------------------------------------------------------------------

PX_ENGINE_API void TIMETICSSPACING(LPGRAPH lpGraph) {
    double target = lpGraph->xRange / 5;
    if (target <= 0) target = 1;
    int best = 0;
    double bestDistance = 10;
    for (int i = 0; i < 10; ++i) {
        double d = std::fabs(std::log(target) - std::log(kTicsPrefered[i]));
        // Strictly closer only: a tie keeps the longer step.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    lpGraph->xtic = kTicsPrefered[best];
}
