/*
 * Groups collected spans by row and joins them into runs; after reset and the adds, resolve calls
 * sortRows once, then mergeRow twice per occupied row.
 */
#include "gdi/raster/line_spans.h"

#include <algorithm>

namespace w16 {

SpanBuffer& SpanBuffer::scratch() {
    thread_local SpanBuffer buffer;
    return buffer;
}

void SpanBuffer::reset(int32_t top, int32_t bottom) {
    top_ = top;
    // An inverted range becomes zero rows, keeping the size below from going negative.
    bottom_ = std::max(top, bottom);
    items_.clear();
    // Two slots per row, dash then gap, index the newest item; -1 means none.
    last_.assign(2 * static_cast<size_t>(bottom_ - top_), -1);
}

void SpanBuffer::sortRows() {
    const size_t rows = static_cast<size_t>(bottom_ - top_);
    rowStart_.assign(rows + 1, 0);
    // Counting one place up lets the sums yield starts: counts 2, 0, 3 become 0, 2, 2, 5.
    for (const Item& it : items_) ++rowStart_[it.y - top_ + 1];
    for (size_t r = 0; r < rows; ++r) rowStart_[r + 1] += rowStart_[r];
    sorted_.resize(items_.size());
    // last_ is free now: use it as the fill cursor of each row.
    for (size_t r = 0; r < rows; ++r) last_[r] = rowStart_[r];
    for (const Item& it : items_) sorted_[last_[it.y - top_]++] = it;
    for (size_t r = 0; r < rows; ++r) {
        auto b = sorted_.begin() + rowStart_[r], e = sorted_.begin() + rowStart_[r + 1];
        if (e - b > 1)
            std::sort(b, e, [](const Item& p, const Item& q) { return p.x0 < q.x0; });
    }
    // The per-row indexes are stale; a further add needs a reset first.
    items_.clear();
}

void SpanBuffer::mergeRow(const Item* begin, const Item* end, uint8_t cls, std::vector<Run>& runs) {
    runs.clear();
    for (const Item* it = begin; it != end; ++it) {
        if (it->cls != cls) continue;
        // Ends are exclusive, so [2, 5) and [5, 9) join into [2, 9).
        if (!runs.empty() && it->x0 <= runs.back().x1) {
            runs.back().x1 = std::max(runs.back().x1, it->x1);
        } else {
            runs.push_back(Run{it->x0, it->x1});
        }
    }
}

}  // namespace w16
