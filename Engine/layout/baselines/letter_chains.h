// Chains the components whose tops or bases are level with each other into text lines.
#pragma once

#include <vector>

#include "layout/baselines/segment_fit.h"

namespace tav {

constexpr int kNoComponent = -1;
/// The widest gap that a text line bridges, in pixels.
constexpr double kLetterReach = 30;

constexpr int NoLineFlag(BaselineSide side) { return side == BL_TOP ? BL_NO_TOP : BL_NO_BASE; }
constexpr int LinkedFlag(BaselineSide side) { return side == BL_TOP ? BL_LINKED_AT_TOP : BL_LINKED_AT_BASE; }

/// The components of a text line from left to right.
using LetterChain = std::vector<BLCOMP*>;

/// Sets the links of the components, and gives the text lines in the table order of their first components.
/// Components that lie over each other count as one, which takes their extent.
std::vector<LetterChain> ChainLetters(std::span<BLCOMP> components);

}  // namespace tav
