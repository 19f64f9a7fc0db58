/*
 * Allocates surface pixels and paints clipped spans and rectangles into them. Spans pass through
 * forEachClipSpan, which cuts them to the clip region's rectangles; rect walks those rectangles
 * itself. Solid and pattern painting both end in fillRow, apart from a shortcut for narrow solid
 * strips, while hspanColors combines its own source pixels. Painted areas are added to the
 * surface's dirty rectangle. The blitter keeps pointers to the clip and pattern, so both must
 * outlive its use.
 */
#include "gdi/raster/blitter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace w16 {

// Replaces the contents with fill. On failure the surface is left 0×0 with null pixels, not with
// its old contents; a zero-sized request ends the same way but returns true. Earlier row pointers
// are invalid afterwards, as the storage may move.
bool Surface::resize(int32_t w, int32_t h, uint32_t fill) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    bool ok = true;
    // Surfaces beyond 2^28 pixels (1 GiB) are refused outright.
    if (static_cast<int64_t>(w) * h > (int64_t(1) << 28)) {
        storage.clear();
        storage.shrink_to_fit();
        w = h = 0;
        ok = false;
    } else try {
        storage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
    } catch (const std::exception&) {
        storage.clear();
        storage.shrink_to_fit();
        w = h = 0;
        ok = false;
    }
    width = w;
    height = h;
    stride = w;
    pixels = storage.empty() ? nullptr : storage.data();
    dirty = IRect{};
    return ok;
}

Blitter::Blitter(Surface& s, const Region* clip, int rop2, uint32_t pixel)
    : s_(s), clip_(clip), rop2_(rop2) {
    setPixelValue(pixel);
    clipBounds_ = clip ? clip->bounds().intersect(s.bounds()) : s.bounds();
    if (clip && clip->empty()) clipBounds_ = IRect{};
}

// Calls fn for each visible piece of the span, left to right. Relies on the region's rectangles
// being sorted by band from top to bottom, and by left edge within a band.
template <typename Fn>
void Blitter::forEachClipSpan(int32_t y, int32_t x0, int32_t x1, Fn&& fn) {
    if (y < clipBounds_.top || y >= clipBounds_.bottom) return;
    x0 = std::max(x0, clipBounds_.left);
    x1 = std::min(x1, clipBounds_.right);
    if (x0 >= x1) return;
    if (!clip_) {
        fn(x0, x1);
        return;
    }
    const auto& rs = clip_->rects();
    size_t i = bandHint_;
    // Reuse the hint when it still names the band of y or one above it.
    if (i >= rs.size() || rs[i].top > y) i = clip_->firstBandAtOrBelow(y);
    while (i < rs.size() && rs[i].bottom <= y) {
        int32_t top = rs[i].top;
        while (i < rs.size() && rs[i].top == top) ++i;
    }
    // Keeps the band's first rectangle, not the last one visited, so another span on the same row
    // can start further left.
    bandHint_ = i;
    // When y falls in a gap between bands, the next top is already below y and nothing is painted.
    for (; i < rs.size() && rs[i].top <= y; ++i) {
        const IRect& r = rs[i];
        if (r.left >= x1) break;
        int32_t a = std::max(x0, r.left), b = std::min(x1, r.right);
        if (a < b) fn(a, b);
    }
}

void Blitter::spanUnclipped(int32_t y, int32_t x0, int32_t x1) {
    fillRow(y, x0, x1);
    s_.markDirty(IRect{x0, y, x1, y + 1});
}

void Blitter::fillRow(int32_t y, int32_t x0, int32_t x1) {
    uint32_t* row = s_.row(y);
    if (pattern_) {
        // The & 7 also wraps negative distances: y = 3 with originY = 5 gives -2 & 7 = 6, so the
        // row starts at pixels[48].
        const uint32_t* prow =
            pattern_->pixels + (((y - pattern_->originY) & 7) << 3);
        for (int32_t x = x0; x < x1; ++x) {
            uint32_t p = prow[(x - pattern_->originX) & 7];
            // Operations that complement set the unused top byte, so it is masked off.
            uint32_t v = applyRop2(rop2_, p, row[x]) & 0xFFFFFFu;
            row[x] = s_.monochrome ? monoPixel(v) : v;
        }
    } else if (rop2_ == 13) {  // R2_COPYPEN
        // No monochrome conversion is needed, because setPixelValue has already done it.
        std::fill(row + x0, row + x1, pixel_);
    } else if (rop2_ == 6) {  // R2_NOT
        for (int32_t x = x0; x < x1; ++x) row[x] = ~row[x] & 0xFFFFFFu;
    } else if (rop2_ == 11) {  // R2_NOP
        return;
    } else {
        for (int32_t x = x0; x < x1; ++x) row[x] = applyRop2(rop2_, pixel_, row[x]) & 0xFFFFFFu;
    }
}

void Blitter::hspan(int32_t y, int32_t x0, int32_t x1) {
    forEachClipSpan(y, x0, x1, [&](int32_t a, int32_t b) { spanUnclipped(y, a, b); });
}

void Blitter::pixel(int32_t x, int32_t y) { hspan(y, x, x + 1); }

void Blitter::rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const IRect want = IRect{x0, y0, x1, y1}.intersect(clipBounds_);
    if (want.empty()) return;
    // Rectangle by rectangle of the clip, not row by row through it: an
    // erase of a narrow strip touches a few pixels of many rows.
    auto fill = [&](const IRect& a) {
        if (!pattern_ && rop2_ == 13 && a.width() <= 8) {
            // A strip a few pixels wide (a scrolled-in plot edge): rows are
            // too short to pay for a call each.
            const int32_t n = a.width();
            uint32_t* p = s_.row(a.top) + a.left;
            for (int32_t y = a.top; y < a.bottom; ++y, p += s_.stride)
                for (int32_t x = 0; x < n; ++x) p[x] = pixel_;
        } else {
            for (int32_t y = a.top; y < a.bottom; ++y) fillRow(y, a.left, a.right);
        }
        // One mark covers the whole piece, since fillRow leaves the dirty rectangle alone.
        s_.markDirty(a);
    };
    if (!clip_) {
        fill(want);
        return;
    }
    const auto& rs = clip_->rects();
    for (size_t i = clip_->firstBandAtOrBelow(want.top); i < rs.size(); ++i) {
        // Bands are sorted by top, so no later rectangle can reach the wanted area.
        if (rs[i].top >= want.bottom) break;
        const IRect a = rs[i].intersect(want);
        if (!a.empty()) fill(a);
    }
}

void Blitter::hspanColors(int32_t y, int32_t x0, int32_t x1, const uint32_t* src) {
    forEachClipSpan(y, x0, x1, [&](int32_t a, int32_t b) {
        uint32_t* row = s_.row(y);
        for (int32_t x = a; x < b; ++x) {
            // Indexed from the caller's x0, not the clipped start: with x0 = 10 and a = 14, the
            // first colour read is src[4].
            uint32_t v = applyRop2(rop2_, src[x - x0], row[x]) & 0xFFFFFFu;
            row[x] = s_.monochrome ? monoPixel(v) : v;
        }
        s_.markDirty(IRect{a, y, b, y + 1});
    });
}

// Joins neighbouring nonzero mask bytes into spans: with x0 = 10, the mask 0 1 1 0 1 paints [11,
// 13) and [14, 15).
void Blitter::hspanMask(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    forEachClipSpan(y, x0, x1, [&](int32_t a, int32_t b) {
        int32_t x = a;
        while (x < b) {
            while (x < b && !mask[x - x0]) ++x;
            int32_t start = x;
            while (x < b && mask[x - x0]) ++x;
            // False when the piece ends in zero bytes, which leave an empty run.
            if (start < x) spanUnclipped(y, start, x);
        }
    });
}

}  // namespace w16
