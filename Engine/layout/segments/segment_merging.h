// Returns accents, dots and broken-off pieces to the words that they belong to.
#pragma once

#include "layout/segments/glyph_groups.h"

namespace tav {

void MergeSegments(GroupTable& segments, GlyphTable& glyphs);

}  // namespace tav
