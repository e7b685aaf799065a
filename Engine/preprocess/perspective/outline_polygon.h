// The outline of a block in a quarter-size image, as a polygon of few corners at the full size.
#pragma once

#include <tav/types.h>

#include <span>
#include <vector>

namespace tav {

/// The page is this many times the size of the image in which the blocks are traced.
constexpr int kBlockScale = 4;

/// A corner of a closed polygon, and the way to the next.
struct PolygonSide {
    POINT End() const { return {start.x + step.x, start.y + step.y}; }

    POINT start;
    POINT step;
};

/// `chain` has the ChainCodes of the outline from `start`, and is not empty.
std::vector<PolygonSide> OutlinePolygon(std::span<const BYTE> chain, POINT start);

}  // namespace tav
