// The words in which the region pipeline and the reading order talk about rectangles.
#pragma once

#include <cstdlib>

#include "layout/regions/rects.h"

namespace tav::geometry {

enum class Side { Left, Above, Right, Below };

/// The gap to a neighbour that does not exist.
constexpr int kFarAway = 32767;

inline int AbsDiff(int a, int b) { return std::abs(a - b); }
inline bool Near(int a, int b, int tolerance) { return AbsDiff(a, b) < tolerance; }
constexpr bool Between(int value, int low, int high) { return low <= value && value <= high; }
constexpr bool StrictlyBetween(int value, int low, int high) { return low < value && value < high; }

/// The distance from that side of `from` to the facing edge of `to`; negative when they overlap.
constexpr int Gap(const RECT& from, Side side, const RECT& to) {
    switch (side) {
        case Side::Left:
            return from.left - to.right;
        case Side::Above:
            return from.top - to.bottom;
        case Side::Right:
            return to.left - from.right;
        case Side::Below:
            break;
    }
    return to.top - from.bottom;
}

/// Upside down when `side` is Above, so that a rule for what lies below serves for both. Its own inverse.
constexpr RECT FacingDown(const RECT& r, Side side) {
    return side == Side::Above ? RECT{r.left, -r.bottom, r.right, -r.top} : r;
}

constexpr bool ShareRows(const RECT& a, const RECT& b) { return a.top < b.bottom && b.top < a.bottom; }
constexpr bool ShareColumns(const RECT& a, const RECT& b) { return a.left < b.right && b.left < a.right; }

/// Whether `inner` keeps to the columns of `outer`, widened by `slack` on both sides.
constexpr bool WithinColumns(const RECT& inner, const RECT& outer, int slack = 0) {
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack;
}
constexpr bool WithinRows(const RECT& inner, const RECT& outer) {
    return inner.top >= outer.top && inner.bottom <= outer.bottom;
}

inline bool SameColumns(const RECT& a, const RECT& b, int tolerance) {
    return Near(a.left, b.left, tolerance) && Near(a.right, b.right, tolerance);
}
inline bool SameRows(const RECT& a, const RECT& b, int tolerance) {
    return Near(a.top, b.top, tolerance) && Near(a.bottom, b.bottom, tolerance);
}

constexpr bool ExceedsBothWays(const RECT& r, int size) { return Width(r) > size && Height(r) > size; }
constexpr bool UnderBothWays(const RECT& r, int size) { return Width(r) < size && Height(r) < size; }

/// Twice the distance between the horizontal centres.
inline int CentreOffset(const RECT& a, const RECT& b) { return AbsDiff(a.left + a.right, b.left + b.right); }
inline bool Centred(const RECT& a, const RECT& b, int inch) { return CentreOffset(a, b) < inch / 6; }
inline bool LeftAligned(const RECT& a, const RECT& b, int inch) { return Near(a.left, b.left, inch / 6); }

}  // namespace tav::geometry
