// The next region above or below a block. Unlike the pipeline's neighbours, it may not overlap the block, and columns
// that only touch count as shared.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

enum class Stacked { Below, Above };

constexpr bool ColumnsMeet(const RECT& a, const RECT& b) { return OverlapX(a, b) >= 0; }
constexpr bool RowsMeet(const RECT& a, const RECT& b) { return OverlapY(a, b) >= 0; }

/// The white rows between a block and its neighbour; negative when the neighbour is not wholly on that side.
constexpr int StackedGap(const RECT& block, const RECT& neighbour, Stacked side) {
    return side == Stacked::Below ? neighbour.top - block.bottom : block.top - neighbour.bottom;
}

/// The nearest of the regions that `accepts`, the first of several, or kNoRegion.
template <class Accepts>
int StackedNeighbour(const CDecomp& decomp, int block, Stacked side, Accepts accepts) {
    const RECT& rect = decomp.regions[block].rect;
    int nearest = kNoRegion;
    int nearestGap = 0;
    for (int i = 0; i < decomp.regionCount; ++i) {
        const DECOMPREGION& other = decomp.regions[i];
        const int gap = StackedGap(rect, other.rect, side);
        if (i == block || gap < 0 || !ColumnsMeet(rect, other.rect) || !accepts(other)) continue;
        if (nearest == kNoRegion || gap < nearestGap) {
            nearest = i;
            nearestGap = gap;
        }
    }
    return nearest;
}

inline int StackedNeighbour(const CDecomp& decomp, int block, Stacked side) {
    return StackedNeighbour(decomp, block, side, [](const DECOMPREGION&) { return true; });
}

}  // namespace tav
