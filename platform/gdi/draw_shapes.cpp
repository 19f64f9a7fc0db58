// Filled figures: rectangles, ellipses, round rectangles, polygons, arcs,
// chords and pies.
//
// Boxes exclude their right and bottom edges. A solid outline is a ring,
// the figure grown by half the pen width minus the figure shrunk by the
// rest, so a wide pen is centred on the 1-pixel outline (PS_INSIDEFRAME
// keeps the ring inside the box) and every pixel is painted once. The
// brush fills what the ring encloses. Dashed and dotted outlines, polygon
// edges and the straight parts of chords and pies go through the stroker.
//
// Sections: pens and boxes · paths · ring figures · Rectangle, Ellipse,
// RoundRect · Polygon, PolyPolygon · Arc, Chord, Pie
#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "gdi/dc.h"
#include "gdi/raster/pen.h"
#include "gdi/raster/scan.h"

namespace w16 {
namespace {

// ==== Pens and boxes ===================================================================

struct PenInfo {
    bool none = true;
    bool styled = false;  // dashes or dots: only the stroker can draw them
    bool insideFrame = false;
    int32_t width = 1;
    int32_t grow = 0, shrink = 0;  // ring = figure grown by grow − figure shrunk by shrink
    uint32_t pixel = 0;
};

PenInfo penInfo(DC& d) {
    PenInfo info;
    PenObj* p = penObj(d.st.pen);
    if (!p || p->lp.lopnStyle == PS_NULL) return info;
    info.none = false;
    info.width = std::max<int32_t>(1, penDeviceWidth(d, *p));
    int style = p->lp.lopnStyle;
    info.styled = style >= PS_DASH && style <= PS_DASHDOTDOT && info.width == 1;
    info.insideFrame = style == PS_INSIDEFRAME;
    if (info.insideFrame) {
        info.shrink = info.width;
    } else {
        info.grow = info.width / 2;
        info.shrink = info.width - info.grow;
    }
    info.pixel = d.resolveColor(p->lp.lopnColor);
    return info;
}

IRect surfaceBox(const DC& d, int l, int t, int r, int b) {
    IPoint a = d.toDevice(l, t), c = d.toDevice(r, b);
    return normalizedRect(a.x, a.y, c.x, c.y).offset(d.originX, d.originY);
}

IPoint surfacePoint(const DC& d, int x, int y) {
    IPoint p = d.toDevice(x, y);
    return IPoint{p.x + d.originX, p.y + d.originY};
}

constexpr double kPi = std::numbers::pi;

IRect inflate(const IRect& r, int32_t by) {
    return IRect{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// ==== Paths ===========================================================================
// Outlines as polylines through pixel centres, for the stroker. Pixel
// coordinates here are pixel indexes: the box [l, r) has its outline
// through columns l and r − 1.

struct EllipsePath {
    double cx, cy, a, b;  // centre and semi-axes, pixel indexes

    explicit EllipsePath(const IRect& box)
        : cx((double(box.left) + box.right - 1) / 2), cy((double(box.top) + box.bottom - 1) / 2),
          a(std::max(0.0, (double(box.width()) - 1) / 2)),
          b(std::max(0.0, (double(box.height()) - 1) / 2)) {}

    // Parameter of the point where the ray from the centre towards the
    // radial (dx, dy) (screen directions) meets the ellipse.
    double param(double dx, double dy) const {
        if (dx == 0 && dy == 0) dx = 1;
        // A flat ellipse is reached along its long axis.
        return std::atan2(-dy / std::max(b, 1e-9), dx / std::max(a, 1e-9));
    }
    // Halves round up; the tolerance keeps cos(π/2) and sin(π) from
    // tipping a half the other way.
    static int32_t round(double v) { return static_cast<int32_t>(std::floor(v + 0.5 + 1e-9)); }
    IPoint at(double phi) const {
        return IPoint{round(cx + a * std::cos(phi)), round(cy - b * std::sin(phi))};
    }
    // Points from parameter p0 counter-clockwise to p1 (a full turn when
    // they are equal), a few pixels apart.
    void append(double p0, double p1, bool fullWhenEqual, std::vector<IPoint>& out) const {
        double sweep = p1 - p0;
        while (sweep <= 0) sweep += 2 * kPi;
        if (sweep > 2 * kPi) sweep -= 2 * kPi;
        if (!fullWhenEqual && std::fabs(p1 - p0) < 1e-12) sweep = 0;
        double perimeter = kPi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
        int n = static_cast<int>(std::ceil(perimeter * sweep / (2 * kPi) / 2));
        n = std::clamp(n, 4, 8192);
        for (int i = 0; i <= n; ++i) push(at(p0 + sweep * i / n), out);
    }
    static void push(IPoint p, std::vector<IPoint>& out) {
        if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
    }
};

void strokeClosed(DC& d, std::vector<IPoint>& pts) {
    if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
        pts.pop_back();
    if (!pts.empty()) strokePolyline(d, pts.data(), static_cast<int>(pts.size()), true);
}

std::vector<IPoint> rectPath(const IRect& box) {
    int32_t r = box.right - 1, b = box.bottom - 1;
    return {IPoint{box.left, box.top}, IPoint{r, box.top}, IPoint{r, b}, IPoint{box.left, b}};
}

std::vector<IPoint> roundRectPath(const IRect& box, int32_t ew, int32_t eh) {
    // A corner ellipse of one pixel puts the corner on the box's corner pixel.
    ew = std::clamp(ew, 1, std::max(box.width(), 1));
    eh = std::clamp(eh, 1, std::max(box.height(), 1));
    std::vector<IPoint> pts;
    // Corner ellipses centred ew/2 and eh/2 inside the box, one quarter
    // each, counter-clockwise from the top-right one.
    IRect tr{box.right - ew, box.top, box.right, box.top + eh};
    IRect tl{box.left, box.top, box.left + ew, box.top + eh};
    IRect bl{box.left, box.bottom - eh, box.left + ew, box.bottom};
    IRect br{box.right - ew, box.bottom - eh, box.right, box.bottom};
    const IRect corners[4] = {tr, tl, bl, br};
    for (int q = 0; q < 4; ++q) {
        EllipsePath e(corners[q]);
        e.append(q * kPi / 2, (q + 1) * kPi / 2, false, pts);
    }
    return pts;
}

// ==== Ring figures =======================================================================

class BrushSink final : public SpanSink {
public:
    explicit BrushSink(BrushFill& f) : f_(f) {}
    void row(int32_t y, const Span* spans, int count) override {
        for (int i = 0; i < count; ++i) f_.hspan(y, spans[i].x0, spans[i].x1);
    }

private:
    BrushFill& f_;
};

struct KeepAll {
    bool operator()(int32_t, int32_t) const { return true; }
};

// Keeps the pixels of [x0, x1) on row y that pass a test, clipped to the
// clip's columns first so that huge figures cost only what is visible.
template <typename Keep, typename Paint>
void filteredSpan(const IRect& clip, int32_t y, int32_t x0, int32_t x1, Keep&& keep, Paint&& paint) {
    x0 = std::max(x0, clip.left);
    x1 = std::min(x1, clip.right);
    if constexpr (std::is_same_v<std::decay_t<Keep>, KeepAll>) {
        if (x0 < x1) paint(x0, x1);
        return;
    }
    for (int32_t x = x0; x < x1;) {
        while (x < x1 && !keep(x, y)) ++x;
        int32_t a = x;
        while (x < x1 && keep(x, y)) ++x;
        if (a < x) paint(a, x);
    }
}

// Paints outer − inner with the pen (when there is an outline) and inner
// with the brush, both limited to the pixels `keep` accepts.
template <typename Shape, typename PenKeep, typename FillKeep>
void paintRing(DC& d, const Shape* outer, const Shape& inner, uint32_t penPixel, HBRUSH brush,
               PenKeep&& penKeep, FillKeep&& fillKeep) {
    Blitter pen = d.blitter(penPixel);
    BrushFill fill(d, brush);
    const IRect& clip = pen.clipBounds();
    if (clip.empty()) return;
    IRect area = outer ? outer->bounds() : inner.bounds();
    int32_t y0 = std::max(area.top, clip.top), y1 = std::min(area.bottom, clip.bottom);
    auto penSpan = [&](int32_t y, int32_t a, int32_t b) {
        if (a >= b) return;
        filteredSpan(clip, y, a, b, penKeep, [&](int32_t p, int32_t q) { pen.hspan(y, p, q); });
    };
    for (int32_t y = y0; y < y1; ++y) {
        Span in = inner.row(y);
        if (outer) {
            Span out = outer->row(y);
            in = Span{std::max(in.x0, out.x0), std::min(in.x1, out.x1)};
            if (in.empty() || out.empty()) {
                penSpan(y, out.x0, out.x1);
            } else {
                penSpan(y, out.x0, std::min(in.x0, out.x1));
                penSpan(y, std::max(in.x1, out.x0), out.x1);
            }
        }
        if (!in.empty() && !fill.isNull())
            filteredSpan(clip, y, in.x0, in.x1, fillKeep,
                         [&](int32_t p, int32_t q) { fill.hspan(y, p, q); });
    }
}

// Rectangle, Ellipse and RoundRect share everything but the shape.
template <typename MakeShape, typename MakePath>
BOOL drawBoxFigure(HDC dc, int l, int t, int r, int b, MakeShape&& make, MakePath&& path) {
    DC* d = dcFromHandle(dc);
    if (!d) return FALSE;
    if (!d->surface) return TRUE;
    IRect box = surfaceBox(*d, l, t, r, b);
    PenInfo pen = penInfo(*d);
    HBRUSH brush = d->st.brush;
    if (pen.none) {
        auto inner = make(box, 0, true);
        paintRing(*d, static_cast<decltype(&inner)>(nullptr), inner, 0, brush, KeepAll{}, KeepAll{});
    } else if (pen.styled) {
        auto inner = make(inflate(box, -1), -1, false);
        paintRing(*d, static_cast<decltype(&inner)>(nullptr), inner, 0, brush, KeepAll{}, KeepAll{});
        // An empty box has no outline, as with solid pens.
        if (!box.empty()) {
            std::vector<IPoint> pts = path(box);
            strokeClosed(*d, pts);
        }
    } else {
        auto outer = make(inflate(box, pen.grow), pen.grow, false);
        auto inner = make(inflate(box, -pen.shrink), -pen.shrink, false);
        paintRing(*d, &outer, inner, pen.pixel, brush, KeepAll{}, KeepAll{});
    }
    return TRUE;
}

// ==== Arcs, chords and pies ================================================================

enum class ArcKind { Arc, Chord, Pie };

BOOL drawArcFigure(HDC dc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe,
                   int ye) {
    DC* d = dcFromHandle(dc);
    if (!d) return FALSE;
    if (!d->surface) return TRUE;
    IRect box = surfaceBox(*d, l, t, r, b);
    IPoint s = surfacePoint(*d, xs, ys), e = surfacePoint(*d, xe, ye);
    PenInfo pen = penInfo(*d);
    if (kind == ArcKind::Arc && pen.none) return TRUE;

    const int64_t cx2 = int64_t(box.left) + box.right, cy2 = int64_t(box.top) + box.bottom;
    Sector sector(cx2, cy2, 2 * int64_t(s.x), 2 * int64_t(s.y), 2 * int64_t(e.x), 2 * int64_t(e.y));

    // The chord cuts the box's ellipse where the two radials meet it.
    auto onEllipse = [&](IPoint p, double& px, double& py) {
        double dx = p.x - cx2 / 2.0, dy = p.y - cy2 / 2.0;
        double a = box.width() / 2.0, bb = box.height() / 2.0;
        if (dx == 0 && dy == 0) dx = 1;
        double u = a > 0 ? dx / a : 0, v = bb > 0 ? dy / bb : 0;
        double k = (u == 0 && v == 0) ? 0 : 1 / std::sqrt(u * u + v * v);
        px = cx2 / 2.0 + k * dx;
        py = cy2 / 2.0 + k * dy;
    };
    double sx, sy, ex, ey;
    onEllipse(s, sx, sy);
    onEllipse(e, ex, ey);
    auto chordSide = [&](int32_t x, int32_t y) {
        if (sector.full()) return true;
        double px = x + 0.5 - sx, py = y + 0.5 - sy;
        return (ex - sx) * py - (ey - sy) * px >= 0;
    };
    auto inSector = [&](int32_t x, int32_t y) { return sector.contains(x, y); };

    const HBRUSH brush = d->st.brush;
    auto fillArea = [&](const EllipseScan& inner) {
        if (kind == ArcKind::Pie)
            paintRing(*d, static_cast<const EllipseScan*>(nullptr), inner, 0, brush, KeepAll{}, inSector);
        else if (kind == ArcKind::Chord)
            paintRing(*d, static_cast<const EllipseScan*>(nullptr), inner, 0, brush, KeepAll{}, chordSide);
    };

    // Straight parts and styled outlines follow the path ellipse.
    IRect pathBox = box;
    if (pen.insideFrame) pathBox = inflate(box, -(pen.width - 1) / 2);
    EllipsePath path(pathBox);
    double cxd = cx2 / 2.0, cyd = cy2 / 2.0;
    double p0 = path.param(s.x - cxd, s.y - cyd), p1 = path.param(e.x - cxd, e.y - cyd);
    if (sector.full()) p1 = p0;
    IPoint centre{EllipsePath::round(path.cx), EllipsePath::round(path.cy)};

    if (pen.none) {
        fillArea(EllipseScan(box));
        return TRUE;
    }
    if (pen.styled) {
        fillArea(EllipseScan(inflate(box, -1)));
        if (box.empty()) return TRUE;
        std::vector<IPoint> pts;
        path.append(p0, p1, true, pts);
        if (kind == ArcKind::Arc) {
            if (!pts.empty()) strokePolyline(*d, pts.data(), static_cast<int>(pts.size()), false);
            return TRUE;
        }
        if (kind == ArcKind::Pie && !sector.full()) EllipsePath::push(centre, pts);
        strokeClosed(*d, pts);
        return TRUE;
    }
    // Solid pens: the arc is the ellipse's ring within the sector; the
    // interior goes first so that the straight edges end up on top of it.
    EllipseScan outer(inflate(box, pen.grow)), inner(inflate(box, -pen.shrink));
    fillArea(inner);
    paintRing(*d, &outer, inner, pen.pixel, HBRUSH(GetStockObject(NULL_BRUSH)), inSector, KeepAll{});
    if (sector.full() || kind == ArcKind::Arc) return TRUE;
    IPoint ps = path.at(p0), pe = path.at(p1);
    if (kind == ArcKind::Chord) {
        IPoint line[2] = {pe, ps};
        strokePolyline(*d, line, 2, false);
    } else {
        IPoint line[3] = {pe, centre, ps};
        strokePolyline(*d, line, 3, false);
    }
    return TRUE;
}

// ==== Polygons =============================================================================

BOOL drawPolygons(HDC dc, const POINT* pts, const int* counts, int polygons) {
    DC* d = dcFromHandle(dc);
    if (!d || !pts || !counts || polygons <= 0) return FALSE;
    size_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2) return FALSE;
        total += static_cast<size_t>(counts[i]);
    }
    if (!d->surface) return TRUE;
    std::vector<IPoint> dev(total);
    for (size_t i = 0; i < total; ++i) dev[i] = surfacePoint(*d, pts[i].x, pts[i].y);

    BrushFill fill(*d, d->st.brush);
    if (!fill.isNull()) {
        PolygonScan scan(dev.data(), counts, polygons, d->st.polyFillMode);
        BrushSink sink(fill);
        const IRect& clip = fill.blitter().clipBounds();
        scan.scan(clip.top, clip.bottom, sink);
    }
    PenObj* p = penObj(d->st.pen);
    if (p && p->lp.lopnStyle != PS_NULL) {
        const IPoint* poly = dev.data();
        for (int i = 0; i < polygons; ++i) {
            strokePolyline(*d, poly, counts[i], true);
            poly += counts[i];
        }
    }
    return TRUE;
}

}  // namespace
}  // namespace w16

using namespace w16;

// ==== Rectangle, Ellipse, RoundRect ======================================================

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    // Without a pen the platform fills one pixel less on the right and at
    // the bottom, the pixels the outline would have covered.
    auto make = [](const IRect& box, int32_t, bool noPen) {
        IRect r = box;
        if (noPen) {
            --r.right;
            --r.bottom;
        }
        return RoundRectScan(r, 0, 0);
    };
    auto path = [](const IRect& box) { return rectPath(box); };
    return drawBoxFigure(dc, left, top, right, bottom, make, path);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    auto make = [](const IRect& box, int32_t, bool) { return EllipseScan(box); };
    auto path = [](const IRect& box) {
        std::vector<IPoint> pts;
        EllipsePath(box).append(0, 0, true, pts);
        return pts;
    };
    return drawBoxFigure(dc, left, top, right, bottom, make, path);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
    DC* d = dcFromHandle(dc);
    if (!d) return FALSE;
    const int32_t ew = d->lengthToDeviceX(ellipseW), eh = d->lengthToDeviceY(ellipseH);
    // Ring edges keep the corner ellipses concentric: growing the box by g
    // grows each corner ellipse by 2g.
    auto make = [ew, eh](const IRect& box, int32_t by, bool) {
        return RoundRectScan(box, std::max(0, ew + 2 * by), std::max(0, eh + 2 * by));
    };
    auto path = [ew, eh](const IRect& box) { return roundRectPath(box, ew, eh); };
    return drawBoxFigure(dc, left, top, right, bottom, make, path);
}

// ==== Polygon, PolyPolygon ===================================================================

BOOL Polygon(HDC dc, const POINT* pts, int count) { return drawPolygons(dc, pts, &count, 1); }

BOOL PolyPolygon(HDC dc, const POINT* pts, const int* counts, int polygons) {
    return drawPolygons(dc, pts, counts, polygons);
}

// ==== Arc, Chord, Pie =========================================================================

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return drawArcFigure(dc, ArcKind::Arc, left, top, right, bottom, xs, ys, xe, ye);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return drawArcFigure(dc, ArcKind::Chord, left, top, right, bottom, xs, ys, xe, ye);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return drawArcFigure(dc, ArcKind::Pie, left, top, right, bottom, xs, ys, xe, ye);
}
