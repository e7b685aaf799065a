// Neighbour searches over a run of regions.
//
// The neighbour to the left of a probe is, among the present regions that share rows with it and have neither their
// left nor their right edge further right than the probe's, the one that reaches furthest right. It may overlap the
// probe, but a region with the probe's own two edges never counts. Ties go to the first record. The other directions
// are alike.
#pragma once

#include <cstddef>
#include <span>

#include "layout/regions/region.h"

namespace tav {

constexpr int kNoRegion = -1;

/// Each gives an index into `regions`, or kNoRegion.
int DecompNearestLeft(std::span<const DECOMPREGION> regions, const RECT& probe);
int DecompNearestRight(std::span<const DECOMPREGION> regions, const RECT& probe);
int DecompNearestAbove(std::span<const DECOMPREGION> regions, const RECT& probe);
int DecompNearestBelow(std::span<const DECOMPREGION> regions, const RECT& probe);

/// Whether a present region shares a pixel with `rect`.
bool OverlapsPresentRegion(std::span<const DECOMPREGION> regions, const RECT& rect);

/// Completes a relation of `count` items, held as a matrix of bytes, so that it is transitive. Any byte but 0 is set.
void DecompTransitiveClosure(int count, uint8_t* matrix, std::size_t rowStride);

}  // namespace tav
