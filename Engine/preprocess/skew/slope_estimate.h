// The slope of a page, from straight lines fitted through its chains of letters.
#pragma once

#include <span>

#include "preprocess/skew/text_chains.h"

namespace tav {

struct SlopeEstimate {
    /// Per 1000, in the frame of the chains. Nothing when there are too few lines, or their slopes scatter.
    std::optional<int> slope;
    /// Whether some third of the page leans differently from the whole, as on a bent page. Nothing without lines.
    std::optional<bool> uneven;
};

/// `itemCount` counts the letters outside chains too. `extent` is beyond the x of all of them.
SlopeEstimate EstimateSlope(std::span<const Chain> chains, int itemCount, int extent);

}  // namespace tav
