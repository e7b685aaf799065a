// What the steps of despeckling share: the geometry of the map and checked access to it.
#pragma once

#include <tav/despeckle.hpp>
#include <tav/locked_bitmap.hpp>

#include <algorithm>
#include <span>
#include <vector>

#include "image/binarise/image_errors.h"

namespace tav {

/// The side of a block in pixels, and of an area in blocks.
constexpr int kBlockSide = 8;
constexpr int kAreaSide = 8;

inline SIZE BlocksOf(const CImage& page) {
    return {PiecesOf(page.Width(), kBlockSide), PiecesOf(page.Height(), kBlockSide)};
}
inline SIZE AreasOf(const CImage& map) { return {PiecesOf(map.Width(), kAreaSide), PiecesOf(map.Height(), kAreaSide)}; }

/// The area that a block of the map lies in.
inline SP& AreaOfBlock(SP* areas, const CImage& map, int x, int y) {
    return areas[static_cast<std::size_t>(y / kAreaSide) * AreasOf(map).cx + x / kAreaSide];
}

/// Zero-filled statistics for a map.
inline std::vector<SP> NewAreas(const CImage& map) {
    return std::vector<SP>(static_cast<std::size_t>(AreasOf(map).cx) * AreasOf(map).cy);
}

constexpr bool IsMarked(BYTE block) { return block & SPECKLE_MARK; }

template <class Predicate>
bool AnyBlock(const LockedBitmap& map, Predicate holds) {
    for (int y = 0; y < map.Height(); ++y) {
        if (std::ranges::any_of(std::span(map.Row(y), map.Width()), holds)) return true;
    }
    return false;
}

/// Whether salt-and-pepper noise is told from the other kinds. `simple` is the page's wish to do without.
bool WantsThreeWayAnalysis(bool simple);

/// Checks and locks a map and calls `work(map)`, unless a side of the map is shorter than `smallestSide`.
template <class Work>
tagTAVERR WithMap(CImage* map, int smallestSide, Work work) {
    if (map->BitsPerPixel() != 8) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    if (map->Width() < smallestSide || map->Height() < smallestSide) return TAV_OK;
    const LockedBitmap lockedMap(*map);
    if (!lockedMap) return GetImgErrorCode();
    return CatchOutOfMemory([&] {
        work(lockedMap);
        return TAV_OK;
    });
}

/// Checks and locks a page and its map, and calls `work(map, page)`.
template <class Work>
tagTAVERR WithMapAndPage(CImage* map, CImage* page, Work work) {
    if (page->BitsPerPixel() != 1 || map->BitsPerPixel() != 8) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    const SIZE blocks = BlocksOf(*page);
    if (map->Width() < blocks.cx || map->Height() < blocks.cy) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    const LockedBitmap lockedPage(*page);
    if (!lockedPage) return GetImgErrorCode();
    return WithMap(map, 0, [&](const LockedBitmap& lockedMap) { work(lockedMap, lockedPage); });
}

}  // namespace tav
