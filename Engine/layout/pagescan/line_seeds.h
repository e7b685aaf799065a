// Line seeds: the letters of large print, which stand too far apart for the dilation of the page scan to join them.
// The scan notes each as a region, and these steps turn rows of them into text.
#pragma once

namespace tav {

class CDecomp;

/// Merges each row of seeds into one region and removes the seeds that are in no row. The text partition must hold
/// nothing but seeds.
void MergeLineSeeds(CDecomp& decomp);

/// Lets the merged seeds swallow the flat text beside them, and then retypes them as text pieces.
void GrowLineSeeds(CDecomp& decomp);

}  // namespace tav
