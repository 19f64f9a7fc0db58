// Scaling of the graph: values to pixel rows and back, autoscale of the y
// range, tic spacing.
//
// Pixel rows · scale factors · inverse mappings · tic steps · autoscale
//
// Every routine works on a locked GRAPH record; history buffers are reached
// through hCurveData[c] (GlobalLock gives the VALUE array). Double pointers
// may point into the packed record (&lpGraph->ytic): they need no alignment.
#pragma once

#include <plotix.h>

// Engine routines are called across the library's modules and by the test
// suite, so they stay visible outside the shared object.
#ifndef PX_ENGINE_API
#define PX_ENGINE_API __attribute__((visibility("default")))
#endif

// Row given to a sample that has no place on the axis: a NaN or infinite
// value (or a scale that turns the value into NaN). It is never produced for
// a finite row; finite rows beyond the 32-bit range are clamped to
// PX_ROWMIN..PX_ROWMAX instead. The autoscale scan skips samples holding it,
// and the plot breaks its line there.
#define PX_NOROW ((LONG)INT32_MIN)
#define PX_ROWMIN ((LONG)(INT32_MIN + 1))
#define PX_ROWMAX ((LONG)INT32_MAX)

// ---- Pixel rows ----------------------------------------------------------------
// 0 becomes 1, a negative value its absolute value.
PX_ENGINE_API void PREVENTLOGERROR(double FAR* lpV);
// Row of a real value in the plot window (0 = top, yBottom − yTop = yMin);
// non-positive values on a logarithmic axis sit on the bottom row.
PX_ENGINE_API LONG YREALTOPIXEL(LPGRAPH lpGraph, double y);
PX_ENGINE_API void CALCULATEYVALUE(LPGRAPH lpGraph, LPVALUE lpValue);
PX_ENGINE_API void CALCULATEALLYVALUES(LPGRAPH lpGraph);

// ---- Scale factors ---------------------------------------------------------------
// xRange, yRange, xScale, yScale from the limits and the plot size.
PX_ENGINE_API void CALCULATESCALE(LPGRAPH lpGraph);

// ---- Inverse mappings --------------------------------------------------------------
// Real value y pixels above the bottom of the plot (also on a logarithmic axis).
PX_ENGINE_API double YPixelToReal(LPGRAPH lpGraph, double y);
// x value x pixels right of the plot's left edge.
PX_ENGINE_API double XPixelToReal(LPGRAPH lpGraph, double x);

// ---- Tic steps ---------------------------------------------------------------------
// x to the power y by repeated multiplication.
PX_ENGINE_API double POWER(double x, int16_t y);
// 1, 2 or 5 times a power of ten (whole decades on a logarithmic axis).
PX_ENGINE_API double TICSSPACING(double tmin, double tmax, BOOL bLog, double logBase);

// ---- Autoscale ---------------------------------------------------------------------
// Sets *lpYTic and, when autoscaling, snaps the y range to it; 1 if either changed.
PX_ENGINE_API int ADJUSTSMARTYSCALE(LPGRAPH lpGraph, double FAR* lpYTic, double min, double max);
// Fits the y range to yMin..yMax (scale units); repaints unless bPrint.
PX_ENGINE_API void UPDATEAUTOSCALE(LPGRAPH lpGraph, double yMin, double yMax, BOOL bNotEmpty,
                                   BOOL bPrint, BOOL bAbsolute);
// Refits the y range to every held sample.
PX_ENGINE_API void REAUTOSCALE(LPGRAPH lpGraph, BOOL bPrint);
