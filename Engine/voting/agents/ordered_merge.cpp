// Merging the proposals of an agent with those of one that ran on its outcome. The earlier agent's are moved into the
// positions of that outcome, merged there, and all are moved back.
#include <tav/vote_agent.hpp>

namespace {

using Entries = CVArray<CVAgentObj>;

bool IsEmptyRemoval(const CVAgentObj& proposal) {
    return proposal.count == 0 && proposal.sourceIndex == VOTE_NO_INDEX && proposal.sourceCount == 0 &&
           !proposal.HasText();
}

/// Beyond every position that the entries name, before or after they are applied.
size_t Reach(const CVoteAgent& agent) {
    size_t reach = 0;
    for (const Entries* entries : {&agent.GetAgentArray(), &agent.GetDNArray()}) {
        for (const CVAgentObj& entry : *entries) {
            reach = std::max(reach, size_t{entry.position} + std::max(entry.count, entry.NewCount()));
        }
    }
    return reach;
}

/// Positions before and after an agent's proposals are applied.
class PositionMap {
public:
    PositionMap(const Entries& proposals, size_t reach);

    void MoveForward(CVAgentObj& proposal);
    void MoveUndecidedForward(CVAgentObj& entry) const;
    void MoveBack(CVAgentObj& proposal);
    void MoveUndecidedBack(CVAgentObj& entry) const;
    /// Gives a removal that shrank to a point the removed objects that no other proposal has taken in.
    void RestoreRemoval(CVAgentObj& proposal);

private:
    int64_t ShiftOf(const CVAgentObj& proposal) const;
    UINT Before(int64_t position) const { return inverse_[std::clamp<int64_t>(position, 0, inverse_.size() - 1)]; }
    void SetBefore(int64_t position, UINT before) {
        if (position >= 0 && position < std::ssize(inverse_)) inverse_[position] = before;
    }

    std::vector<int64_t> shift_;  ///< for each position before
    std::vector<bool> removed_;
    std::vector<UINT> inverse_;  ///< for each position after; 0 among inserted objects until they are moved
};

PositionMap::PositionMap(const Entries& proposals, size_t reach) {
    for (const CVAgentObj& proposal : proposals) reach += std::max(proposal.count, proposal.NewCount());
    shift_.resize(reach + 1);
    removed_.resize(reach + 1);
    inverse_.resize(reach + 1);
    for (const CVAgentObj& proposal : proposals) {
        if (proposal.IsMark()) continue;
        const int64_t growth = int64_t{proposal.NewCount()} - proposal.count;
        for (size_t position = proposal.End(); position <= reach; ++position) shift_[position] += growth;
        if (proposal.NewCount() == 0) std::fill_n(removed_.begin() + proposal.position, proposal.count, true);
    }
    for (UINT position = 0; position <= reach; ++position) SetBefore(position + shift_[position], position);
}

int64_t PositionMap::ShiftOf(const CVAgentObj& proposal) const {
    const UINT position = proposal.position;
    int64_t shift = shift_[position];
    if (proposal.count > 0) return shift;
    if (position == 0) return 0;
    if (proposal.NewCount() == 0) return shift;
    // An insertion goes before those at the same point that are placed already.
    while (shift > shift_[position - 1] && Before(position + shift - 1) != 0) --shift;
    return shift - proposal.NewCount();
}

void PositionMap::MoveForward(CVAgentObj& proposal) {
    const int64_t start = std::max<int64_t>(proposal.position + ShiftOf(proposal), 0);
    const UINT newCount = proposal.NewCount();
    if (newCount >= proposal.count) {
        const UINT added = newCount - proposal.count;
        for (UINT i = 0; i <= newCount; ++i) SetBefore(start + i, proposal.position + (i < added ? 0 : i - added));
    }
    proposal.position = static_cast<UINT>(start);
    if (!proposal.IsMark()) proposal.count = newCount;
}

void PositionMap::MoveUndecidedForward(CVAgentObj& entry) const {
    const int64_t start = std::max<int64_t>(entry.position + shift_[entry.position], 0);
    entry.count = static_cast<UINT>(std::max(entry.End() + shift_[entry.End()], start) - start);
    entry.position = static_cast<UINT>(start);
}

void PositionMap::MoveUndecidedBack(CVAgentObj& entry) const {
    const UINT start = Before(entry.position);
    entry.count = std::max(Before(entry.End()), start) - start;
    entry.position = start;
}

void PositionMap::MoveBack(CVAgentObj& proposal) {
    if (IsEmptyRemoval(proposal)) return;
    if (proposal.count == 0) {
        if (proposal.position > 0) proposal.position = Before(proposal.position - 1) + 1;
        return;
    }
    MoveUndecidedBack(proposal);
    if (proposal.IsMark()) {
        // A mark replaces nothing, so the objects behind it stay with their removal.
        while (proposal.count > 0 && removed_[proposal.End() - 1]) --proposal.count;
    } else {
        std::fill_n(removed_.begin() + proposal.position, proposal.count, false);
    }
}

void PositionMap::RestoreRemoval(CVAgentObj& proposal) {
    proposal.position = Before(proposal.position);
    while (proposal.position > 0 && removed_[proposal.position - 1]) --proposal.position;
    for (; proposal.End() < removed_.size() && removed_[proposal.End()]; ++proposal.count) {
        removed_[proposal.End()] = false;
    }
}

template <class Predicate>
void RemoveIf(Entries& entries, Predicate drop) {
    entries.SetSize(std::remove_if(entries.begin(), entries.end(), drop) - entries.begin());
}

}  // namespace

void CVoteAgent::OrderedMerge(CVoteAgent a, const CVoteAgent& b) {
    PositionMap map(a.proposals_, std::max(Reach(a), Reach(b)));
    for (UINT index = a.GetObjNum(); index-- > 0;) map.MoveForward(a.proposals_[index]);
    for (CVAgentObj& entry : a.undecided_) map.MoveUndecidedForward(entry);

    // The changes of `b` win over the proposals of `a`, and those over the marks and undecided entries of `b`.
    CVoteAgent changes = b;
    for (CVAgentObj& proposal : changes.proposals_) proposal.fromThird = proposal.applied = false;
    CVoteAgent merged = changes;
    RemoveIf(changes.proposals_, [](const CVAgentObj& proposal) { return proposal.IsMark(); });
    RemoveIf(merged.proposals_, [](const CVAgentObj& proposal) { return !proposal.IsMark(); });
    changes.undecided_.RemoveAll();
    merged.changed_.Empty();
    a.agentBit_ = merged.agentBit_ = 0;
    a.LMerge(a, changes);
    merged.LMerge(merged, a);

    proposals_ = merged.proposals_;
    undecided_ = merged.undecided_;
    changed_ = merged.changed_;
    for (CVAgentObj& proposal : proposals_) map.MoveBack(proposal);
    for (CVAgentObj& proposal : proposals_) {
        if (IsEmptyRemoval(proposal)) map.RestoreRemoval(proposal);
    }
    for (CVAgentObj& entry : undecided_) map.MoveUndecidedBack(entry);
    RemoveIf(proposals_, IsEmptyRemoval);
    RemoveIf(undecided_, [](const CVAgentObj& entry) { return entry.count == 0; });
}
