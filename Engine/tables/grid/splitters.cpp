// A CTable seen as rows and columns. A splitter is a top (or left) edge, other than the table's, at which cells start;
// in the matching order those cells form one run of the array.
#include <tav/image_settings.h>

#include <tav/table.hpp>

#include <algorithm>

#include "platform/rect.h"
#include "tables/grid/grid_axis.h"

using namespace tav;

namespace {

// Step values for SkipRun, the direction in which it moves the cursor through the array.
constexpr int kForward = 1;
constexpr int kBackward = -1;

// The row must hold at least one cell and be sorted by left edge, since its left and right come
// from the first and last cells alone. The styles of the top borders are joined with OR, so a bit
// is set when at least one cell of the row has it.
void DescribeRow(std::span<const tagCELL_INFO> row, int& y, int& left, int& right, BYTE& styles) {
    y = row.front().rect.top;
    left = row.front().rect.left;
    right = row.back().rect.right;
    styles = 0;
    for (const tagCELL_INFO& cell : row) styles |= cell.topBorder.style;
}

// True when the first cell ends on the line and the second starts there. Extent on the other axis
// is not compared, so callers that need a clean join also ask SameExtent.
bool MeetAt(const tagCELL_INFO& cell, const tagCELL_INFO& next, const GridAxis& axis, int line) {
    return axis.End(cell) == line && axis.Start(next) == line;
}

bool SameExtent(const tagCELL_INFO& a, const tagCELL_INFO& b, const GridAxis& axis) {
    return axis.Start(a) == axis.Start(b) && axis.End(a) == axis.End(b);
}

/// Moves a coordinate that misses 0 .. extent - 1 by less than the tolerance to the nearer end.
int PulledIn(int64_t value, int extent, int64_t tolerance) {
    // With extent 200 and tolerance 5, -4 becomes 0 and 204 becomes 199, while -5 and 205 stay
    // outside. A tolerance of 0 changes nothing. The sum is formed in 64 bits, so a large
    // tolerance cannot overflow it.
    if (value < 0 && value > -tolerance) value = 0;
    if (value >= extent && value < extent + tolerance) value = extent - 1;
    return static_cast<int>(value);
}

// The sides are tried in a fixed order, so near a corner left and right win over top and bottom.
// For a cell that starts at x = 100, a point at 103 with tolerance 5 is on the left side.
// Tolerances of 0 give no side for a point inside the cell.
int SideNear(const RECT& rect, POINT point, int toleranceX, int toleranceY) {
    if (point.x - rect.left < toleranceX) return TAV_SIDE_LEFT;
    if (rect.right - point.x < toleranceX) return TAV_SIDE_RIGHT;
    if (point.y - rect.top < toleranceY) return TAV_SIDE_TOP;
    if (rect.bottom - point.y < toleranceY) return TAV_SIDE_BOTTOM;
    return TAV_SIDE_NONE;
}

}  // namespace

/// Moves the cursor off the run of cells that start where its own cell does, and returns how many it passed.
int CTable::SkipRun(const GridAxis& axis, int step) {
    // The cursor must be on a cell here, because its start is read before the loop tests anything.
    // The value is kept in a local since the cursor moves off that cell. Afterwards the cursor is
    // on the first cell of the next run, or one past the array's end in the direction of the step.
    const int line = axis.Start(cells_[cursor_]);
    int passed = 0;
    for (; HasCell(cursor_) && axis.Start(cells_[cursor_]) == line; cursor_ += step) ++passed;
    return passed;
}

// Sorting comes first because a row is one run of the array only in reading order. It can move
// cells, so cell indices obtained earlier may then name other cells. The row at y = 0 is skipped:
// its top is the table's own edge.
tagTAVERR CTable::StartNextHSplitter() {
    if (!Check() || Sort() != TAV_OK) return TAV_ERR_ARGUMENT;
    cursor_ = 0;
    if (HasCell(0) && cells_[0].rect.top == 0) SkipRun(kAxisY, kForward);
    return TAV_OK;
}

tagTAVERR CTable::GetNextHSplitter(int& y) {
    int left, right, firstCell;
    BYTE styles;
    return GetNextHSplitter(y, left, right, firstCell, styles);
}

tagTAVERR CTable::GetNextHSplitter(int& y, int& left, int& right, int& firstCell, BYTE& styles) {
    if (!Check()) return TAV_ERR_ARGUMENT;
    if (!HasCell(cursor_)) return ImgSetErrorReturn(TAV_ERR_IMG_NO_MORE);
    // SkipRun moves the cursor, so the index of the row's first cell has to be saved before the
    // call.
    const int first = cursor_;
    DescribeRow(Cells().subspan(first, SkipRun(kAxisY, kForward)), y, left, right, styles);
    firstCell = first;
    return TAV_OK;
}

// Puts the cursor on the last cell, so that rows come from the bottom up. Unlike the forward walk,
// this one does not leave out the row at y = 0, which arrives as the final result.
tagTAVERR CTable::StartPrevHSplitter() {
    if (!Check() || Sort() != TAV_OK) return TAV_ERR_ARGUMENT;
    cursor_ = CellCount() - 1;
    return TAV_OK;
}

tagTAVERR CTable::GetPrevHSplitter(int& y, int& left, int& right, int& firstCell, BYTE& styles) {
    if (!Check()) return TAV_ERR_ARGUMENT;
    if (!HasCell(cursor_)) return ImgSetErrorReturn(TAV_ERR_IMG_NO_MORE);
    const int count = SkipRun(kAxisY, kBackward);
    // The backward run leaves the cursor one before the row. For a row of cells 4 to 6 the cursor
    // goes from 6 to 3, the count is 3 and the first cell is 4.
    firstCell = cursor_ + 1;
    DescribeRow(Cells().subspan(firstCell, count), y, left, right, styles);
    return TAV_OK;
}

// Rows are one more than splitters: cells that start at 0, 40 and 90 yield splitters 40 and 90,
// hence 3 rows. The count uses the table's single cursor, so a walk in progress loses its place.
tagTAVERR CTable::GetNumRows(int& rows) {
    StartNextHSplitter();
    rows = 1;
    for (int y; GetNextHSplitter(y) == TAV_OK;) ++rows;
    return TAV_OK;
}

// Writes with no bound, so the array needs room for one entry less than GetNumRows reports.
tagTAVERR CTable::GetHSplitters(int* splitters) {
    StartNextHSplitter();
    for (int y; GetNextHSplitter(y) == TAV_OK;) *splitters++ = y;
    return TAV_OK;
}

// Leaves the cells in column order, which GetNextVSplitter depends on. Sorting them back before
// the walk ends would break up the runs.
tagTAVERR CTable::StartNextVSplitter() {
    if (!Check() || VSort() != TAV_OK) return TAV_ERR_ARGUMENT;
    cursor_ = 0;
    if (HasCell(0) && cells_[0].rect.left == 0) SkipRun(kAxisX, kForward);
    return TAV_OK;
}

tagTAVERR CTable::GetNextVSplitter(int& x, int& top, int& bottom) {
    if (!Check()) return TAV_ERR_ARGUMENT;
    if (!HasCell(cursor_)) return ImgSetErrorReturn(TAV_ERR_IMG_NO_MORE);
    x = cells_[cursor_].rect.left;
    top = cells_[cursor_].rect.top;
    SkipRun(kAxisX, kForward);
    // Within a run the cells go from top to bottom, so the one just behind the cursor is the
    // lowest.
    bottom = cells_[cursor_ - 1].rect.bottom;
    return TAV_OK;
}

tagTAVERR CTable::GetNumColumns(int& columns) {
    StartNextVSplitter();
    columns = 1;
    for (int x, top, bottom; GetNextVSplitter(x, top, bottom) == TAV_OK;) ++columns;
    // The walk needed column order. This puts the cells back in reading order, so that indices
    // again run row by row.
    Sort();
    return TAV_OK;
}

tagTAVERR CTable::GetVSplitters(int* splitters) {
    StartNextVSplitter();
    for (int x, top, bottom; GetNextVSplitter(x, top, bottom) == TAV_OK;) *splitters++ = x;
    Sort();
    return TAV_OK;
}

// The cell keeps its start, its near border, its color and its reference, and takes the far edge
// and far border of the next. Both are read before the erase, which moves later cells down by one
// index. A next cell must exist.
void CTable::JoinWithNext(int cell, const GridAxis& axis) {
    const auto next = cells_.begin() + cell + 1;
    axis.End(cells_[cell]) = axis.End(*next);
    cells_[cell].*axis.endBorder = (*next).*axis.endBorder;
    cells_.erase(next);
}

// Joins what it can: a pair that meets at x but differs in top or bottom stays split, and the
// result is still TAV_OK. Reading order puts cells of equal top side by side, which is why
// comparing neighbours in the array is enough.
tagTAVERR CTable::DeleteVSplitter(int x, int from, int to) {
    if (!Check() || Sort() != TAV_OK) return TAV_ERR_ARGUMENT;
    for (int i = 0; HasCell(i + 1); ++i) {
        const tagCELL_INFO& cell = cells_[i];
        const tagCELL_INFO& next = cells_[i + 1];
        // Cells that only touch the range are left out: with from = 100, a cell whose bottom is
        // 100 does not count.
        const bool inRange = cell.rect.bottom > from && cell.rect.top < to;
        if (inRange && MeetAt(cell, next, kAxisX, x) && SameExtent(cell, next, kAxisY)) JoinWithNext(i, kAxisX);
    }
    return TAV_OK;
}

// All or nothing, unlike DeleteVSplitter. If cells spanning 0 to 50 and 50 to 100 stand above one
// spanning 0 to 100, the first pair cannot join, so `done` is false and no cell changes. The cells
// stay in column order afterwards.
tagTAVERR CTable::DeleteHSplitter(int y, int& done) {
    if (!Check() || VSort() != TAV_OK) return TAV_ERR_ARGUMENT;
    const auto cannotJoin = [y](const tagCELL_INFO& cell, const tagCELL_INFO& next) {
        return MeetAt(cell, next, kAxisY, y) && !SameExtent(cell, next, kAxisX);
    };
    done = std::ranges::adjacent_find(cells_, cannotJoin) == cells_.end();
    for (int i = 0; done && HasCell(i + 1); ++i) {
        if (MeetAt(cells_[i], cells_[i + 1], kAxisY, y)) JoinWithNext(i, kAxisY);
    }
    return TAV_OK;
}

tagTAVERR CTable::GetPointInfo(POINT point, int toleranceX, int toleranceY, int* cell, int* side) {
    if (!Check() || !cell || !side) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    // The tolerance also lets a point slightly outside the table count as lying on its edge.
    // Without this step it would be in no cell.
    point = {PulledIn(point.x, size_.cx, toleranceX), PulledIn(point.y, size_.cy, toleranceY)};
    *cell = 0;
    *side = TAV_SIDE_NONE;
    const auto hit = std::ranges::find_if(cells_, [&](const tagCELL_INFO& c) { return Contains(c.rect, point); });
    // On a miss the outputs hold cell 0 and no side, so only the return value tells it from a hit
    // on the first cell.
    if (hit == cells_.end()) return ImgSetErrorReturn(TAV_ERR_IMG_NO_MORE);
    *cell = static_cast<int>(hit - cells_.begin());
    *side = SideNear(hit->rect, point, toleranceX, toleranceY);
    return TAV_OK;
}

tagTAVERR CTable::GetTabPosition(POINT point, int* right) {
    if (!right) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    int cell, side;
    // Tolerances of 0 mean that the point itself must lie in a cell.
    if (const tagTAVERR error = GetPointInfo(point, 0, 0, &cell, &side)) return error;
    *right = cells_[cell].rect.right;
    return TAV_OK;
}
