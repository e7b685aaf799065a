/*
 * Compares the white gaps between columns of words with the column lines a grid has, and cuts the
 * cells at the gaps that still lack one. MatchColumnLines() runs first and pulls gaps onto
 * existing lines, so that ColumnsFromGaps() does not split beside them. Both walk gaps and cells
 * from left to right with a position that only moves forward, so they depend on sorted input.
 */
#include "tables/ruled/white_columns.h"

#include <algorithm>
#include <array>
#include <tav/histograms.hpp>

#include "tables/ruled/region_table.h"

namespace tav {
namespace {

/// A word bridges a split when it reaches this far on both sides.
constexpr int kBridgeReach = 3;
constexpr int kFewestClearColumns = 3;
constexpr int kLeastInkInColumn = 3;

// For x = 100 a word bridges the split when it starts at 97 or before and its right edge is beyond
// 103.
bool IsBridged(const CDecomp& decomp, std::span<const DECOMPLINE> lines, int x) {
    const auto bridges = [x](const DECOMPBOX& box) {
        return box.rect.left <= x - kBridgeReach && box.rect.right > x + kBridgeReach;
    };
    return std::ranges::any_of(
        lines, [&](const DECOMPLINE& line) { return std::ranges::any_of(decomp.BoxesOf(line), bridges); });
}

/// Whether what was taken for one word has white right through the cell at `x`.
bool HasClearChannel(CImage& page, const RECT& cell, int x) {
    // One count for each of the seven pixel columns around `x`. The size has to match the width of
    // `channel`, whose right edge is exclusive.
    std::array<WORD, 2 * kBridgeReach + 1> ink;
    const RECT channel = {x - kBridgeReach, cell.top, x + kBridgeReach + 1, cell.bottom};
    if (ImageRowHist(&page, &channel, ink.data()) != TAV_OK) return false;
    // Any three of the seven columns will do, even if they are not side by side. When the
    // histogram fails, the word counts as bridging.
    return std::ranges::count_if(ink, [](WORD pixels) { return pixels < kLeastInkInColumn; }) >= kFewestClearColumns;
}

/// Takes the lines down to `bottom` off the front of `lines`.
std::span<const DECOMPLINE> TakeBand(std::span<const DECOMPLINE>& lines, int bottom) {
    // Stops at the first line whose centre lies below `bottom`, so the lines have to come in order
    // from top to bottom.
    const auto end = std::ranges::find_if(lines, [&](const DECOMPLINE& line) { return CenterY(line.rect) > bottom; });
    const std::span<const DECOMPLINE> band(lines.begin(), end);
    lines = lines.subspan(band.size());
    return band;
}

}  // namespace

bool MatchColumnLines(const CDecomp& decomp, const DECOMPREGION& region, std::span<ColumnGap> gaps) {
    const int snap = SnapDistance(decomp.dpi.cx);
    int longLines = 0;
    auto gap = gaps.begin();
    region.table->StartNextVSplitter();
    for (int x, top, bottom; region.table->GetNextVSplitter(x, top, bottom) == TAV_OK;) {
        // A line is long when it covers more than three fifths of the region's height.
        longLines += 5 * (bottom - top) > 3 * Height(region.rect);
        x += region.rect.left;
        while (gap != gaps.end() && gap->end <= x - snap) ++gap;
        if (gap == gaps.end()) break;
        if (x >= gap->start - snap) gap->start = gap->end = x;
    }
    // With four gaps, three long lines suffice (15 > 12) and two do not (10 < 12).
    return 5 * longLines > 3 * std::ssize(gaps);
}

tagTAVERR ColumnsFromGaps(const CDecomp& decomp, const DECOMPREGION& region, std::span<const ColumnGap> gaps) {
    CTable& table = *region.table;
    const int snap = SnapDistance(decomp.dpi.cx);
    std::span<const DECOMPLINE> linesBelow = decomp.LinesOf(region), band;
    int bandBottom = region.rect.top;
    auto gap = gaps.begin();
    for (int index = 0; index < table.CellCount();) {
        const RECT cell = CellOnPage(table.Cells()[index], region);
        // A cell that reaches lower than all before it opens a new row, for which the gaps are
        // tried again from the left.
        if (cell.bottom > bandBottom) {
            bandBottom = cell.bottom;
            band = TakeBand(linesBelow, bandBottom);
            gap = gaps.begin();
        }
        if (gap == gaps.end() || cell.right < gap->start - snap) {
            ++index;
            continue;
        }
        const int x = gap->Centre();
        // The gap has to lie inside the cell by more than the snap distance on both sides, which
        // also rules out a gap narrowed to a line at the cell's edge.
        const bool holdsGap = cell.left < gap->start - snap && cell.right > gap->end + snap;
        ++gap;
        if (!holdsGap) continue;
        // A word across a gap in the top row is a heading over both columns.
        const bool inTopRow = cell.top == region.rect.top;
        if (IsBridged(decomp, band, x) && (inTopRow || !HasClearChannel(*decomp.page, cell, x))) continue;

        table.SelectCell(index);
        const tagTAVERR result = table.SplitCells(TAV_SPLIT_VERTICAL, x - region.rect.left, /*width=*/0, /*style=*/0);
        // A split that reports no more room is not an error: the walk stays at this cell and tries
        // the next gap.
        if (result != TAV_OK && result != TAV_ERR_IMG_NO_MORE) return result;
        if (result == TAV_OK) ++index;
    }
    return TAV_OK;
}

}  // namespace tav
