// Outlines in the reduced bitmap.
//
// An outline is remembered as marks in a second bitmap: the pixel right of each of its vertical edges. The marks of a
// row then pair up into the spans that the outline encloses, and the marks of a hole cut its span out of them.
#pragma once

#include <tav/contours.hpp>

#include "layout/pagescan/reduced_bitmap.h"

namespace tav {

struct Outline {
    RECT box;
    int64_t area;  ///< of all that it encloses
};

/// The outer outline of the blob that has a run beginning at `start`. Marks it in `marks`.
Outline TraceBlob(ReducedBitmap& ink, POINT start, ReducedBitmap& marks);
/// The box around the blob that any ink pixel belongs to.
RECT TraceBlobBox(const ReducedBitmap& ink, POINT pixel);

/// The outline of the hole that has a run beginning at `start`. Marks it in `marks`.
Outline TraceHole(ReducedBitmap& ink, POINT start, ReducedBitmap& marks);
/// The same without marks. The area is 0 when the outline has an edge further left in the same row.
Outline TraceHoleArea(ReducedBitmap& ink, POINT start);

/// The ink between the pairs of marks in the rows of `box`.
int64_t CountMarkedInk(const ReducedBitmap& ink, const ReducedBitmap& marks, const RECT& box);
/// Clears that ink, and the marks.
void EraseMarkedSpans(ReducedBitmap& ink, ReducedBitmap& marks, const RECT& box);
/// Clears each row from its first mark to its last, and the marks.
void ClearMarkedRows(ReducedBitmap& ink, ReducedBitmap& marks, const RECT& box);

/// Where the marks of an outline lie.
constexpr RECT MarkBox(const RECT& box) { return {box.left, box.top, box.right + 1, box.bottom}; }

/// Walks clockwise round a blob. `visit(corner, direction)` is told of each move and answers whether to go on.
template <class Visit>
void WalkBlob(ReducedBitmap& ink, POINT start, Visit visit) {
    const RECT grid = ink.Bounds();
    const ContourMoveCallback forward = [](int x, int y, BYTE*, int, int direction, int, void* user) -> int {
        return !(*static_cast<Visit*>(user))(POINT{x, y}, static_cast<ContourCode>(direction));
    };
    Kontur1x(ink.Row(0), ink.RowBytes(), start.x, start.y, &grid, forward, &visit);
}

}  // namespace tav
