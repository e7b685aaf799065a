// Rectangle routines that the region classes share.
#pragma once

#include <tav/shape.hpp>

#include <algorithm>
#include <span>

#include "platform/rect.h"

namespace tav::shapes {

constexpr LONG kNoLeftLimit = INT32_MIN;
constexpr LONG kNoRightLimit = INT32_MAX;

/// Swaps sides that are the wrong way round.
RECT& NormalizeRect(RECT& rect);

/// Makes the rectangle the start of a hull: the first one that is united with it replaces it.
RECT& ResetBound(RECT& rect);

/// Zeros when there are no rectangles.
RECT HullOf(std::span<const RECT> rects);

/// The hull of the two, without regard to empty ones.
RECT UnionRect(const RECT& a, const RECT& b);

/// What remains of `rect` if `cut` covers a whole side of it; otherwise all of it.
RECT SubtractRect(const RECT& rect, const RECT& cut);

/// The rectangle with the two points as opposite corners.
RECT RectBetween(POINT a, POINT b);

/// Exact for any coordinates; 0 for an empty rectangle.
uint64_t ExactArea(const RECT& rect);

/// Whether the two have a piece of a side in common. Corners do not count.
bool ShareSide(const RECT& a, const RECT& b);

inline bool ShareColumns(const RECT& a, const RECT& b) { return std::max(a.left, b.left) < std::min(a.right, b.right); }
inline bool ShareRows(const RECT& a, const RECT& b) { return ShareColumns(Transposed(a), Transposed(b)); }
inline bool ColumnsMeet(const RECT& a, const RECT& b) { return a.right >= b.left && b.right >= a.left; }
inline bool HaveEqualColumns(const RECT& a, const RECT& b) { return a.left == b.left && a.right == b.right; }

/// Whether `lower` starts in the row where `upper` ends and overlaps it in x.
inline bool ContinuesStack(const RECT& upper, const RECT& lower) {
    return lower.top == upper.bottom && lower.right > upper.left && lower.left < upper.right;
}

/// The columns of the rectangle in other rows.
inline RECT InRows(const RECT& rect, int top, int bottom) { return {rect.left, top, rect.right, bottom}; }

inline std::span<RECT> RectsOf(const TRectBaseShape& record) {
    return {record.RectArray, record.RectArray ? static_cast<size_t>(std::max(record.RectCount, 0)) : 0};
}

}  // namespace tav::shapes
