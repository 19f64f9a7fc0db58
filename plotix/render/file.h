// Settings files of a graph window and the number parsers that read
// multi-value lines ("r g b style width") here and in the dialogs. The
// exports PXSETINI, PXLOADINI and PXWRITEINI are declared in plotix.h.
//
// Parsers · dot period
#pragma once

#include <plotix.h>

#ifndef PX_ENGINE_API
#define PX_ENGINE_API __attribute__((visibility("default")))
#endif

// ==== Parsers ===============================================================================
// Each returns the position after what it read, so that the values of a
// line are read by chaining calls; a null pointer ends the chain (a null
// str gives a null pointer and stores nothing).
//
// Blanks, an optional '-' (no '+'), decimal digits accumulated in 16 bits
// (wrapping); without a digit nothing is stored.
PX_ENGINE_API LPCSTR GETINT(LPCSTR str, int16_t FAR* pval);
// strtol, base 10, saturated to 32 bits; with nothing converted *pval is 0.
PX_ENGINE_API LPCSTR GETLONG(LPCSTR str, LONG FAR* pval);
// strtod; with nothing converted *pval is 0.
PX_ENGINE_API LPCSTR GETDOUBLE(LPCSTR str, double FAR* pval);

// ==== Dot period ============================================================================
// nDotLength: 1 without a dotted grid, else DottedPenLength of the
// settings file's [Plotix] section, 120 when it is missing or no period.
PX_ENGINE_API void _GETDEFAULTDOTSPATIALFREQUENCY(HWND hWnd, LPGRAPH lpGraph);
