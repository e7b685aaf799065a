/*
 * Numbers the regions of a page by sorting them into columns and reading these one after the
 * other. ReadingOrder fills a READORDER from the regions, the passes rearrange columns of pointers
 * to its blocks, and WriteReadingOrder puts the result back over the same span. The span is
 * written only after the last pass, so running out of memory before that leaves it as it was.
 */
#include "layout/readingorder/reading_order.h"

#include <algorithm>
#include <new>

#include "layout/readingorder/passes.h"
#include "platform/stop.h"

namespace tav {
namespace {

using namespace ordering;

constexpr int kFirstGraphicsNumber = 100;

/// Each block that has no column yet starts one, of all whose left edges are near its own.
void BuildColumns(READORDER& order) {
    BlockColumn loose;
    for (Block& block : order.flow) {
        if (!block.consumed) loose.push_back(&block);
    }
    // The first loose block sets the measure for its column. With its left edge at 100 and a
    // tolerance of 10, blocks from 90 to 110 join it and one at 111 does not.
    while (!loose.empty()) {
        const int left = loose.front()->rect.left;
        const auto isAligned = [&](const Block* b) { return AbsDiff(b->rect.left, left) <= order.tolerance; };
        BlockColumn& column = order.columns.emplace_back();
        std::ranges::copy_if(loose, std::back_inserter(column), isAligned);
        std::erase_if(loose, isAligned);
        std::ranges::stable_sort(column, {}, [](const Block* b) { return b->rect.top; });
    }
    std::ranges::stable_sort(order.columns, {}, [](const BlockColumn& column) { return column.front()->rect.left; });
}

// Measures the edges anew from the flow alone, since the first ones also took in the side lists.
// The first column must have a member.
void FindTextEdges(READORDER& order) {
    order.textLeft = order.columns.front().front()->rect.left;
    order.textRight = 0;
    for (const Block& block : order.flow) {
        if (!block.consumed) order.textRight = std::max<int>(order.textRight, block.rect.right);
    }
}

void OrderFlow(READORDER& order) {
    // The order is part of the method: widening works on the flow before there are columns, and
    // the pull passes use marks that name headings and their columns.
    for (const auto pass :
         {WidenCentredRegions, BuildColumns, RehomeRuledBoxes, JoinBandPairsFirst, JoinBandPairsLast,
          AttachGraphicsToColumns, FourColumnPairs, FindTextEdges, SpanTwoColumns, SpanThreeColumns, SpanManyColumns,
          PullAboveTwoSpan, PullAboveThreeSpan, MarkHeaderFooter, PullAboveWideRegions, MarkFooter}) {
        ThrowIfStopped();
        pass(order);
    }
}

int WriteReadingOrder(READORDER& order, std::span<DECOMPREGION> regions) {
    int count = 0;
    const auto write = [&](const Block& block, int number) {
        DECOMPREGION& region = regions[count++] = block;
        region.rect = block.saved;
        region.order = number;
    };
    for (const BlockColumn& column : order.columns) {
        for (const Block* block : column) {
            // `count + 1` is worked out before `write` raises the count, so numbers and places in
            // the span agree from 1 on.
            if (!block->IsRuleOrFrame()) write(*block, count + 1);
        }
    }
    for (const Block& inset : order.insets) write(inset, count + 1);

    int number = kFirstGraphicsNumber;
    for (const Block& graphic : order.graphics) {
        write(graphic, number++);
        // A caption takes the number after its graphic: 100 and 101, then 102 for the next
        // graphic. One without a graphic is written with the number it already has.
        if (graphic.caption) graphic.caption->order = number++;
    }
    for (const Block& caption : order.captions) write(caption, caption.order);
    return count;
}

}  // namespace

int ReadingOrder(std::span<DECOMPREGION> regions, int unit, SIZE page) try {
    READORDER order(unit, page);
    PrepareReadingRegions(order, regions);
    // Without a flow there would be no first column for FindTextEdges to read.
    if (!order.flow.empty()) OrderFlow(order);
    return WriteReadingOrder(order, regions);
} catch (const std::bad_alloc&) {
    return kReadingOrderFailed;
}

}  // namespace tav
