// Clipping of a DC and painting of regions.
//
//   helpers       the clip as seen from device space, logical → device mapping
//   clip region   SelectClipRgn, IntersectClipRect, ExcludeClipRect, OffsetClipRgn
//   queries       GetClipBox, RectVisible, PtVisible
//   painting      FillRgn, PaintRgn, InvertRgn, FrameRgn
//
// The DC keeps its clip region in device units; the effective clip (visible
// area ∩ clip region ∩ surface) is the DC's, in surface units.
#include <algorithm>
#include <new>

#include "gdi/dc.h"

using namespace w16;

namespace {

// ---- helpers ------------------------------------------------------------------------------

int16_t toShort(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// Calls fn(clip, dx, dy) with the effective clip and the shift that takes
// device coordinates to the clip's coordinates. A DC without a surface has no
// effective clip; it still answers from its device area and clip region.
template <typename Fn>
auto withClip(DC& d, Fn&& fn) {
    if (d.surface) return fn(d.effectiveClip(), d.originX, d.originY);
    IRect dev{0, 0, d.devWidth, d.devHeight};
    Region r = d.visRgn ? d.visRgn->intersect(dev) : Region(dev);
    if (d.st.clip) r = r.intersect(*d.st.clip);
    return fn(r, 0, 0);
}

int clipComplexity(DC& d) {
    return withClip(d, [](const Region& r, int32_t, int32_t) { return r.complexity(); });
}

IRect logicalRectToDevice(const DC& d, int l, int t, int r, int b) {
    IPoint p = d.toDevice(l, t), q = d.toDevice(r, b);
    return normalizedRect(p.x, p.y, q.x, q.y);
}

// A logical offset in device units, keeping its direction through flipped
// axes.
int32_t offsetToDevice(int32_t v, int32_t magnitude, int32_t vpExt, int32_t winExt) {
    bool negative = (v < 0) != ((vpExt < 0) != (winExt < 0));
    return negative ? -magnitude : magnitude;
}

int32_t shiftLimit(int64_t v) {
    // Region coordinates stay within ±kCoordLimit, so a longer shift lands
    // everything off every surface anyway.
    constexpr int64_t far = 4 * int64_t(kCoordLimit);
    return static_cast<int32_t>(std::clamp<int64_t>(v, -far, far));
}

// A region in logical units as the DC's surface sees it.
Region logicalToSurface(const DC& d, const Region& rgn) {
    Region out;
    if (d.st.mapMode == MM_TEXT) {
        out = rgn;
    } else {
        std::vector<IRect> rs;
        rs.reserve(rgn.rects().size());
        for (const IRect& r : rgn.rects())
            rs.push_back(logicalRectToDevice(d, r.left, r.top, r.right, r.bottom));
        out = Region::fromRects(rs);
    }
    int64_t dx = d.originX, dy = d.originY;
    if (d.st.mapMode == MM_TEXT) {
        dx += int64_t(d.st.vpOrgX) - d.st.winOrgX;
        dy += int64_t(d.st.vpOrgY) - d.st.winOrgY;
    }
    out.offset(shiftLimit(dx), shiftLimit(dy));
    return out;
}

// Moves r back by d along one axis.
void shift(Region& r, int32_t d, bool horizontal) {
    if (horizontal) r.offset(-d, 0);
    else r.offset(0, -d);
}

// Pixels p of r for which p + s lies in r for every step s in [0, len) along
// one axis; built by doubling, so it costs log(len) region operations.
Region runsOf(const Region& r, int32_t len, bool horizontal) {
    Region acc, cur = r;
    bool started = false;
    int32_t accLen = 0, curLen = 1;
    while (len > 0) {
        if (len & 1) {
            if (!started) {
                acc = cur;
                started = true;
            } else {
                Region s = cur;
                shift(s, accLen, horizontal);
                acc = acc.intersect(s);
            }
            accLen += curLen;
            if (acc.empty()) break;
        }
        len >>= 1;
        if (len) {
            Region s = cur;
            shift(s, curLen, horizontal);
            cur = cur.intersect(s);
            curLen *= 2;
        }
    }
    return acc;
}

// r shrunk by w pixels from its left and right edges and h from its top and
// bottom edges (erosion by a (2w+1) × (2h+1) box).
Region shrink(const Region& r, int32_t w, int32_t h) {
    Region x = runsOf(r, 2 * w + 1, true);
    x.offset(w, 0);
    Region y = runsOf(x, 2 * h + 1, false);
    y.offset(0, h);
    return y;
}

}  // namespace

// ---- clip region --------------------------------------------------------------------------

int SelectClipRgn(HDC dc, HRGN rgn) {
    DC* d = dcFromHandle(dc);
    if (!d) return RGN_ERROR;
    if (!rgn) {
        d->st.clip.reset();
    } else {
        RegionObj* o = regionObj(rgn);
        if (!o) return RGN_ERROR;
        try {
            d->st.clip = o->rgn;
        } catch (const std::bad_alloc&) {
            return RGN_ERROR;
        }
    }
    d->invalidateClip();
    return clipComplexity(*d);
}

namespace {

template <typename Apply>
int changeClip(HDC dc, int l, int t, int r, int b, Apply&& apply) {
    DC* d = dcFromHandle(dc);
    if (!d) return RGN_ERROR;
    IRect rect = logicalRectToDevice(*d, l, t, r, b);
    try {
        // Without a clip region the whole device is visible.
        Region whole;
        if (!d->st.clip) whole = Region(IRect{0, 0, d->devWidth, d->devHeight});
        Region next = apply(d->st.clip ? *d->st.clip : whole, rect);
        d->st.clip = std::move(next);
    } catch (const std::bad_alloc&) {
        return RGN_ERROR;
    }
    d->invalidateClip();
    return clipComplexity(*d);
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    return changeClip(dc, left, top, right, bottom,
                      [](const Region& base, const IRect& r) { return base.intersect(r); });
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    return changeClip(dc, left, top, right, bottom,
                      [](const Region& base, const IRect& r) { return base.subtract(Region(r)); });
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
    DC* d = dcFromHandle(dc);
    if (!d) return RGN_ERROR;
    if (d->st.clip) {
        int32_t ddx = dx, ddy = dy;
        if (d->st.mapMode != MM_TEXT) {
            ddx = offsetToDevice(dx, d->lengthToDeviceX(dx), d->st.vpExtX, d->st.winExtX);
            ddy = offsetToDevice(dy, d->lengthToDeviceY(dy), d->st.vpExtY, d->st.winExtY);
        }
        d->st.clip->offset(ddx, ddy);
        d->invalidateClip();
    }
    return clipComplexity(*d);
}

// ---- queries ------------------------------------------------------------------------------

int GetClipBox(HDC dc, RECT* rc) {
    DC* d = dcFromHandle(dc);
    if (!d || !rc) return RGN_ERROR;
    return withClip(*d, [&](const Region& clip, int32_t ox, int32_t oy) {
        *rc = RECT{};
        if (clip.empty()) return NULLREGION;
        IRect b = clip.bounds().offset(-ox, -oy);
        IPoint p = d->toLogical(b.left, b.top), q = d->toLogical(b.right, b.bottom);
        IRect l = normalizedRect(p.x, p.y, q.x, q.y);
        rc->left = toShort(l.left);
        rc->top = toShort(l.top);
        rc->right = toShort(l.right);
        rc->bottom = toShort(l.bottom);
        return clip.complexity();
    });
}

BOOL RectVisible(HDC dc, const RECT* rc) {
    DC* d = dcFromHandle(dc);
    if (!d || !rc) return FALSE;
    IRect r = logicalRectToDevice(*d, rc->left, rc->top, rc->right, rc->bottom);
    return withClip(*d, [&](const Region& clip, int32_t ox, int32_t oy) {
        return BOOL(clip.intersects(r.offset(ox, oy)));
    });
}

BOOL PtVisible(HDC dc, int x, int y) {
    DC* d = dcFromHandle(dc);
    if (!d) return FALSE;
    IPoint p = d->toDevice(x, y);
    return withClip(*d, [&](const Region& clip, int32_t ox, int32_t oy) {
        return BOOL(clip.contains(p.x + ox, p.y + oy));
    });
}

// ---- painting -----------------------------------------------------------------------------

namespace {

enum class Paint { Fill, Brush, Invert };

// frameW, frameH: device stroke sizes for a frame; negative paints the
// whole region.
BOOL paintRegion(DC& d, const Region& logical, HBRUSH brush, Paint how, int32_t frameW = -1,
                 int32_t frameH = -1) {
    if (!d.surface) return TRUE;
    try {
        Region area = logicalToSurface(d, logical);
        if (frameW >= 0) area = area.subtract(shrink(area, frameW, frameH));
        if (how == Paint::Invert) {
            Blitter b = d.blitter(0);
            b.setRop2(R2_NOT);
            for (const IRect& r : area.rects()) b.rect(r.left, r.top, r.right, r.bottom);
            return TRUE;
        }
        BrushFill fill(d, brush);
        // Brush fills of regions paint the pattern as it is; only PaintRgn
        // goes through the DC's drawing mode.
        if (how == Paint::Fill) fill.blitter().setRop2(R2_COPYPEN);
        for (const IRect& r : area.rects()) fill.rect(r.left, r.top, r.right, r.bottom);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
    DC* d = dcFromHandle(dc);
    RegionObj* o = regionObj(rgn);
    if (!d || !o || !brushObj(brush)) return FALSE;
    return paintRegion(*d, o->rgn, brush, Paint::Fill);
}

BOOL PaintRgn(HDC dc, HRGN rgn) {
    DC* d = dcFromHandle(dc);
    RegionObj* o = regionObj(rgn);
    if (!d || !o) return FALSE;
    return paintRegion(*d, o->rgn, d->st.brush, Paint::Brush);
}

BOOL InvertRgn(HDC dc, HRGN rgn) {
    DC* d = dcFromHandle(dc);
    RegionObj* o = regionObj(rgn);
    if (!d || !o) return FALSE;
    return paintRegion(*d, o->rgn, 0, Paint::Invert);
}

BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
    DC* d = dcFromHandle(dc);
    RegionObj* o = regionObj(rgn);
    if (!d || !o || !brushObj(brush)) return FALSE;
    return paintRegion(*d, o->rgn, brush, Paint::Fill, d->lengthToDeviceX(w),
                       d->lengthToDeviceY(h));
}
