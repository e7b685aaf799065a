// The walk over the aligned words that finds suggestions and words for the adaptive dictionary.
#pragma once

#include <tav/vote_suggestions.hpp>
#include <tav/vote_sync.hpp>

namespace tav {

/// Appends to `list` and `words`. It aligns every pair of the results, in the order in which they are given; `third`
/// may be null. False, with nothing done, when fewer than two results have objects.
bool collectSuggestions(VoteSuggestionList& list, CVArray<ADWORD>& words, CVSynchManager& alignments,
                        const CVoteRes* first, const CVoteRes* second, const CVoteRes* third);

}  // namespace tav
