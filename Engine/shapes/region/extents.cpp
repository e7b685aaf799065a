// Where a region lies as seen from a row, a column or a point.
#include <tav/shape.hpp>

#include <cstdlib>
#include <ranges>

#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

namespace {

/// The questions about columns are those about rows, asked of the mirrored rectangles.
auto Mirrored(std::span<const RECT> rects) { return rects | std::views::transform(tav::Transposed); }

// Both row limits are inclusive, while a rectangle's bottom is exclusive. For row 5, {0, 0, 3, 5}
// is passed over and {2, 5, 8, 9} gives 2 and 8. Gaps between rectangles are spanned, and both
// outputs stay untouched when nothing is found.
bool FindExtentInRows(const auto& rects, int64_t firstRow, int64_t lastRow, int& left, int& right) {
    bool found = false;
    for (const RECT rect : rects) {
        if (rect.top > lastRow || rect.bottom <= firstRow) continue;
        left = found ? std::min(left, rect.left) : rect.left;
        right = found ? std::max(right, rect.right) : rect.right;
        found = true;
    }
    return found;
}

// A point already inside stays put. Otherwise zero can stand for "no rectangle in this row", since
// a point outside has to move by at least one. From x = 10, columns 0 to 8 offer a move of -3 and
// columns 12 to 20 one of +2, so x becomes 12. On a tie the earlier rectangle wins.
bool MoveToNearestInRow(const auto& rects, int row, int& x) {
    int64_t shortestMove = 0;
    for (const RECT rect : rects) {
        if (row < rect.top || row >= rect.bottom) continue;
        if (rect.left <= x && x < rect.right) return true;
        // The right side is exclusive, so the last column inside is one less.
        const int64_t move = (x < rect.left ? rect.left : int64_t{rect.right} - 1) - x;
        if (shortestMove == 0 || std::abs(move) < std::abs(shortestMove)) shortestMove = move;
    }
    x = static_cast<int>(x + shortestMove);
    return shortestMove != 0;
}

// The low limit is tested first, so limits in the wrong order still give a defined result, which
// std::clamp does not promise.
int ClampInclusive(int value, int low, int high) { return value < low ? low : std::min(value, high); }

}  // namespace

int TOLV_Shape::GetShapeExtent(int y, int& left, int& right) { return GetShapeExtent(y, 0, left, right); }

int TOLV_Shape::GetShapeExtent(int y, int dy, int& left, int& right) {
    // The sums are taken in 64 bits so that they cannot overflow, and `dy` may point either way: y
    // = 10 with dy = -3 asks about rows 7 to 10.
    return FindExtentInRows(CurrentRects(), int64_t{y} + std::min(dy, 0), int64_t{y} + std::max(dy, 0), left, right);
}

int TOLV_Shape::GetShapeExtentVert(int x, int& top, int& bottom) {
    return FindExtentInRows(Mirrored(CurrentRects()), x, x, top, bottom);
}

// Narrows the bound's top and bottom by the extents of the columns where the strip's rectangles
// start. Extents of 0 to 10 and 3 to 8 leave 3 to 8. The clipping is done on a copy, so the region
// keeps its shape.
int TOLV_Shape::GetShapeExtentVert(int x, int dx, int& top, int& bottom) {
    const RECT bound = GetBoundRectangle();
    const int stripRight = static_cast<int>(std::clamp<int64_t>(int64_t{x} + dx, INT32_MIN, INT32_MAX));
    TOLV_Shape strip(*this);
    if (!strip.InterSection(RECT{x, bound.top, stripRight, bound.bottom}, false)) return 0;
    strip.Reduce();

    top = bound.top;
    bottom = bound.bottom;
    for (const RECT& rect : strip.StoredRects()) {
        // Starting from the current result means that a column without an extent changes nothing.
        int columnTop = top;
        int columnBottom = bottom;
        strip.GetShapeExtentVert(rect.left, columnTop, columnBottom);
        top = std::max(top, columnTop);
        bottom = std::min(bottom, columnBottom);
    }
    return 1;
}

int TOLV_Shape::GetNearestPointHorz(POINT& point) { return MoveToNearestInRow(CurrentRects(), point.y, point.x); }

int TOLV_Shape::GetNearestPointVert(POINT& point) {
    return MoveToNearestInRow(Mirrored(CurrentRects()), point.x, point.y);
}

// Distance is the horizontal plus the vertical move. The result can lie on a right or bottom side,
// unlike that of the row search, which stops one short.
POINT TOLV_Shape::GetNearestPoint(POINT point) {
    POINT nearest = point;
    int64_t best = INT32_MAX;
    for (const RECT& rect : CurrentRects()) {
        // This relies on the rectangles being ordered by top: once one starts further below the
        // point than the best distance, later ones cannot be nearer. A distance of zero cannot be
        // beaten either.
        if (best == 0 || int64_t{rect.top} - point.y > best) break;
        const POINT candidate{ClampInclusive(point.x, rect.left, rect.right),
                              ClampInclusive(point.y, rect.top, rect.bottom)};
        const int64_t distance = std::abs(int64_t{candidate.x} - point.x) + std::abs(int64_t{candidate.y} - point.y);
        if (distance >= best) continue;
        best = distance;
        nearest = candidate;
    }
    return nearest;
}

TGetExtensionReturnValue TOLV_Shape::GetExtension(int index, RECT& leftPart, RECT& rightPart, bool downward) {
    const std::span<const RECT> rects = CurrentRects();
    const int count = static_cast<int>(rects.size());
    // The first rectangle has no neighbour above and the last none below.
    if (downward ? index < 0 || index > count - 2 : index < 1 || index >= count) return TAV_EXTENSION_NONE;

    const RECT current = rects[index];
    const RECT neighbour = rects[downward ? index + 1 : index - 1];
    const bool outOfReach =
        downward ? int64_t{current.bottom} + 1 < neighbour.top : int64_t{current.top} + 1 < neighbour.bottom;
    if (outOfReach || !ColumnsMeet(current, neighbour)) return TAV_EXTENSION_NONE;

    int sides = TAV_EXTENSION_NONE;
    // The parts are what sticks out beyond the neighbour, in the rows of the current rectangle.
    // Looking down from {0, 0, 10, 5} to {3, 5, 8, 9} gives {0, 0, 3, 5} and {8, 0, 10, 5}. A part
    // whose flag is not set is left unwritten.
    if (current.left < neighbour.left) {
        leftPart = {current.left, current.top, neighbour.left, current.bottom};
        sides |= TAV_EXTENSION_LEFT;
    }
    if (current.right > neighbour.right) {
        rightPart = {neighbour.right, current.top, current.right, current.bottom};
        sides |= TAV_EXTENSION_RIGHT;
    }
    return static_cast<TGetExtensionReturnValue>(sides);
}
