// Small rectangle helpers that drawing and the window manager share: emptiness,
// intersection, union, offset, containment and size. Rectangles are half-open: right and
// bottom are outside.
#pragma once

#include "platform/core/WinTypes.h"

#include <algorithm>

inline bool rectEmpty(const RECT& r) {
    // One collapsed or crossed axis is enough, so {5, 0, 3, 10} is empty although it has height.
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT rectIntersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other give crossed edges: {0, 0, 4, 4} and {6, 0, 9, 4} give left
    // 6 and right 4. Returning zeros keeps a negative width from reaching the caller.
    if (rectEmpty(r)) {
        return RECT{0, 0, 0, 0};
    }
    return r;
}

inline RECT rectUnion(const RECT& a, const RECT& b) {
    // An empty rectangle has no say in the result; otherwise {0, 0, 0, 0} joined with {10, 10, 20,
    // 20} would stretch to the corner at 0, 0.
    if (rectEmpty(a)) {
        return b;
    }
    if (rectEmpty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

inline RECT rectOffset(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline bool rectContains(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

inline LONG rectWidth(const RECT& r) {
    return r.right - r.left;
}
inline LONG rectHeight(const RECT& r) {
    return r.bottom - r.top;
}

inline RECT rectOffsetTo(const RECT& r, LONG left, LONG top) {
    return RECT{left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
}
