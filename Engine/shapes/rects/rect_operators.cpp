/*
 * Orders, measures and compares plain rectangles through global operators and functions. The six
 * comparisons go through one sort key, so they cannot disagree with each other. The containment
 * ratio builds on the overlap and area functions.
 */
#include <tav/rect_operators.hpp>

#include <tuple>

#include "shapes/rects/rect_tools.h"

namespace {

// Top is compared before left, so sorted rectangles run downwards first: one at left 9, top 0
// precedes one at left 0, top 1. The tuple refers to the fields of `r`, which must outlive it.
auto SortKey(const RECT& r) { return std::tie(r.top, r.left, r.bottom, r.right); }

}  // namespace

int operator==(const RECT& a, const RECT& b) { return SortKey(a) == SortKey(b); }
int operator!=(const RECT& a, const RECT& b) { return SortKey(a) != SortKey(b); }
int operator<(const RECT& a, const RECT& b) { return SortKey(a) < SortKey(b); }
int operator<=(const RECT& a, const RECT& b) { return SortKey(a) <= SortKey(b); }
int operator>(const RECT& a, const RECT& b) { return SortKey(a) > SortKey(b); }
int operator>=(const RECT& a, const RECT& b) { return SortKey(a) >= SortKey(b); }

int64_t GetArea(const RECT& r) { return static_cast<int32_t>(tav::shapes::ExactArea(r)); }

int Inside(const RECT& a, const RECT& b) { return tav::Contains(a, b); }

// Touching edges are not outside: a right side of 5 against a left side of 5 gives 0.
int Outside(const RECT& a, const RECT& b) {
    return a.bottom < b.top || a.top > b.bottom || a.right < b.left || a.left > b.right;
}

int GetOverlapRect(const RECT& a, const RECT& b, RECT& overlap) {
    const bool overlaps = tav::Overlaps(a, b);
    overlap = overlaps ? tav::Intersection(a, b) : RECT{};
    return overlaps;
}

int IsContain(const RECT& a, const RECT& b, float& ratio) {
    RECT overlap;
    ratio = 0;
    // A `b` without area keeps the ratio at 0 instead of dividing by zero.
    if (GetOverlapRect(a, b, overlap) && GetArea(b) != 0)
        ratio = static_cast<float>(static_cast<double>(GetArea(overlap)) / static_cast<double>(GetArea(b)));
    return ratio == 1.0f;
}
