// Sorts the word boxes of one region into text lines.
//
// A box with nothing to its left starts a line, and every other box follows the nearest box before it that shares its
// rows. A box far taller than the rest of its line, such as a drop capital or two words that touch across lines, is
// cut down so that it does not tie two lines together.
#pragma once

#include <span>
#include <vector>

#include "layout/regions/region.h"

namespace tav {

/// Numbers the lines from the top, sorts the boxes by line and from the left, and sets the region's line count.
void GroupRegionLines(SIZE dpi, DECOMPREGION& region, std::span<DECOMPBOX> boxes);

/// Appends a record for each line of boxes so grouped. `firstBox` is their place in the array of all boxes.
void EmitLines(std::span<const DECOMPBOX> boxes, int firstBox, std::vector<DECOMPLINE>& lines);

}  // namespace tav
