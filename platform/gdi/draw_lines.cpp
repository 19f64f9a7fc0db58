// MoveTo, GetCurrentPosition, LineTo and Polyline: logical points mapped to
// surface points, then stroked with the selected pen.
#include <vector>

#include "gdi/dc.h"
#include "gdi/raster/line.h"

namespace w16 {
namespace {

DWORD packPosition(int32_t x, int32_t y) { return static_cast<DWORD>(MAKELONG(x, y)); }

IPoint toSurface(const DC& dc, int32_t x, int32_t y) {
    IPoint p = dc.toDevice(x, y);
    return IPoint{p.x + dc.originX, p.y + dc.originY};
}

}  // namespace
}  // namespace w16

using namespace w16;

DWORD MoveTo(HDC hdc, int x, int y) {
    DC* dc = dcFromHandle(hdc);
    if (!dc) return 0;
    DWORD old = packPosition(dc->st.curX, dc->st.curY);
    dc->st.curX = x;
    dc->st.curY = y;
    dc->penPhaseValid = false;
    return old;
}

DWORD GetCurrentPosition(HDC hdc) {
    DC* dc = dcFromHandle(hdc);
    return dc ? packPosition(dc->st.curX, dc->st.curY) : 0;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DC* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    IPoint seg[2] = {toSurface(*dc, dc->st.curX, dc->st.curY), toSurface(*dc, x, y)};
    if (!dc->penPhaseValid) dc->penPhase = 0;
    strokePolylinePhased(*dc, seg, 2, false, &dc->penPhase);
    dc->penPhaseValid = true;
    dc->st.curX = x;
    dc->st.curY = y;
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    DC* dc = dcFromHandle(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    // Reused between calls: a repaint strokes many polylines.
    thread_local std::vector<IPoint> surfacePts;
    surfacePts.resize(static_cast<size_t>(count));
    if (dc->st.mapMode == MM_TEXT) {
        // The common case, kept out of the per-point call: a plain offset
        // (toDevice's MM_TEXT rule) plus the surface origin.
        const int64_t ox = int64_t(dc->st.vpOrgX) - dc->st.winOrgX;
        const int64_t oy = int64_t(dc->st.vpOrgY) - dc->st.winOrgY;
        // Points are 16-bit: with offsets this far inside the limit none
        // needs clamping, and the loop is plain additions (vectorised).
        const int64_t margin = kCoordLimit - 32768;
        if (ox >= -margin && ox <= margin && oy >= -margin && oy <= margin) {
            const int32_t dx = static_cast<int32_t>(ox) + dc->originX;
            const int32_t dy = static_cast<int32_t>(oy) + dc->originY;
            IPoint* out = surfacePts.data();
            for (int i = 0; i < count; ++i) {
                out[i].x = pts[i].x + dx;
                out[i].y = pts[i].y + dy;
            }
        } else {
            for (int i = 0; i < count; ++i)
                surfacePts[i] = IPoint{clampCoord(pts[i].x + ox) + dc->originX,
                                       clampCoord(pts[i].y + oy) + dc->originY};
        }
    } else {
        for (int i = 0; i < count; ++i) surfacePts[i] = toSurface(*dc, pts[i].x, pts[i].y);
    }
    strokePolylinePhased(*dc, surfacePts.data(), count, false, nullptr);
    return TRUE;
}
