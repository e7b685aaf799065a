/*
 * Keeps the process's one agent manager on the heap and forwards to it. The pointer alone is the
 * started state, and apart from the start, the stop and the query, each function here dereferences
 * it unchecked. For a page, PrepareDecider comes before Decide, since it sets the image and the
 * check handle that the decider works with.
 */
#include "voting/entry/vote_machinery.h"

#include <tav/vote_agent_manager.hpp>
#include <tav/vote_experts.hpp>

namespace tav {
namespace {

/// Not destroyed with the static objects, since an abandoned worker may outlast those.
CVAgentManager* manager = nullptr;

CVSuperior& Decider() { return *manager; }

}  // namespace

bool IsVotingStarted() { return manager != nullptr; }

void StartVoteMachinery(const char* homeFolder) { manager = new CVAgentManager(homeFolder); }

void StopVoteMachinery() {
    FreeExpertsAll();
    // The pointer is null before the destructor runs, so IsVotingStarted already says no during
    // the teardown.
    delete std::exchange(manager, nullptr);
    GetGlobal()->Free();
}

void PrepareDecider(HIMG image, void* check) {
    EmptyDecider();
    Decider().SetImage(image);
    Decider().SetCheck(check);
}

void EmptyDecider() { Decider().Free(); }

void ResetVoteMachinery() {
    manager->FreeExperts();
    // Testing before decrementing lets the unsigned index reach 0 without wrapping, and skips a
    // manager without agents.
    for (UINT index = manager->GetNum(); index-- > 0;) (*manager)[index].Free();
    EmptyDecider();
}

void SetAdaptiveWords(CVArray<ADWORD>* words) { Decider().setAdaptiveDict(words); }

void Decide(CVoteRes& voted, CVSynchManager& alignments, const CVoteRes* first, const CVoteRes* second,
            const CVoteRes* third) {
    Decider().Conduct_A(voted, *manager, alignments, first, second, third);
}

}  // namespace tav
