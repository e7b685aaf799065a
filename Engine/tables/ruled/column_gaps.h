// Judges by the white space between its words whether a region is a table, plain text, or text in columns.
#pragma once

#include "layout/decomposition/decomp.h"
#include "tables/ruled/coverage_profile.h"

namespace tav {

struct GapFindings {
    std::vector<ColumnGap> gaps;
    bool isTable = false;
    /// For text in two to four equally wide columns, the page positions at which they part.
    std::vector<int> textColumnPositions{};
};

GapFindings ColumnGaps(const CDecomp& decomp, const DECOMPREGION& region, std::span<const RECT> words);

}  // namespace tav
