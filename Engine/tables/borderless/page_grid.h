// PageGrid: a CTable that is being built, seen in page coordinates. Edits reorder the cells, so cells are handed out as
// copies and found again by position.
#pragma once

#include <optional>
#include <tav/table.hpp>
#include <vector>

#include "platform/rect.h"

namespace tav::borderless {

class PageGrid {
public:
    struct Cell {
        int index;  ///< until the next edit
        RECT rect;
        int reference;
        BYTE rightMarks;  ///< LineMark bits of its right border
    };

    struct RowLine {
        int y;
        BYTE marks;  ///< LineMark bits
    };

    /// A stretch of a column line.
    struct ColumnPiece {
        int x;
        int top;
        int bottom;

        int Length() const { return bottom - top; }
    };

    /// One cell. Throws std::bad_alloc.
    PageGrid(const RECT& rect, SIZE dpi);

    const RECT& Rect() const { return rect_; }
    CTable& Table() { return *table_; }
    TablePtr TakeTable() { return std::move(table_); }
    int CellCount() const { return table_->CellCount(); }

    /// In reading order.
    std::vector<Cell> Cells();
    /// A point outside the grid counts as the nearest one inside.
    Cell CellAt(POINT point);
    /// The row line within `tolerance` of a point, on the top or bottom of the cell there.
    std::optional<int> RowLineNear(POINT point, int tolerance);
    /// From the top, beginning with the grid's own top edge.
    std::vector<RowLine> RowLines();
    /// The inner lines, from the left and then from the top.
    std::vector<ColumnPiece> ColumnPieces();

    void Select(const RECT& rect) { table_->SelectCells(Shifted(rect, -rect_.left, -rect_.top)); }
    void SelectBand(int top, int bottom) { Select({rect_.left, top, rect_.right, bottom}); }
    /// These cut the selected cells, or all when the line meets none of those, and tell whether any was cut.
    bool SplitRow(int y, BYTE marks, CTable::ReferenceCallback callback = nullptr, void* user = nullptr);
    bool SplitColumn(int x, BYTE marks);
    void SplitWholeRow(int y, BYTE marks);
    /// Tells whether any cells were joined.
    bool RemoveColumnLine(const ColumnPiece& piece);
    void RemoveRowLine(int y);
    bool MoveRightBorder(const Cell& cell, int x);
    void Resize(const RECT& rect);

private:
    POINT InTable(POINT point) const { return {point.x - rect_.left, point.y - rect_.top}; }
    Cell Describe(int index) const;

    RECT rect_;
    TablePtr table_;
};

}  // namespace tav::borderless
