// The lines between the cells of a CTable: setting, tracing, moving and listing them.
#include <tav/image_settings.h>

#include <tav/table.hpp>

#include <algorithm>
#include <optional>

#include "tables/grid/grid_axis.h"

using namespace tav;

namespace {

// Finds the cells on both sides of a grid line, and from that traces, restyles, moves and lists
// borders. CellsAhead looks at one point of a line, LineWalk repeats it until the line ends, and
// DragBorder turns the two ends into the range in which MoveBorder accepts a position. A border is
// stored in the cells on both sides of it, so changes must reach both. Listing keeps its place in
// cursor_ and borderPhase_ between calls, and StartNextBorder resets them.
enum class Heading { Backward, Forward };

/// The lookup behind GoUp, GoDown, GoLeft and GoRight. The line runs through `point`, at right angles to `axis`.
int CellsAhead(std::span<const tagCELL_INFO> cells, const GridAxis& axis, Heading heading, POINT point, int& after,
               int& before) {
    const GridAxis& along = axis.Other();
    const int line = point.*axis.coordinate;
    // Cells hold their start but not their end, so from 100 a backward look tests pixel 99 and a
    // forward look pixel 100. The 64-bit type keeps the step back from overflowing at the lowest
    // coordinate.
    const int64_t pixel = int64_t{point.*along.coordinate} - (heading == Heading::Backward);
    after = before = -1;
    for (int i = 0; i < std::ssize(cells); ++i) {
        if (pixel < along.Start(cells[i]) || pixel >= along.End(cells[i])) continue;
        // `after` is the cell that starts at the line, to its right or below it, and `before` the
        // one that ends there. Either stays -1 at the table's outer edge.
        if (after < 0 && axis.Start(cells[i]) == line) after = i;
        if (before < 0 && axis.End(cells[i]) == line) before = i;
    }
    // Zero means that no cell edge continues the line in this direction.
    return after >= 0 || before >= 0;
}

}  // namespace

int CTable::GoUp(POINT point, int& after, int& before) const {
    return CellsAhead(cells_, kAxisX, Heading::Backward, point, after, before);
}

int CTable::GoDown(POINT point, int& after, int& before) const {
    return CellsAhead(cells_, kAxisX, Heading::Forward, point, after, before);
}

int CTable::GoLeft(POINT point, int& after, int& before) const {
    return CellsAhead(cells_, kAxisY, Heading::Backward, point, after, before);
}

int CTable::GoRight(POINT point, int& after, int& before) const {
    return CellsAhead(cells_, kAxisY, Heading::Forward, point, after, before);
}

/// Follows a line of the grid to its ends. A walk that sets out along selected cells ends where the selection does,
/// provided that the line can be broken there.
class CTable::LineWalk {
public:
    LineWalk(const CTable& table, const GridAxis& axis, int line) : cells_(table.cells_), axis_(axis), line_(line) {}

    int EndFrom(int start, Heading heading) {
        int at = start;
        // Each step ends at the far edge of a cell that holds the tested pixel, so the walk always
        // advances and must end.
        for (int after, before; CellsAhead(cells_, axis_, heading, PointAt(at), after, before);) {
            const bool selected = IsSelectedCell(after) || IsSelectedCell(before);
            if (!inSelection_) inSelection_ = selected;
            if (*inSelection_ && !selected) {
                // With a cell on one side only, or no crossing, the line cannot be broken here.
                // The walk then gives up the selection and runs to the line's real end, as does a
                // later walk by the same object.
                if (after >= 0 && before >= 0 && IsCrossing(at)) break;
                inSelection_ = false;
            }
            // Where one side has no cell, the other stands in for it. Forward from 0, with cells
            // ending at 60 and 40, the step goes to 40, so that no joint is passed unseen.
            at = NearerFarEnd(after < 0 ? before : after, before < 0 ? after : before, heading);
        }
        return at;
    }

private:
    POINT PointAt(int at) const { return axis_.IsX() ? POINT{line_, at} : POINT{at, line_}; }

    bool IsSelectedCell(int cell) const { return cell >= 0 && IsSelected(cells_[cell]); }

    // A line at right angles must run on both sides of the point. At a mere T-junction one cell
    // spans the point, and its edge cannot move in part.
    bool IsCrossing(int at) const {
        int after, before;
        return CellsAhead(cells_, axis_.Other(), Heading::Backward, PointAt(at), after, before) &&
               CellsAhead(cells_, axis_.Other(), Heading::Forward, PointAt(at), after, before);
    }

    int NearerFarEnd(int a, int b, Heading heading) const {
        const GridAxis& along = axis_.Other();
        return heading == Heading::Backward ? std::max(along.Start(cells_[a]), along.Start(cells_[b]))
                                            : std::min(along.End(cells_[a]), along.End(cells_[b]));
    }

    // A view of the table's cells, so none may be added or removed during a walk.
    std::span<const tagCELL_INFO> cells_;
    const GridAxis& axis_;
    int line_;
    std::optional<bool> inSelection_;  ///< decided by the first step, and shared by both headings
};

tagTAVERR CTable::SetBorderWidth(int cell, int side, BYTE width, BYTE style) {
    if (!HasCell(cell) || !IsSide(side)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    const GridAxis& axis = AxisOfSide(side);
    const GridAxis& along = axis.Other();
    const bool atStart = side == axis.startSide;
    const int line = atStart ? axis.Start(cells_[cell]) : axis.End(cells_[cell]);
    const int from = along.Start(cells_[cell]);
    const int to = along.End(cells_[cell]);

    const auto faces = [&](const tagCELL_INFO& other) {
        return (atStart ? axis.End(other) : axis.Start(other)) == line;
    };
    // For a side from 0 to 50 and a neighbour from 0 to 100, 50 falls inside the neighbour, and
    // the call returns without a change.
    const auto reachesPast = [&](const tagCELL_INFO& other) {
        const auto straddles = [&](int at) { return along.Start(other) < at && at < along.End(other); };
        return faces(other) && (straddles(from) || straddles(to));
    };
    // A side has one border, so part of a neighbour's side cannot be given another.
    if (std::ranges::any_of(cells_, reachesPast)) return TAV_OK;

    const tagCELL_BORDER border = MakeBorder(width, style);
    cells_[cell].*(atStart ? axis.startBorder : axis.endBorder) = border;
    // Several smaller neighbours may share the side. Each gets the same border on its facing side,
    // because GetNextBorder reads only left and top borders.
    for (tagCELL_INFO& other : cells_) {
        if (faces(other) && along.LiesWithin(other, from, to)) {
            other.*(atStart ? axis.endBorder : axis.startBorder) = border;
        }
    }
    return TAV_OK;
}

tagTAVERR CTable::DragBorder(int cell, int side, int& position, int& first, int& last, int& low, int& high) {
    if (!Check() || !HasCell(cell)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    const GridAxis& axis = AxisOfSide(side);
    const GridAxis& along = axis.Other();
    position = side == axis.startSide ? axis.Start(cells_[cell]) : axis.End(cells_[cell]);

    LineWalk walk(*this, axis, position);
    first = walk.EndFrom(along.Start(cells_[cell]), Heading::Backward);
    last = walk.EndFrom(along.End(cells_[cell]), Heading::Forward);

    const int snap = Snap(axis);
    low = 0;
    high = size_.*axis.extent;
    for (const tagCELL_INFO& other : cells_) {
        if (!along.LiesWithin(other, first, last)) continue;
        // Keeps every adjoining cell at least the snap distance wide. With a snap of 8 and cells
        // from 20 to 100 and 100 to 180, the line may move between 28 and 172. If the cells are
        // too narrow, low exceeds high and MoveBorder accepts no position.
        if (axis.End(other) == position) low = std::max(low, axis.Start(other) + snap);
        if (axis.Start(other) == position) high = std::min(high, axis.End(other) - snap);
    }
    return TAV_OK;
}

tagTAVERR CTable::MoveBorder(int cell, int side, int position) {
    if (!IsSide(side)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    int line, first, last, low, high;
    if (const tagTAVERR error = DragBorder(cell, side, line, first, last, low, high)) return error;

    const GridAxis& axis = AxisOfSide(side);
    // Outer edges define the table's extent, which this call leaves alone.
    const bool outerEdge = line <= 0 || line >= size_.*axis.extent;
    if (outerEdge || position < low || position > high) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);

    for (tagCELL_INFO& other : cells_) {
        if (!axis.Other().LiesWithin(other, first, last)) continue;
        if (axis.Start(other) == line) axis.Start(other) = position;
        if (axis.End(other) == line) axis.End(other) = position;
    }
    return TAV_OK;
}

tagTAVERR CTable::StartNextBorder() {
    if (!Check()) return TAV_ERR_ARGUMENT;
    cursor_ = 0;
    borderPhase_ = TAV_SIDE_LEFT;
    return TAV_OK;
}

tagTAVERR CTable::GetNextBorder(POINT* start, POINT* end, BYTE* width) {
    if (!Check() || !start || !end || !width) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    // Each inner segment is the left or the top side of exactly one cell.
    for (; HasCell(cursor_); ++cursor_, borderPhase_ = TAV_SIDE_LEFT) {
        const tagCELL_INFO& cell = cells_[cursor_];
        while (borderPhase_ <= TAV_SIDE_TOP) {
            const int side = borderPhase_++;
            const GridAxis& axis = AxisOfSide(side);
            // Sides at 0 lie on the outer edge and are not listed.
            if (side != axis.startSide || axis.Start(cell) == 0) continue;
            *start = *end = {cell.rect.left, cell.rect.top};
            // Only one coordinate of the end moves: for a cell from (10, 20) to (50, 60), the left
            // side runs to (10, 60) and the top side to (50, 20).
            end->*axis.Other().coordinate = axis.Other().End(cell);
            *width = (cell.*axis.startBorder).width;
            return TAV_OK;
        }
    }
    return ImgSetErrorReturn(TAV_ERR_IMG_NO_MORE);
}
