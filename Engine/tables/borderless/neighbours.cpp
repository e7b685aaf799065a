// The blocks that lie next to a block, on each of its four sides.
#include <algorithm>
#include <climits>

#include "platform/stop.h"
#include "tables/borderless/ng_table.h"
#include "tables/edge_contact.h"

namespace tav::borderless {
namespace {

// Links `lower` beneath `upper` only if nothing already linked hides it. A linked block hides it
// by sharing some of its width or by ending above its top, even far to the side. So with a linked
// block ending at 120, one that starts at 130 is refused. This counts on `lower` being offered in
// order of top, nearest first. The list itself is kept from left to right.
void AddBelow(NGBLOCK& upper, NGBLOCK& lower) {
    if (lower.rect.top < CenterY(upper.rect) || !MeetsInX(upper.rect, lower.rect)) return;
    const auto hides = [&](const NGBLOCK* nearer) {
        return nearer->rect.bottom < lower.rect.top || OverlapX(nearer->rect, lower.rect) > 0;
    };
    if (std::ranges::any_of(upper.below, hides)) return;
    const auto liesRight = [&](const NGBLOCK* other) { return other->rect.left > lower.rect.left; };
    upper.below.insert(std::ranges::find_if(upper.below, liesRight), &lower);
}

// The callers come in order of top, so a later `upper` that starts beneath the ends of all those
// linked so far replaces them. The list is therefore not sorted from left to right.
void AddAbove(NGBLOCK& lower, NGBLOCK& upper) {
    const auto isFarther = [&](const NGBLOCK* other) { return other->rect.bottom < upper.rect.top; };
    if (std::ranges::all_of(lower.above, isFarther)) lower.above.clear();
    lower.above.push_back(&upper);
}

// Works whichever of the two is on the left: with x ranges 10 to 50 and 80 to 120 it gives 50 to
// 80. The height covers both blocks.
RECT SpaceBetween(const RECT& a, const RECT& b) {
    return {std::min(a.right, b.right), std::min(a.top, b.top), std::max(a.left, b.left), std::max(a.bottom, b.bottom)};
}

struct NearestBlock {
    NGBLOCK* block = nullptr;
    int gap = INT_MAX;

    void Offer(NGBLOCK* other, int otherGap) {
        // A negative gap means that the blocks overlap in x, which makes them no side neighbours.
        // Of equal gaps the last one offered wins.
        if (otherGap >= 0 && otherGap <= gap) *this = {other, otherGap};
    }
    /// An obstacle is no neighbour, but it hides those behind it.
    NGBLOCK* Candidate() const { return block && block->candidate ? block : nullptr; }
};

}  // namespace

void CNGTable::LinkBlocksVertically() {
    for (auto upper = blocks.begin(); upper != blocks.end(); ++upper) {
        ThrowIfStopped();
        (*upper)->above.clear();
        (*upper)->below.clear();
        for (auto lower = upper + 1; lower != blocks.end(); ++lower) AddBelow(**upper, **lower);
    }
    // The lists above are derived from the finished lists below, so this needs a second pass.
    for (NGBLOCK* upper : blocks) {
        for (NGBLOCK* lower : upper->below) AddAbove(*lower, *upper);
    }
}

void CNGTable::FindSideNeighbours(RulesSeparate rulesSeparate) {
    auto scanStart = blocks.begin();
    for (NGBLOCK* block : blocks) {
        block->leftNeighbour = block->rightNeighbour = nullptr;
        if (!block->candidate) continue;
        const RECT& rect = block->rect;
        while (scanStart != blocks.end() && (*scanStart)->rect.bottom <= rect.top) ++scanStart;

        NearestBlock left, right;
        for (auto scan = scanStart; scan != blocks.end() && (*scan)->rect.top <= rect.bottom; ++scan) {
            const RECT& other = (*scan)->rect;
            // `scanStart` stops at the first block that reaches below this one's top, and those
            // after it may still end higher.
            if (*scan == block || other.bottom < rect.top) continue;
            if (rulesSeparate == RulesSeparate::Yes && rules.Separate(SpaceBetween(rect, other))) continue;
            if (other.left < rect.left) {
                left.Offer(*scan, rect.left - other.right);
            } else {
                right.Offer(*scan, other.left - rect.right);
            }
        }
        // The choice is one-sided: the block found here may have a different neighbour on its
        // facing side.
        block->leftNeighbour = left.Candidate();
        block->rightNeighbour = right.Candidate();
    }
}

}  // namespace tav::borderless
