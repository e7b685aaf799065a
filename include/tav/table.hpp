// CTable: the cell grid of a table zone. Its cells cover a rectangle of the zone's size without overlapping, and their
// coordinates are relative to the zone's top-left corner. <tav/table.h> offers the same operations in page
// coordinates. Failures are also stored as the calling thread's image error code.
//
// A position closer to a cell's edge than the snap distance, 1/16 inch, counts as that edge.
// A table is used by one thread at a time.
#pragma once

#include <tav/table.h>

#include <memory>
#include <span>
#include <vector>

class CImage;
class CTable;
enum tagIMG_ROTATE : int;

/// With a capacity above 0 the table starts as one cell, otherwise without cells. Null when memory is exhausted.
extern "C" TAV_API CTable* ImgNewTable(SIZE size, SIZE dpi, int capacity);
/// Null is accepted.
extern "C" TAV_API void ImgDeleteTable(CTable* table);

namespace tav {

struct GridAxis;

struct TableDeleter {
    void operator()(CTable* table) const noexcept { ImgDeleteTable(table); }
};
using TablePtr = std::unique_ptr<CTable, TableDeleter>;

}  // namespace tav

class TAV_API CTable {
public:
    /// Gives the reference of a cell that a split cuts off, from that of the cell it was part of.
    using ReferenceCallback = int (*)(void* user, int reference);

    /// A copy has the cells, but no selection and no iteration under way. Without memory it has no cells.
    CTable(const CTable& other);
    CTable& operator=(const CTable& other);

    // ---- Cells ----

    int CellCount() const { return static_cast<int>(cells_.size()); }
    std::span<const tagCELL_INFO> Cells() const { return cells_; }
    SIZE Size() const { return size_; }

    tagTAVERR GetCellNumber(int* count) const;
    /// The copy never shows TAV_CELL_SELECTED.
    tagTAVERR GetCellInfo(int cell, tagCELL_INFO* info) const;
    void GetTableSize(SIZE& size) const;
    tagTAVERR SetCellColor(int cell, TAV_COLOR color);
    tagTAVERR GetCellColor(int cell, TAV_COLOR* color) const;
    tagTAVERR SetSelectedCellColor(TAV_COLOR color);
    tagTAVERR SetCellReference(int cell, int reference);
    /// Appends a cell with the rectangle, colour and borders of `info`, without a test for overlap and without sorting.
    tagTAVERR InsertCell(const tagCELL_INFO* info);
    /// Reading order: by top, then by left.
    tagTAVERR Sort();
    /// Column order: by left, then by top.
    tagTAVERR VSort();
    /// Drops the marks that a table builder has kept in the upper five bits of the border styles.
    void NormalizeCellBorder();

    // ---- Selecting, splitting and merging ----

    tagTAVERR SelectCell(int cell);
    tagTAVERR SelectCells(RECT rect);
    tagTAVERR EndSelection();
    /// TAV_ERR_IMG_NO_MORE, which is not stored, unless the selection is exactly a rectangle of cells.
    tagTAVERR GetSelectedRect(RECT* rect) const;
    /// Cuts the cells along a line; only the selected ones when it meets one. A cell with an edge at the line gets the
    /// border there instead. TAV_ERR_IMG_NO_MORE when nothing was cut. A width of 0 clears the style.
    tagTAVERR SplitCells(int vertical, int position, BYTE width, BYTE style, ReferenceCallback callback = nullptr,
                         void* user = nullptr);
    tagTAVERR MergeCells();

    // ---- Borders ----

    /// Sets one side and the sides that face it. Does nothing, with success, when a neighbour reaches past the side.
    tagTAVERR SetBorderWidth(int cell, int side, BYTE width, BYTE style);
    /// The whole line through a side: its position, its ends, and the lowest and highest position it may take.
    tagTAVERR DragBorder(int cell, int side, int& position, int& first, int& last, int& low, int& high);
    /// Moves that line. The cells keep their indexes.
    tagTAVERR MoveBorder(int cell, int side, int position);
    tagTAVERR StartNextBorder();
    tagTAVERR GetNextBorder(POINT* start, POINT* end, BYTE* width);

    // ---- Rows and columns. All iterations, that of the borders too, share one position. ----

    tagTAVERR StartNextHSplitter();
    tagTAVERR GetNextHSplitter(int& y);
    /// Also gives the extent of the cells that start at `y`, the first of them, and their top styles ORed.
    tagTAVERR GetNextHSplitter(int& y, int& left, int& right, int& firstCell, BYTE& styles);
    /// From the bottom up. Unlike the forward iteration it ends with the top edge of the table.
    tagTAVERR StartPrevHSplitter();
    tagTAVERR GetPrevHSplitter(int& y, int& left, int& right, int& firstCell, BYTE& styles);
    tagTAVERR GetNumRows(int& rows);
    /// Writes one value fewer than there are rows.
    tagTAVERR GetHSplitters(int* splitters);
    /// Leaves the cells in column order.
    tagTAVERR StartNextVSplitter();
    tagTAVERR GetNextVSplitter(int& x, int& top, int& bottom);
    tagTAVERR GetNumColumns(int& columns);
    /// Writes one value fewer than there are columns.
    tagTAVERR GetVSplitters(int* splitters);
    /// Joins the pairs of equally high cells that meet at `x` between `from` and `to`.
    tagTAVERR DeleteVSplitter(int x, int from, int to);
    /// Removes the line across the whole table or, with `done` 0, not at all. Leaves the cells in column order.
    tagTAVERR DeleteHSplitter(int y, int& done);
    tagTAVERR GetPointInfo(POINT point, int toleranceX, int toleranceY, int* cell, int* side);
    tagTAVERR GetTabPosition(POINT point, int* right);

    // ---- Geometry ----

    /// Moves the outer edges, the top-left corner by `offset`, while the inner lines stay where they are on the page.
    tagTAVERR Resize(POINT offset, SIZE size);

    // ---- Row-line mode ----

    /// In this process-wide mode row lines run across the whole table: a horizontal split cuts the unselected cells
    /// too, and selected cells of unequal height can be merged only over the table's whole width.
    static bool RowLineMode();
    static void SetRowLineMode(bool on);

    /// While it lives, the calling thread keeps its own row-line mode, whatever other threads set for their pages.
    class TAV_API RowLineStage {
    public:
        /// Keeps the present mode.
        RowLineStage();
        /// Sets the mode first. It stays set afterwards.
        explicit RowLineStage(bool on);
        ~RowLineStage();
        RowLineStage(const RowLineStage&) = delete;
        RowLineStage& operator=(const RowLineStage&) = delete;

    private:
        friend class CTable;
        bool on_;
        RowLineStage* outer_;
    };

protected:
    friend class CImage;
    friend CTable* ::ImgNewTable(SIZE size, SIZE dpi, int capacity);
    friend void ::ImgDeleteTable(CTable* table);

    CTable(SIZE size, SIZE dpi, int capacity);
    ~CTable() = default;

    /// Stretches the grid to a new size. Always 1.
    int Rescale(SIZE size);
    /// Turns or mirrors the grid with the page, and makes every row line run across the table.
    tagTAVERR Rotate(tagIMG_ROTATE rotation);

    /// Whether the cells tile the table. A grid that has passed once is not inspected again, and a new one counts as
    /// having passed: the grids of zone files are rounded, and must load all the same.
    int Check();

    /// Whether cell `a` comes before (negative) or after (positive) cell `b`, in reading order and in column order.
    int Comp(int a, int b) const;
    int VComp(int a, int b) const;
    void Swap(int a, int b);
    /// Sort the cells `first` to `last`, both included.
    void Sort1(int first, int last);
    void VSort1(int first, int last);

    /// The cells that touch a line just beyond a point of it, in that direction: `after` lies right of or below the
    /// line, `before` on its other side; -1 for none. Non-zero when there is one.
    int GoUp(POINT point, int& after, int& before) const;
    int GoDown(POINT point, int& after, int& before) const;
    int GoLeft(POINT point, int& after, int& before) const;
    int GoRight(POINT point, int& after, int& before) const;

    SIZE size_;
    SIZE dpi_;
    std::vector<tagCELL_INFO> cells_;
    int selectionCount_ = 0;  ///< not 0 while there is a selection; splits and merges do not update it
    int cursor_ = 0;
    int borderPhase_ = TAV_SIDE_NONE;
    bool valid_ = true;

private:
    class LineWalk;
    struct Cut;

    bool HasCell(int cell) const { return cell >= 0 && cell < CellCount(); }
    int Snap(const tav::GridAxis& axis) const;
    tagTAVERR CutCells(const std::vector<int>& cells, const Cut& cut);
    int SkipRun(const tav::GridAxis& axis, int step);
    void JoinWithNext(int cell, const tav::GridAxis& axis);
    void JoinCloseRowLines();
    void ExtendRowLines();
};
