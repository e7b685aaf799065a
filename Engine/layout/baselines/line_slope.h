// A first estimate of a text line's slope, from the letters that have neither ascender nor descender.
#pragma once

#include "layout/baselines/letter_chains.h"

namespace tav {

/// Top line and base line of one text line differ in slope by no more than this.
constexpr double kMostSlopeDifference = 0.03;

/// Also sets the classes and steps of the letters.
std::optional<double> EstimateSlope(const LetterChain& letters);

}  // namespace tav
