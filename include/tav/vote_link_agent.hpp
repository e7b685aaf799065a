// The link agent mends the reading order of its first result, where the link expert finds the second engine's better.
// It proposes to remove such a stretch, and to insert its objects again one by one.
#pragma once

#include <tav/vote_agent.hpp>

#include <span>

class CVLinkExpert;
class CVoteSync;

class TAV_API CLinkAgent : public CVoteAgent {
public:
    CLinkAgent() : CVoteAgent("Link.agent") {}

    /// `third` is not used. Returns true.
    bool DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third) override;
    void Free() override;

    /// Whether one of the objects is one that an engine, or the merge with a PDF's text, has marked.
    static bool isKeep(const CVoteObj* objects, UINT count);

    /// An object of the first result at its new place.
    struct Placed {
        UINT object;
        BYTE marks;
        const CVRect* box = nullptr;  ///< null to keep its own
    };

private:
    void MendPart(UINT part);
    void FollowBetterWords(const CVLinkExpert& expert);
    /// Rebuilds the part's objects `start` to `end` (not included) in the expert's order.
    void ApplyExpertsOrder(const CVLinkExpert& expert, UINT start, UINT end);
    void ToggleBefore(UINT position, DWORD kind);
    /// Proposes `order` in place of `count` objects.
    void changeOrderinRes(UINT start, UINT count, std::span<const Placed> order);

    const CVoteSync* sync_ = nullptr;
};

/// Null when memory runs out.
extern "C" TAV_API CVoteAgent* CreateLinkAgent();
