// Groups that overlap each other: pieces of one line are merged, and tangles that cannot be text are dropped.
#pragma once

#include "layout/segments/glyph_groups.h"

namespace tav {

void ResolveOverlaps(GroupTable& groups, SIZE dpi);

}  // namespace tav
