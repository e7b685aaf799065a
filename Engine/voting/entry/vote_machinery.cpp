#include "voting/entry/vote_machinery.h"

#include <tav/vote_experts.hpp>

namespace tav {
namespace {

bool started = false;  // TODO(CVAgentManager): the manager itself takes this flag's place

}  // namespace

bool IsVotingStarted() { return started; }

void StartVoteMachinery([[maybe_unused]] const char* homeFolder) {
    started = true;  // TODO(CVAgentManager): made from homeFolder
}

void StopVoteMachinery() {
    FreeExpertsAll();
    started = false;
    GetGlobal()->Free();
}

void PrepareDecider([[maybe_unused]] HIMG image, [[maybe_unused]] void* check) {
    EmptyDecider();
    // TODO(CVSuperior::SetImage), TODO(CVSuperior::SetCheck)
}

void EmptyDecider() {
    // TODO(CVSuperior::Free)
}

void ResetVoteMachinery() {
    // TODO(CVAgentManager::FreeExperts)
    // TODO(CVoteAgent::Free): on the manager's agents from the last to the first, then on the decider's GetDecisions()
}

void SetAdaptiveWords([[maybe_unused]] CVArray<ADWORD>* words) {
    // TODO(CVSuperior::setAdaptiveDict)
}

void Decide(CVoteRes& voted, [[maybe_unused]] CVSynchManager& alignments, const CVoteRes* first,
            [[maybe_unused]] const CVoteRes* second, [[maybe_unused]] const CVoteRes* third) {
    voted = *first;  // TODO(CVSuperior::Conduct_A): in place of this copy
}

}  // namespace tav
