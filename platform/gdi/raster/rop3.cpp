// The block-transfer engine: pattern setup, then one of three row loops —
// pattern only, 1:1 copies between surfaces of the same format (the common
// and fast case, also within one surface), and the general loop that
// stretches, mirrors, converts colour ↔ monochrome and honours masks.
#include "gdi/raster/rop3.h"

#include <algorithm>
#include <cstring>

namespace w16 {
namespace {

// Truth tables with a loop of their own in fillPatternOnly or applySpan; other codes are evaluated
// by Rop3. The exception is kNop, whose result is D itself and which rop3Transfer drops at once.
// As an example, kSrcAnd = 0x88 sets bits 3 and 7: S = D = 1 with either P.
constexpr uint8_t kBlackness = 0x00, kNotSrcErase = 0x11, kNotSrcCopy = 0x33, kSrcErase = 0x44,
                  kDstInvert = 0x55, kPatInvert = 0x5A, kSrcInvert = 0x66, kSrcAnd = 0x88,
                  kNop = 0xAA, kMergePaint = 0xBB, kMergeCopy = 0xC0, kSrcCopy = 0xCC,
                  kSrcPaint = 0xEE, kPatCopy = 0xF0, kWhiteness = 0xFF;

// The spans of the clip on one row, limited to [x0, x1).
class ClipSpans {
public:
    explicit ClipSpans(const Region& clip) : clip_(clip) {}

    // The result is a reused buffer, valid only until the next call. The loop's end test and the
    // break rely on the region's order: rectangles sorted by top, then by left within a band.
    const std::vector<std::pair<int32_t, int32_t>>& row(int32_t y, int32_t x0, int32_t x1) {
        spans_.clear();
        const auto& rs = clip_.rects();
        for (size_t i = clip_.firstBandAtOrBelow(y); i < rs.size() && rs[i].top <= y; ++i) {
            const IRect& r = rs[i];
            if (r.bottom <= y) continue;
            if (r.left >= x1) break;
            int32_t a = std::max(x0, r.left), b = std::min(x1, r.right);
            if (a < b) spans_.emplace_back(a, b);
        }
        return spans_;
    }

private:
    const Region& clip_;
    std::vector<std::pair<int32_t, int32_t>> spans_;
};

// Destination index → source index along one axis (exact integer DDA).
struct Axis {
    int32_t dStart = 0;
    int64_t dLen = 1, sLen = 1;
    int32_t sStart = 0;
    bool mirror = false;

    // Expects v inside the destination extent, which keeps the division non-negative. Growing 2
    // pixels to 4 maps offsets 0, 1, 2, 3 to 0, 0, 1, 1, or to 1, 1, 0, 0 when mirrored.
    int64_t map(int32_t v) const {
        int64_t j = (int64_t(v) - dStart) * sLen / dLen;
        if (mirror) j = sLen - 1 - j;
        return sStart + j;
    }
    // Source coordinates [lo, hi) that collapse into v when shrinking.
    void range(int32_t v, int64_t& lo, int64_t& hi) const {
        int64_t i = int64_t(v) - dStart;
        // When shrinking, neighbouring ranges meet without gap or overlap, so a merge takes each
        // source pixel once: 5 pixels into 2 give [0, 2) and [2, 5), mirrored [3, 5) and [0, 3).
        int64_t a = i * sLen / dLen, b = (i + 1) * sLen / dLen;
        if (b <= a) b = a + 1;
        if (mirror) {
            int64_t na = sLen - b, nb = sLen - a;
            a = na;
            b = nb;
        }
        lo = sStart + a;
        hi = sStart + b;
    }
};

// A monochrome source counts any nonzero RGB as white. srcBk must have a zero top byte, since it
// is compared with the masked pixel.
inline uint32_t convertPixel(const BlitSource& s, uint32_t v) {
    switch (s.convert) {
        case SourceConvert::None: return v & 0xFFFFFFu;
        case SourceConvert::MonoToColor: return (v & 0xFFFFFFu) ? s.bg : s.fg;
        case SourceConvert::ColorToMono: return (v & 0xFFFFFFu) == s.srcBk ? 0xFFFFFFu : 0u;
        case SourceConvert::Nearest: return monoPixel(v);
    }
    return v;
}

void fillPatternOnly(Surface& ds, ClipSpans& spans, const IRect& box, const BlitPattern& pat,
                     uint8_t rop) {
    Rop3 op(rop);
    for (int32_t y = box.top; y < box.bottom; ++y) {
        uint32_t* row = ds.row(y);
        // The & 7 wraps negative offsets as well, so the row just above the origin uses pattern
        // row 7.
        const uint32_t* prow = pat.solid ? nullptr : pat.pixels + (((y - pat.orgY) & 7) << 3);
        for (auto [a, b] : spans.row(y, box.left, box.right)) {
            switch (rop) {
                case kBlackness: std::fill(row + a, row + b, 0u); break;
                case kWhiteness: std::fill(row + a, row + b, 0xFFFFFFu); break;
                case kDstInvert:
                    for (int32_t x = a; x < b; ++x) row[x] = ~row[x] & 0xFFFFFFu;
                    break;
                case kPatCopy:
                    if (!prow) std::fill(row + a, row + b, pat.color);
                    else
                        for (int32_t x = a; x < b; ++x) row[x] = prow[(x - pat.orgX) & 7];
                    break;
                case kPatInvert:
                    for (int32_t x = a; x < b; ++x)
                        row[x] = (row[x] ^ (prow ? prow[(x - pat.orgX) & 7] : pat.color)) & 0xFFFFFFu;
                    break;
                // The codes that arrive here do not depend on S, so the zero passed for it cannot
                // show.
                default:
                    for (int32_t x = a; x < b; ++x)
                        row[x] = op(prow ? prow[(x - pat.orgX) & 7] : pat.color, 0, row[x]);
                    break;
            }
        }
    }
}

// Applies the operation to one span whose source pixels are s[0..), in the
// direction given (backwards when the span overlaps its own source to the
// left on the same row).
inline void applySpan(uint8_t rop, const Rop3& op, uint32_t* row, int32_t a, int32_t b,
                      const uint32_t* s, const BlitPattern& pat, int32_t y, bool backwards) {
    int32_t n = b - a;
    // For a span moved right by 2, s[2] is row[a], which a forward loop has already overwritten at
    // i = 0; running backwards reads it first.
    auto each = [&](auto&& f) {
        if (backwards)
            for (int32_t i = n - 1; i >= 0; --i) row[a + i] = f(a + i, s[i], row[a + i]);
        else
            for (int32_t i = 0; i < n; ++i) row[a + i] = f(a + i, s[i], row[a + i]);
    };
    switch (rop) {
        // memmove copes with overlap in either direction by itself, so backwards is not needed
        // here.
        case kSrcCopy: std::memmove(row + a, s, size_t(n) * sizeof(uint32_t)); break;
        case kSrcAnd: each([](int32_t, uint32_t sv, uint32_t d) { return sv & d; }); break;
        case kSrcPaint: each([](int32_t, uint32_t sv, uint32_t d) { return (sv | d) & 0xFFFFFFu; }); break;
        case kSrcInvert: each([](int32_t, uint32_t sv, uint32_t d) { return (sv ^ d) & 0xFFFFFFu; }); break;
        case kNotSrcCopy: each([](int32_t, uint32_t sv, uint32_t) { return ~sv & 0xFFFFFFu; }); break;
        case kSrcErase: each([](int32_t, uint32_t sv, uint32_t d) { return sv & ~d & 0xFFFFFFu; }); break;
        case kNotSrcErase: each([](int32_t, uint32_t sv, uint32_t d) { return ~(sv | d) & 0xFFFFFFu; }); break;
        case kMergePaint: each([](int32_t, uint32_t sv, uint32_t d) { return (~sv | d) & 0xFFFFFFu; }); break;
        case kMergeCopy:
            each([&](int32_t x, uint32_t sv, uint32_t) { return pat.at(x, y) & sv; });
            break;
        default:
            each([&](int32_t x, uint32_t sv, uint32_t d) { return op(pat.at(x, y), sv, d); });
            break;
    }
}

// 1:1 copy between surfaces of the same format, possibly the same surface.
void copyOneToOne(Surface& ds, ClipSpans& spans, IRect box, const Surface& ss, int32_t ddx,
                  int32_t ddy, const BlitPattern& pat, uint8_t rop) {
    // ddx and ddy are destination minus source. Trimming to the shifted source bounds leaves
    // destination pixels without a source untouched and keeps the reads from srow in range.
    box = box.intersect(ss.bounds().offset(ddx, ddy));
    if (box.empty()) return;
    // Surfaces are compared by address. A move down (ddy > 0) starts at the bottom row, because
    // row y reads row y - ddy above it, which must not have been written yet.
    const bool same = &ss == &ds;
    // Within one surface, visit rows and spans so that no source pixel is
    // overwritten before it is read.
    const bool upward = same && ddy > 0;
    // A move to the right within the same rows takes both the spans and the pixels inside them
    // from right to left, because one span may hold the source of another.
    const bool backwards = same && ddy == 0 && ddx > 0;
    Rop3 op(rop);
    for (int32_t k = 0; k < box.height(); ++k) {
        int32_t y = upward ? box.bottom - 1 - k : box.top + k;
        uint32_t* drow = ds.row(y);
        const uint32_t* srow = ss.row(y - ddy);
        const auto& row = spans.row(y, box.left, box.right);
        for (size_t i = 0; i < row.size(); ++i) {
            auto [a, b] = backwards ? row[row.size() - 1 - i] : row[i];
            applySpan(rop, op, drow, a, b, srow + (a - ddx), pat, y, backwards);
        }
    }
}

}  // namespace

BlitPattern blitPatternOf(DC& dc) {
    BlitPattern p;
    BrushObj* b = brushObj(dc.st.brush);
    if (!b || b->lb.lbStyle == BS_NULL) return p;
    p.none = false;
    // Adding the DC's origin turns the brush origin into surface coordinates, which the row loops
    // index with.
    p.orgX = dc.st.brushOrgX + dc.originX;
    p.orgY = dc.st.brushOrgY + dc.originY;
    const bool mono = dc.surface && dc.surface->monochrome;
    auto fix = [mono](uint32_t v) { return mono ? monoPixel(v) : (v & 0xFFFFFFu); };
    if (!b->hasPattern) {
        p.color = fix(dc.resolveColor(b->lb.lbColor));
        return p;
    }
    p.solid = false;
    if (b->hatch) {
        uint32_t fg = dc.resolveColor(b->lb.lbColor), bg = dc.resolveColor(dc.st.bkColor);
        // The high bit of a hatch row is its leftmost pixel.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                p.pixels[y * 8 + x] = (b->hatchBits[y] & (0x80 >> x)) ? fg : bg;
    } else if (b->patternMono) {
        uint32_t fg = dc.resolveColor(dc.st.textColor), bg = dc.resolveColor(dc.st.bkColor);
        for (int i = 0; i < 64; ++i) p.pixels[i] = (b->patternPixels[i] & 0xFFFFFFu) ? bg : fg;
    } else {
        std::memcpy(p.pixels, b->patternPixels, sizeof p.pixels);
    }
    // This comes last, so hatch and pattern colours are chosen in full colour and only then made
    // black or white for a monochrome target.
    for (uint32_t& v : p.pixels) v = fix(v);
    return p;
}

// Takes the cases in order of what they need: codes that ignore S finish before the source is
// looked at, unscaled copies go to copyOneToOne, and the rest resample each row into sbuf and
// apply the code from there. The early returns leave the surface unmarked; otherwise the whole
// clipped box is marked dirty, even where pixels were skipped.
void rop3Transfer(DC& dc, const BlitRect& d, const BlitSource& srcIn, const BlitRect& s,
                  uint8_t rop, int stretchMode) {
    if (!dc.surface || !dc.surface->pixels || d.w == 0 || d.h == 0 || rop == kNop) return;
    Surface& ds = *dc.surface;
    const bool useS = rop3UsesSource(rop);
    BlitPattern pat;
    // The brush is consulted only when P matters, so a null brush does not stop a plain source
    // copy.
    if (rop3UsesPattern(rop)) {
        pat = blitPatternOf(dc);
        if (pat.none) return;
    }
    const Region& clip = dc.effectiveClip();
    if (clip.empty()) return;
    const IRect dr = normalizedRect(d.x, d.y, d.x + d.w, d.y + d.h);
    IRect box = dr.intersect(clip.bounds());
    if (box.empty()) return;
    ClipSpans spans(clip);

    if (!useS) {
        fillPatternOnly(ds, spans, box, pat, rop);
        ds.markDirty(box);
        return;
    }
    if (!srcIn.surface || !srcIn.surface->pixels || s.w == 0 || s.h == 0) return;

    const IRect sr = normalizedRect(s.x, s.y, s.x + s.w, s.y + s.h);
    // Normalizing loses the direction of the extents; it survives in the mirror flags, where two
    // negative extents cancel out.
    Axis ax{dr.left, dr.width(), sr.width(), sr.left, (d.w < 0) != (s.w < 0)};
    Axis ay{dr.top, dr.height(), sr.height(), sr.top, (d.h < 0) != (s.h < 0)};

    // copyOneToOne moves raw pixels at every position, so a conversion or a written mask rules it
    // out, as does resizing or mirroring.
    if (dr.width() == sr.width() && dr.height() == sr.height() && !ax.mirror && !ay.mirror &&
        srcIn.convert == SourceConvert::None && !srcIn.written) {
        copyOneToOne(ds, spans, box, *srcIn.surface, dr.left - sr.left, dr.top - sr.top, pat, rop);
        ds.markDirty(box);
        return;
    }

    // Stretching or mirroring within one surface reads from a copy.
    BlitSource src = srcIn;
    // Declared at this level because src.surface may point to it until the last row is read.
    Surface copy;
    if (src.surface == &ds) {
        IRect cr = sr.intersect(ds.bounds());
        if (cr.empty() || !copy.resize(cr.width(), cr.height())) return;
        for (int32_t y = 0; y < cr.height(); ++y)
            std::memcpy(copy.row(y), ds.row(cr.top + y) + cr.left, size_t(cr.width()) * 4);
        src.surface = &copy;
        src.written = nullptr;
        // Moves the axes into the copy's coordinates. A source starting at -2 keeps sStart = -2,
        // since cr.left is 0, so columns that map to -2 and -1 still count as outside.
        ax.sStart -= cr.left;
        ay.sStart -= cr.top;
    }
    const Surface& ss = *src.surface;
    const bool merging = stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK;
    const bool mergeX = merging && ax.sLen > ax.dLen, mergeY = merging && ay.sLen > ay.dLen;
    const bool andMerge = stretchMode == BLACKONWHITE;

    // Per destination column: the source columns [lo, hi) inside the source.
    const int32_t bw = box.width();
    std::vector<int32_t> colLo(static_cast<size_t>(bw)), colHi(static_cast<size_t>(bw));
    for (int32_t k = 0; k < bw; ++k) {
        int64_t lo, hi;
        if (mergeX) {
            ax.range(box.left + k, lo, hi);
        } else {
            lo = ax.map(box.left + k);
            hi = lo + 1;
        }
        lo = std::max<int64_t>(lo, 0);
        hi = std::min<int64_t>(hi, ss.width);
        colLo[size_t(k)] = static_cast<int32_t>(lo);
        // A column outside the source gets an empty range, never a reversed one, and so stays
        // invalid.
        colHi[size_t(k)] = static_cast<int32_t>(std::max(lo, hi));
    }

    std::vector<uint32_t> sbuf(static_cast<size_t>(bw));
    std::vector<uint8_t> valid(static_cast<size_t>(bw));
    Rop3 op(rop);
    for (int32_t y = box.top; y < box.bottom; ++y) {
        int64_t ylo, yhi;
        if (mergeY) {
            ay.range(y, ylo, yhi);
        } else {
            ylo = ay.map(y);
            yhi = ylo + 1;
        }
        ylo = std::max<int64_t>(ylo, 0);
        yhi = std::min<int64_t>(yhi, ss.height);
        if (ylo >= yhi) continue;
        bool any = false;
        for (int32_t k = 0; k < bw; ++k) {
            bool have = false;
            // The neutral start of each merge: white for AND, black for OR. Modes that do not
            // merge also use the OR, where a single sample comes out as itself.
            uint32_t acc = andMerge ? 0xFFFFFFu : 0u;
            for (int64_t sy = ylo; sy < yhi; ++sy) {
                const uint32_t* srow = ss.row(static_cast<int32_t>(sy));
                const uint8_t* wrow =
                    src.written ? src.written->data() + size_t(sy) * size_t(ss.width) : nullptr;
                for (int32_t sx = colLo[size_t(k)]; sx < colHi[size_t(k)]; ++sx) {
                    // Masked pixels take no part in a merge; a destination pixel whose sources are
                    // all masked stays invalid and unchanged.
                    if (wrow && !wrow[sx]) continue;
                    // Converting before merging makes the AND and OR work on destination colours.
                    uint32_t v = convertPixel(src, srow[sx]);
                    acc = andMerge ? (acc & v) : (acc | v);
                    have = true;
                    if (!mergeX) break;
                }
                if (!mergeY && have) break;
            }
            sbuf[size_t(k)] = acc;
            valid[size_t(k)] = have;
            any |= have;
        }
        if (!any) continue;
        uint32_t* drow = ds.row(y);
        for (auto [a, b] : spans.row(y, box.left, box.right)) {
            // Runs of valid pixels go through the span operation.
            int32_t x = a;
            while (x < b) {
                while (x < b && !valid[size_t(x - box.left)]) ++x;
                int32_t start = x;
                while (x < b && valid[size_t(x - box.left)]) ++x;
                // sbuf is a separate buffer, so nothing overlaps and the forward direction is
                // enough. Its index is the column minus box.left.
                if (start < x)
                    applySpan(rop, op, drow, start, x, sbuf.data() + (start - box.left), pat, y,
                              false);
            }
        }
    }
    ds.markDirty(box);
}

}  // namespace w16
