// Necks: the places where a notch in the top of a component faces one in its bottom, as between touching characters.
#pragma once

#include <tav/types.h>

#include <span>
#include <vector>

namespace tav {

/// The segment across a neck, from the background pixel above it to the one below it.
struct Neck {
    POINT top;
    POINT bottom;
};

/// The necks of a component, from left to right. `outline` holds the codes of its clockwise walk from `start`.
std::vector<Neck> FindNecks(std::span<const BYTE> outline, POINT start, const RECT& box);

}  // namespace tav
