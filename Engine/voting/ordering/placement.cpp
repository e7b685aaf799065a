/*
 * Puts a fragment where the other side's order wants it. Run finds the position after which the
 * mover belongs, moves it there or puts in a copy of the reference, and then mends the breaks
 * around the result. For an initial, PrepareInitial must go first, since it decides whether the
 * mover is dropped and whether a copy is made. Positions in the movers' list shift once it
 * changes, so `moveFragment` and `InsertInitial` hand back the new ones.
 */
#include "voting/ordering/placement.h"

#include "voting/ordering/characters.h"

namespace tav {
namespace {

constexpr int kInitialCoveredPercent = 80;
constexpr int kInitialSidePercent = 70;
constexpr int kGarbledInitialPercent = 55;
constexpr UINT kFewestLettersOfWord = 4;
constexpr int kWordGapInHeights = 2;

// ---- Finding the place ----

/// The mover's fragment that answers to an object of the reference side.
int PositionOfPartner(const LinkSide& movers, const LinkSide& references, UINT object) {
    // Partners are taken as runs of consecutive numbers, each judged by its last object: partners
    // 4, 5 and 9 lead to tests of 5 and 9. The search stops at the first that touches the object
    // and is at kFront or in a fragment not discarded; failing that, the last one that touched it
    // counts, and 0 if none did.
    const std::span<const UINT> partners = references.links.Partners(object);
    int position = 0;
    for (size_t i = 0; i < partners.size(); ++i) {
        const bool endsRun = i + 1 == partners.size() || partners[i + 1] != partners[i] + 1;
        if (!endsRun || !references.result[object].Rect().Meets(movers.result[partners[i]])) continue;
        position = movers.PositionHolding(partners[i]);
        if (position == kFront || !movers[position].IsDiscarded()) break;
    }
    return position;
}

int PositionStartingAt(const LinkSide& side, UINT object) {
    int position = side.Count() - 1;
    while (position > kFront && side[position].first != object) --position;
    return position;
}

/// The fragment at `place` is out of order itself, so the boxes of its line have the last word.
int PlaceWithinLine(const LinkSide& side, int place, const CVRect& box, const CFragment& reference) {
    if (reference.StartsLine() || box.left >= side[place].box.left) {
        const auto comesBefore = [&](const CFragment& next) {
            return !next.StartsLine() && next.box.right < box.right;
        };
        while (!reference.EndsLine() && place + 1 < side.Count() && comesBefore(side[place + 1])) ++place;
        return place;
    }
    // Leftwards, at least one step is due. With fragments 3, 4 and 5 of a line at left edges 10,
    // 40 and 70, place 5 and a box at 30, the walk stops at 3, so the box goes between 3 and 4.
    do {
        --place;
    } while (place > kFront && !side[place + 1].StartsLine() && side[place].box.left > box.left);
    return place;
}

/// The position after which a fragment with this box belongs. The reference does not begin its result.
int searchFragmentPlace(const LinkSide& movers, const CVRect& box, const LinkSide& references,
                        const CFragment& reference) {
    const UINT before = reference.first - 1;
    UINT anchor = before;
    while (anchor > 0 && !references.HasPartners(anchor)) --anchor;
    // Behind an unpaired line the anchor lies further back and says little about the place, so the
    // movers' fragment that starts with the reference's own first partner is used instead. The
    // count covers the objects after the anchor: anchor 9 and `before` 12 ask about 10 to 12.
    const bool followsUnpairedLine = !references.HasPartners(before) && references.result[before].EndsLine() &&
                                     !(references.links.GetDiff(anchor + 1, before - anchor) & DIFF_ANY_ORDER);

    int place = followsUnpairedLine ? PositionStartingAt(movers, *references.links.GetFirstItem(reference.first))
                                    : PositionOfPartner(movers, references, anchor);
    // PlaceWithinLine reads `side[place]`, so kFront must not reach it.
    if (place != kFront && references.links.HasAny(anchor, DIFF_ORDER)) {
        place = PlaceWithinLine(movers, place, box, reference);
    }
    return SkipUnpairedAbove(movers, place, box, box.left);
}

/// Moves the members around the chosen one to just after `target`, with the judged fragments that go on from them in
/// their line. Returns where those members now are.
PositionRun moveFragment(FragmentGroup& movers, int target) {
    LinkSide& side = movers.side;
    PositionRun run = movers.RunAround(movers.chosen);
    // A target inside the run cannot move along with it: a run of 3 to 6 with target 5 shrinks to
    // 3 and 4, which then go behind 5.
    if (target > run.first && target <= run.last) run.last = target - 1;

    const auto goesAlong = [&](int position) {
        const CFragment& fragment = side[position];
        return !fragment.IsOpen() && fragment.state != FRAG_HYPHEN && !fragment.StartsLine() &&
               fragment.box.left >= side[position - 1].box.left;
    };
    const int limit = run.first <= target ? target + 1 : side.Count();
    int end = run.last + 1;
    while (end < limit && goesAlong(end)) ++end;

    const int first = side.MoveAfter(run.first, end - run.first, target);
    // The fragments taken along are left out of the result, so the caller mends the seam right
    // behind the members.
    return {first, first + run.Count() - 1};
}

/// The break that the boxes of two neighbours ask for.
UINT BreakBetween(const CFragment& earlier, const CFragment& later) {
    if (JumpsBack(earlier.box, later.box)) return VOTE_MARK_LINE_END;
    // Heights of 20 and 30 allow a gap of 60; at 61 a new word begins.
    const bool apart = GapAfter(earlier.box, later.box) > kWordGapInHeights * TallerHeight(earlier.box, later.box);
    return apart ? VOTE_MARK_WORD_END : 0;
}

/// Whether a box covers an initial in both directions, as judged by `suffices`.
bool FillsInitial(const CVRect& box, const CVRect& initial, bool (*suffices)(Extent, Extent, int)) {
    const CVRect common = CommonBox(box, initial);
    return suffices(WidthOf(common), WidthOf(initial), kInitialSidePercent) &&
           suffices(HeightOf(common), HeightOf(initial), kInitialSidePercent);
}

class Placement {
public:
    Placement(FragmentGroup& movers, FragmentGroup& references)
        : movers_(movers),
          references_(references),
          side_(movers.side),
          reference_(references.Chosen()),
          breakBefore_(reference_.flagsBefore),
          breakAfter_(reference_.flagsLast) {}

    void PrepareInitial() {
        if (!MoversReadInitial()) DecideOnCopy();
        GatherInitialsNeighbour();
    }

    void Run() {
        int target = kFront;
        if (reference_.first > 0) {
            const CVRect box = moverDropped_ ? reference_.box : movers_.Chosen().box;
            target = searchFragmentPlace(side_, box, references_.side, reference_);
            if (!references_.side.HasPartners(reference_.first - 1)) breakBefore_ |= VOTE_MARK_WORD_END;
        }

        std::vector<UINT> memberStarts;
        for (const CFragment& member : movers_.Fragments()) memberStarts.push_back(member.first);
        const bool moves = !moverDropped_ && target + 1 != movers_.chosen && target != movers_.chosen;
        PositionRun run = moves ? moveFragment(movers_, target) : PositionRun{movers_.chosen, movers_.chosen};
        if (copiesInitial_) run = InsertInitial(run, target);

        MendFrontSeam(run.first);
        // If another member comes right behind the moved run, that seam lies within the group and
        // is left alone. Fragments without objects of their own are not compared, since the
        // `first` of an inserted copy merely marks a place.
        const bool memberFollows = run.last + 1 < side_.Count() && side_[run.last + 1].count > 0 &&
                                   std::ranges::count(memberStarts, side_[run.last + 1].first);
        if (!(moves && memberFollows)) MendBackSeam(run.last);
    }

private:
    // ---- Initials ----

    bool MoversReadInitial() const {
        const CFragment* reading = &movers_.Chosen();
        for (const CFragment& member : movers_.Fragments()) {
            if (CoversArea(member.box, reference_.box, kInitialCoveredPercent)) reading = &member;
        }
        return FillsInitial(reading->box, reference_.box, ReachesPercent);
    }

    bool MoversAreDebris() const {
        Extent area = 0;
        for (const CFragment& member : movers_.Fragments()) area += AreaOf(member.box);
        const auto isMarks = [&](const CFragment& member) { return isPunctuationOnly(side_.Text(member)); };
        // Pieces of a garbled initial add up: against an area of 10000, members of 5600 in all are
        // debris. Where members overlap, the shared area counts twice.
        return std::ranges::all_of(movers_.Fragments(), isMarks) ||
               ExceedsPercent(area, AreaOf(reference_.box), kGarbledInitialPercent);
    }

    /// Whether the movers are more than a sliver of the initial.
    bool MoversAreWide() const {
        const CVRect bounds = movers_.Box();
        const Extent inside = WidthOf(CommonBox(bounds, reference_.box));
        // The part inside the initial or the part beyond it must exceed a third of the initial's
        // width. For a width of 90, bounds of 51 with 20 inside leave 31 outside, and 93 > 90
        // suffices.
        return inside > 0 && 3 * std::max(inside, WidthOf(bounds) - inside) > WidthOf(reference_.box);
    }

    void DecideOnCopy() {
        const bool debris = MoversAreDebris();
        if (debris) {
            for (CFragment& member : movers_.Fragments()) member.state = FRAG_DELETED;
        }
        const auto isOtherReading = [&](const CFragment& member) {
            return &member != &movers_.Chosen() && FillsInitial(member.box, reference_.box, ExceedsPercent);
        };
        // A wide mover that is not debris keeps its state and its place while the copy goes to the
        // target. A narrow one is moved and the copy joins it, unless another member already reads
        // the initial.
        moverDropped_ = debris || MoversAreWide();
        copiesInitial_ = moverDropped_ || std::ranges::none_of(movers_.Fragments(), isOtherReading);
    }

    bool ContinuesGoodWord(const CFragment& fragment) const {
        const LinkSide& side = references_.side;
        const ObjectRange before{side.WordOf(fragment).first, fragment.first};
        return side.LetterCount(fragment.Objects()) == side.Text(fragment).size() &&
               side.LetterCount(before) >= kFewestLettersOfWord && side.IsGoodWord(before);
    }

    /// On the initial's own side, a fragment that clips it is put right beside it.
    void GatherInitialsNeighbour() {
        LinkSide& side = references_.side;
        for (int position : references_.members | std::views::reverse) {
            const CVRect box = side[position].box;
            const bool clipsIt = box.Meets(reference_.box) && !FillsInitial(box, reference_.box, ReachesPercent);
            if (position == references_.chosen || !clipsIt || ContinuesGoodWord(side[position])) continue;

            // Fragment and box are copied out before the erasure, which shifts the list: with the
            // initial at 6 and the neighbour at 4, the initial is then at 5. At most one neighbour
            // is moved, since the group's positions no longer hold afterwards.
            CFragment neighbour = side[position];
            side.fragments.erase(side.fragments.begin() + position);
            const int initial = references_.chosen - (position < references_.chosen);
            const bool goesBefore = LeftEdgesAreCloser(reference_.box, box, box);
            if (goesBefore) {
                // The neighbour takes over the initial's outer break and the seam between the two
                // is cleared, so that they read as one word.
                neighbour.flagsBefore = breakBefore_;
                SetBreak(neighbour, side[initial], 0);
            } else {
                neighbour.flagsLast = breakAfter_;
                SetBreak(side[initial], neighbour, 0);
            }
            // Mending the seam may change the initial's flags, so the copy is renewed, and this
            // happens before the insertion can shift its position.
            reference_ = side[initial];
            side.Insert(goesBefore ? initial : initial + 1, neighbour);
            return;
        }
    }

    /// Returns the run together with the copy.
    PositionRun InsertInitial(PositionRun run, int target) {
        // The copy is filed behind the last partner before the reference, at 15 for a last partner
        // of 14, or at 0 if there is none. Its content is named by the source range on the
        // reference side.
        const std::optional<UINT> predecessor = references_.side.LastPartnerBefore(reference_.first);
        const CFragment copy{.box = reference_.box,
                             .first = predecessor ? *predecessor + 1 : 0,
                             .srcFirst = reference_.first,
                             .srcCount = reference_.count,
                             .state = FRAG_INSERTED};
        if (moverDropped_) {
            side_.Insert(target + 1, copy);
            return {target + 1, target + 1};
        }
        // The copy joins the run at one end, and clearing the member's outer break there keeps
        // both in one word.
        if (LeftEdgesAreCloser(copy.box, side_[run.first].box, side_[run.last].box)) {
            side_[run.last].flagsLast = 0;
            side_.Insert(run.last + 1, copy);
        } else {
            side_[run.first].flagsBefore = 0;
            side_.Insert(run.first, copy);
        }
        return {run.first, run.last + 1};
    }

    // ---- Seams ----

    void MendFrontSeam(int first) {
        side_[first].flagsBefore = breakBefore_;
        if (first == 0) return;
        SetBreak(side_[first - 1], side_[first], breakBefore_ | BreakBetween(side_[first - 1], side_[first]));
    }

    void MendBackSeam(int last) {
        side_[last].flagsLast = breakAfter_;
        if (last + 1 == side_.Count()) return;
        SetBreak(side_[last], side_[last + 1], breakAfter_ | BreakBetween(side_[last], side_[last + 1]));
    }

    FragmentGroup& movers_;
    FragmentGroup& references_;
    LinkSide& side_;       ///< of the movers
    CFragment reference_;  ///< a copy, since its list may change
    // The reference's breaks. The mover's own belong to the place that it leaves, and would cut up the word it joins.
    UINT breakBefore_;
    UINT breakAfter_;
    bool copiesInitial_ = false;
    bool moverDropped_ = false;  ///< the copy is placed in its stead
};

}  // namespace

void PlaceFragment(FragmentGroup& movers, FragmentGroup& references, bool referenceIsInitial) {
    Placement placement(movers, references);
    if (referenceIsInitial) placement.PrepareInitial();
    placement.Run();
}

int SkipUnpairedAbove(const LinkSide& side, int place, const CVRect& box, Extent leftLimit) {
    const auto isSkipped = [&](const CFragment& next) {
        // A fragment that just touches the top of the box still counts as above it. `place` may be
        // kFront, as reading begins at the position after it.
        return (next.diff & DIFF_MISSING) && next.box.bottom <= box.top && next.box.left < leftLimit;
    };
    while (place + 1 < side.Count() && isSkipped(side[place + 1])) ++place;
    return place;
}

}  // namespace tav
