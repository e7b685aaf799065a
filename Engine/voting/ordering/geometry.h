// Signed measures of boxes, wide enough to be multiplied. A negative overlap is a gap.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <tav/vote_types.hpp>

namespace tav {

using Extent = int64_t;

constexpr Extent WidthOf(const CVRect& box) { return box.left < box.right ? box.Width() : 0; }
constexpr Extent HeightOf(const CVRect& box) { return box.top < box.bottom ? box.Height() : 0; }
constexpr Extent AreaOf(const CVRect& box) { return WidthOf(box) * HeightOf(box); }
constexpr Extent TallerHeight(const CVRect& a, const CVRect& b) { return std::max(HeightOf(a), HeightOf(b)); }

constexpr Extent OverlapX(const CVRect& a, const CVRect& b) {
    return Extent{std::min(a.right, b.right)} - std::max(a.left, b.left);
}
constexpr Extent OverlapY(const CVRect& a, const CVRect& b) {
    return Extent{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
}

/// What two boxes share; without width and height when they do not meet.
constexpr CVRect CommonBox(const CVRect& a, const CVRect& b) {
    CVRect common;
    common.Intersect(a, b);
    return common;
}

constexpr void Enclose(CVRect& bounds, const CVRect& box) { bounds.Union(bounds, box); }

/// From the right edge of one box to the left edge of the next.
constexpr Extent GapAfter(const CVRect& box, const CVRect& next) { return Extent{next.left} - box.right; }

/// Whether reading jumps back to the left from one box to the next.
constexpr bool JumpsBack(const CVRect& box, const CVRect& next) { return next.right < box.left; }

inline bool LeftEdgesAreCloser(const CVRect& box, const CVRect& leftOne, const CVRect& rightOne) {
    return std::abs(Extent{box.left} - leftOne.left) < std::abs(Extent{box.right} - rightOne.right);
}

constexpr bool ExceedsPercent(Extent part, Extent whole, int percent) { return part * 100 > whole * percent; }
constexpr bool ReachesPercent(Extent part, Extent whole, int percent) { return part * 100 >= whole * percent; }

/// Whether `cover` lies over more than a share of the area, or of the height, of `box`.
constexpr bool CoversArea(const CVRect& cover, const CVRect& box, int percent) {
    return ExceedsPercent(AreaOf(CommonBox(cover, box)), AreaOf(box), percent);
}
constexpr bool CoversHeight(const CVRect& cover, const CVRect& box, int percent) {
    return ExceedsPercent(OverlapY(cover, box), HeightOf(box), percent);
}

}  // namespace tav
