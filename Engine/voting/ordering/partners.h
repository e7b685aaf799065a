// Reducing a component in which one fragment faces several to a pair of fragments.
#pragma once

#include "voting/ordering/group.h"

namespace tav {

/// Chooses the candidate that answers to the chosen fragment of `single`. False when the component has been settled
/// without one: as noise, or because it is in order already.
bool searchPartnerFragment(FragmentGroup& single, FragmentGroup& candidates);

/// Merges the neighbours of the chosen candidate that lie under `cover` into one fragment, and chooses that.
void concentrateFragments(const CFragment& cover, FragmentGroup& candidates);

}  // namespace tav
