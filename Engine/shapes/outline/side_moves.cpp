// Dragging a corner by moving the sides of the rectangles that lie in line with it.
#include <tav/shape.hpp>

#include <vector>

#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

namespace {

bool MovesWithSide(const RECT& rect, int x, const RECT& rows) {
    return (rect.left == x || rect.right == x) && ShareRows(rect, rows);
}

/// The rows of `start`, grown by those of every rectangle that has a side at x within them.
RECT RowsAlongSide(const std::vector<RECT>& rects, int x, RECT start) {
    for (RECT before{}; before != start;) {
        before = start;
        for (const RECT& rect : rects)
            if (MovesWithSide(rect, x, start)) start = tav::Union(start, InRows(start, rect.top, rect.bottom));
    }
    return start;
}

/// Where the side stops: before a rectangle would turn inside out, and at the next rectangle in its way.
int LimitedTarget(const std::vector<RECT>& rects, int x, int64_t target, const RECT& rows) {
    int64_t lowest = INT32_MIN;
    int64_t highest = INT32_MAX;
    for (const RECT& rect : rects) {
        if (!ShareRows(rect, rows)) continue;
        if (rect.left >= x) highest = std::min<int64_t>(highest, rect.left == x ? rect.right : rect.left);
        if (rect.right <= x) lowest = std::max<int64_t>(lowest, rect.right == x ? rect.left : rect.right);
    }
    return static_cast<int>(target < x ? std::max(target, lowest) : std::min(target, highest));
}

/// Answers the area swept.
RECT MoveVerticalSides(std::vector<RECT>& rects, int rectIndex, int x, int dx) {
    if (dx == 0) return {};
    const RECT rows = RowsAlongSide(rects, x, rects[rectIndex]);
    const int target = LimitedTarget(rects, x, int64_t{x} + dx, rows);
    for (RECT& rect : rects)
        if (MovesWithSide(rect, x, rows)) (rect.left == x ? rect.left : rect.right) = target;
    return RectBetween({x, rows.top}, {target, rows.bottom});
}

RECT MoveHorizontalSides(std::vector<RECT>& rects, int rectIndex, int y, int dy) {
    std::ranges::transform(rects, rects.begin(), tav::Transposed);
    const RECT swept = MoveVerticalSides(rects, rectIndex, y, dy);
    std::ranges::transform(rects, rects.begin(), tav::Transposed);
    return tav::Transposed(swept);
}

/// Drops rectangles that share no side with another, but never the last one. Answers their hull.
RECT DropLooseRects(std::vector<RECT>& rects) {
    RECT dropped{};
    for (auto rect = rects.begin(); rect != rects.end() && rects.size() > 1;) {
        if (std::ranges::any_of(rects, [&](const RECT& other) { return ShareSide(*rect, other); })) {
            ++rect;
            continue;
        }
        dropped = UnionRect(dropped, *rect);
        rect = rects.erase(rect);
    }
    return dropped;
}

}  // namespace

RECT TOLV_Shape::DragCornerWithRect(int rectIndex, POINT corner, int dx, int dy) {
    std::vector<RECT> rects(StoredRects().begin(), StoredRects().end());
    RECT changed = MoveVerticalSides(rects, rectIndex, corner.x, dx);
    changed = UnionRect(changed, MoveHorizontalSides(rects, rectIndex, corner.y, dy));

    std::erase_if(rects, tav::IsEmpty);
    std::ranges::sort(rects, std::less{});
    changed = UnionRect(changed, DropLooseRects(rects));
    StoreRects(rects);
    MarkReshaped();
    return changed;
}
