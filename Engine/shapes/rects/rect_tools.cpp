/*
 * Does the arithmetic on single rectangles and pairs: putting sides in order, hulls, cutting off a
 * side, area and contact. The functions keep no state. Those that return a reference change their
 * argument in place and hand it back, which lets them be chained.
 */
#include "shapes/rects/rect_tools.h"

#include <utility>

namespace tav::shapes {

RECT& NormalizeRect(RECT& rect) {
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    return rect;
}

RECT& ResetBound(RECT& rect) { return rect = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; }

RECT HullOf(std::span<const RECT> rects) {
    RECT hull{};
    // Without this condition an empty list would return the inside-out start value instead of
    // zeros.
    if (!rects.empty()) ResetBound(hull);
    for (const RECT& rect : rects) hull = Union(hull, rect);
    return hull;
}

RECT UnionRect(const RECT& a, const RECT& b) {
    // An empty operand is left out, so its coordinates cannot stretch the hull.
    if (IsEmpty(a)) return IsEmpty(b) ? RECT{} : b;
    return IsEmpty(b) ? a : Union(a, b);
}

RECT SubtractRect(const RECT& rect, const RECT& cut) {
    if (IsEmpty(rect) || Contains(cut, rect)) return {};
    const RECT common = Intersection(rect, cut);
    RECT rest = rect;
    if (IsEmpty(common)) return rest;
    // Only a cut over the full height or full width leaves a rectangle. Taking {6, 0, 12, 10} from
    // {0, 0, 10, 10} gives the common part {6, 0, 10, 10}, so the right side moves to 6. A
    // full-height cut through the middle matches neither side and changes nothing.
    if (common.top == rect.top && common.bottom == rect.bottom) {
        if (common.left == rect.left) rest.left = common.right;
        if (common.right == rect.right) rest.right = common.left;
    } else if (HaveEqualColumns(common, rect)) {
        if (common.top == rect.top) rest.top = common.bottom;
        if (common.bottom == rect.bottom) rest.bottom = common.top;
    }
    return rest;
}

RECT RectBetween(POINT a, POINT b) {
    RECT rect{a.x, a.y, b.x, b.y};
    return NormalizeRect(rect);
}

uint64_t ExactArea(const RECT& rect) {
    if (IsEmpty(rect)) return 0;
    // Each difference is widened first because it can exceed 32 bits. The product of two such
    // lengths still fits in 64 unsigned bits.
    return static_cast<uint64_t>(int64_t{rect.right} - rect.left) *
           static_cast<uint64_t>(int64_t{rect.bottom} - rect.top);
}

bool ShareSide(const RECT& a, const RECT& b) {
    return ((a.left == b.right || a.right == b.left) && ShareRows(a, b)) ||
           ((a.top == b.bottom || a.bottom == b.top) && ShareColumns(a, b));
}

}  // namespace tav::shapes
