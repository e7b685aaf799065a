// The word and line breaks that a side needs once its fragments have been moved.
#pragma once

#include "voting/ordering/link_side.h"

namespace tav {

/// Breaks the line wherever reading jumps back to another line beside a fragment that was out of order.
void correctLineEnds(LinkSide& side);

/// Breaks the word at an end of the part where a wide gap has opened.
void correctWordEnds(LinkSide& side);

}  // namespace tav
