// Counts over an area of a locked image. The area has been validated.
#pragma once

#include <tav/locked_bitmap.hpp>

#include "image/binarise/level_search.h"

namespace tav {

/// The black pixels in an area of a 1-bit image.
int64_t CountBlackPixels(const LockedBitmap& bitmap, const RECT& area);

/// The levels that the pixels of an image of 4, 8 or 24 bits have: 16 or 256.
inline int LevelCount(const CImage& image) { return image.BitsPerPixel() == 4 ? 16 : kGrayLevels; }

/// The gray values of every `lineStep`-th line.
GrayHistogram GatherHistogram(const LockedBitmap& bitmap, const RECT& area, int lineStep);

}  // namespace tav
