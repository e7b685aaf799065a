// The region pipeline: from the pieces that the page scan found to blocks of text, tables and graphics.
//
// It is a fixed series of small steps that clean, cut, join and classify the regions of a CDecomp in place, by their
// rectangles alone but for a few looks at the ink. region_pipeline.cpp lists them in their order.
#pragma once

namespace tav {

class CDecomp;

/// Runs over the regions of `decomp`, which the page scan has padded by `margin` reduced pixels. True when the page had
/// too many regions and was collapsed into a single one.
bool RegionPipeline(CDecomp& decomp, int margin);

}  // namespace tav
