// Plain geometry on RECT, whose right and bottom edges lie just outside it.
#pragma once

#include <tav/types.h>

#include <cstdint>

// Global, like the records, so that argument-dependent lookup finds them. The first is a template so that it can stand
// beside the exported operator of <tav/rect_operators.hpp>.
template <typename = void>
constexpr bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
constexpr bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
constexpr bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

namespace tav {

constexpr int Width(const RECT& r) { return r.right - r.left; }
constexpr int Height(const RECT& r) { return r.bottom - r.top; }
constexpr SIZE SizeOf(const RECT& r) { return {Width(r), Height(r)}; }
constexpr int64_t Area(const RECT& r) { return int64_t{Width(r)} * Height(r); }
constexpr int CenterX(const RECT& r) { return (r.left + r.right) / 2; }
constexpr int CenterY(const RECT& r) { return (r.top + r.bottom) / 2; }
constexpr bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

/// The rectangle of that size at the origin.
constexpr RECT RectOf(const SIZE& size) { return {0, 0, size.cx, size.cy}; }

constexpr RECT Shifted(const RECT& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

/// Grown on every side; negative margins shrink it.
constexpr RECT Inflated(const RECT& r, int dx, int dy) {
    return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

/// Mirrored in the main diagonal: columns become rows.
constexpr RECT Transposed(const RECT& r) { return {r.top, r.left, r.bottom, r.right}; }

/// The common part; inverted (and so empty) when there is none.
constexpr RECT Intersection(const RECT& a, const RECT& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}

/// The box around both. Empty rectangles get no special treatment.
constexpr RECT Union(const RECT& a, const RECT& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
}

/// The width that both share; when negative, the gap between them.
constexpr int OverlapX(const RECT& a, const RECT& b) { return Width(Intersection(a, b)); }
/// The height that both share; when negative, the gap between them.
constexpr int OverlapY(const RECT& a, const RECT& b) { return Height(Intersection(a, b)); }

/// Whether both share a pixel. Touching is not overlapping.
constexpr bool Overlaps(const RECT& a, const RECT& b) { return !IsEmpty(Intersection(a, b)); }

constexpr bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

constexpr bool Contains(const RECT& r, const POINT& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace tav
