// The last corrections to the regions, once they have their places in the reading order.
#pragma once

#include <span>

namespace tav {

class CDecomp;
struct DECOMPREGION;

/// Numbers regions that are in reading order on from the first one. One that continues the one before shares its
/// number.
void NumberRuns(std::span<DECOMPREGION> regions, int dpiX);

/// Cuts confirmed tables out of the text around them, merges pieces that continue each other, cuts text out of small
/// pictures, and leaves the regions alive, in reading order and without gaps in the array.
void FinishRegions(CDecomp& decomp);

}  // namespace tav
