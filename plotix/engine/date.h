// Dates on the x axis: the two label lines of a date-time value and the tic
// step of a time axis. The PX date exports are declared in plotix.h.
#pragma once

#include <plotix.h>

#ifndef PX_ENGINE_API
#define PX_ENGINE_API __attribute__((visibility("default")))
#endif

// Separators from the system settings ("intl" sDate/sTime), at most 4
// characters; "/" and ":" until LIBMAIN reads them.
extern PX_ENGINE_API char SZDATESEP[5];
extern PX_ENGINE_API char SZTIMESEP[5];
// "" then "Jan" … "Dec".
extern PX_ENGINE_API const char* const SZMONTHNAME[13];

// Date line to str1, time line to str2 (each at least 21 bytes); low byte of
// wTimeFormat picks the date format, high byte the time format.
PX_ENGINE_API void FORMATDATETIME(double datetime, WORD wTimeFormat, LPSTR str1, LPSTR str2);
// xtic for a time axis: the preferred span nearest by ratio to xRange / 5.
PX_ENGINE_API void TIMETICSSPACING(LPGRAPH lpGraph);
