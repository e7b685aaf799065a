// Takes out the column lines that the placing of single blocks has left behind.
#include "tables/borderless/grid_builder.h"

namespace tav::borderless {
namespace {

/// Pieces of one column line that lie farther apart have nothing to do with each other. In character sizes.
constexpr int kMaxLineBreak = 5;

}  // namespace

void GridBuilder::MergeEmptyLeftCells() {
    for (const Cell& cell : grid_.Cells()) {
        if (cell.rect.left == Rect().left && !ColumnOf(cell) && !(cell.rightMarks & kRuled)) {
            grid_.RemoveColumnLine({cell.rect.right, cell.rect.top, cell.rect.bottom});
        }
    }
}

void GridBuilder::RemoveShortColumnLines() {
    CMean sizes;
    for (const NGCOLUMN* column : UsedColumns()) {
        for (const NGBLOCK* block : {column->last, column->widest, column->highest, column->lowest}) {
            sizes.Add(block->characterSize);
        }
    }
    const int maxBreak = kMaxLineBreak * sizes.Get(10, 1, 10, 1);

    const std::vector<PageGrid::ColumnPiece> pieces = grid_.ColumnPieces();
    const auto isContinued = [&](size_t i) { return i + 1 < pieces.size() && pieces[i + 1].x == pieces[i].x; };
    const auto isAlone = [&](size_t i) { return !isContinued(i) && (i == 0 || !isContinued(i - 1)); };
    CMean lengths;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (isAlone(i)) lengths.Add(pieces[i].Length());
    }
    const int usualLength = lengths.Get(50, 1, 0, 0);

    const auto isShort = [&](size_t i) { return 4 * pieces[i].Length() < 3 * usualLength; };
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (isContinued(i) && pieces[i + 1].top - pieces[i].bottom > maxBreak && isShort(i)) {
            grid_.RemoveColumnLine(pieces[i]);
            if (isShort(i + 1)) grid_.RemoveColumnLine(pieces[i + 1]);
        } else if (isAlone(i) && 2 * pieces[i].Length() < usualLength) {
            grid_.RemoveColumnLine(pieces[i]);
        }
    }
}

}  // namespace tav::borderless
