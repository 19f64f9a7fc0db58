// Coverage of one stroke call as a set of row spans, so that every pixel is
// painted once however often the stroke passes over it: wide strokes (the
// union of their capsules) and 1-pixel strokes under raster operations that
// are not idempotent (R2_NOT, R2_XORPEN, …).
//
// Two classes can be held: dash pixels and gap pixels of a styled pen. A
// pixel that is both is a dash pixel, so the result does not depend on the
// order of the segments.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/raster/line.h"

namespace w16 {

class SpanBuffer {
public:
    // Rows [top, bottom) may receive spans; forgets earlier content.
    void reset(int32_t top, int32_t bottom);
    // Pixels [x0, x1) of row y (top ≤ y < bottom, x0 < x1), kDash or kGap.
    void add(int32_t y, int32_t x0, int32_t x1, uint8_t cls) {
        int32_t slot = 2 * (y - top_) + (cls == kGap);
        int32_t k = last_[slot];
        if (k >= 0) {
            Item& it = items_[k];
            // Consecutive pieces of a stroke mostly touch the previous one
            // on the same row; growing it keeps the buffer small.
            if (x0 <= it.x1 && x1 >= it.x0) {
                it.x0 = std::min(it.x0, x0);
                it.x1 = std::max(it.x1, x1);
                return;
            }
        }
        last_[slot] = static_cast<int32_t>(items_.size());
        items_.push_back(Item{y, x0, x1, cls});
    }
    bool empty() const { return items_.empty(); }

    // Calls out(y, x0, x1, cls) for disjoint runs covering the union, rows in
    // ascending order: the dash runs of a row, then its gap runs minus them.
    template <typename Out>
    void resolve(Out&& out);

    // One buffer reused by all strokes of the thread, so strokes do not
    // allocate once it has grown.
    static SpanBuffer& scratch();

private:
    struct Run {
        int32_t x0, x1;
    };
    struct Item {
        int32_t y, x0, x1;
        uint8_t cls;
    };
    // Sorts items into rows (counting sort), each row by x0.
    void sortRows();
    // Merges a row's sorted items of one class into runs.
    void mergeRow(const Item* begin, const Item* end, uint8_t cls, std::vector<Run>& runs);

    int32_t top_ = 0, bottom_ = 0;
    std::vector<Item> items_, sorted_;
    std::vector<int32_t> last_, rowStart_;
    std::vector<Run> dash_, gap_;
};

template <typename Out>
void SpanBuffer::resolve(Out&& out) {
    if (items_.empty()) return;
    sortRows();
    const int32_t rows = bottom_ - top_;
    for (int32_t r = 0; r < rows; ++r) {
        const Item* b = sorted_.data() + rowStart_[r];
        const Item* e = sorted_.data() + rowStart_[r + 1];
        if (b == e) continue;
        const int32_t y = top_ + r;
        mergeRow(b, e, kDash, dash_);
        mergeRow(b, e, kGap, gap_);
        for (const Run& s : dash_) out(y, s.x0, s.x1, kDash);
        // Gap runs minus dash runs; both lists are sorted and disjoint.
        size_t k = 0;
        for (const Run& g : gap_) {
            int32_t x = g.x0;
            while (k < dash_.size() && dash_[k].x1 <= x) ++k;
            size_t j = k;
            while (x < g.x1) {
                if (j < dash_.size() && dash_[j].x0 < g.x1) {
                    if (dash_[j].x0 > x) out(y, x, dash_[j].x0, kGap);
                    x = std::max(x, dash_[j].x1);
                    ++j;
                } else {
                    out(y, x, g.x1, kGap);
                    x = g.x1;
                }
            }
        }
    }
}

}  // namespace w16
