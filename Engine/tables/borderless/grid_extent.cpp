// The sides and the bottom of a table that was found on a page.
#include <algorithm>

#include "tables/borderless/grid_builder.h"
#include "tables/edge_contact.h"

namespace tav::borderless {

/// A rule on top of the table shows how wide it is.
bool GridBuilder::FitToRuleLines() {
    constexpr int kRulesCompared = 2;
    // A rule counts as the top one if it meets a band of one snap above and below the extent's
    // top.
    const RECT topEdge{extent_.left, extent_.top - snap_.cy, extent_.right, extent_.top + snap_.cy};
    const RECT* best = nullptr;
    int seen = 0;
    for (const Rule& rule : page_.rules.horizontal) {
        if (!Meets(rule.bounds, topEdge)) continue;
        if (!best || OverlapX(rule.bounds, extent_) > OverlapX(*best, extent_)) best = &rule.bounds;
        if (++seen == kRulesCompared) break;
    }
    const int inch = page_.dpi.cx;
    if (!best || OverlapX(*best, extent_) < 2 * inch) return true;

    // Positive means that the rule ends inside the extent, negative that it sticks out. At 200
    // dots per inch the side moves for 60 or -80, but stays for 30, which is too little, and for
    // -120, which is too far.
    const auto follows = [&](int inset) { return inset > inch / 4 || (inset < 0 && -inset < inch / 2); };
    const int left = follows(best->left - extent_.left) ? std::max(best->left, 0) : extent_.left;
    const int right = follows(extent_.right - best->right) ? std::min(best->right, page_.pageSize.cx) : extent_.right;
    return (left == extent_.left && right == extent_.right) || FitToSides(left, right);
}

bool GridBuilder::FitToSides(int left, int right) {
    const RECT old = extent_;
    const RECT fitted{left, old.top, right, old.bottom};
    std::optional<RECT> content;
    for (const NGCUT& cut : cuts_) {
        const RECT& rect = cut.block->rect;
        if (rect.top < old.top || rect.bottom > old.bottom || OverlapX(rect, fitted) <= 0) continue;
        // The new side would cut through a block, so the old extent stands and the table is kept.
        if (!Contains(fitted, rect)) return true;
        content = Union(content.value_or(rect), rect);
    }
    // No block is left between the new sides, which makes Build reject the area.
    if (!content) return false;

    extent_ = fitted;
    const auto ruleBetween = [&](int upper, int lower) -> std::optional<int> {
        const RowLine line = RowSplitPosition(upper, lower, Prefer::Upper);
        if (!(line.marks & kAnyRule)) return {};
        grid_.SplitWholeRow(line.y, line.marks & kPartlyRuled ? line.marks | kRuled : line.marks);
        return line.y;
    };
    // Blocks outside the new sides may have been the highest. If the top was 100 and the rest
    // begins at 180, a rule at 150 becomes the new top; without one it is 180.
    const int top = content->top > old.top ? ruleBetween(old.top, content->top).value_or(content->top) : old.top;
    const int bottom =
        content->bottom < old.bottom ? ruleBetween(content->bottom, old.bottom).value_or(content->bottom) : old.bottom;
    // Sets the sides once more, since RowSplitPosition may have widened the extent to the ends of
    // a rule.
    extent_ = top < bottom ? RECT{left, top, right, bottom} : fitted;
    return true;
}

void GridBuilder::TrimTableBottom() {
    const std::vector<RowLine> lines = grid_.RowLines();
    const auto end = std::ranges::find_if(
        lines, [&](const RowLine& line) { return line.marks & kContentEdge && line.y >= extent_.bottom; });
    // Lowers the bottom to the closing line that BuildColumns marked. If there is none at or below
    // the last block, the extent stays as it is.
    if (end != lines.end()) extent_.bottom = end->y;
}

}  // namespace tav::borderless
