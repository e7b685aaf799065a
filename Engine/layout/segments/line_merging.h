// Joins and splits the groups of a page sample until each is a piece of one text line, and drops the rest.
#pragma once

#include "layout/segments/glyph_groups.h"

namespace tav {

/// A sample with so many groups is not worth the work.
constexpr int kMostLineGroups = 128;

void MergeLineGroups(GroupTable& groups, GlyphTable& glyphs);

}  // namespace tav
