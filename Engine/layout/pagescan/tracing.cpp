/*
 * Walks the outlines of blobs and holes in the reduced bitmap and works on the ink they enclose.
 * The trace functions hand each move of a walk to an OutlineMeter, which sums up box and area and
 * can leave marks. The count and erase functions later read those marks back row by row, within
 * the box that the trace returned. The marks must therefore stay as they are between the two
 * steps.
 */
#include "layout/pagescan/tracing.h"

#include "platform/rect.h"

namespace tav {
namespace {

/// Measures an outline from its moves, and marks it if it is given a bitmap.
class OutlineMeter {
public:
    OutlineMeter(POINT start, ReducedBitmap* marks)
        : outline_{{start.x, start.y, start.x, start.y}, 0}, marks_(marks) {}

    void Add(POINT corner, ContourCode direction) {
        if (!IsVertical(direction)) return;
        outline_.box = Union(outline_.box, {corner.x, corner.y, corner.x, corner.y});
        // A signed sum over the vertical edges: a run of ink from 3 up to 6 adds 6 on the way down
        // and takes off 3 on the way up, which leaves its 3 pixels.
        outline_.area += direction == CONTOUR_DOWN ? corner.x : -corner.x;
        if (marks_) marks_->Set(corner.x, RowOfEdge(corner, direction));
    }

    const Outline& Result() const { return outline_; }

    static bool IsVertical(ContourCode direction) { return direction == CONTOUR_UP || direction == CONTOUR_DOWN; }
    // The corner is where the move ends. Beside row 4 a move down ends at y 5 and a move up at y
    // 4, and both must give 4.
    static int RowOfEdge(POINT corner, ContourCode direction) { return corner.y - (direction == CONTOUR_DOWN); }

private:
    Outline outline_;
    ReducedBitmap* marks_;
};

/// WalkBlob() with the ink on the other side.
template <class Visit>
void WalkHole(ReducedBitmap& ink, POINT start, Visit visit) {
    const ContourMoveCallback forward = [](int x, int y, BYTE*, int, int direction, int, void* user) -> int {
        return !(*static_cast<Visit*>(user))(POINT{x, y}, static_cast<ContourCode>(direction));
    };
    Kontur0x(ink.Row(0), ink.RowBytes(), start.x, start.y, forward, &visit);
}

/// Calls `visit(span)` for each pair of marks, with a span that is one row high and ends at the right mark.
template <class Visit>
void ForEachMarkedSpan(const ReducedBitmap& marks, const RECT& box, Visit visit) {
    const int end = MarkBox(box).right;
    for (int y = box.top; y < box.bottom; ++y) {
        // A blob from 3 to 6 with a hole at 4 has marks at 3, 4, 5 and 6, which pair up as 3 to 4
        // and 5 to 6. A mark without a partner is passed over.
        for (int left = marks.NextSet(y, box.left, end); left < end;) {
            const int right = marks.NextSet(y, left + 1, end);
            if (right == end) break;
            visit(RECT{left, y, right, y + 1});
            left = marks.NextSet(y, right + 1, end);
        }
    }
}

}  // namespace

Outline TraceBlob(ReducedBitmap& ink, POINT start, ReducedBitmap& marks) {
    OutlineMeter meter(start, &marks);
    WalkBlob(ink, start, [&](POINT corner, ContourCode direction) {
        meter.Add(corner, direction);
        return true;
    });
    return meter.Result();
}

RECT TraceBlobBox(const ReducedBitmap& ink, POINT pixel) {
    const RECT grid = ink.Bounds();
    RECT box;
    Kontur1l(ink.Row(0), ink.RowBytes(), pixel.x, pixel.y, &grid, &box);
    return box;
}

Outline TraceHole(ReducedBitmap& ink, POINT start, ReducedBitmap& marks) {
    OutlineMeter meter(start, &marks);
    WalkHole(ink, start, [&](POINT corner, ContourCode direction) {
        meter.Add(corner, direction);
        return true;
    });
    return meter.Result();
}

Outline TraceHoleArea(ReducedBitmap& ink, POINT start) {
    OutlineMeter meter(start, nullptr);
    bool cameBack = false;
    WalkHole(ink, start, [&](POINT corner, ContourCode direction) {
        meter.Add(corner, direction);
        // With a start at x 10, an edge at x 6 in the same row ends the walk. The box then covers
        // just the part walked so far.
        cameBack = OutlineMeter::IsVertical(direction) && OutlineMeter::RowOfEdge(corner, direction) == start.y &&
                   corner.x < start.x;
        return !cameBack;
    });
    return {meter.Result().box, cameBack ? 0 : meter.Result().area};
}

int64_t CountMarkedInk(const ReducedBitmap& ink, const ReducedBitmap& marks, const RECT& box) {
    int64_t count = 0;
    ForEachMarkedSpan(marks, box, [&](const RECT& span) { count += ink.CountInkInRect(span); });
    return count;
}

void EraseMarkedSpans(ReducedBitmap& ink, ReducedBitmap& marks, const RECT& box) {
    ForEachMarkedSpan(marks, box, [&](const RECT& span) { ink.ClearRect(span); });
    // Must come last, as the spans are read from the marks.
    marks.ClearRect(MarkBox(box));
}

void ClearMarkedRows(ReducedBitmap& ink, ReducedBitmap& marks, const RECT& box) {
    const int end = MarkBox(box).right;
    for (int y = box.top; y < box.bottom; ++y) {
        // Marks at 3, 4, 5 and 6 clear 3 to 5 in one piece, the hole included.
        ink.ClearRect({marks.NextSet(y, box.left, end), y, marks.LastSet(y, box.left, end), y + 1});
    }
    marks.ClearRect(MarkBox(box));
}

}  // namespace tav
