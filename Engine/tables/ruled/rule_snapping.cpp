// Which rule lines lie inside a rectangle. Those close to a side are taken for that side.
#include <utility>

#include "layout/decomposition/table_stage.h"
#include "tables/ruled/rule_family.h"

namespace tav {
namespace {

// At 300 dpi a rule has to lie at least 15 pixels inside both sides and reach at least 30 pixels
// into the rectangle from either end.
int MarkInnerRules(CDecomp& decomp, const RuleFamily& family, const RECT& rect) {
    const GridAxis &along = family.along, &across = family.across;
    const int margin = decomp.dpi.*across.extent / 20, reach = decomp.dpi.*along.extent / 10;
    int count = 0;
    for (DECOMPRULE& rule : decomp.*family.rules) {
        const int position = rule.*family.position;
        const bool between = position >= rect.*across.start + margin && position <= rect.*across.end - margin;
        const bool reachesIn =
            rule.*family.start <= rect.*along.end - reach && family.End(rule) >= rect.*along.start + reach;
        // The flags are cleared before the tests, on every rule of the family, so the marks always
        // belong to the latest rectangle alone.
        rule.flags &= ~(kRuleMarked | kRuleSpanning);
        if (!between || !reachesIn) continue;
        rule.flags |= kRuleMarked;
        ++count;
    }
    return count;
}

/// The crossing rules that started or ended at a rule follow it: any vertical one, but only marked horizontal ones.
void MoveToSide(CDecomp& decomp, const RuleFamily& family, DECOMPRULE& rule, int side, bool isStartSide) {
    const int old = std::exchange(rule.*family.position, side);
    const RuleFamily& crossing = family.Crossing();
    for (DECOMPRULE& other : decomp.*crossing.rules) {
        if (crossing.IsHorizontal() && !IsMarked(other)) continue;
        // The far end of the crossing rule stays in place. With a rule moved from 108 to 100, a
        // crossing one of length 300 starts at 100 and becomes 308 long, so it still ends at 408.
        if (isStartSide && other.*crossing.start == old) {
            other.*crossing.start = side;
            other.length += old - side;
        } else if (!isStartSide && crossing.End(other) == old) {
            other.length += side - old;
        }
    }
}

void SnapToSides(CDecomp& decomp, const RuleFamily& family, const RECT& rect) {
    const int first = rect.*family.across.start, last = rect.*family.across.end;
    const int near = decomp.dpi.*family.across.extent / 15;
    for (DECOMPRULE& rule : decomp.*family.rules) {
        if (!IsMarked(rule)) continue;
        // A slanted rule is judged by whichever of its ends is nearer to the side, and the start
        // side is tried first.
        const auto [low, high] = std::minmax(rule.*family.firstPosition, rule.*family.lastPosition);
        if (low < first + near) {
            MoveToSide(decomp, family, rule, first, true);
        } else if (high > last - near) {
            MoveToSide(decomp, family, rule, last, false);
        }
    }
}

}  // namespace

int SnapRuleLines(CDecomp& decomp, const RECT& rect) {
    // Both families are marked before either is snapped, because moving a vertical rule adjusts
    // only those horizontal rules that are marked.
    const int count = MarkInnerRules(decomp, kHorizontalRules, rect) + MarkInnerRules(decomp, kVerticalRules, rect);
    SnapToSides(decomp, kHorizontalRules, rect);
    SnapToSides(decomp, kVerticalRules, rect);
    return count;
}

}  // namespace tav
