// Confidence levels: how far the engines agree on each object, from 0 (all read the same) to 90 (they disagree, even on
// the word breaks). The level takes the place of the engine's confidence in the first result's objects and in their
// best partners, and one of 64 or more marks them as suspicious.
#pragma once

#include <tav/vote_sync.hpp>

namespace tav {

/// `third` may be null. Alignments that are kept already must have `first` as their first result.
void SetConfidenceLevel(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third);

void SetConfidenceForTwoEngines(const CVoteSync& sync);
/// The two alignments share their first result.
void SetConfidenceForThreeEngines(const CVoteSync& withSecond, const CVoteSync& withThird);

}  // namespace tav
