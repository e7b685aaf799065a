// Shapes the regions for the ordering: ragged blocks are stretched into the free space around them, so that the passes
// can go by edges that line up.
#include <algorithm>

#include "layout/readingorder/passes.h"
#include "platform/stop.h"

namespace tav::ordering {
namespace {

/// In pixels at any resolution.
constexpr int kTallestSpeck = 11;

// Visits each pair twice, as (a, b) and as (b, a), so a visitor need handle only one assignment of
// the roles. What one visit changes is seen by the visits after it. The work grows with the square
// of the number of blocks, which is why a stop is looked for once per outer block.
template <class Visit>
void ForEachPair(READORDER& order, Visit visit) {
    for (Block& a : order.flow) {
        ThrowIfStopped();
        for (Block& b : order.flow) {
            if (&a != &b) visit(a, b);
        }
    }
}

// Captions and spanning text are picked out before graphics are asked for. Whatever is left goes
// to the flow, lying rules and frames included.
std::vector<Block>& ListFor(READORDER& order, const DECOMPREGION& region) {
    if (region.type == RegionType::Caption) return order.captions;
    if (region.type == RegionType::SpanningText) return order.insets;
    return region.IsGraphics() ? order.graphics : order.flow;
}

// The text edges start crossed, left at the page width and right at 0, so that the first region
// taken sets both. Vertical rules and specks do not count towards them.
void SortIntoLists(READORDER& order, std::span<const DECOMPREGION> regions) {
    order.textLeft = order.page.cx;
    order.textRight = 0;
    for (const DECOMPREGION& region : regions) {
        if (region.type == RegionType::Rule && region.subkind == kVerticalRule) {
            order.verticalRules.emplace_back(region);
        } else if (Height(region.rect) > kTallestSpeck || region.IsRuleOrFrame()) {
            // The passes stretch `rect`, so the rectangle as it came is kept in `saved`, and
            // WriteReadingOrder gives that one back. A region 11 pixels high is dropped and one of
            // 12 is kept, but rules and frames stay however thin they are.
            ListFor(order, region).emplace_back(region).saved = region.rect;
            order.textLeft = std::min<int>(order.textLeft, region.rect.left);
            order.textRight = std::max<int>(order.textRight, region.rect.right);
        }
    }
}

// A graphic takes the first fitting caption in list order, not the nearest. Taking it off
// `unlinked` keeps a caption from serving two graphics. The links are pointers into
// `order.captions`, so that list must not grow from here on.
void LinkCaptions(READORDER& order) {
    BlockColumn unlinked;
    for (Block& caption : order.captions) unlinked.push_back(&caption);
    for (Block& graphic : order.graphics) {
        const auto caption = std::ranges::find_if(unlinked, [&](const Block* c) {
            return ShareColumns(c->rect, graphic.rect) && OverlapY(c->rect, graphic.rect) > -order.tolerance;
        });
        if (caption == unlinked.end()) continue;
        graphic.caption = *caption;
        unlinked.erase(caption);
    }
}

/// A column that narrows to flow around an inset gets its full width back.
void AlignStackedEdges(const READORDER& order, RECT& upper, RECT& lower) {
    // Only blocks that touch exactly are treated, and the pair counts in one order only. With an
    // upper block from 100 to 300 and a lower one from 100 to 500, the upper is the narrow one. It
    // grows to 500 only if FrameBlocks holds for the strip from 300 to 500 in its own rows.
    if (lower.top != upper.bottom) return;
    if (order.Aligned(upper.left, lower.left)) {
        RECT& narrow = upper.right < lower.right ? upper : lower;
        const int right = std::max(upper.right, lower.right);
        if (order.FrameBlocks({narrow.right, narrow.top, right, narrow.bottom})) narrow.right = right;
    } else if (order.Aligned(upper.right, lower.right)) {
        RECT& narrow = upper.left > lower.left ? upper : lower;
        const int left = std::min(upper.left, lower.left);
        if (order.FrameBlocks({left, narrow.top, narrow.left, narrow.bottom})) narrow.left = left;
    }
}

/// Neighbours that start together get the same top and bottom.
void SquareUp(const READORDER& order, RECT& a, RECT& b) {
    // For neighbours side by side the intersection comes out crossed, and swapping its left and
    // right gives the gap between them. Blocks from 0 to 100 and from 120 to 200 have a common
    // left of 120 and a common right of 100, so the strip tested runs from 100 to 120.
    if (!order.Aligned(a.top, b.top)) return;
    const RECT common = Intersection(a, b);
    if (order.AreaBlocked({common.right, common.top, common.left, common.bottom})) return;

    const RECT both = Union(a, b);
    RECT& late = a.top > b.top ? a : b;
    // Top and bottom are settled apart: each moves only if the strip it would take in is free, so
    // one may move while the other stays.
    if (!order.AreaBlocked({late.left, both.top, late.right, late.top})) late.top = both.top;
    RECT& shorter = a.bottom < b.bottom ? a : b;
    if (!order.AreaBlocked({shorter.left, shorter.bottom, shorter.right, both.bottom})) shorter.bottom = both.bottom;
}

/// Stretches a block sideways to the edges of a wider one above or below it.
void SnapEdges(const READORDER& order, Block& block, const RECT& model) {
    RECT& box = block.rect;
    if (Overlaps(box, model)) return;
    // The top or bottom line of a frame moves at most three tolerances, unless that brings it to
    // the edge of the text. With a tolerance of 10 it follows a model edge 30 pixels away but not
    // one 31 away.
    const auto mayMove = [&](int from, int to, int textEdge) {
        return !block.IsFrameTopOrBottom() || AbsDiff(from, to) <= 3 * order.tolerance || to == textEdge;
    };
    if (StrictlyBetween(box.left, model.left, model.right) && mayMove(box.left, model.left, order.textLeft) &&
        !order.AreaBlocked({model.left, box.top, box.left, box.bottom})) {
        box.left = model.left;
    }
    // The right edge may also lie one pixel beyond the model: for a model from 100 to 500, edges
    // from 101 to 501 are drawn to 500.
    if (Between(box.right, model.left + 1, model.right + 1) && mayMove(box.right, model.right, order.textRight) &&
        !order.AreaBlocked({box.right, box.top, model.right, box.bottom})) {
        box.right = model.right;
    }
}

bool IsRunningText(const Block& block) {
    return block.type == RegionType::TextPiece || block.type == RegionType::Text || block.type == RegionType::Heading ||
           block.type == RegionType::ColumnText;
}

/// A rule line that carries on from the end of a heading is part of the heading.
void AbsorbTrailingRule(const READORDER& order, Block& text, Block& rule) {
    // The rule must start less than one tolerance after the text, in shared rows, with no other
    // text in the box around both. BuildColumns skips a consumed rule. Only `rect` grows, so the
    // region that is written keeps its old width.
    if (!IsRunningText(text) || Height(text.rect) > Width(text.rect) || !rule.IsLyingRule() || rule.consumed) return;
    const int gap = Gap(text.rect, Side::Right, rule.rect);
    if (gap < 0 || gap >= order.tolerance || !ShareRows(text.rect, rule.rect)) return;
    if (order.TextBlocks(Union(text.rect, rule.rect), &text)) return;
    rule.consumed = true;
    text.rect.right = rule.rect.right;
}

}  // namespace

void PrepareReadingRegions(READORDER& order, std::span<const DECOMPREGION> regions) {
    SortIntoLists(order, regions);
    LinkCaptions(order);
    // Stacked edges go first because they are found by an exact touch of bottom and top, and
    // squaring up moves just those edges.
    ForEachPair(order, [&](Block& a, Block& b) { AlignStackedEdges(order, a.rect, b.rect); });
    ForEachPair(order, [&](Block& a, Block& b) { SquareUp(order, a.rect, b.rect); });
    ForEachPair(order, [&](Block& a, Block& b) { SnapEdges(order, a, b.rect); });
    ForEachPair(order, [&](Block& a, Block& b) { AbsorbTrailingRule(order, a, b); });
}

// Has to run before BuildColumns, which groups blocks by their left edges.
void WidenCentredRegions(READORDER& order) {
    // Until the columns are read out, a block's number is its place in the flow.
    for (int index = 0; index < std::ssize(order.flow); ++index) order.flow[index].order = index;
    for (Block& block : order.flow) {
        const RECT& box = block.rect;
        if (block.IsFrameTopOrBottom() || !order.IsCentredOnText(box.left, box.right)) continue;
        if (order.IsFreeToLeftEdge(box) && (box.right == order.textRight || order.IsFreeToRightEdge(box))) {
            order.SpanTextEdges(block);
        }
    }
}

}  // namespace tav::ordering
