/*
 * Grows one side's set of fragment positions by following alignment links from the other side.
 * connectFragments handles one partner fragment and may add a position again, and ConnectTo runs
 * it for a whole group and then drops the repeats.
 */
#include "voting/ordering/group.h"

namespace tav {

// Needs no sorted members: with 7, 3, 5, 4 the run around 4 is 3 to 5. Position -1 turns into the
// largest UINT, which is no member, so the search stops at 0.
PositionRun FragmentGroup::RunAround(int position) const {
    PositionRun run{position, position};
    while (Has(run.first - 1)) --run.first;
    while (Has(run.last + 1)) ++run.last;
    return run;
}

CVRect FragmentGroup::Box() const {
    // An empty group returns this starting value.
    CVRect bounds = CVRect::Nothing();
    for (const CFragment& fragment : Fragments()) Enclose(bounds, fragment.box);
    return bounds;
}

void FragmentGroup::Settle(FragmentState state) const {
    for (CFragment& fragment : Fragments()) fragment.Settle(state);
}

bool FragmentGroup::connectFragments(const CFragment& other) {
    const auto liesInOther = [&](UINT partner) { return other.Objects().Contains(partner); };
    for (int position = side.Count() - 1; position >= 0; --position) {
        const CFragment& fragment = side[position];
        if (std::ranges::any_of(side.links.Partners(fragment.first, fragment.count), liesInOther))
            members.Add(position);
    }
    return !members.IsEmpty();
}

bool FragmentGroup::ConnectTo(const FragmentGroup& other) {
    const int sizeBefore = Size();
    for (const CFragment& fragment : other.Fragments() | std::views::reverse) connectFragments(fragment);
    // Must come before sizes are compared: members 4, joined by 4 and 3, would count as three but
    // are 4 and 3.
    RemoveDuplicates(members);
    return Size() > sizeBefore;
}

}  // namespace tav
