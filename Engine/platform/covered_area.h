// How much of the plane a set of rectangles covers.
#pragma once

#include <tav/types.h>

#include <cstdint>
#include <span>

namespace tav {

/// The area that the rectangles cover together, where they overlap counted once. Empty ones cover nothing.
int64_t CoveredArea(std::span<const RECT> rects);

}  // namespace tav
