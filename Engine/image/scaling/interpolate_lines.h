// The line kernels of enlargement by interpolation. `count` is the number of source pixels, at least 1.
#pragma once

#include <tav/types.h>

namespace tav {

/// 2 * count pixels: a midpoint follows each source pixel, of four taps where there are two neighbours on each side.
void LineDouble8(BYTE* target, const BYTE* source, int count);
void LineDouble24(BYTE* target, const BYTE* source, int count);

/// 3 * count / 2 pixels: a midpoint goes between the pixels of each pair.
void LineThreeHalves8(BYTE* target, const BYTE* source, int count);
void LineThreeHalves24(BYTE* target, const BYTE* source, int count);

/// The same for 8-bit pixels with midpoints that are plain means, rounded down.
void LineDoubleOld(BYTE* target, const BYTE* source, int count);
void LineThreeHalvesOld(BYTE* target, const BYTE* source, int count);

/// The line between `upper` and `lower`, which have `above` and `below` for their outer neighbours.
void LineMidCubic(BYTE* target, const BYTE* above, const BYTE* upper, const BYTE* lower, const BYTE* below, int bytes);
void LineMidLinear(BYTE* target, const BYTE* upper, const BYTE* lower, int bytes);

}  // namespace tav
