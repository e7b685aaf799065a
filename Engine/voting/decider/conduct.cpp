// The order in which the agents have their say.
#include <list>
#include <tav/vote_agent_manager.hpp>
#include <tav/vote_experts.hpp>

#include "platform/stop.h"

namespace {

CVoteAgent* AgentNamed(const CVAgentManager& manager, const char* name) {
    const UINT index = manager.Find(name);
    // Find answers an unknown name with VOTE_NO_INDEX, which the range test turns into a null
    // pointer.
    return index < manager.GetNum() ? &manager[index] : nullptr;
}

/// The first and the second result as the agents change them step by step, with their alignment.
class Ballot {
public:
    Ballot(CVSuperior& decider, CVSynchManager& alignments, const CVoteRes* first, const CVoteRes* second,
           const CVoteRes* third)
        : decider_(decider),
          alignments_(alignments),
          given_{const_cast<CVoteRes*>(first), const_cast<CVoteRes*>(second), const_cast<CVoteRes*>(third)} {
        // The steps below take side 0 to be `first`. If the existing alignment has the two results
        // the other way round, one in the right order is made and handed to the alignments.
        if (Sync().SideOf(first) == VOTE_SIDE_FIRST) return;
        auto turned = std::make_unique<CVoteSync>();
        turned->MakeDifferences(first, second, nullptr, nullptr);
        alignments.linkSynch(turned.release());
    }

    /// The alignments know results by their addresses, so none may outlast its results.
    ~Ballot() {
        // Runs before `made_` is destroyed, so the addresses are still valid. Alignments between
        // two given results are left in place.
        for (const CVoteRes& result : made_) {
            for (const CVoteRes* other : given_) ForgetAlignment(&result, other);
            for (const CVoteRes& other : made_) ForgetAlignment(&result, &other);
        }
    }

    const CVoteRes& First() const { return *first_; }
    const CVoteSync& Sync() const { return alignments_.getSynch(first_, second_); }

    void PurgeLigatures(CSuperior::CPurgeSameLigas& agent) {
        agent.Free();
        agent.SetResults(first_, second_, nullptr);
        agent.purge(&Sync());
        // Only the first result is changed; the second goes on under its old address.
        MoveOn(Applied(agent), second_, &agent, nullptr);
    }

    /// Each result is mended by the other as it was before.
    void MendBoth(CVoteAgent& agent) {
        Run(agent);
        CVoteRes* const mendedFirst = Applied(agent);
        // The next run frees the agent's proposals, but MoveOn needs those for both sides, hence
        // the copy.
        const CVoteAgent forFirst(agent);
        // `first_` still points to the result before mending, because MoveOn comes last. The
        // second result takes the agent's first place here, since proposals apply to that one.
        Run(agent, second_, first_);
        MoveOn(mendedFirst, Applied(agent), &forFirst, &agent);
    }

    void Run(CVoteAgent& agent) const { Run(agent, first_, second_); }

private:
    void Run(CVoteAgent& agent, CVoteRes* own, CVoteRes* other) const {
        tav::ThrowIfStopped();
        agent.Free();
        agent.DoAgent(alignments_, own, other, given_[2]);
    }

    CVoteRes* Applied(CVoteAgent& agent) {
        // Without proposals no copy is made. The unchanged address tells MoveOn that nothing
        // happened on this side.
        if (agent.GetObjNum() == 0) return agent.GetFirst();
        decider_.CreateNewRes(&agent, &made_.emplace_back());
        return &made_.back();
    }

    void MoveOn(CVoteRes* first, CVoteRes* second, const CVoteAgent* firstAgent, const CVoteAgent* secondAgent) {
        if (first == first_ && second == second_) return;
        auto sync = std::make_unique<CVoteSync>();
        // Sync() looks up the alignment of the old pair, so this has to come before the two
        // pointers are changed. If the call fails, the new alignment is discarded.
        if (CVSuperior::QSynchronize(*sync, *first, *second, Sync(), firstAgent, secondAgent)) {
            alignments_.linkSynch(sync.release());
        }
        first_ = first;
        second_ = second;
    }

    void ForgetAlignment(const CVoteRes* a, const CVoteRes* b) const {
        if (alignments_.isSynch(a, b)) delete alignments_.unlinkSynch(&alignments_.getSynch(a, b));
    }

    CVSuperior& decider_;
    CVSynchManager& alignments_;
    const std::array<CVoteRes*, 3> given_;
    // Initialised from `given_`, which therefore must be declared first.
    CVoteRes* first_ = given_[0];
    CVoteRes* second_ = given_[1];
    // A list, because adding to it leaves earlier results at their addresses, and both the
    // alignments and the pointers above rely on these.
    std::list<CVoteRes> made_;
};

}  // namespace

void CSuperior::Conduct_A(CVoteRes& result, CVAgentManager& manager, CVSynchManager& alignments, const CVoteRes* first,
                          const CVoteRes* second, const CVoteRes* third) {
    result.Free();
    Ballot ballot(*this, alignments, first, second, third);
    // Without a difference part there is nothing to vote on, and the first result is taken as it
    // is.
    if (ballot.Sync().VoteView().GetDiffPartNum() == 0) {
        result = *first;
        return;
    }

    manager.FreeExperts();
    ballot.PurgeLigatures(purge_);
    // The order counts: the second agent works on the results that the first has changed.
    for (const char* name : {"link.agent", "reject.agent"}) {
        if (CVoteAgent* agent = AgentNamed(manager, name)) ballot.MendBoth(*agent);
    }

    CVoteAgent* const quotes = AgentNamed(manager, "quotes.agent");
    CVoteAgent* const spell = AgentNamed(manager, "spell.agent");
    // Neither of these two runs changes the results, so both sets of proposals refer to the same
    // objects and can be merged.
    if (quotes) ballot.Run(*quotes);
    if (spell) ballot.Run(*spell);
    if (quotes && spell) {
        // The bit after those of the agents: with four of them 1 << 4, that is 16, so merged
        // decisions can be told from a single agent's.
        decisions_.SetAgentBit(1u << manager.GetNum());
        decisions_.DoDecide_A(*spell, *quotes);
        CreateNewRes(&decisions_, &result);
    } else if (quotes || spell) {
        CreateNewRes(quotes ? quotes : spell, &result);
    } else {
        result = ballot.First();
    }
}

bool CSuperior::CVoting::DoDecide_A(const CVoteAgent& a, const CVoteAgent& b) {
    // The merged proposals are applied to the results of `a`, so `b` must have run on the same
    // ones.
    SetResults(a.GetFirst(), a.GetSecond(), a.GetThird());
    SetDecision(kDecided);
    LMerge(b, a);
    return true;
}

void CSuperior::Free() {
    decisions_.Free();
    purge_.Free();
}

bool CSuperior::setAdaptiveDict(CVArray<ADWORD>* words) {
    CSpellExp& expert = CVExpertsHolder::GetExperts().spell;
    if (!expert.initAdaptiveDict()) return false;
    // Words go in from last to first. A null list leaves the dictionary as initialised and counts
    // as success; the first word refused ends the loop, with those before it already added.
    for (UINT index = words ? words->GetSize() : 0; index-- > 0;) {
        const ADWORD& word = (*words)[index];
        if (!expert.add2AdaptiveDict(word.length, word.text.data(), word.kind)) return false;
    }
    return true;
}

CVSuperior* CreateSuperior() { return new (std::nothrow) CSuperior; }

void DestroySuperior(CVSuperior* decider) { delete decider; }
