// Column lines for a table that has few or none, in the gaps between its columns of words.
#pragma once

#include "layout/decomposition/decomp.h"
#include "tables/ruled/coverage_profile.h"

namespace tav {

/// Narrows each gap that holds a column line to that line, and tells whether there are enough long lines as it is.
/// Leaves the cells in column order.
bool MatchColumnLines(const CDecomp& decomp, const DECOMPREGION& region, std::span<ColumnGap> gaps);

/// Splits the cells, which are in reading order, at the gaps that no word bridges.
tagTAVERR ColumnsFromGaps(const CDecomp& decomp, const DECOMPREGION& region, std::span<const ColumnGap> gaps);

}  // namespace tav
