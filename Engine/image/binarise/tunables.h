// The tunable parameters of binarisation that more than one file reads.
#pragma once

#include <tav/thresholds.hpp>

namespace tav {

/// The side of the cells of the adaptive conversion, in pixels: a positive multiple of 8.
extern INT_THRESHOLD img_bin_coarsecellsize;
/// Whether loading makes colour pages black and white with ColorBinarization().
extern INT_THRESHOLD img_bin_colorbinarization;

}  // namespace tav
