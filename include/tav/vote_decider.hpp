// The decider makes one result of two or three aligned ones. It runs the agents in a fixed order, applies what they
// propose, and keeps the alignment up to date in between.
#pragma once

#include <tav/vote_agent.hpp>
#include <tav/vote_suggestions.hpp>
#include <tav/vote_sync.hpp>

class CVAgentManager;

class TAV_API CVSuperior {
public:
    virtual ~CVSuperior() = default;

    /// Fills `result` with the voted text. `third` may be null. A few rules correct marks, boxes or codes in the given
    /// results themselves.
    virtual void Conduct_A(CVoteRes& result, CVAgentManager& manager, CVSynchManager& alignments, const CVoteRes* first,
                           const CVoteRes* second, const CVoteRes* third) = 0;
    /// Makes `result` a copy of the agent's first result, which it must not be, with the proposals applied in their
    /// order. Returns true; throws VOTE_ARRAYINDEX_INVALID for a proposal about objects that do not exist.
    virtual bool CreateNewRes(CVoteAgent* agent, CVoteRes* result) = 0;
    virtual void Free() = 0;
    /// The merged proposals of the quotes agent and the spell agent in the last vote.
    virtual const CVoteAgent& GetDecisions() const = 0;
    virtual void SetImage(HIMG image) = 0;
    virtual void SetCheck(void* check) = 0;
    /// Replaces the spell expert's page dictionary; null only empties it.
    virtual bool setAdaptiveDict(CVArray<ADWORD>* words) = 0;

    /// Aligns two results that the agents' applied proposals have made of those of `old`, taking over the links of
    /// what has not changed. Either agent may be null; the second ran with the results exchanged. False, with `sync`
    /// untouched, when an agent ran on other results.
    static bool QSynchronize(CVoteSync& sync, const CVoteRes& first, const CVoteRes& second, const CVoteSync& old,
                             const CVoteAgent* firstAgent, const CVoteAgent* secondAgent = nullptr);

private:
    class WorkList;

    /// Whether an applied proposal that changes something lies inside a run of the old result.
    static bool IsAgentRepaire(const CVoteAgent& agent, UINT start, UINT length);
    /// Moves a run of the old result to its place in the new one. Returns its old length, with what proposals reach
    /// beyond its end.
    static UINT CalcAgentRepaireNewPlace(const CVoteAgent& agent, UINT& start, UINT& length);
};

class TAV_API CSuperior : public CVSuperior {
public:
    /// Holds the merge of two agents' proposals.
    class TAV_API CVoting : public CVoteAgent {
    public:
        CVoting() : CVoteAgent("Decider.superior") {}
        bool DoAgent(CVSynchManager&, CVoteRes*, CVoteRes*, CVoteRes*) override { return true; }
        /// `a` wins where the two overlap. Returns true.
        bool DoDecide_A(const CVoteAgent& a, const CVoteAgent& b);
    };

    /// Where both engines read the same characters, and the second has more boxes for them, takes those.
    class TAV_API CPurgeSameLigas : public CVoteAgent {
    public:
        CPurgeSameLigas() : CVoteAgent("liga.purge") {}
        bool DoAgent(CVSynchManager&, CVoteRes*, CVoteRes*, CVoteRes*) override { return true; }
        /// Adds the proposals for the alignment's first result.
        void purge(const CVoteSync* sync);
    };

    void Conduct_A(CVoteRes& result, CVAgentManager& manager, CVSynchManager& alignments, const CVoteRes* first,
                   const CVoteRes* second, const CVoteRes* third) override;
    bool CreateNewRes(CVoteAgent* agent, CVoteRes* result) override;
    void Free() override;
    const CVoteAgent& GetDecisions() const override { return decisions_; }
    void SetImage(HIMG image) override { image_ = image; }
    void SetCheck(void* check) override { check_ = check; }
    bool setAdaptiveDict(CVArray<ADWORD>* words) override;

private:
    CVoting decisions_;
    CPurgeSameLigas purge_;
    // Only kept: the agents take both from the results.
    HIMG image_ = nullptr;
    void* check_ = nullptr;
};

extern "C" {

/// Null when memory runs out.
TAV_API CVSuperior* CreateSuperior();
TAV_API void DestroySuperior(CVSuperior* decider);
}
