// How much two sections side by side look like columns of one table.
#pragma once

#include "layout/pipeline/pipeline.h"

namespace tav::pipeline {

/// About 100 for a doubtful pair. Tops and bottoms that line up, narrow tall shapes and unequal widths raise it; a gap
/// at a gutter of the page lowers it. Leaves in the top and bottom of `left.saved` the rows that are free for the pair.
int SectionPairScore(const Pipeline& pipe, Region& left, const Region& right);

}  // namespace tav::pipeline
