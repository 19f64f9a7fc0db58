// Simple fills: rectangles with a brush, single pixels and the flood fill.
//
// Sections: rectangles (FillRect, FrameRect, InvertRect) · pixels
// (SetPixel, GetPixel) · flood fill
#include <algorithm>
#include <new>
#include <vector>

#include "gdi/dc.h"

namespace w16 {
namespace {

// A logical rectangle on the surface, corners ordered after mapping so
// that mapping modes with a flipped axis still fill what the caller meant.
IRect surfaceRect(const DC& d, const RECT& rc) {
    IPoint a = d.toDevice(rc.left, rc.top), b = d.toDevice(rc.right, rc.bottom);
    return normalizedRect(a.x, a.y, b.x, b.y).offset(d.originX, d.originY);
}

bool surfacePoint(DC& d, int x, int y, IPoint& out) {
    if (!d.surface || !d.surface->pixels) return false;
    IPoint p = d.toDevice(x, y);
    out = IPoint{p.x + d.originX, p.y + d.originY};
    return d.effectiveClip().contains(out.x, out.y);
}

}  // namespace
}  // namespace w16

using namespace w16;

// ---- Rectangles ---------------------------------------------------------------------

// The brush is applied with PATCOPY whatever the DC's ROP2 says, as the
// platform's FillRect does.
int FillRect(HDC dc, const RECT* rc, HBRUSH brush) {
    DC* d = dcFromHandle(dc);
    if (!d || !rc || !brushObj(brush)) return FALSE;
    BrushFill fill(*d, brush);
    fill.blitter().setRop2(R2_COPYPEN);
    IRect r = surfaceRect(*d, *rc);
    fill.rect(r.left, r.top, r.right, r.bottom);
    return TRUE;
}

int FrameRect(HDC dc, const RECT* rc, HBRUSH brush) {
    DC* d = dcFromHandle(dc);
    if (!d || !rc || !brushObj(brush)) return FALSE;
    IRect r = surfaceRect(*d, *rc);
    if (r.empty()) return TRUE;
    BrushFill fill(*d, brush);
    fill.blitter().setRop2(R2_COPYPEN);
    int32_t bw = std::max(1, d->lengthToDeviceX(1)), bh = std::max(1, d->lengthToDeviceY(1));
    // The frame is the rectangle minus its interior, so a rectangle thinner
    // than two borders is filled whole and no pixel is painted twice.
    IRect hole{r.left + bw, r.top + bh, r.right - bw, r.bottom - bh};
    if (hole.empty()) {
        fill.rect(r.left, r.top, r.right, r.bottom);
        return TRUE;
    }
    fill.rect(r.left, r.top, r.right, hole.top);
    fill.rect(r.left, hole.top, hole.left, hole.bottom);
    fill.rect(hole.right, hole.top, r.right, hole.bottom);
    fill.rect(r.left, hole.bottom, r.right, r.bottom);
    return TRUE;
}

void InvertRect(HDC dc, const RECT* rc) {
    DC* d = dcFromHandle(dc);
    if (!d || !rc || !d->surface) return;
    IRect r = surfaceRect(*d, *rc);
    Blitter blit = d->blitter(0);
    blit.setRop2(R2_NOT);
    blit.rect(r.left, r.top, r.right, r.bottom);
}

// ---- Pixels -------------------------------------------------------------------------

// SetPixel writes the colour itself (the DC's ROP2 does not apply) and
// answers the colour the surface can actually hold.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    DC* d = dcFromHandle(dc);
    IPoint p;
    if (!d || !surfacePoint(*d, x, y, p)) return CLR_INVALID;
    Blitter blit = d->blitter(d->resolveColor(color));
    blit.setRop2(R2_COPYPEN);
    blit.pixel(p.x, p.y);
    return pixelToColorref(blit.pixelValue());
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DC* d = dcFromHandle(dc);
    IPoint p;
    if (!d || !surfacePoint(*d, x, y, p)) return CLR_INVALID;
    d->surface->sync();
    return pixelToColorref(d->surface->row(p.y)[p.x] & 0xFFFFFFu);
}

// ---- Flood fill ---------------------------------------------------------------------

// Fills, with the DC's brush, the 4-connected area around (x, y) that is
// bounded by the border colour or by the clip. The area is found first
// and painted afterwards, so a brush that contains the border colour
// cannot leak. The search keeps its own stack of row segments.
BOOL FloodFill(HDC dc, int x, int y, COLORREF border) {
    DC* d = dcFromHandle(dc);
    IPoint start;
    if (!d || !surfacePoint(*d, x, y, start)) return FALSE;
    Surface& s = *d->surface;
    uint32_t stop = d->resolveColor(border);
    if (s.monochrome) stop = monoPixel(stop);
    stop &= 0xFFFFFFu;
    if ((s.row(start.y)[start.x] & 0xFFFFFFu) == stop) return FALSE;

    const Region& clip = d->effectiveClip();
    const IRect box = clip.bounds();
    const int32_t w = box.width();
    // 0: may join the area, 1: part of it, 2: outside the clip.
    std::vector<uint8_t> mark;
    try {
        mark.assign(static_cast<size_t>(w) * static_cast<size_t>(box.height()), 2);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    auto at = [&](int32_t px, int32_t py) -> uint8_t& {
        return mark[static_cast<size_t>(py - box.top) * w + (px - box.left)];
    };
    for (const IRect& r : clip.rects())
        for (int32_t py = r.top; py < r.bottom; ++py)
            std::fill_n(&at(r.left, py), r.width(), uint8_t(0));
    auto open = [&](int32_t px, int32_t py) {
        return at(px, py) == 0 && (s.row(py)[px] & 0xFFFFFFu) != stop;
    };

    struct Seed {
        int32_t x, y;
    };
    std::vector<Seed> stack;
    stack.push_back({start.x, start.y});
    while (!stack.empty()) {
        Seed sd = stack.back();
        stack.pop_back();
        if (!open(sd.x, sd.y)) continue;
        int32_t x0 = sd.x, x1 = sd.x + 1;
        while (x0 > box.left && open(x0 - 1, sd.y)) --x0;
        while (x1 < box.right && open(x1, sd.y)) ++x1;
        std::fill_n(&at(x0, sd.y), x1 - x0, uint8_t(1));
        // One seed per run of open pixels on the rows above and below.
        for (int32_t ny : {sd.y - 1, sd.y + 1}) {
            if (ny < box.top || ny >= box.bottom) continue;
            bool inRun = false;
            for (int32_t px = x0; px < x1; ++px) {
                bool o = open(px, ny);
                if (o && !inRun) stack.push_back({px, ny});
                inRun = o;
            }
        }
    }

    BrushFill fill(*d, d->st.brush);
    for (int32_t py = box.top; py < box.bottom; ++py) {
        const uint8_t* row = &mark[static_cast<size_t>(py - box.top) * w];
        for (int32_t px = 0; px < w;) {
            while (px < w && row[px] != 1) ++px;
            int32_t a = px;
            while (px < w && row[px] == 1) ++px;
            if (a < px) fill.hspan(py, box.left + a, box.left + px);
        }
    }
    return TRUE;
}
