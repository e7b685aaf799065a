// Moving a fragment that is out of place to where the other side's order puts it.
#pragma once

#include "voting/ordering/group.h"

namespace tav {

/// Moves the chosen fragment of `movers` to answer to the chosen one of `references`, and mends the breaks around it.
/// A reference that is an initial is copied in where the movers have missed or garbled it. Both groups are spent.
void PlaceFragment(FragmentGroup& movers, FragmentGroup& references, bool referenceIsInitial);

/// Moves `place` on over the fragments without partners that lie above `box` and begin left of `leftLimit`.
int SkipUnpairedAbove(const LinkSide& side, int place, const CVRect& box, Extent leftLimit);

}  // namespace tav
