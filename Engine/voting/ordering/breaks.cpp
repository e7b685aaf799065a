/*
 * Sets break flags on the fragments of a side after their order has changed. Both entry points
 * first gather the fragments that are not deleted, so that neighbours are neighbours in what
 * remains. correctLineEnds compares each pair and both ends of the part with the objects outside
 * it. correctWordEnds looks at the two ends alone and reads the line flags, as a line break there
 * makes a word break needless. Only flags are changed, never the order or the boxes.
 */
#include "voting/ordering/breaks.h"

namespace tav {
namespace {

constexpr int kSamePlacePercent = 50;
constexpr int kWordGapInWidths = 5;

// The pointers lead into side.fragments and hold only while that list is not resized.
std::vector<CFragment*> Undeleted(LinkSide& side) {
    std::vector<CFragment*> fragments;
    for (CFragment& fragment : side.fragments) {
        if (!fragment.IsDeleted()) fragments.push_back(&fragment);
    }
    return fragments;
}

bool WasMoved(const CFragment& fragment) {
    return (fragment.diff & DIFF_ORDER) && (fragment.state == FRAG_KEPT || fragment.state == FRAG_STRETCHED);
}

/// Like a letter and its accent.
bool AreStacked(const CVRect& a, const CVRect& b) { return OverlapX(a, b) > 0 && -OverlapY(a, b) < TallerHeight(a, b); }

// Needs the line boxes that calculateLinesfromFragments fills, as lines_cover reads them. Stacked
// boxes count as one line: an accent 3 above a letter 20 high is stacked, since 3 is less than 20.
bool AreOnOtherLines(const LinkSide& side, UINT a, UINT b) {
    return !side.lines_cover(a, b) && !AreStacked(side.result[a], side.result[b]);
}

bool NeedLineBreak(const LinkSide& side, const CFragment& earlier, const CFragment& later) {
    if (!JumpsBack(earlier.box, later.box)) return false;
    const Extent shared = AreaOf(CommonBox(earlier.box, later.box));
    const Extent smaller = std::min(AreaOf(earlier.box), AreaOf(later.box));
    // If either box has no area, the test becomes 0 >= 0 and no break is made.
    return !ReachesPercent(shared, smaller, kSamePlacePercent) && AreOnOtherLines(side, earlier.first, later.first);
}

bool IsWordGap(Extent gap, const CVoteObj& a, const CVoteObj& b) {
    // The wider object sets the measure: widths 10 and 14 need a gap above 70.
    return gap > kWordGapInWidths * std::max(a.width, b.width);
}

}  // namespace

void correctLineEnds(LinkSide& side) {
    const std::vector<CFragment*> fragments = Undeleted(side);
    if (fragments.empty()) return;

    if (side.part.first > 0) {
        const UINT before = side.part.first - 1;
        CFragment& head = *fragments.front();
        // The fragment now at the front takes over the break that follows the object before the
        // part, whichever fragment stood there earlier.
        head.flagsBefore |= side.result[before].marks & VOTE_MARK_BORDERS;
        if (WasMoved(head) && JumpsBack(side.result[before], head.box) && AreOnOtherLines(side, before, head.first)) {
            head.flagsBefore |= VOTE_MARK_LINE_END;
        }
    }

    for (size_t i = 1; i < fragments.size(); ++i) {
        CFragment& earlier = *fragments[i - 1];
        CFragment& later = *fragments[i];
        // One moved neighbour is enough, because a fragment that stayed can now follow a different
        // one.
        if ((WasMoved(earlier) || WasMoved(later)) && NeedLineBreak(side, earlier, later)) {
            earlier.flagsLast |= VOTE_MARK_LINE_END;
            later.flagsBefore |= VOTE_MARK_LINE_END;
        }
    }

    const UINT after = side.part.end;
    CFragment& tail = *fragments.back();
    // The borders belong to the end of the part, so they pass from its last object as read to the
    // fragment that is now last.
    tail.flagsLast |= side.result[after - 1].marks & VOTE_MARK_BORDERS;
    if (WasMoved(tail) && after < side.result.GetObjNum() && JumpsBack(tail.box, side.result[after]) &&
        AreOnOtherLines(side, tail.first, after)) {
        tail.flagsLast |= VOTE_MARK_LINE_END;
    }
}

void correctWordEnds(LinkSide& side) {
    const std::vector<CFragment*> fragments = Undeleted(side);
    if (fragments.empty()) return;

    if (side.part.first > 0) {
        const CVoteObj& before = side.result[side.part.first - 1];
        CFragment& head = *fragments.front();
        const bool sameLine = !before.EndsLine() && !head.StartsLine();
        // The gap runs to the fragment's box, but the widths are those of the single objects that
        // face each other.
        if (sameLine && IsWordGap(GapAfter(before, head.box), before, side.FirstObject(head))) {
            head.flagsBefore |= VOTE_MARK_WORD_END;
        }
    }

    if (side.part.end < side.result.GetObjNum()) {
        const CVoteObj& after = side.result[side.part.end];
        CFragment& tail = *fragments.back();
        const bool sameLine = !side.LastObject(tail).EndsLine() && !tail.EndsLine();
        if (sameLine && IsWordGap(GapAfter(tail.box, after), side.LastObject(tail), after)) {
            tail.flagsLast |= VOTE_MARK_WORD_END;
        }
    }
}

}  // namespace tav
