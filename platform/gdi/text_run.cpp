// Lines of text along a baseline: laying out characters and tabs, and
// drawing a laid-out line turned by the face's rotation.
//
// A run is laid out in its own frame: u along the baseline (reading
// direction), v across it (down for upright text). Rotating the frame by
// quarter turns counter-clockwise around the reference point gives device
// positions, so the cell, the glyphs and the lines all turn together.
#include <algorithm>

#include "gdi/dc.h"
#include "gdi/font.h"

namespace w16 {

int32_t TabStops::next(int32_t pen, int32_t blankWidth) const {
    int32_t q = pen + startOffset;
    if (!stops.empty()) {
        for (int32_t s : stops)
            if (s > q) return s - startOffset;
        // Past the last stop a tab is as wide as a blank.
        return pen + std::max(1, blankWidth);
    }
    int32_t iv = std::max(1, interval);
    int32_t k = q >= 0 ? q / iv : -((-q + iv - 1) / iv);
    if (k * iv <= q) ++k;
    return k * iv - startOffset;
}

void appendToRun(FontFace& face, TextRun& run, const uint8_t* text, size_t count, int32_t extra,
                 const TabStops* tabs, const int32_t* dx, uint8_t flags) {
    int32_t pen = run.width;
    for (size_t i = 0; i < count; ++i) {
        uint8_t c = text[i];
        uint8_t fl = flags;
        run.chars.push_back(c);
        run.pos.push_back(pen);
        if (tabs && c == '\t') {
            pen = tabs->next(pen, face.advance(' '));
            fl |= TextRun::kSkip;
        } else if (dx) {
            pen += dx[i];
        } else {
            pen += face.advance(c) + extra;
        }
        run.flags.push_back(fl);
    }
    run.width = pen;
}

namespace {

// Unit steps of the run frame in device space, per quarter turn.
constexpr int kAlongX[4] = {1, 0, -1, 0}, kAlongY[4] = {0, -1, 0, 1};
constexpr int kAcrossX[4] = {0, 1, 0, -1}, kAcrossY[4] = {1, 0, -1, 0};

struct Frame {
    int r;
    int32_t ox, oy;
    IPoint map(int32_t u, int32_t v) const {
        return IPoint{ox + u * kAlongX[r] + v * kAcrossX[r], oy + u * kAlongY[r] + v * kAcrossY[r]};
    }
    // [u0, u1) × [v0, v1) of the frame as a device rectangle.
    IRect rect(int32_t u0, int32_t v0, int32_t u1, int32_t v1) const {
        IPoint a = map(u0, v0), b = map(u1, v1);
        return normalizedRect(a.x, a.y, b.x, b.y);
    }
};

}  // namespace

IPoint drawRun(DC& dc, FontFace& face, const LOGFONT& lf, const TextRun& run, IPoint ref,
               UINT align, const RunPaint& paint) {
    const int r = face.size.rotation & 3;
    int32_t u0 = 0;
    int32_t endU = run.width;
    switch (align & TA_CENTER) {
        case TA_CENTER:
            u0 = -run.width / 2;
            endU = 0;
            break;
        case TA_RIGHT:
            u0 = -run.width;
            endU = -run.width;
            break;
        default:
            break;
    }
    int32_t base = face.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE) base = 0;
    else if (align & TA_BOTTOM) base = -face.descent;
    IPoint end{ref.x + endU * kAlongX[r], ref.y + endU * kAlongY[r]};
    if (!dc.surface || run.chars.empty()) return end;

    Frame fr{r, ref.x + dc.originX, ref.y + dc.originY};
    const Region* clip = &dc.effectiveClip();
    Region local;
    if (paint.clip) {
        local = clip->intersect(paint.clip->offset(dc.originX, dc.originY));
        clip = &local;
    }
    // Text ignores the DC's ROP2: it is always copied in solid colours.
    Blitter b(*dc.surface, clip, R2_COPYPEN, dc.resolveColor(dc.st.bkColor));
    const IRect& bounds = b.clipBounds();
    if (bounds.empty()) return end;

    if (paint.opaque && run.width > 0) {
        IRect cell = fr.rect(u0, base - face.ascent, u0 + run.width, base + face.descent);
        b.rect(cell.left, cell.top, cell.right, cell.bottom);
    }

    b.setPixelValue(dc.resolveColor(dc.st.textColor));
    // With a rectangular clip, glyphs wholly inside it skip per-row clipping.
    const bool rectClip = clip->rects().size() == 1;
    for (size_t i = 0; i < run.chars.size(); ++i) {
        if (run.flags[i] & TextRun::kSkip) continue;
        const Glyph& g = face.glyph(run.chars[i]);
        if (g.w == 0 || g.h == 0) continue;
        IPoint pen = fr.map(u0 + run.pos[i], base);
        IRect gr{pen.x + g.dx, pen.y + g.dy, pen.x + g.dx + g.w, pen.y + g.dy + g.h};
        IRect vis = gr.intersect(bounds);
        if (vis.empty()) continue;
        if (rectClip && vis == gr) {
            for (const Glyph::Span& sp : g.spans)
                b.spanUnclipped(gr.top + sp.y, gr.left + sp.x0, gr.left + sp.x1);
            continue;
        }
        const uint8_t* m = g.mask.data() + static_cast<size_t>(vis.top - gr.top) * g.w;
        for (int32_t y = vis.top; y < vis.bottom; ++y, m += g.w) b.hspanMask(y, gr.left, gr.right, m);
    }

    // Lines sit inside the descent when there is room for them.
    int32_t ulTop = face.underlinePos;
    if (ulTop + face.underlineThickness > face.descent)
        ulTop = std::max<int32_t>(1, face.descent - face.underlineThickness);
    auto line = [&](int32_t ua, int32_t ub, int32_t va, int32_t vb) {
        if (ub <= ua) return;
        IRect lr = fr.rect(ua, va, ub, vb);
        b.rect(lr.left, lr.top, lr.right, lr.bottom);
    };
    if (lf.lfUnderline)
        line(u0, u0 + run.width, base + ulTop, base + ulTop + face.underlineThickness);
    if (lf.lfStrikeOut)
        line(u0, u0 + run.width, base - face.strikePos,
             base - face.strikePos + face.strikeThickness);
    for (size_t i = 0; i < run.chars.size(); ++i) {
        if (!(run.flags[i] & TextRun::kPrefix)) continue;
        int32_t a = run.pos[i];
        int32_t z = a + face.advance(run.chars[i]);
        line(u0 + a, u0 + z, base + ulTop, base + ulTop + face.underlineThickness);
    }
    return end;
}

}  // namespace w16
