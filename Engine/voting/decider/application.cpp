// Applying an agent's proposals to a result.
#include <tav/vote_decider.hpp>

#include "platform/stop.h"
#include "voting/alignment/object_range.h"

using namespace tav;

namespace {

constexpr size_t kLongestEngineName = 127;

/// Tells the result's history: "Reject(Link(Core))".
std::string EngineNameAfter(const CVoteAgent& agent) {
    // Without a dot, rfind returns npos and the whole name is kept; "link.agent" becomes "link".
    const std::string_view agentName = agent.GetAgentName() ? agent.GetAgentName() : "";
    const char* const engine = agent.GetFirst()->GetEngine();
    std::string name = std::string(agentName.substr(0, agentName.rfind('.'))) + '(' + (engine ? engine : "");
    // At most 126 characters stay before the closing bracket, 127 in all. A longer history loses
    // its end, inner brackets included.
    return name.substr(0, kLongestEngineName - 1) + ')';
}

/// One proposal at work on the result.
class Edit {
public:
    Edit(const CVoteAgent& agent, CVAgentObj& proposal, CVoteRes& result)
        : agent_(agent), proposal_(proposal), result_(result) {}

    /// `start` is where earlier proposals have moved this one's position to.
    void Apply(int64_t start) {
        proposal_.applied = false;
        // The mark belongs to the object in front of the position, so at position 0 there is
        // nothing to toggle. At the very end of the result it is the last object.
        if (proposal_.kind != 0 && start >= 1 && start <= result_.GetObjNum()) ToggleBefore(start);
        // The position is signed and wide, so one that earlier removals have pushed below zero is
        // caught here instead of wrapping round to a huge index.
        if (start < 0 || start + proposal_.count > result_.GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
        proposal_.applied = true;

        const ObjectRange range = {static_cast<UINT>(start), static_cast<UINT>(start + proposal_.count)};
        if (proposal_.IsMark()) {
            Sign(range);
        } else if (!proposal_.IsTextual()) {
            ReplaceByObjects(range);
        } else if (proposal_.HasText()) {
            ReplaceByText(range);
        } else {
            Remove(range);
        }
    }

private:
    void Sign(ObjectRange range) {
        for (CVoteObj& object : result_.Objects(range.first, range.Count())) object.agents |= proposal_.agentBits;
    }

    // Exclusive or: a mark that is set is cleared and a missing one is set. The objects on both
    // sides of the position are signed, at the end of the result just the one before it.
    void ToggleBefore(UINT position) {
        result_[position - 1].marks ^= proposal_.kind;
        Sign({position - 1, std::min(position + 1, result_.GetObjNum())});
        proposal_.applied = true;
    }

    /// The object that follows remembers which agents had changed the removed ones.
    void Remove(ObjectRange range) {
        if (range.IsEmpty()) return;
        // The agents are handed on before the removal shifts the indexes. At the end of the result
        // there is no object to take them.
        if (range.end < result_.GetObjNum()) {
            for (UINT object : range.Indexes()) result_[range.end].agents |= result_[object].agents;
        }
        result_.RemoveObjs(range.first, range.Count());
    }

    void ReplaceByObjects(ObjectRange range) {
        if (proposal_.sourceCount > 0) {
            const CVoteRes* const source = proposal_.fromThird ? agent_.GetThird() : agent_.GetSecond();
            if (!source) throw VOTE_POINTER_INVALID;
            // The new objects go in behind the old ones, which must still be there to pass on
            // their agents.
            result_.InsertObjs(range.end, *source, proposal_.sourceIndex, proposal_.sourceCount);
            Sign({range.end, range.end + proposal_.sourceCount});
        }
        // Object by object, the old ones pass their agents to what follows. If 3 and 4 give way to
        // a single new object at 5, that one takes the agents of 3, and its successor at 6 those
        // of 4. The minimum keeps this inside the result.
        for (UINT offset = 0; offset < std::min(range.Count(), result_.GetObjNum() - range.end); ++offset) {
            result_[range.end + offset].agents |= result_[range.first + offset].agents;
        }
        if (!range.IsEmpty()) result_.RemoveObjs(range.first, range.Count());
    }

    /// The objects that spell the start and the end of the text stay; the rest of the text becomes one object.
    void ReplaceByText(ObjectRange range) {
        const CVoteObj& model = proposal_.object;
        std::u16string_view text = agent_.TextOf(proposal_);
        CVoteObj fresh = model;
        fresh.SetMarks(VOTE_MARK_BORDERS, false);
        // If the objects spell "h", "a", "t" and the text is "hot", both ends match: only "a" is
        // changed and the remaining text is "o".
        const ObjectRange changed = WithoutMatchingEnds(range, text, fresh);
        if (!text.empty()) FitBox(fresh, changed, changed.Count() < range.Count());

        // Covers the whole range, matching ends included. The border marks are cleared throughout
        // because only the last object of the new text may carry them.
        for (CVoteObj& object : result_.Objects(range.first, range.Count())) {
            object.marks = (object.marks | model.marks) & ~VOTE_MARK_BORDERS;
            object.confidence = model.confidence;
        }
        Sign(range);
        if (!text.empty()) {
            result_.InsertObj(changed.end, fresh, text.data(), text.size());
            Sign({changed.end, changed.end + 1});
        }
        // The new object now stands right behind the changed ones, so Remove passes their agents
        // on to it.
        Remove(changed);
        // For range 5 to 8 with only object 6 changed, this gives 8 - 1 + 1 = 8, so object 7 gets
        // the borders. If nothing of the range is left, they go to the object before it, if there
        // is one.
        const UINT newEnd = range.end - changed.Count() + !text.empty();
        if (newEnd > 0) result_[newEnd - 1].marks |= model.marks & VOTE_MARK_BORDERS;
    }

    /// Takes what the objects at both ends spell off the text, and their room off the box of `fresh`.
    ObjectRange WithoutMatchingEnds(ObjectRange range, std::u16string_view& text, CVoteObj& fresh) const {
        for (; !range.IsEmpty() && text.starts_with(result_.Text(range.first)); ++range.first) {
            text.remove_prefix(result_.CodeCount(range.first));
            const UINT left = result_[range.first].Right();
            // The right edge stays, so the width has to be computed before `left` changes. A box
            // from 10 to 40 whose first letter ends at 18 becomes 18 to 40; it is never narrower
            // than 1.
            fresh.width = static_cast<WORD>(std::max(fresh.Right(), left + 1) - left);
            fresh.left = left;
        }
        for (; !range.IsEmpty() && text.ends_with(result_.Text(range.end - 1)); --range.end) {
            text.remove_suffix(result_.CodeCount(range.end - 1));
            fresh.width = static_cast<WORD>(std::max(fresh.left + 1, result_[range.end - 1].left) - fresh.left);
        }
        return range;
    }

    /// The box of the objects that go, or else the gap between those that stay.
    void FitBox(CVoteObj& fresh, ObjectRange changed, bool someStay) const {
        // The union covers just the objects that go. If it comes out as nothing, the box from the
        // proposal is kept.
        if (!changed.IsEmpty()) {
            CVRect box = CVRect::Nothing();
            for (UINT object : changed.Indexes()) box.Union(box, result_[object]);
            if (box != CVRect::Nothing()) fresh.SetRect(box);
        } else if (someStay && changed.first > 0 && changed.end < result_.GetObjNum()) {
            const CVoteObj& before = result_[changed.first - 1];
            const CVoteObj& after = result_[changed.end];
            // Across a line end, or where the neighbours touch or overlap, there is no gap to
            // fill, and the box stays as it is.
            if (before.EndsLine() || before.Right() >= after.left) return;
            fresh.SetRect(CVRect::FromEdges(before.Right(), std::min(before.top, after.top), after.left,
                                            std::max(before.Bottom(), after.Bottom())));
        }
    }

    const CVoteAgent& agent_;
    CVAgentObj& proposal_;
    CVoteRes& result_;
};

}  // namespace

bool CSuperior::CreateNewRes(CVoteAgent* agent, CVoteRes* result) {
    if (!agent || !agent->GetFirst() || !result) throw VOTE_POINTER_INVALID;
    *result = *agent->GetFirst();
    result->SetEngine(EngineNameAfter(*agent).c_str());
    CVArray<CVAgentObj>& proposals = agent->GetAgentArray();
    if (proposals.IsEmpty()) return true;

    // Proposals give their positions in the unchanged result; the shifts record how far earlier
    // ones have moved each of them.
    std::vector<int64_t> shifts(proposals.GetSize());
    for (UINT index = 0; index < proposals.GetSize(); ++index) {
        ThrowIfStopped();
        CVAgentObj& proposal = proposals[index];
        const int64_t countBefore = result->GetObjNum();
        Edit(*agent, proposal, *result).Apply(proposal.position + shifts[index]);
        const int64_t growth = result->GetObjNum() - countBefore;
        for (UINT later = index + 1; growth != 0 && later < proposals.GetSize(); ++later) {
            // Replacing two objects at 3 by one gives a growth of -1: a proposal at 7 is then
            // applied at 6, while one at 4 lies inside the replaced range and keeps its position.
            if (proposals[later].position >= proposal.End()) shifts[later] += growth;
        }
    }
    // The former last object may have been removed or replaced, so the line end is set again. An
    // empty result has no last object.
    if (result->GetObjNum() > 0) result->Objects().back().SetMarks(VOTE_MARK_LINE_END, true);
    return true;
}
