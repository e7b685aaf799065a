// The difference bits of single objects: text, missing partners and word ends, and their spreading over links.
#include "voting/alignment/marked_side.h"

using namespace tav;

namespace {

// Only finds words that end on this side and go on in the other, so it has to run for both sides.
// The last partner is the rightmost one, the only one that can share the object's end.
void MarkWordEnds(const MarkedSide& side) {
    for (UINT object : side.range.Indexes()) {
        if (!side.result[object].EndsWord() || side.links.GetSyncNum(object) == 0) continue;
        const UINT lastPartner = side.links.Partners(object).back();
        if (side.otherResult[lastPartner].EndsWord()) continue;
        side.links.Mark(object, DIFF_WORDEND);
        side.otherLinks.Mark(lastPartner, DIFF_WORDEND);
    }
}

// Marks only the object that has several partners; the pieces get the bit from the SpreadDiffer()
// call that follows.
void MergeSplitObjects(const MarkedSide& side) {
    for (UINT object : side.range.Indexes()) {
        if (side.links.GetSyncNum(object) > 1) side.links.Mark(object, DIFF_MERGE);
    }
}

void MergeWordEnds(const MarkedSide& side) {
    for (UINT object : side.range.Indexes()) {
        if (!side.links.HasAny(object, DIFF_WORDEND)) continue;
        side.links.Mark(object, DIFF_MERGE);
        side.MarkPartners(object, DIFF_MERGE);
    }
}

// Marks go to the other table only, so one call carries the bits over exactly one link.
void SpreadToPartners(const MarkedSide& side, differin_t bits) {
    for (UINT object : side.range.Indexes()) {
        if (side.links.HasAll(object, bits)) side.MarkPartners(object, bits);
    }
}

/// Out-of-order objects in a row, up to the end of their word or line.
class OrderGroup {
public:
    // Starting at object 4, with 5 and 6 also out of order and 6 ending a word, the group is 4 up
    // to 7. Its partners are widened to the whole run between the lowest and the highest.
    OrderGroup(const MarkedSide& side, UINT first) : side_(side), objects_{first, first + 1} {
        while (objects_.end <= side.range.end && !Last().EndsWordOrLine() && IsOutOfOrder(objects_.end)) ++objects_.end;
        partners_ = RangeAround(side.links.Partners(first, objects_.Count()));
    }

    // Lies at least one past the first object, so a caller that resumes here always moves on.
    UINT End() const { return objects_.end; }
    const CVoteObj& Last() const { return side_.result[objects_.end - 1]; }
    std::u16string_view Text() const { return side_.result.Text(objects_.first, objects_.Count()); }
    bool LinksOnlyInto(const OrderGroup& other) const { return other.objects_.Contains(partners_); }

    /// Whether one of the out-of-order objects that follow is linked to the group's partners, or to something before.
    bool IsCrossedLater() const {
        // With partners 5 and 6, a later link to 6 or to 4 crosses the group, while one to 7 does
        // not.
        const auto reachesBack = [this](UINT partner) { return partner < partners_.end; };
        for (UINT object = objects_.end; object < side_.range.end && IsOutOfOrder(object); ++object) {
            if (std::ranges::any_of(side_.links.Partners(object), reachesBack)) return true;
        }
        return false;
    }

    void Unmark(differin_t bits) const {
        for (UINT object : objects_.Indexes()) side_.links.Unmark(object, bits);
    }

private:
    bool IsOutOfOrder(UINT object) const { return side_.links.HasAny(object, DIFF_ANY_ORDER); }

    // Held by reference, so the side must outlive the group.
    const MarkedSide& side_;
    ObjectRange objects_;
    ObjectRange partners_;
};

/// Links that cross only inside a pair of groups with the same text are no difference.
bool AreSameReading(const OrderGroup& first, const OrderGroup& second) {
    // Links are tested in both directions, since one group may stay inside the other while the
    // other also has partners elsewhere.
    return first.LinksOnlyInto(second) && second.LinksOnlyInto(first) && first.Text() == second.Text() &&
           !first.IsCrossedLater() && !second.IsCrossedLater();
}

}  // namespace

void CVoteSync::Differ() {
    DifferFrom(0, Result(VOTE_SIDE_FIRST).GetObjNum(), 0, Result(VOTE_SIDE_SECOND).GetObjNum());
    Prepare4Get();
}

void CVoteSync::Prepare4Get() {
    // Must come first, because the word merge starts from the DIFF_MERGE bits that this step
    // spreads.
    CGetVSync::mergeVRes(this);
    CGetWSync::mergeWRes(this);
}

void CVoteSync::DifferFrom(UINT start1, UINT end1, UINT start2, UINT end2) {
    const auto sides = BothSides(*this, {start1, end1}, {start2, end2});
    for (const MarkedSide& side : sides) {
        // Both ranges are checked before the first bit is set, so a bad range leaves the tables
        // unchanged.
        if (side.range.end > side.result.GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
    }
    const UINT count1 = sides[0].range.Count();
    const UINT count2 = sides[1].range.Count();

    for (const MarkedSide& side : sides) {
        for (UINT object : side.range.Indexes()) {
            if (side.links.GetSyncNum(object) == 0) {
                // An object without partners has no text to compare with, and OneWayDifferinStr()
                // relies on there being one.
                side.links.Mark(object, DIFF_MISSING);
            } else if (OneWayDifferinStr(&side.result, object, &side.otherResult, side.links.GetItemArr(),
                                         side.links.GetHashArr()[object])) {
                side.links.Mark(object, DIFF_TEXT);
            }
        }
    }
    std::ranges::for_each(sides, MarkWordEnds);
    DifferinOrder(start1, end1, start2, end2);
    CombinateOneWayDiffer(DIFF_TEXT, start1, count1, start2, count2);
    // The combined bits go first and spread only from objects that have both. DIFF_ORDER alone
    // would also match those objects but would pass on just the one bit.
    for (differin_t bits : {DIFF_ORDER | DIFF_ORDER_GROUP, DIFF_ORDER, DIFF_ORDER_SPAN}) {
        SpreadDiffer(bits, start1, count1, start2, count2);
    }
    // Has to precede the DIFF_MERGE steps: a word end cleared here would otherwise already have
    // been widened to a merge.
    CloseLink(start1, end1, start2, end2);
    std::ranges::for_each(sides, MergeSplitObjects);
    SpreadDiffer(DIFF_MERGE, start1, count1, start2, count2);
    std::ranges::for_each(sides, MergeWordEnds);
}

/// `record` lies in its table, where the next record ends its partners. The object must have a partner.
bool CVoteSync::OneWayDifferinStr(const CVoteRes* result, UINT object, const CVoteRes* other, const UINT* items,
                                  const tagHASH& record) {
    // Reads the record behind this one, so `record` must be a reference into the table and never a
    // copy.
    const std::span<const UINT> partners(items + record.firstItem, items + (&record)[1].firstItem);
    std::u16string_view rest = result->Text(object);
    size_t partnersLength = 0;
    for (const UINT& partner : partners) {
        // Partners are left over although the object's text is used up.
        if (rest.empty()) return true;
        const std::u16string_view text = other->Text(partner);
        // Only the shorter length is compared, and the rest is carried to the next partner. For
        // "abc" with partners "ab" and "c", the rest goes from "abc" to "c" to empty, and the
        // lengths agree at 3.
        const size_t common = std::min(rest.size(), text.size());
        if (rest.substr(0, common) != text.substr(0, common)) return true;
        rest.remove_prefix(common);
        partnersLength += text.size();
        // A word that ends before the last partner is broken inside the object. Places are
        // compared here, not values.
        if (&partner != &partners.back() && (*other)[partner].EndsWord()) return true;
    }
    // Where only one of the two ends a word, the difference is DIFF_WORDEND's to show.
    return (*result)[object].EndsWord() == (*other)[partners.back()].EndsWord() &&
           partnersLength != result->CodeCount(object);
}

/// A piece of a split object cannot match the whole: it differs only when the whole, its one partner, does.
void CVoteSync::CombinateOneWayDiffer(differin_t bits, UINT start1, UINT count1, UINT start2, UINT count2) {
    for (const MarkedSide& side : BothSides(*this, {start1, start1 + count1}, {start2, start2 + count2})) {
        for (UINT object : side.range.Indexes()) {
            if (!side.links.HasAll(object, bits)) continue;
            const std::span<const UINT> partners = side.links.Partners(object);
            // If "abc" is linked to "ab" and "c", both pieces were marked for their length but the
            // whole was not, so the pieces are cleared. Had the whole differed, they would keep
            // the mark.
            if (partners.size() == 1 && !side.otherLinks.HasAny(partners[0], bits)) {
                side.links.Unmark(object, bits);
            } else {
                side.MarkPartners(object, bits);
            }
        }
    }
}

// Goes back and forth a fixed number of times and not until nothing changes, so a long chain of
// links may be marked only in part. Partners are marked even if they lie outside the given ranges.
void CVoteSync::SpreadDiffer(differin_t bits, UINT start1, UINT count1, UINT start2, UINT count2) {
    const auto [first, second] = BothSides(*this, {start1, start1 + count1}, {start2, start2 + count2});
    SpreadToPartners(first, bits);
    SpreadToPartners(second, bits);
    SpreadToPartners(first, bits);
    for (UINT object : second.range.Indexes()) {
        if (!second.links.HasAll(object, bits)) continue;
        second.MarkPartners(object, bits);
        for (UINT partner : second.links.Partners(object)) first.MarkPartners(partner, bits);
    }
}

void CVoteSync::CloseLink(UINT start1, UINT end1, UINT start2, UINT end2) {
    const auto [first, second] = BothSides(*this, {start1, end1}, {start2, end2});
    for (UINT object = start1; object < end1;) {
        if (!first.links.HasAny(object, DIFF_ANY_ORDER)) {
            ++object;
            continue;
        }
        // An unlinked object can be out of order too, having been passed on the way to a crossing
        // link, so the partner group starts at the first link from here on.
        const std::span<const UINT> remainingLinks = first.links.Partners(object, end1 + 1 - object);
        if (remainingLinks.empty()) return;

        const OrderGroup group(first, object);
        const OrderGroup partnerGroup(second, remainingLinks.front());
        // If objects 3 and 4 are each linked to both 7 and 8, the links cross. Yet the groups 3-4
        // and 7-8 link only into each other, and with equal text their marks are dropped.
        if (AreSameReading(group, partnerGroup)) {
            // Where just one group ends a word, DIFF_WORDEND stays and is widened to a merge
            // afterwards.
            const bool endAlike = group.Last().EndsWord() == partnerGroup.Last().EndsWord();
            const differin_t cleared = DIFF_TEXT | DIFF_ANY_ORDER | (endAlike ? DIFF_WORDEND : DIFF_NONE);
            group.Unmark(cleared);
            partnerGroup.Unmark(cleared);
        }
        object = group.End();
    }
}
