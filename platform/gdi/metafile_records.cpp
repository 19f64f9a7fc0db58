// Metafile records: DC state and drawing.
//
// Sections: state (modes, colours, mapping, saved states, clipping) ·
// drawing (lines, shapes, pixels, text, regions).
//
// Parameter words are named in the order they are stored; for most records
// that is the reverse of the call's arguments, so a rectangle is stored
// bottom, right, top, left.
#include <algorithm>

#include "gdi/dc.h"
#include "gdi/metafile.h"

namespace w16 {
namespace {

// Reverse-order point (y, x) at word i.
int px(const MetaRecordView& r, size_t i) { return r.s(i + 1); }
int py(const MetaRecordView& r, size_t i) { return r.s(i); }

// Extent scaled by num/den as the platform's Scale…Ext calls do.
int scaled(int ext, int num, int den) {
    return static_cast<int>(std::clamp<int64_t>(int64_t(ext) * num / den, -32768, 32767));
}

void scaleExt(HDC dc, bool window, const MetaRecordView& r) {
    // yDenom, yNum, xDenom, xNum
    if (r.s(2) == 0 || r.s(0) == 0) return;
    DWORD ext = window ? GetWindowExt(dc) : GetViewportExt(dc);
    int x = scaled(int16_t(LOWORD(ext)), r.s(3), r.s(2));
    int y = scaled(int16_t(HIWORD(ext)), r.s(1), r.s(0));
    if (window) SetWindowExt(dc, x, y);
    else SetViewportExt(dc, x, y);
}

// A RESTOREDC inside one of our playbacks may only close states the
// metafile itself saved.
void restoreDC(HDC dc, int level, const MetaPlayLimits& limits) {
    if (limits.baseDepth >= 0) {
        DC* d = dcFromHandle(dc);
        if (!d) return;
        int depth = static_cast<int>(d->saved.size());
        int target = level < 0 ? depth + 1 + level : level;
        if (target <= limits.baseDepth || target > depth) return;
    }
    RestoreDC(dc, level);
}

std::vector<POINT> readPoints(const MetaRecordView& r, size_t first, size_t count) {
    std::vector<POINT> pts(count);
    if (count) std::memcpy(pts.data(), r.param(first), count * sizeof(POINT));
    return pts;
}

// Count at word 0, then that many (x, y) pairs; the count must fit.
bool pointList(const MetaRecordView& r, std::vector<POINT>& pts) {
    if (!r.has(1)) return false;
    int n = r.s(0);
    if (n < 0 || size_t(n) * 2 > r.params() - 1) return false;
    pts = readPoints(r, 1, size_t(n));
    return true;
}

void polyPolygon(HDC dc, const MetaRecordView& r) {
    // Polygon count, the point count of each, then all points.
    if (!r.has(1)) return;
    size_t polys = r.u(0);
    if (polys == 0 || polys > r.params() - 1) return;
    std::vector<int> counts(polys);
    size_t total = 0;
    for (size_t i = 0; i < polys; ++i) {
        counts[i] = r.u(1 + i);
        total += size_t(counts[i]);
    }
    size_t first = 1 + polys;
    if (total * 2 > r.params() - first) return;
    std::vector<POINT> pts = readPoints(r, first, total);
    PolyPolygon(dc, pts.data(), counts.data(), static_cast<int>(polys));
}

void textOut(HDC dc, const MetaRecordView& r) {
    // Length, the string padded to a word, then y, x.
    if (!r.has(1)) return;
    int len = r.s(0);
    if (len < 0) return;
    size_t strWords = (size_t(len) + 1) / 2;
    if (!r.has(1 + strWords + 2)) return;
    auto* text = reinterpret_cast<const char*>(r.param(1));
    TextOut(dc, r.s(1 + strWords + 1), r.s(1 + strWords), text, len);
}

void extTextOut(HDC dc, const MetaRecordView& r) {
    // y, x, length, options, [rectangle], string padded to a word, [dx].
    if (!r.has(4)) return;
    int y = r.s(0), x = r.s(1);
    int len = r.s(2);
    UINT options = r.u(3);
    if (len < 0) return;
    size_t at = 4;
    RECT rc{};
    bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (hasRect) {
        if (!r.has(at + 4)) return;
        std::memcpy(&rc, r.param(at), sizeof rc);
        at += 4;
    }
    size_t strWords = (size_t(len) + 1) / 2;
    if (!r.has(at + strWords)) return;
    auto* text = reinterpret_cast<const char*>(r.param(at));
    at += strWords;
    // Spacing is optional: present only when the record holds a word per
    // character after the string.
    std::vector<int16_t> dx;
    if (len > 0 && r.params() - at >= size_t(len)) {
        dx.resize(size_t(len));
        std::memcpy(dx.data(), r.param(at), dx.size() * 2);
    }
    ExtTextOut(dc, x, y, options, hasRect ? &rc : nullptr, text, UINT(len),
               dx.empty() ? nullptr : dx.data());
}

}  // namespace

bool metaPlayState(HDC dc, const MetaRecordView& r, const MetaPlayLimits& limits) {
    // Records with one word: the value. Two words: a COLORREF. Two
    // coordinates: y, x.
    auto need = [&](size_t n) { return r.has(n); };
    switch (r.function()) {
        case META_SETBKMODE: if (need(1)) SetBkMode(dc, r.s(0)); return true;
        case META_SETMAPMODE: if (need(1)) SetMapMode(dc, r.s(0)); return true;
        case META_SETROP2: if (need(1)) SetROP2(dc, r.s(0)); return true;
        case META_SETRELABS: return true;  // reserved; the platform ignores it
        case META_SETPOLYFILLMODE: if (need(1)) SetPolyFillMode(dc, r.s(0)); return true;
        case META_SETSTRETCHBLTMODE: if (need(1)) SetStretchBltMode(dc, r.s(0)); return true;
        case META_SETTEXTCHAREXTRA: if (need(1)) SetTextCharacterExtra(dc, r.s(0)); return true;
        case META_SETTEXTALIGN: if (need(1)) SetTextAlign(dc, r.u(0)); return true;
        case META_SETBKCOLOR: if (need(2)) SetBkColor(dc, r.dw(0)); return true;
        case META_SETTEXTCOLOR: if (need(2)) SetTextColor(dc, r.dw(0)); return true;
        case META_SETWINDOWORG: if (need(2)) SetWindowOrg(dc, px(r, 0), py(r, 0)); return true;
        case META_SETWINDOWEXT: if (need(2)) SetWindowExt(dc, px(r, 0), py(r, 0)); return true;
        case META_SETVIEWPORTORG: if (need(2)) SetViewportOrg(dc, px(r, 0), py(r, 0)); return true;
        case META_SETVIEWPORTEXT: if (need(2)) SetViewportExt(dc, px(r, 0), py(r, 0)); return true;
        case META_OFFSETWINDOWORG: if (need(2)) OffsetWindowOrg(dc, px(r, 0), py(r, 0)); return true;
        case META_OFFSETVIEWPORTORG: if (need(2)) OffsetViewportOrg(dc, px(r, 0), py(r, 0)); return true;
        case META_SCALEWINDOWEXT: if (need(4)) scaleExt(dc, true, r); return true;
        case META_SCALEVIEWPORTEXT: if (need(4)) scaleExt(dc, false, r); return true;
        case META_SAVEDC: SaveDC(dc); return true;
        case META_RESTOREDC: if (need(1)) restoreDC(dc, r.s(0), limits); return true;
        // Clip rectangles: bottom, right, top, left.
        case META_INTERSECTCLIPRECT:
            if (need(4)) IntersectClipRect(dc, r.s(3), r.s(2), r.s(1), r.s(0));
            return true;
        case META_EXCLUDECLIPRECT:
            if (need(4)) ExcludeClipRect(dc, r.s(3), r.s(2), r.s(1), r.s(0));
            return true;
        case META_OFFSETCLIPRGN: if (need(2)) OffsetClipRgn(dc, px(r, 0), py(r, 0)); return true;
        // No counterpart in this platform's calls: justification, font
        // mapper flags, layout. Skipping them changes spacing at most.
        case META_SETTEXTJUSTIFICATION:
        case META_SETMAPPERFLAGS:
        case META_SETLAYOUT:
        case META_ESCAPE:
            return true;
        default:
            return false;
    }
}

bool metaPlayDrawing(HDC dc, MetaTable& table, const MetaRecordView& r) {
    auto need = [&](size_t n) { return r.has(n); };
    std::vector<POINT> pts;
    switch (r.function()) {
        case META_MOVETO: if (need(2)) MoveTo(dc, px(r, 0), py(r, 0)); return true;
        case META_LINETO: if (need(2)) LineTo(dc, px(r, 0), py(r, 0)); return true;
        case META_POLYLINE:
            if (pointList(r, pts)) Polyline(dc, pts.data(), static_cast<int>(pts.size()));
            return true;
        case META_POLYGON:
            if (pointList(r, pts)) Polygon(dc, pts.data(), static_cast<int>(pts.size()));
            return true;
        case META_POLYPOLYGON: polyPolygon(dc, r); return true;
        // Boxes: bottom, right, top, left (after the corner ellipse for
        // ROUNDRECT, after the end and start points for the arcs).
        case META_RECTANGLE:
            if (need(4)) Rectangle(dc, r.s(3), r.s(2), r.s(1), r.s(0));
            return true;
        case META_ELLIPSE:
            if (need(4)) Ellipse(dc, r.s(3), r.s(2), r.s(1), r.s(0));
            return true;
        case META_ROUNDRECT:
            if (need(6)) RoundRect(dc, r.s(5), r.s(4), r.s(3), r.s(2), r.s(1), r.s(0));
            return true;
        case META_ARC:
        case META_CHORD:
        case META_PIE: {
            if (!need(8)) return true;
            auto fn = r.function() == META_ARC ? Arc : r.function() == META_CHORD ? Chord : Pie;
            fn(dc, r.s(7), r.s(6), r.s(5), r.s(4), r.s(3), r.s(2), r.s(1), r.s(0));
            return true;
        }
        // COLORREF, y, x.
        case META_SETPIXEL: if (need(4)) SetPixel(dc, r.s(3), r.s(2), r.dw(0)); return true;
        case META_FLOODFILL: if (need(4)) FloodFill(dc, r.s(3), r.s(2), r.dw(0)); return true;
        case META_EXTFLOODFILL:
            // Mode, COLORREF, y, x. Only the border mode (0) has a call here.
            if (need(5) && r.u(0) == 0) FloodFill(dc, r.s(4), r.s(3), r.dw(1));
            return true;
        case META_TEXTOUT: textOut(dc, r); return true;
        case META_EXTTEXTOUT: extTextOut(dc, r); return true;
        // Region records name objects of the table: region, then brush.
        case META_FILLREGION:
            if (need(2)) FillRgn(dc, table.at(r.u(0), W16_OBJ_REGION), table.at(r.u(1), W16_OBJ_BRUSH));
            return true;
        case META_FRAMEREGION:
            // Region, brush, height, width.
            if (need(4)) FrameRgn(dc, table.at(r.u(0), W16_OBJ_REGION), table.at(r.u(1), W16_OBJ_BRUSH), r.s(3), r.s(2));
            return true;
        case META_INVERTREGION: if (need(1)) InvertRgn(dc, table.at(r.u(0), W16_OBJ_REGION)); return true;
        case META_PAINTREGION: if (need(1)) PaintRgn(dc, table.at(r.u(0), W16_OBJ_REGION)); return true;
        default:
            return false;
    }
}

}  // namespace w16
