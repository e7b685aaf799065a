/*
 * Works on a closed chain of corners, the last one joined to the first, whoever owns it. A caller
 * picks a corner by index, may snap its target to another corner, and has SweepCorner turn the
 * drag into areas that the region adds or removes. The chain is read from a span, so the region
 * can change while the caller's corners stay as they were.
 */
#include "shapes/outline/corners.h"

#include <cstdlib>

#include "shapes/rects/rect_tools.h"

namespace tav::shapes {
namespace {

/// How far an edge reaches along its length while it is swept, when its end goes from `from` to `to` and its other end
/// stays at `anchor`.
int SweptEnd(int anchor, int from, int to) {
    // An end that moves towards the anchor counts from where it started, one that moves away
    // counts to where it arrives. With the anchor at 0, going from 10 to 6 answers 10, and from 10
    // to 14 answers 14.
    const bool towardsAnchor = (to < from && anchor < from) || (to > from && anchor > from);
    return towardsAnchor ? from : to;
}

void AddOrRemove(TOLV_Shape& region, const RECT& area, bool remove) {
    if (IsEmpty(area)) return;
    if (remove) {
        region.Remove(area, false);
    } else {
        region.Union(area);
    }
}

}  // namespace

std::vector<RECT> EdgeStrips(std::span<const POINT> corners, int dx, int dy) {
    std::vector<RECT> strips;
    for (size_t i = 0; i < corners.size(); ++i)
        strips.push_back(Inflated(RectBetween(corners[i], corners[(i + 1) % corners.size()]), dx, dy));
    return strips;
}

int FindOutermostCorner(std::span<const POINT> corners, const RECT& bound, CornerType type) {
    const int row = type == TAV_CORNER_TOP_LEFT || type == TAV_CORNER_TOP_RIGHT ? bound.top : bound.bottom;
    const bool left = type == TAV_CORNER_TOP_LEFT || type == TAV_CORNER_BOTTOM_LEFT;
    int found = -1;
    for (int i = 0; i < std::ssize(corners); ++i) {
        if (corners[i].y != row) continue;
        if (found < 0 || (left ? corners[i].x < corners[found].x : corners[i].x > corners[found].x)) found = i;
    }
    return found;
}

POINT SnapToCorner(POINT target, std::span<const POINT> candidates, int snap) {
    POINT snapped = target;
    int64_t best = INT64_MAX;
    for (const POINT& candidate : candidates) {
        const int64_t dx = std::abs(int64_t{candidate.x} - target.x);
        const int64_t dy = std::abs(int64_t{candidate.y} - target.y);
        // At equal distance the earlier candidate stays, and with a snap of 0 or less none passes.
        if (dx >= snap || dy >= snap || dx + dy >= best) continue;
        best = dx + dy;
        snapped = candidate;
    }
    return snapped;
}

RECT SweepCorner(TOLV_Shape& region, std::span<const POINT> corners, size_t index, POINT target) {
    const POINT corner = corners[index];
    const POINT previous = corners[(index + corners.size() - 1) % corners.size()];
    const POINT next = corners[(index + 1) % corners.size()];
    const int anchorY = (previous.x != corner.x ? next : previous).y;
    const int anchorX = (previous.y == corner.y ? previous : next).x;

    RECT byVerticalEdge = RectBetween({corner.x, anchorY}, {target.x, SweptEnd(anchorY, corner.y, target.y)});
    RECT byHorizontalEdge = RectBetween({anchorX, corner.y}, {SweptEnd(anchorX, corner.x, target.x), target.y});
    // Both tests come before either change, since the first change would alter what the second
    // test sees.
    const bool verticalCuts = region.IsIntersect(byVerticalEdge);
    const bool horizontalCuts = region.IsIntersect(byHorizontalEdge);
    // The added area gives up what the cut covers, or the Union would refill it. Square (0, 0, 10,
    // 10), bottom right corner to (6, 14): the vertical edge cuts (6, 0, 10, 14), and the
    // horizontal one adds (0, 10, 6, 14) instead of (0, 10, 10, 14).
    if (verticalCuts && !horizontalCuts) byHorizontalEdge = SubtractRect(byHorizontalEdge, byVerticalEdge);
    if (horizontalCuts && !verticalCuts) byVerticalEdge = SubtractRect(byVerticalEdge, byHorizontalEdge);

    AddOrRemove(region, byVerticalEdge, verticalCuts);
    AddOrRemove(region, byHorizontalEdge, horizontalCuts);
    return UnionRect(byVerticalEdge, byHorizontalEdge);
}

}  // namespace tav::shapes
