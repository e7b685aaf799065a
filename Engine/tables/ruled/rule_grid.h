// Cuts the cell grid of a region along the rule lines that SnapRuleLines() has marked.
#pragma once

#include <tav/table.hpp>

#include "layout/decomposition/decomp.h"

namespace tav {

/// A rule along a cell's edge becomes its border, and one that crosses a cell splits it. Gives the number of cells, or
/// 0 when so many short rules lie close to cell edges that the region is more likely a drawing.
int BuildGridFromRuleLines(const CDecomp& decomp, const DECOMPREGION& region, CTable& table);

/// Gives the outer edges of every table the borders of the rules along them, and notes the ruled sides in its region.
void SetTableFrameBorders(CDecomp& decomp);

}  // namespace tav
