// Gives each block its place in the grid: in a column, in a new column, or in a cell across several.
#include <algorithm>

#include "tables/borderless/grid_builder.h"

namespace tav::borderless {
namespace {

constexpr int kMaxSpeckArea = 80;
constexpr int kMaxLineThickness = 3;
constexpr int kMinLineLength = 73;
/// Keeps the removal of a column line out of the rows above and below a block.
constexpr int kRowInset = 4;

bool IsBulletList(const NGBLOCK& block, const tagLETTER& firstLetter) {
    // At most one character a line, none of them alphabetic. A leading digit rules it out, so that
    // a column of single figures can still become a column.
    return block.lines >= block.counts.letters && block.counts.alphabetic == 0 && !ChrIsDigit(firstLetter.code);
}

}  // namespace

bool GridBuilder::IsSubstantial(const NGBLOCK& block) {
    const RECT& rect = block.rect;
    const bool isThinLine = std::min(Width(rect), Height(rect)) <= kMaxLineThickness &&
                            std::max(Width(rect), Height(rect)) >= kMinLineLength;
    return Area(rect) > kMaxSpeckArea && !isThinLine;
}

// Places the blocks from the starting height downwards, including those that began above it and
// reach down to it. Blocks that ended higher up are left out here.
void GridBuilder::BuildColumns() {
    const auto contentEnd = [&](int limit) {
        // Looks for the closing line no farther than an inch below the blocks placed so far. The
        // kContentEdge mark is what TrimTableBottom searches for later.
        const int lower = std::min(extent_.bottom + page_.dpi.cy, limit);
        return RowSplitPosition(extent_.bottom, lower, Prefer::Upper, kContentEdge);
    };
    for (const NGCUT& cut : cuts_) {
        const NGBLOCK& block = *cut.block;
        if (!IsSubstantial(block) || block.rect.bottom < startTop_) continue;
        // The top must lie strictly below the start. Of several blocks with the same top the first
        // has an open count of 1, and would otherwise end the table at its own starting row.
        if (page_.IsPageScope() && block.rect.top > startTop_ && cut.FollowsGap()) {
            const RowLine end = contentEnd(block.rect.top);
            // Without a rule in the gap the table ends right at its last block, not somewhere in
            // the white space.
            return grid_.SplitWholeRow(end.marks & kAnyRule ? end.y : extent_.bottom, end.marks);
        }
        PlaceBlock(block);
    }
    const RowLine end = contentEnd(Rect().bottom);
    grid_.SplitWholeRow(end.y, end.marks);
}

void GridBuilder::PlaceBlock(const NGBLOCK& block) {
    extent_ = Union(extent_, block.rect);
    // Each retry follows a column line that was removed or moved, so the cell must be looked up
    // again, and the band selected again because the attempt may have changed the selection. The
    // number of cells bounds the attempts.
    for (int triesLeft = grid_.CellCount(); triesLeft >= 0; --triesLeft) {
        const Cell cell = CellAt(block);
        grid_.SelectBand(block.rect.top, Rect().bottom);
        if (block.rect.right <= cell.rect.right) return PlaceInsideCell(block, cell);
        if (PlaceOverhangingBlock(block, cell) == Placement::Done) return;
    }
}

GridBuilder::Placement GridBuilder::PlaceOverhangingBlock(const NGBLOCK& block, const Cell& cell) {
    const NGCOLUMN* column = ColumnOf(cell);
    // Text of the column already reaches the block's left side, so no column line can pass between
    // them: the block must lie across columns.
    if (column && column->widest->rect.right >= block.rect.left) {
        PlaceSpanningBlock(block);
        return Placement::Done;
    }
    if (!column && cell.rect.left == Rect().left) {
        // The cell is only the margin before the first column.
        SplitRowBelow(block);
        const PageGrid::ColumnPiece line{cell.rect.right, block.rect.top + kRowInset, block.rect.bottom - kRowInset};
        return grid_.RemoveColumnLine(line) ? Placement::TryAgain : Placement::Done;
    }
    return cell.rightMarks & kFullyRuled ? Placement::Done : MoveColumnLine(block, cell);
}

void GridBuilder::SplitRowBelow(const NGBLOCK& block) {
    int nextTop = Rect().bottom;
    for (const NGBLOCK* lower : block.below) {
        // Neighbours listed as below may begin beside the block; only those starting under its
        // bottom limit the gap.
        if (lower->rect.top >= block.rect.bottom) nextTop = std::min(nextTop, lower->rect.top);
    }
    grid_.Select(block.rect);
    const RowLine line = RowSplitPosition(block.rect.bottom, nextTop, Prefer::Middle);
    grid_.SplitRow(line.y, line.marks);
}

// Gives the block a row of its own by splitting below and above it, then joins the cells it
// covers. The new column starts only after both splits, so that the cells above keep theirs.
void GridBuilder::PlaceSpanningBlock(const NGBLOCK& block) {
    SplitRowBelow(block);
    int previousBottom = Rect().top;
    for (const NGBLOCK* upper : block.above) previousBottom = std::max(previousBottom, upper->rect.bottom);
    const RowLine above = RowSplitPosition(previousBottom, block.rect.top, Prefer::Middle);
    // SplitRowBelow has left just the block's rectangle selected; a full rule above splits the
    // entire band instead.
    if (above.marks & kFullyRuled) grid_.SelectBand(block.rect.top, block.rect.bottom);
    grid_.SplitRow(above.y, above.marks, CopyColumn, this);

    StartColumn(block);
    // For a block from 100 to 500 and column lines at 200, 350 and 600, the first two are removed
    // and spanned becomes 2. The cell is looked up afresh since each removal changes it; a line
    // that cannot be removed ends the loop.
    for (int right = CellAt(block).rect.right; right < block.rect.right; right = CellAt(block).rect.right) {
        if (!grid_.RemoveColumnLine({right, block.rect.top, block.rect.bottom})) break;
        if (NGCOLUMN* column = ColumnOf(CellAt(block))) ++column->spanned;
    }
}

/// The block begins in the white space before a column, which is therefore wider than it seemed.
GridBuilder::Placement GridBuilder::MoveColumnLine(const NGBLOCK& block, const Cell& cell) {
    const int x = block.rect.left;
    grid_.SelectBand(Rect().top, block.rect.bottom);
    if (!grid_.MoveRightBorder(cell, x)) return Placement::Done;
    for (const Cell& earlier : grid_.Cells()) {
        // Looked up again by its corner, as an earlier move in this loop may have changed it. The
        // comparison uses the border from before the move, which the caller's copy of the cell
        // still holds.
        const Cell other = grid_.CellAt({earlier.rect.left, earlier.rect.top});
        const NGCOLUMN* column = ColumnOf(other);
        if (other.rect.right != cell.rect.right || other.rightMarks & kFullyRuled) continue;
        // Follows only where the text ends left of the new position. A column with a spanning
        // block keeps its border.
        if (column && column->widest->rect.right < x && !column->Spans()) grid_.MoveRightBorder(other, x);
    }
    const Cell widened = CellAt(block);
    if (NGCOLUMN* column = ColumnOf(widened)) column->Add(block, inHeader_);
    return widened.rect.right < block.rect.right ? Placement::TryAgain : Placement::Done;
}

void GridBuilder::PlaceInsideCell(const NGBLOCK& block, const Cell& cell) {
    NGCOLUMN* const column = ColumnOf(cell);
    // Only white space between the column's widest block and this one allows a new column.
    // Otherwise, or when rules already part the columns, the block joins what is there.
    const bool standsApart = !column || column->widest->rect.right < block.rect.left;
    if (ruledColumns_ || !standsApart || IsBulletList(block, page_.FirstLetter(block))) {
        return column ? column->Add(block, inHeader_) : StartColumn(block);
    }

    // A line closer to the cell's right edge would snap to it.
    const int lastPosition = cell.rect.right - snap_.cx;
    // For a cell ending at 800 with a snap of 12, the last position is 788. A block starting at
    // 794 beside text that ends at 700 is split off at 788 at the latest.
    const bool movesAside = column && lastPosition < block.rect.left && column->widest->rect.right < lastPosition;
    const int right = movesAside ? lastPosition : block.rect.left;
    // Columns are placed in no particular order, and a rule beyond one that is still to come is not this block's.
    const NGBLOCK* leftBlock = block.leftNeighbour;
    if (column && (!leftBlock || leftBlock->rect.right < column->widest->rect.right || leftBlock->rect.right > right)) {
        leftBlock = column->widest;
    }
    // With nothing to the left, the gap searched is at most one snap wide and stays inside the
    // cell.
    const int left = leftBlock ? leftBlock->rect.right : std::max(cell.rect.left, right - snap_.cx);
    if (SplitColumnBetween(left, right) || !column) StartColumn(block);
}

void GridBuilder::StartColumn(const NGBLOCK& block) {
    // The reference is set first because the size is still the index that the new column is about
    // to get.
    grid_.Table().SetCellReference(CellAt(block).index, static_cast<int>(columns_.size()));
    columns_.emplace_back(block);
}

int GridBuilder::CopyColumn(void* builder, int reference) {
    std::deque<NGCOLUMN>& columns = static_cast<GridBuilder*>(builder)->columns_;
    // The split gives each half its own column, so that later blocks change only one of them. The
    // reference must be a valid index. Appending to a deque leaves pointers from ColumnOf valid.
    columns.push_back(columns[reference]);
    return static_cast<int>(columns.size()) - 1;
}

}  // namespace tav::borderless
