// The link expert's decision: component by component, the fragment that is out of place is moved.
#include <tav/vote_link_expert.hpp>

#include "platform/stop.h"
#include "voting/ordering/breaks.h"
#include "voting/ordering/initials.h"
#include "voting/ordering/partners.h"
#include "voting/ordering/placement.h"
#include "voting/ordering/readings.h"
#include "voting/ordering/verdict.h"

using namespace tav;

namespace {

/// The fragments of both sides that are tied, however indirectly, to a seed.
class Component {
public:
    // The two groups pull in each other's partners by turns until one of them gains nothing. A
    // seed without any tie is marked undecided, so that NextSeed does not pick it again.
    Component(LinkPart& part, CFragment& seed) : first_(part.first), second_(part.second) {
        if (!second_.connectFragments(seed)) seed.state = FRAG_UNDECIDED;
        while (first_.ConnectTo(second_) && second_.ConnectTo(first_)) {
        }
    }

    // The order of the tests matters, since the first that applies settles the component. Special
    // cases that name the fragment to move come before the general choice of a pair.
    void Order() {
        if (IsOneSided()) return Settle(FRAG_KEPT);
        if (isAccentOmission(first_, second_)) return Move(second_);
        if (isAccentOmission(second_, first_)) return Move(first_);
        if (FragmentGroup* initial = FindInitial(first_, second_)) return Move(Other(*initial), true);
        // Tested again because FindInitial may change both groups, and ChoosePair reads the first
        // member of each.
        if (IsOneSided()) return Settle(FRAG_KEPT);

        if (!ChoosePair()) return;
        if (!IsPairOpen()) return Settle(FRAG_KEPT);
        if (FragmentGroup* misplaced = FindMisplaced(first_, second_)) return Move(*misplaced);
        halfoverstep(first_, second_);
        Settle(FRAG_UNDECIDED);
    }

private:
    // Told apart by address, so the argument must be one of the two members and not a copy.
    FragmentGroup& Other(const FragmentGroup& group) { return &group == &first_ ? second_ : first_; }
    bool IsOneSided() const { return first_.members.IsEmpty() || second_.members.IsEmpty(); }
    bool IsPairOpen() const { return first_.Chosen().IsOpen() && second_.Chosen().IsOpen(); }

    void Settle(FragmentState state) {
        first_.Settle(state);
        second_.Settle(state);
    }

    /// Chooses a fragment on each side. False when the component has been settled instead.
    bool ChoosePair() {
        // Several fragments against several give no single pair to compare, so none is moved.
        if (first_.Size() > 1 && second_.Size() > 1) {
            deleteBigOverlappingFragments(first_);
            deleteBigOverlappingFragments(second_);
            Settle(FRAG_UNDECIDED);
            return false;
        }
        first_.chosen = first_.members[0];
        second_.chosen = second_.members[0];
        if (first_.Size() == second_.Size()) return true;

        // Exactly one side has a single fragment here; its partner is sought among the several of
        // the other.
        FragmentGroup& single = first_.Size() == 1 ? first_ : second_;
        if (!searchPartnerFragment(single, Other(single))) return false;
        concentrateFragments(single.Chosen(), Other(single));
        return true;
    }

    void Move(FragmentGroup& movers, bool referenceIsInitial = false) {
        // Read before Settle, which closes the fragments. Those that were decided earlier are not
        // placed a second time.
        const bool open = IsPairOpen();
        Settle(FRAG_KEPT);
        if (open) PlaceFragment(movers, Other(movers), referenceIsInitial);
    }

    FragmentGroup first_;
    FragmentGroup second_;
};

// The pointer goes into the fragment vector, so an insertion or a move can make it stale.
// OrderFragments asks for a new one in each round.
CFragment* NextSeed(LinkSide& side) {
    const auto seed = std::ranges::find_if(side.fragments, [&](const CFragment& fragment) {
        return (fragment.diff & DIFF_ORDER) && fragment.IsOpen() &&
               !side.links.Partners(fragment.first, fragment.count).empty();
    });
    return seed == side.fragments.end() ? nullptr : &*seed;
}

auto OpenCount(const LinkSide& side) { return std::ranges::count_if(side.fragments, &CFragment::IsOpen); }

// Undecided fragments do not count, as nothing was concluded about them.
bool HasDecisions(const LinkSide& side) {
    return std::ranges::any_of(side.fragments, [](const CFragment& fragment) {
        return !fragment.IsOpen() && fragment.state != FRAG_UNDECIDED;
    });
}

}  // namespace

void CLinkExp::CollectFragments() {
    part_->first.collectLinkFragmentsP();
    part_->second.collectLinkFragmentsP();
}

void CLinkExp::OrderFragments() {
    LinkPart& part = *part_;
    const auto sides = {&part.first, &part.second};
    // Initials are placed first, while the list is still in the order in which it was collected.
    puzzleInitials(part);
    for (LinkSide* side : sides) deleteSameFragments(*side);

    while (CFragment* seed = NextSeed(part.first)) {
        // A stop leaves through the constructor of CVLinkExpert before the expert is added, so a
        // half-ordered one does not reach the cache.
        ThrowIfStopped();
        const auto openBefore = OpenCount(part.first);
        // The component before may have moved fragments, so the lines are worked out anew for each
        // one.
        for (LinkSide* side : sides) side->calculateLinesfromFragments();
        Component(part, *seed).Order();
        // Only one-sided links can leave a seed out of its own component.
        if (OpenCount(part.first) == openBefore) throw VOTE_FUNCTION_ERR;
    }

    // One decision on either side brings corrections to both, line ends before word ends. The
    // deleted fragments below are adjusted in any case.
    if (HasDecisions(part.first) || HasDecisions(part.second)) {
        for (LinkSide* side : sides) correctLineEnds(*side);
        for (LinkSide* side : sides) correctWordEnds(*side);
    }
    for (LinkSide* side : sides) adjustDeletedFragments(*side);
}
