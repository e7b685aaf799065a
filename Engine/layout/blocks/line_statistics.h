// What the lines of a region say about it: their height, how they are aligned, their gaps and indents, and the rule
// lines under them and around the region. The cuts and joins of blocks decide by these flags.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// The trimmed means of the block stages drop a tenth of their samples, and at least five, at each end.
constexpr int kTrimmedPercent = 10;
constexpr int kTrimmedAtLeast = 5;

/// Sets the region's line height, and adds to its flags and to those of its lines and boxes.
void MeasureRegionLines(CDecomp& decomp, DECOMPREGION& region);

}  // namespace tav
