// Row lines for a table that has few or none, in the white space between its rows of words.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// The words are sorted by their tops.
tagTAVERR RowsFromBoxes(const CDecomp& decomp, const DECOMPREGION& region, std::span<const RECT> words);

}  // namespace tav
