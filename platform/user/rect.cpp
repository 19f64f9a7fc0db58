// Rectangle helpers on 16-bit RECTs; right and bottom edges are excluded.
#include <algorithm>

#include <w16/user.h>

namespace {
// Calculates rectangles in int and narrows the edges of set, inflated and offset ones through s16,
// which keeps the low 16 bits, so 32767 + 1 becomes -32768. Intersection, union and subtraction
// finish reading their inputs before storing, so dst may be the same rectangle as a or b. When
// nothing is left they store an all-zero rectangle and return FALSE; a null pointer also gives
// FALSE but stores nothing.
int16_t s16(int v) { return static_cast<int16_t>(v); }
// Inverted edges count as empty too, not just zero width or height.
bool emptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
}  // namespace

void SetRect(RECT* rc, int left, int top, int right, int bottom) {
    if (rc) *rc = RECT{s16(left), s16(top), s16(right), s16(bottom)};
}

void SetRectEmpty(RECT* rc) {
    if (rc) *rc = RECT{};
}

void CopyRect(RECT* dst, const RECT* src) {
    if (dst && src) *dst = *src;
}

// Negative amounts shrink. Shrinking too far inverts the edges: {0,0,10,10} by -6 gives {6,6,4,4},
// which counts as empty.
void InflateRect(RECT* rc, int dx, int dy) {
    if (!rc) return;
    *rc = RECT{s16(rc->left - dx), s16(rc->top - dy), s16(rc->right + dx), s16(rc->bottom + dy)};
}

void OffsetRect(RECT* rc, int dx, int dy) {
    if (!rc) return;
    *rc = RECT{s16(rc->left + dx), s16(rc->top + dy), s16(rc->right + dx), s16(rc->bottom + dy)};
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // Rectangles that only touch do not overlap: {0,0,10,10} and {10,0,20,10} give left 10 and
    // right 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (emptyRect(r)) {
        *dst = RECT{};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    bool ea = emptyRect(*a), eb = emptyRect(*b);
    if (ea && eb) {
        *dst = RECT{};
        return FALSE;
    }
    // An empty rectangle must not stretch the union: {0,0,0,0} with {50,50,60,60} gives the second
    // one, not {0,0,60,60}.
    if (ea) *dst = *b;
    else if (eb) *dst = *a;
    else
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    RECT r = *a;
    if (emptyRect(r)) {
        *dst = RECT{};
        return FALSE;
    }
    RECT i;
    // With a {0,0,10,10} and b {6,0,20,10}, the overlap is {6,0,10,10}; it shares a's right edge,
    // so right becomes 6. A strip through the middle, {4,0,6,10}, touches neither side and leaves
    // a whole.
    if (IntersectRect(&i, a, b)) {
        // Only a b spanning a whole side of a leaves a rectangle.
        if (i.top == r.top && i.bottom == r.bottom) {
            // If b covers all of a, this moves left onto the right edge, and the empty test below
            // returns FALSE.
            if (i.left == r.left) r.left = i.right;
            else if (i.right == r.right) r.right = i.left;
        } else if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top) r.top = i.bottom;
            else if (i.bottom == r.bottom) r.bottom = i.top;
        }
    }
    if (emptyRect(r)) {
        *dst = RECT{};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

// Compares edges only, so two empty rectangles with different edges are not equal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL IsRectEmpty(const RECT* rc) { return !rc || emptyRect(*rc); }

BOOL PtInRect(const RECT* rc, POINT pt) {
    return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}
