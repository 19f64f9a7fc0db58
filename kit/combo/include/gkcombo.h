// GKCOMBO: the combo control library and the date and duration values.
//
// A date-time value is a double: days since 1 January 1900 (day 0) plus the
// time of day as a fraction of 24 hours, to the hundredth of a second. Every
// year divisible by 4 is a leap year; years 1900–2099. Durations use the
// same unit.
//
// Exports by ordinal: 2 GKMAKEDATE, 3 GKMAKEDURATION, 4 GKEXTRACTTIME,
// 5 GKEXTRACTDATE, 6 GKGETNOW.
#pragma once

#include <w16.h>

#define GKCOMBO_API __attribute__((visibility("default")))

// nYear is a full year (1900–2099) or a two-digit one (95 = 1995).
GKCOMBO_API void GKMAKEDATE(double FAR* lpDate, WORD nDay, WORD nMonth, WORD nYear, WORD nHour,
                            WORD nMinute, WORD nSecond, WORD nHundredth);
GKCOMBO_API void GKMAKEDURATION(double FAR* lpDuration, WORD nDays, WORD nHour, WORD nMinute,
                                WORD nSecond, WORD nHundredth);
// Year as years since 1900 (0–199).
GKCOMBO_API void GKEXTRACTDATE(double datetime, int16_t FAR* lpnDay, int16_t FAR* lpnMonth,
                               int16_t FAR* lpnYear);
GKCOMBO_API void GKEXTRACTTIME(double datetime, int16_t FAR* lpnHour, int16_t FAR* lpnMinute,
                               int16_t FAR* lpnSecond, int16_t FAR* lpnHundredth);
// Local date and time now.
GKCOMBO_API void GKGETNOW(double FAR* now);
