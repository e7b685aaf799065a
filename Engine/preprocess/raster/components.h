// Connected components of a raw 1-bit bitmap. The forms that take an image are in <tav/components.hpp>.
#pragma once

#include <tav/components.hpp>

#include "preprocess/raster/boundary_walk.h"

namespace tav {

/// For a search that samples rows: the area enclosed by the component whose run starts at `start`, and its box. The
/// result is positive only if this is the component's leftmost run on its row, it lies wholly below `previousRow`,
/// and its outer boundary has fewer than `limit` edges.
int TraceComponentArea(RawBitmap bitmap, POINT start, const RECT& clip, int previousRow, UINT limit, RECT& box);

/// The same for a search that samples columns. `start` is the pixel below a vertical run, and the component counts from
/// its topmost run in that column if it lies wholly right of `previousColumn`.
int TraceComponentAreaColumn(RawBitmap bitmap, POINT start, const RECT& clip, int previousColumn, UINT limit,
                             RECT& box);

}  // namespace tav
