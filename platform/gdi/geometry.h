// Device-space integer geometry shared by the GDI internals. Rectangles are
// half-open: [left, right) × [top, bottom).
#pragma once

#include <algorithm>
#include <cstdint>

namespace w16 {

struct IPoint {
    int32_t x = 0, y = 0;
};

struct IRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    IRect intersect(const IRect& o) const {
        IRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
        if (r.empty()) return IRect{};
        return r;
    }
    IRect unite(const IRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return IRect{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                     std::max(bottom, o.bottom)};
    }
    IRect offset(int32_t dx, int32_t dy) const {
        return IRect{left + dx, top + dy, right + dx, bottom + dy};
    }
    bool operator==(const IRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Orders the corners of a rectangle given in any order.
inline IRect normalizedRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    return IRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Coordinates after mapping are kept inside this range so that no later
// arithmetic in 32 bits can overflow.
inline constexpr int32_t kCoordLimit = 1 << 27;
inline int32_t clampCoord(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit));
}

}  // namespace w16
