// The spell agent repairs the words of the first result from the other engines' readings, by the dictionaries and by
// the shapes of numbers, names and lines. The decider runs it last.
#pragma once

#include <tav/vote_agent.hpp>

/// Holds nothing between two runs but its proposals.
class TAV_API CVAgentSpell : public CVoteAgent {
public:
    CVAgentSpell() : CVoteAgent("Spell.agent") {}

    /// Always true. An empty `first` becomes a copy of `second`. A few rules set marks in the results themselves.
    /// Throws VOTE_POINTER_INVALID when `first` has no image.
    bool DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third) override;
};

/// A new CVAgentSpell, or null when memory has run out.
extern "C" TAV_API CVoteAgent* CreateSpellAgent();
