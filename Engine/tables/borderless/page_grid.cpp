/*
 * Wraps a table under construction so that callers work in page coordinates while the table counts
 * from its own top left corner. Positions have the grid's origin subtracted on the way in and
 * added again on the way out. Splits, removals and moves go straight to the table and can change
 * the order of its cells, so an index serves only until the next edit. The listing methods sort
 * the table first where they depend on an order, and failed allocations surface as std::bad_alloc.
 */
#include "tables/borderless/page_grid.h"

#include <algorithm>
#include <new>

namespace tav::borderless {
namespace {

constexpr int kInitialCapacity = 32;
/// A border without a width would lose its marks.
constexpr BYTE kBorderWidth = 1;

// Any failure other than lack of memory counts as a line that cut nothing.
bool WasCut(tagTAVERR result) {
    if (result == TAV_ERR_MEMORY) throw std::bad_alloc();
    return result == TAV_OK;
}

}  // namespace

PageGrid::PageGrid(const RECT& rect, SIZE dpi) : rect_(rect), table_(ImgNewTable(SizeOf(rect), dpi, kInitialCapacity)) {
    if (!table_ || CellCount() == 0) throw std::bad_alloc();
}

PageGrid::Cell PageGrid::Describe(int index) const {
    const tagCELL_INFO& cell = table_->Cells()[index];
    return {index, Shifted(cell.rect, rect_.left, rect_.top), cell.reference, cell.rightBorder.style};
}

std::vector<PageGrid::Cell> PageGrid::Cells() {
    table_->Sort();
    std::vector<Cell> cells;
    for (int index = 0; index < CellCount(); ++index) cells.push_back(Describe(index));
    return cells;
}

PageGrid::Cell PageGrid::CellAt(POINT point) {
    // The right and bottom edges lie outside the grid, hence the 1: in a grid from 100 to 300, x =
    // 350 becomes 299.
    const POINT inside{std::max(rect_.left, std::min(point.x, rect_.right - 1)),
                       std::max(rect_.top, std::min(point.y, rect_.bottom - 1))};
    int cell = 0, side;
    table_->GetPointInfo(InTable(inside), 1, 1, &cell, &side);
    return Describe(cell);
}

std::optional<int> PageGrid::RowLineNear(POINT point, int tolerance) {
    int cell, side;
    if (table_->GetPointInfo(InTable(point), -1, tolerance, &cell, &side) != TAV_OK) return {};
    // A hit on a left or right side is no row line and gives nothing.
    if (side == TAV_SIDE_TOP) return Describe(cell).rect.top;
    if (side == TAV_SIDE_BOTTOM) return Describe(cell).rect.bottom;
    return {};
}

std::vector<PageGrid::RowLine> PageGrid::RowLines() {
    std::vector<RowLine> lines;
    table_->StartPrevHSplitter();
    BYTE marks;
    for (int y, left, right, firstCell; table_->GetPrevHSplitter(y, left, right, firstCell, marks) == TAV_OK;) {
        lines.push_back({rect_.top + y, marks});
    }
    // The table hands out its lines from the bottom up.
    std::ranges::reverse(lines);
    return lines;
}

std::vector<PageGrid::ColumnPiece> PageGrid::ColumnPieces() {
    // Sorted by column, cells that stand on top of each other along one line follow each other, so
    // pieces can be merged by looking at the last one only. Cells at 0 to 40 and 40 to 90 with the
    // same left edge give one piece from 0 to 90.
    table_->VSort();
    std::vector<ColumnPiece> pieces;
    for (int index = 0; index < CellCount(); ++index) {
        const RECT cell = Describe(index).rect;
        // The grid's own left edge is no inner line.
        if (cell.left == rect_.left) continue;
        if (!pieces.empty() && pieces.back().x == cell.left && pieces.back().bottom == cell.top) {
            pieces.back().bottom = cell.bottom;
        } else {
            pieces.push_back({cell.left, cell.top, cell.bottom});
        }
    }
    // Puts the cells back into reading order, which the column sort has disturbed.
    table_->Sort();
    return pieces;
}

bool PageGrid::SplitRow(int y, BYTE marks, CTable::ReferenceCallback callback, void* user) {
    return WasCut(table_->SplitCells(TAV_SPLIT_HORIZONTAL, y - rect_.top, kBorderWidth, marks, callback, user));
}

bool PageGrid::SplitColumn(int x, BYTE marks) {
    return WasCut(table_->SplitCells(TAV_SPLIT_VERTICAL, x - rect_.left, kBorderWidth, marks));
}

void PageGrid::SplitWholeRow(int y, BYTE marks) {
    // A selection left over from earlier would confine the cut to its cells.
    table_->EndSelection();
    SplitRow(y, marks);
}

bool PageGrid::RemoveColumnLine(const ColumnPiece& piece) {
    // Success is read from the number of cells, which falls when cells are joined.
    const int countBefore = CellCount();
    table_->DeleteVSplitter(piece.x - rect_.left, piece.top - rect_.top, piece.bottom - rect_.top);
    return CellCount() < countBefore;
}

void PageGrid::RemoveRowLine(int y) {
    int done;
    table_->DeleteHSplitter(y - rect_.top, done);
    table_->Sort();
}

// `cell` must have been fetched since the last edit, as it is addressed by its index.
bool PageGrid::MoveRightBorder(const Cell& cell, int x) {
    return table_->MoveBorder(cell.index, TAV_SIDE_RIGHT, x - rect_.left) == TAV_OK;
}

void PageGrid::Resize(const RECT& rect) {
    // The new corner is converted with the old origin, so `rect_` may change only afterwards.
    // Moving the left edge from 100 to 90 passes -10.
    table_->Resize(InTable({rect.left, rect.top}), SizeOf(rect));
    rect_ = rect;
}

}  // namespace tav::borderless
