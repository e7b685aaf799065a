// What the steps of the ruled-table stage share about the cell grid of a region.
#pragma once

#include <tav/table.hpp>

#include "layout/decomposition/decomp.h"

namespace tav {

/// One cell of the region's size; null without memory.
inline TablePtr NewRegionTable(const CDecomp& decomp, const DECOMPREGION& region) {
    constexpr int kCapacity = 32;
    return TablePtr(ImgNewTable(SizeOf(region.rect), decomp.dpi, kCapacity));
}

/// Lines that are closer than this count as one.
constexpr int SnapDistance(int dpi) { return dpi / 16; }

inline RECT CellOnPage(const tagCELL_INFO& cell, const DECOMPREGION& region) {
    return Shifted(cell.rect, region.rect.left, region.rect.top);
}

}  // namespace tav
