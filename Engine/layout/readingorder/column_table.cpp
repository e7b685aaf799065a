/*
 * Tells what a rectangle would run into on the page and moves blocks between columns. The tests
 * built on AnyOverlaps pass over consumed blocks, so a block that was joined to another no longer
 * stands in the way. Columns hold pointers, so a move changes the order of reading and leaves the
 * blocks where they are.
 */
#include "layout/readingorder/column_table.h"

#include <algorithm>

namespace tav::ordering {
namespace {

template <class Counts>
bool AnyOverlaps(const std::vector<Block>& blocks, const RECT& area, Counts counts) {
    // An empty area is free: a box that reaches textRight has no rest of row to be blocked.
    return !IsEmpty(area) && std::ranges::any_of(blocks, [&](const Block& b) {
        return Overlaps(b.rect, area) && !b.consumed && counts(b);
    });
}

bool AnyOverlaps(const std::vector<Block>& blocks, const RECT& area) {
    return AnyOverlaps(blocks, area, [](const Block&) { return true; });
}

}  // namespace

void READORDER::DropEmptyColumns() {
    // Later columns shift down, so column indices taken before the call may no longer fit.
    std::erase_if(columns, [](const BlockColumn& column) { return column.empty(); });
    if (columns.empty()) columns.emplace_back();
}

bool READORDER::RegionsBlock(const RECT& area) const { return AnyOverlaps(flow, area); }

bool READORDER::SavedRectsBlock(const RECT& area) const {
    return std::ranges::any_of(flow, [&](const Block& b) { return !b.consumed && Overlaps(b.saved, area); });
}

bool READORDER::AreaBlocked(const RECT& area) const {
    return RegionsBlock(area) || GraphicsBlock(area) || AnyOverlaps(captions, area);
}

bool READORDER::TextBlocks(const RECT& area, const Block* except) const {
    return AnyOverlaps(
        flow, area, [&](const Block& b) { return &b != except && b.type != RegionType::Rule && !b.IsFrameBottom(); });
}

bool READORDER::GraphicsBlock(const RECT& area) const { return AnyOverlaps(graphics, area); }

bool READORDER::FrameBlocks(const RECT& area) const {
    return AnyOverlaps(insets, area) ||
           AnyOverlaps(graphics, area, [](const Block& b) { return b.subkind == kInsetGraphics; });
}

bool READORDER::ArticleBlocks(const RECT& area) const {
    return std::ranges::any_of(articles, [&](const RECT& article) { return Overlaps(article, area); });
}

bool READORDER::RuleBetween(const Block& left, const Block& right) const {
    const RECT gutter{left.rect.right, std::min(left.rect.top, right.rect.top), right.rect.left, right.rect.bottom};
    return AnyOverlaps(verticalRules, gutter);
}

void ColumnInsert(BlockColumn& column, Block* block) {
    // With members ending at 100, 200 and 300, a block with its top at 150 goes before the second.
    column.insert(std::ranges::find_if(column, [&](const Block* b) { return b->rect.bottom >= block->rect.top; }),
                  block);
}

void MoveMembers(BlockColumn& from, int first, int end, BlockColumn& to, int position) {
    // The two columns must differ, since a vector cannot insert a range of its own.
    to.insert(to.begin() + position, from.begin() + first, from.begin() + end);
    from.erase(from.begin() + first, from.begin() + end);
}

}  // namespace tav::ordering
