// A block that reaches under later columns closes them: what they hold above it is read first.
#include <algorithm>
#include <optional>

#include "layout/readingorder/passes.h"

namespace tav::ordering {
namespace {

/// Nothing when the heading has since gone to another column.
std::optional<int> PositionOf(const READORDER& order, const HeadingMark& mark) {
    // A mark names its column by index, so it holds only while no column before it has been
    // dropped. The heading itself is looked for by its pointer.
    if (mark.column >= order.ColumnCount()) return std::nullopt;
    const BlockColumn& column = order.columns[mark.column];
    const auto heading = std::ranges::find(column, mark.heading);
    return heading == column.end() ? std::nullopt : std::optional<int>(heading - column.begin());
}

// The strip tested begins at the left edge of the upper block but ends at the right edge of the
// heading, not at that of the block.
bool ArticleLiesBetween(const READORDER& order, const RECT& upper, const RECT& heading) {
    return order.ArticleBlocks({upper.left, upper.bottom, heading.right, heading.top});
}

/// Moves the members that lie above `heading` to one position of another column, from the lowest upwards. False when it
/// met one for which `mayMove` does not hold.
template <class MayMove>
bool PullMembers(BlockColumn& from, const RECT& heading, BlockColumn& to, int position, MayMove mayMove) {
    // Going upwards, a removal does not shift the members still to be visited. As each goes in at
    // the same position, in front of the one before, they keep their order. On a false answer, the
    // members already moved stay moved.
    for (int i = static_cast<int>(from.size()) - 1; i >= 0; --i) {
        if (from[i]->rect.bottom > heading.top) continue;
        if (!mayMove(from[i]->rect)) return false;
        MoveMembers(from, i, i + 1, to, position);
    }
    return true;
}

// `rect` may have been stretched, so the wide block must reach the upper one with its saved right
// edge too. If it was stretched from 480 to 900, it does not close a column that starts at 500. A
// footer is let off this test.
bool LiesRightUnder(const READORDER& order, const Block& wide, const Block& upper) {
    const RECT& box = upper.rect;
    if (box.bottom > wide.rect.top || box.left >= wide.rect.right) return false;
    const bool trulyReaches = wide.type == RegionType::Footer || wide.saved.right >= box.left;
    return trulyReaches && wide.rect.right >= upper.saved.left &&
           !order.SavedRectsBlock({box.left, box.bottom, std::min(box.right, wide.rect.right), wide.rect.top});
}

}  // namespace

void PullAboveTwoSpan(READORDER& order) {
    for (const HeadingMark& mark : order.overTwoColumns) {
        if (!PositionOf(order, mark)) continue;
        const RECT& heading = mark.heading->rect;
        const auto mayMove = [&](const RECT& box) {
            return !order.RegionsBlock({box.left, box.bottom, box.right, heading.top}) &&
                   (order.hasColumnPairs || !ArticleLiesBetween(order, box, heading));
        };
        // The position is looked up again for each column, because every member pulled in pushes
        // the heading down. So the columns line up from left to right in front of it. The first
        // member that may not move ends the search for this heading, and columns further right are
        // left alone.
        for (BlockColumn& later : std::span(order.columns).subspan(mark.column + 1)) {
            if (later.empty() || later.front()->rect.left >= heading.right - order.tolerance) continue;
            if (!PullMembers(later, heading, order.columns[mark.column], *PositionOf(order, mark), mayMove)) break;
        }
    }
}

void PullAboveThreeSpan(READORDER& order) {
    for (const HeadingMark& mark : order.overThreeColumns) {
        const std::optional<int> position = PositionOf(order, mark);
        if (!position) continue;
        const RECT& heading = mark.heading->rect;
        const auto mayMove = [&](const RECT& box) { return !ArticleLiesBetween(order, box, heading); };
        // Here the position stays fixed and the columns are taken from the right. What comes from
        // the second column goes in ahead of what came from the third, so the order is still left
        // to right. A member that may not move holds up only its own column.
        for (int c = std::min(mark.column + 2, order.ColumnCount() - 1); c > mark.column; --c) {
            PullMembers(order.columns[c], heading, order.columns[mark.column], *position, mayMove);
        }
    }
    // Dropping waits until all marks are done, since they name columns by index.
    order.DropEmptyColumns();
}

void PullAboveWideRegions(READORDER& order) {
    // Going from right to left, a column has already gathered what belongs to it before columns
    // further left take from it.
    for (int c = order.ColumnCount() - 2; c >= 0; --c) {
        BlockColumn& column = order.columns[c];
        for (int position = 0; position < std::ssize(column); ++position) {
            const Block& wide = *column[position];
            for (BlockColumn& later : std::span(order.columns).subspan(c + 1)) {
                if (std::ranges::none_of(later, [&](const Block* b) { return LiesRightUnder(order, wide, *b); }))
                    continue;
                // An empty column never gets here, as none_of is true for it, so `begin() + 1` is
                // valid. The first member goes along untested, and the run ends before the next
                // one that reaches below the top of the wide block.
                const auto end = std::find_if(later.begin() + 1, later.end(),
                                              [&](const Block* b) { return b->rect.bottom > wide.rect.top; });
                const int count = static_cast<int>(end - later.begin());
                MoveMembers(later, 0, count, column, position);
                // Keeps `position` on the wide block, so that the next column's members land after
                // these and the loop does not visit the moved ones.
                position += count;
            }
        }
    }
    order.DropEmptyColumns();
}

}  // namespace tav::ordering
