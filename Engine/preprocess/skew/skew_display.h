// The debug windows of skew detection. They stay closed unless their tunables are set.
#pragma once

#include <span>

#include "preprocess/skew/text_chains.h"

namespace tav {

/// With deskew_draw: the page, with a stroke along each chain.
void ShowChains(CImage& page, std::span<const Chain> chains, bool landscape);

/// With deskew_displaytestimages: a line that is about to be read.
void ShowTestImage(CImage& sample);

}  // namespace tav
