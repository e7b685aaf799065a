// An outline as the moves from each of its pixels to the next, in eight directions.
#pragma once

#include <tav/types.h>

#include <span>
#include <vector>

namespace tav {

/// Clockwise from the top, so odd codes are diagonal and a code's opposite lies four further on.
enum ChainCode : BYTE {
    kChainUp,
    kChainUpRight,
    kChainRight,
    kChainDownRight,
    kChainDown,
    kChainDownLeft,
    kChainLeft,
    kChainUpLeft,
    kChainCodeCount
};

constexpr POINT kChainSteps[kChainCodeCount] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

/// From the ContourCodes of a clockwise walk along pixel edges. A single pixel keeps its four sides.
std::vector<BYTE> ChainTo8Dir(std::span<const BYTE> codes);

}  // namespace tav
