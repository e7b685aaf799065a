// What the decomposition asks of the ruled-table stage. The stage lives in Engine/tables, which defines these.
#pragma once

#include <tav/errors.h>
#include <tav/types.h>

#include <span>

namespace tav {

class CDecomp;

/// Decides which regions are tables and builds their cell grids. In `zoneMode` the only region is a zone that the
/// client named; with `assumeTable` it keeps its table however poor that is.
tagTAVERR GriddedTables(CDecomp& decomp, bool zoneMode, bool assumeTable);

/// Replaces a region by one for each of its columns, which part at up to three page positions, from the left.
/// `split` tells whether it did.
tagTAVERR SplitTableRegion(CDecomp& decomp, int region, std::span<const int> positions, bool& split);

/// Gives the rules inside `rect` the flag kRuleMarked, moves those near its sides onto them, and counts the marked.
int SnapRuleLines(CDecomp& decomp, const RECT& rect);

}  // namespace tav
