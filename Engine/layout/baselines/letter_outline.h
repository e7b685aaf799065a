// The outline of one component: its notches, its convex hull, and the flat parts at its top and its base.
#pragma once

#include <vector>

#include "layout/baselines/segment_fit.h"

namespace tav {

/// Corners in clockwise order.
using Outline = std::vector<CTPoint>;

/// Every corner that a closed walk of ContourCode moves passes.
Outline OutlineFromCodes(POINT start, std::span<const BYTE> codes);

void FindNotches(const Outline& outline, BLCOMP& component);

Outline ConvexHull(Outline outline);

/// The line through the flat part of the hull's upper or lower tenth.
std::optional<BLSEGMENT> FitFlatPart(const Outline& hull, double yMin, double yMax, BaselineSide side);

}  // namespace tav
