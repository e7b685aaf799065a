// Finding the links that cross. Both sides' links are walked in order, as in a merge: where the two walks are not on
// the same link, the link that would be met later on the other side is the one out of place.
#include "voting/alignment/marked_side.h"

using namespace tav;

namespace {

constexpr differin_t kGroupOrder = DIFF_ORDER | DIFF_ORDER_GROUP;

/// A place in the links of one side's range.
struct LinkWalk {
    bool IsInside() const { return object < side.range.end; }
    UINT Partner() const { return side.links.Partners(object)[place]; }
    /// The position of an object's first link among all links of the side.
    UINT FirstLink(UINT of) const { return side.links.GetHashArr()[of].firstItem; }
    UINT Position() const { return FirstLink(object) + place; }

    void SkipUnlinked(differin_t mark) {
        for (; IsInside() && side.links.GetSyncNum(object) == 0; ++object) side.links.Mark(object, mark);
    }

    /// Moves to the next link, and marks the objects without partners that lie on the way.
    void Advance(differin_t mark) {
        if (++place < side.links.GetSyncNum(object)) return;
        ++object;
        place = 0;
        SkipUnlinked(mark);
    }

    /// Where this side has the link that the other walk stands on.
    UINT PositionOfLink(const LinkWalk& other) const {
        return FirstLink(other.Partner()) + side.links.IsItemInArr(other.Partner(), other.object);
    }

    /// Whether more than one link lies between object `from`, or the object before the present one, and the present.
    bool LeftGroup(UINT from) const {
        const UINT first = object > 0 ? std::min(FirstLink(from), FirstLink(object - 1)) : FirstLink(from);
        return first + 1 < FirstLink(object);
    }

    const MarkedSide& side;
    UINT object;
    UINT place = 0;
    UINT reorderedEnd = 0;  ///< a crossing link has reached up to this object
};

bool OnSameLink(const LinkWalk& first, const LinkWalk& second) {
    return first.IsInside() && second.IsInside() && first.Partner() == second.object &&
           second.Partner() == first.object;
}

UINT SkipAgreement(LinkWalk& first, LinkWalk& second, UINT limit) {
    UINT steps = 0;
    for (; steps < limit && OnSameLink(first, second); ++steps) {
        first.Advance(DIFF_NONE);
        second.Advance(DIFF_NONE);
    }
    return steps;
}

void MarkCrossingLink(const LinkWalk& walk, const LinkWalk& other) {
    CVSyncArray& links = walk.side.links;
    CVSyncArray& otherLinks = other.side.links;
    const bool oneToOne = links.GetSyncNum(walk.object) == 1 && otherLinks.GetSyncNum(walk.Partner()) == 1;
    links.Mark(walk.object, oneToOne ? DIFF_ORDER : kGroupOrder);
    otherLinks.Mark(walk.Partner(), oneToOne ? DIFF_ORDER : kGroupOrder);
    if (oneToOne) return;
    const UINT smallestPartner = std::ranges::min(links.Partners(walk.object).first(walk.place + 1));
    for (UINT object = smallestPartner; object < other.object; ++object) {
        if (otherLinks.GetSyncNum(object) == 0) otherLinks.Mark(object, DIFF_ORDER_SPAN);
    }
}

void PassCrossingLink(LinkWalk& walk, LinkWalk& other) {
    other.reorderedEnd = std::max(other.reorderedEnd, walk.Partner());
    walk.Advance(DIFF_ORDER);
}

/// Moves one of two walks that stand on different links.
void ResolveDisagreement(LinkWalk& first, LinkWalk& second) {
    const UINT meetingOnFirst = first.PositionOfLink(second);
    const UINT meetingOnSecond = second.PositionOfLink(first);
    // A link that the other walk has passed was marked there.
    if (meetingOnSecond < second.Position()) return first.Advance(DIFF_ORDER);
    if (meetingOnFirst < first.Position()) return second.Advance(DIFF_ORDER);

    const UINT aheadOnFirst = meetingOnFirst - first.Position();
    const UINT aheadOnSecond = meetingOnSecond - second.Position();
    if (aheadOnFirst <= aheadOnSecond) MarkCrossingLink(first, second);
    if (aheadOnFirst < aheadOnSecond) return PassCrossingLink(first, second);
    MarkCrossingLink(second, first);
    PassCrossingLink(second, first);
}

/// Agreeing links are marked too as long as a crossing link spans them.
void FollowAgreement(LinkWalk& first, LinkWalk& second) {
    while (OnSameLink(first, second)) {
        const UINT object1 = first.object;
        const UINT object2 = second.object;
        const bool spanned = object1 < first.reorderedEnd || object2 < second.reorderedEnd;
        first.Advance(spanned ? DIFF_ORDER_SPAN : DIFF_NONE);
        second.Advance(spanned ? DIFF_ORDER_SPAN : DIFF_NONE);
        if (!spanned) continue;
        const differin_t mark = first.LeftGroup(object1) || second.LeftGroup(object2) ? kGroupOrder : DIFF_ORDER_SPAN;
        first.side.links.Mark(object1, mark);
        second.side.links.Mark(object2, mark);
    }
}

/// What is left when the other walk has ended is all out of order.
void MarkTail(LinkWalk& walk) {
    for (; walk.IsInside(); walk.Advance(DIFF_ORDER)) {
        walk.side.links.Mark(walk.object, walk.side.links.GetSyncNum(walk.object) == 1 ? DIFF_ORDER : kGroupOrder);
    }
}

}  // namespace

void CVoteSync::DifferinOrder(UINT start1, UINT end1, UINT start2, UINT end2) {
    const auto sides = BothSides(*this, {start1, end1}, {start2, end2});
    if (sides[0].result.GetObjNum() == 0 || sides[1].result.GetObjNum() == 0) return;
    LinkWalk first{sides[0], start1};
    LinkWalk second{sides[1], start2};
    first.SkipUnlinked(DIFF_NONE);
    second.SkipUnlinked(DIFF_NONE);
    SkipAgreement(first, second, UINT32_MAX);

    while (first.IsInside() && second.IsInside()) {
        ResolveDisagreement(first, second);
        FollowAgreement(first, second);
    }
    MarkTail(first);
    MarkTail(second);
}

UINT CVoteSync::while_nodifferent(UINT& object1, UINT& place1, UINT end1, UINT& object2, UINT& place2, UINT end2,
                                  UINT limit) {
    const auto sides = BothSides(*this, {object1, end1}, {object2, end2});
    LinkWalk first{sides[0], object1, place1};
    LinkWalk second{sides[1], object2, place2};
    first.SkipUnlinked(DIFF_NONE);
    second.SkipUnlinked(DIFF_NONE);
    const UINT steps = SkipAgreement(first, second, limit);
    object1 = first.object;
    place1 = first.place;
    object2 = second.object;
    place2 = second.place;
    return steps;
}
