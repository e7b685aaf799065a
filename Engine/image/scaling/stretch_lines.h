// The line kernels of scaling without averaging. They read a whole source line and write from the start of `target`.
#pragma once

#include <tav/types.h>

#include <cstdint>

#include "image/scaling/axis_map.h"

namespace tav {

/// Samples or repeats the pixels of a line of 1, 4, 8 or 24 bits.
void StretchLine(BYTE* target, const BYTE* source, const AxisMap& columns, int bitsPerPixel);

/// Reduces a 1-bit line: a pixel is black when any pixel of its group is, or with `needsAll` when all are.
void StretchBitsMerged(BYTE* target, const BYTE* source, const AxisMap& columns, bool needsAll);

}  // namespace tav
