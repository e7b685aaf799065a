// The vertical shifts that most items of a zone template agree on.
#pragma once

#include <span>
#include <vector>

#include "layout/pagetools/template_items.h"

namespace tav {

constexpr ShiftRange kAnyShift = {-kMaxShift, kMaxShift};

/// A shift that a majority of the items allow vertically.
struct ShiftCandidate {
    int dy;
    ShiftRange dx;  ///< The sideways shifts that the items with a single reading allow; any when rows take part.
    int support = 0;
    std::vector<bool> supporters = {};

    bool operator==(const ShiftCandidate&) const = default;
};

/// Walks down through the vertical shifts of the observations of `itemCount` items, and proposes one whenever an
/// observation joins a majority. The proposals come with the most supported first, then the smallest shift.
/// `narrowsSideways`: no item is a table row, so the items' own sideways readings narrow the shift.
std::vector<ShiftCandidate> VoteOnShifts(std::span<const Observation> observations, int itemCount,
                                         bool narrowsSideways);

}  // namespace tav
