// Stroking with the DC's pen: picks the 1-pixel or the wide path.
#include "gdi/raster/line.h"
#include "gdi/raster/pen.h"

namespace w16 {

int32_t penDeviceWidth(DC& dc, const PenObj& pen) {
    int32_t w = dc.lengthToDeviceX(pen.lp.lopnWidth.x);
    return std::max<int32_t>(w, 1);
}

void strokePolylinePhased(DC& dc, const IPoint* pts, int count, bool closed, int32_t* phase) {
    if (phase) *phase = ((*phase % kPhasePeriod) + kPhasePeriod) % kPhasePeriod;
    PenObj* pen = penObj(dc.st.pen);
    if (!pen || !pts || count < 1 || pen->lp.lopnStyle == PS_NULL) return;
    const int32_t width = penDeviceWidth(dc, *pen);
    const DashPattern* dash = width == 1 ? dashPattern(pen->lp.lopnStyle) : nullptr;
    // Without a surface nothing is painted, but the pattern still moves on.
    static Surface nothing;
    Blitter blit = dc.surface ? dc.blitter(dc.resolveColor(pen->lp.lopnColor))
                              : Blitter(nothing, nullptr, dc.st.rop2, 0);
    if (width > 1) {
        if (dc.surface && dc.st.rop2 != R2_NOP) strokeWide(blit, pts, count, closed, width);
        return;
    }
    strokeThin(dc, blit, pts, count, closed, dash, phase);
}

void strokePolyline(DC& dc, const IPoint* pts, int count, bool closed) {
    strokePolylinePhased(dc, pts, count, closed, nullptr);
}

}  // namespace w16
