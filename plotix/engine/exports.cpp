// PLOTIX as a module: its entry points and its exports by ordinal, which
// applications import by number.
#include "engine/engine.h"

namespace {

// Addresses only, so the table is filled before the loader reads it.
#define PX_EXPORT(n, f) {n, #f, reinterpret_cast<FARPROC>(f)}

const W16Export kPlotixExports[] = {
    PX_EXPORT(2, PXADDPOINTS),
    PX_EXPORT(3, PXGETSETTINGS),
    PX_EXPORT(4, PXSETSETTINGS),
    PX_EXPORT(8, PXMAKEDATE),
    PX_EXPORT(9, PXEXTRACTTIME),
    PX_EXPORT(10, PXEXTRACTDATE),
    PX_EXPORT(11, PXMAKEDURATION),
    PX_EXPORT(12, PXADDPOINTSSERIES),
    PX_EXPORT(15, PXSHOWALLOBJECTS),
    PX_EXPORT(16, PXCLEARBUFFERS),
    PX_EXPORT(17, PXREFRESH),
    PX_EXPORT(18, PXSETWMFLOGO),
    PX_EXPORT(19, PXGETNOW),
    PX_EXPORT(20, PXCLEARCURVEBUFFER),
    PX_EXPORT(21, PXADDCURVESEGMENT),
    PX_EXPORT(22, PXGETCURVESETTINGS),
    PX_EXPORT(23, PXSETCURVESETTINGS),
    PX_EXPORT(24, PXGETTITLE),
    PX_EXPORT(25, PXSETTITLE),
    PX_EXPORT(26, PXSETBUFFERLENGTH),
    PX_EXPORT(27, PXSETNUMCURVES),
    PX_EXPORT(28, PXSTARTDISPLAYAT),
};

#undef PX_EXPORT

}  // namespace

W16_LIBRARY("PLOTIX", LIBMAIN, WEP, kPlotixExports)
