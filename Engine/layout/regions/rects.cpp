/*
 * Cuts one rectangle out of another and keeps what is left as up to four parts that do not
 * overlap. SubtractRectSorted builds on SubtractRect and relies on its order, from top to bottom,
 * to find thin strips at either end.
 */
#include "layout/regions/rects.h"

#include <algorithm>

namespace tav {
namespace {

bool WithinColumnsOf(const RECT& part, const RECT& strip) {
    return strip.left <= part.left && part.right <= strip.right;
}

}  // namespace

void RectParts::Remove(int i) {
    std::copy(parts_.begin() + i + 1, parts_.begin() + count_, parts_.begin() + i);
    --count_;
}

RectParts SubtractRect(const RECT& a, const RECT& b) {
    RectParts parts;
    RECT common;
    if (!DecompIntersectRect(common, a, b)) {
        parts.Add(a);
        return parts;
    }
    const RECT above{a.left, a.top, a.right, common.top};
    const RECT left{a.left, common.top, common.left, common.bottom};
    const RECT right{common.right, common.top, a.right, common.bottom};
    const RECT below{a.left, common.bottom, a.right, a.bottom};
    for (const RECT& part : {above, left, right, below}) {
        if (!IsEmpty(part)) parts.Add(part);
    }
    return parts;
}

RectParts SubtractRectSorted(const RECT& a, const RECT& b, int minHeight) {
    RectParts parts = SubtractRect(a, b);  // in the order of their tops already
    // A single part has nothing to join, and four parts are left as they are.
    if (parts.size() != 2 && parts.size() != 3) return parts;

    // With `minHeight` 10, a strip from 0 to 100 and 5 high, above a left part from 0 to 60, is
    // removed. The left part grows up by 5, and the piece from 60 to 100 is given up.
    if (Height(parts[0]) < minHeight && parts[1].top == parts[0].bottom && WithinColumnsOf(parts[1], parts[0])) {
        parts[1].top = parts[0].top;
        parts.Remove(0);
    }
    const int last = parts.size() - 1;
    if (last > 0 && Height(parts[last]) < minHeight && parts[last].top == parts[last - 1].bottom &&
        WithinColumnsOf(parts[last - 1], parts[last])) {
        parts[last - 1].bottom = parts[last].bottom;
        parts.Remove(last);
    }
    return parts;
}

}  // namespace tav
