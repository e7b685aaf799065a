// The process's one agent manager, with its agents, experts and decider, as far as the entry points drive it.
// While it exists, the voting counts as started.
#pragma once

#include <tav/vote_suggestions.hpp>
#include <tav/vote_sync.hpp>

namespace tav {

bool IsVotingStarted();
void StartVoteMachinery(const char* homeFolder);
void StopVoteMachinery();

// The rest needs a started voting.

/// Empties the decider and tells it which page is next.
void PrepareDecider(HIMG image, void* check);
void EmptyDecider();

/// Drops what experts, agents and decisions still hold of a page.
void ResetVoteMachinery();

/// Hands the decider the words to trust on this page. Null takes them back.
void SetAdaptiveWords(CVArray<ADWORD>* words);

/// Lets the decider fill the empty result `voted`. `third` may be null.
void Decide(CVoteRes& voted, CVSynchManager& alignments, const CVoteRes* first, const CVoteRes* second,
            const CVoteRes* third);

}  // namespace tav
