// Initials (drop capitals). One stands left of a paragraph's first lines, and engines disagree on when to read it.
#pragma once

#include "voting/ordering/group.h"

namespace tav {

/// Moves an initial that both sides have read, but one only after a line that it stands beside.
void puzzleInitials(LinkPart& part);

/// The group of a component that alone holds an initial, or null. The initial is then chosen, and so is what the other
/// group read in its place. Members of the other group that begin a good word are taken out of it.
FragmentGroup* FindInitial(FragmentGroup& first, FragmentGroup& second);

}  // namespace tav
