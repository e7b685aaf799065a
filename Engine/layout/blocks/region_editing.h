// Changing the region array once its regions have word boxes and text lines. Each operation keeps the boxes and lines
// in step with the regions; indices after a removed region move down by one.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// Each moves an edge of the region onto its text lines. A region without lines stays as it is.
void FitRegionLeft(CDecomp& decomp, int region);
void FitRegionRight(CDecomp& decomp, int region);
void FitRegionTop(CDecomp& decomp, int region);
void FitRegionBottom(CDecomp& decomp, int region);

/// What becomes of a part of a split region.
enum class SplitPart {
    KeepsSides,
    BecomesOwnBlock,  ///< fitted to its lines on the left and the right, and retyped as a text piece
};

/// Whether there is room for another region, and `y` runs between two lines, not too near the region's edges.
bool CanSplitAt(const CDecomp& decomp, int region, int y);
/// Splits the region where CanSplitAt() allows it, and says whether it did. The lower part goes to the end of the
/// array.
bool SplitRegionAt(CDecomp& decomp, int region, int y, SplitPart upper, SplitPart lower);
/// The same cut, but the lines are handed over as they are, not found anew. False when the array is full.
bool SplitRegionLinesAt(CDecomp& decomp, int region, int y);

/// The earlier of the two takes the union and the boxes of the later one, which is removed.
void MergeRegions(CDecomp& decomp, int a, int b);

/// Removes the region with its table, lines and boxes.
void DeleteRegion(CDecomp& decomp, int region);
/// Appends a copy without a table, a table being retyped as a text piece, and finds its boxes and lines on the page.
/// TAV_ERR_MEMORY when the array is full.
tagTAVERR AddRegion(CDecomp& decomp, const DECOMPREGION& model);

/// The regions that share a pixel with `rect`, whatever their state.
int CountOverlappingRegions(const CDecomp& decomp, const RECT& rect);

/// Closes up the array over dropped and empty regions. Their lines and boxes stay, without an owner.
void DropDeadRegions(CDecomp& decomp);
/// Puts the regions, and their lines and boxes with them, into reading order, and removes the dead ones.
void SortRegionsByOrder(CDecomp& decomp);

}  // namespace tav
