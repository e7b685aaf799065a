// What all text lines of a page say together: where they meet, and how high their small letters are.
#pragma once

#include "layout/baselines/line_fits.h"

namespace tav {

/// The top lines and base lines that exist and run from left to right.
std::vector<BLSEGMENT> SegmentsOf(std::span<const BLLINE> lines);

/// In image coordinates; nothing when the lines are too few, or disagree.
std::optional<CTPoint> EstimateVanishingPoint(std::span<const BLLINE> lines, const CTransform& transform, SIZE image);

int MeanBodyHeight(std::span<const BLLINE> lines);

}  // namespace tav
