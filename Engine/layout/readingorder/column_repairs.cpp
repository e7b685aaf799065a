// The passes that correct what sorting by the stretched left edges got wrong.
#include <algorithm>

#include "layout/readingorder/passes.h"

namespace tav::ordering {
namespace {

/// Whether a member truly starts at `left`, the edge of a later column, and does not merely end a block that covers it.
bool BelongsAt(const READORDER& order, const BlockColumn& column, int position, int left) {
    const Block& block = *column[position];
    const bool wasStretched = AbsDiff(block.rect.left, block.saved.left) >= 2 * order.tolerance;
    if (!wasStretched || block.rect.right <= left || !Near(block.saved.left, left, 3 * order.tolerance / 2))
        return false;
    return position < 2 || !WithinColumns(block.saved, column[position - 1]->saved, -1);
}

void PullDisplacedRegions(READORDER& order, int distance) {
    for (int c = 0; c + distance < order.ColumnCount(); ++c) {
        BlockColumn& column = order.columns[c];
        BlockColumn& home = order.columns[c + distance];
        // The first text of a column is what the column was made for.
        const auto firstText = std::ranges::find_if_not(column, &Block::IsRuleOrFrame);
        const Block* anchor = firstText == column.end() ? nullptr : *firstText;
        for (int position = 0; position < std::ssize(column);) {
            Block* block = column[position];
            const int left = home.front()->rect.left;
            if (block == anchor || !BelongsAt(order, column, position, left)) {
                ++position;
                continue;
            }
            block->displaced = true;
            block->rect.left = left;
            column.erase(column.begin() + position);
            ColumnInsert(home, block);
        }
    }
    order.DropEmptyColumns();
}

void RehomeFrameSide(READORDER& order, Block& side) {
    BlockColumn& home = *std::ranges::min_element(
        order.columns, {}, [&](const BlockColumn& c) { return AbsDiff(c.front()->rect.left, side.saved.left); });
    if (side.rect.left == home.front()->rect.left) return;
    side.rect.left = home.front()->rect.left;
    for (BlockColumn& column : order.columns) std::erase(column, &side);
    ColumnInsert(home, &side);
    order.DropEmptyColumns();
}

void AttachGraphic(READORDER& order, const RECT& graphic) {
    for (BlockColumn& column : order.columns) {
        const auto within =
            std::ranges::find_if(column, [&](const Block* b) { return WithinColumns(b->rect, graphic); });
        if (within == column.end()) continue;
        const auto below =
            std::find_if(within, column.end(), [&](const Block* b) { return b->rect.top >= graphic.bottom; });
        if (below == column.end()) return;
        RECT& box = (*below)->rect;
        if (!order.RegionsBlock({box.left, graphic.top, box.right, box.top})) box.top = graphic.top;
    }
}

template <class Test>
const Block* FirstMember(const BlockColumn& column, Test test) {
    const auto member = std::ranges::find_if(column, [&](const Block* b) { return test(b->rect); });
    return member == column.end() ? nullptr : *member;
}

}  // namespace

void RehomeRuledBoxes(READORDER& order) {
    PullDisplacedRegions(order, 1);
    PullDisplacedRegions(order, 2);
    for (Block& block : order.flow) {
        if (block.IsFrameTopOrBottom()) RehomeFrameSide(order, block);
    }
}

void AttachGraphicsToColumns(READORDER& order) {
    for (const Block& graphic : order.graphics) AttachGraphic(order, graphic.rect);
}

// Three columns above two, or two above three, sort into four: the right half of the page starts in the middle of the
// second third. The halves are made to look like the first and the second third.
void FourColumnPairs(READORDER& order) {
    if (order.ColumnCount() != 4) return;
    std::vector<BlockColumn>& columns = order.columns;
    const RECT secondThird = columns[1].front()->rect;
    const RECT rightHalf = columns[2].front()->rect;
    const RECT lastThird = columns[3].front()->rect;
    const Block* middle = FirstMember(columns[1], [&](const RECT& r) { return r.right <= lastThird.left; });
    if (!middle || !order.Aligned(rightHalf.right, lastThird.right)) return;
    const Block* half = FirstMember(
        columns[0], [&](const RECT& r) { return Near(r.right, CenterX(middle->rect), 2 * order.tolerance); });
    const Block* third = FirstMember(columns[0], [&](const RECT& r) { return r.right <= secondThird.left; });
    if (!half || !third) return;

    const RECT leftHalf = half->rect;
    const int firstThirdRight = third->rect.right;
    const auto hasEdgesOf = [](const Block* b, const RECT& r) {
        return b->rect.left == r.left && b->rect.right == r.right;
    };
    for (Block* block : columns[0]) {
        if (hasEdgesOf(block, leftHalf)) block->rect.right = firstThirdRight;
    }
    for (Block* block : BlockColumn(columns[2])) {
        if (!hasEdgesOf(block, rightHalf)) continue;
        block->rect.left = secondThird.left;
        std::erase(columns[2], block);
        ColumnInsert(columns[1], block);
    }
    order.hasColumnPairs = true;
    order.DropEmptyColumns();
}

}  // namespace tav::ordering
