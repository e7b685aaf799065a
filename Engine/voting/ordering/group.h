// A component is a set of fragments of both sides that the alignment ties together. A FragmentGroup is one side's half.
#pragma once

#include "voting/ordering/link_side.h"

namespace tav {

using Positions = CVArray<UINT>;

/// Neighbouring positions of a list, both ends included.
struct PositionRun {
    int Count() const { return last - first + 1; }
    bool Contains(int position) const { return position >= first && position <= last; }

    int first = 0;
    int last = 0;
};

struct FragmentGroup {
    explicit FragmentGroup(LinkSide& owner) : side(owner) {}

    int Size() const { return static_cast<int>(members.GetSize()); }
    CFragment& Member(int index) const { return side[members[index]]; }
    auto Fragments() const {
        return members | std::views::transform([this](int position) -> CFragment& { return side[position]; });
    }
    CFragment& Chosen() const { return side[chosen]; }

    bool Has(int position) const { return std::ranges::count(members, static_cast<UINT>(position)) > 0; }
    void Sort() { std::ranges::sort(members); }
    /// The members next to each other in the list, around one of them.
    PositionRun RunAround(int position) const;
    bool IsOneRun() const { return Size() > 0 && RunAround(members[0]).Count() == Size(); }
    CVRect Box() const;
    /// Gives a state to the members that have none.
    void Settle(FragmentState state) const;

    /// Adds the fragments that are tied to one of the other side, the last first. Returns whether there are members.
    bool connectFragments(const CFragment& other);
    /// Does so for each member of the other side's group, and drops repeats. Returns whether the group has grown.
    bool ConnectTo(const FragmentGroup& other);

    LinkSide& side;
    Positions members{2};
    int chosen = 0;  ///< the position of the fragment that stands for the group
};

}  // namespace tav
