// Tidies the graphics regions before the reading order is worked out.
#pragma once

namespace tav {

class CDecomp;

/// Widens a picture a little where that lines it up with the block above or below it.
void AlignGraphicsEdges(CDecomp& decomp);

/// Merges overlapping pictures where nothing else is in the way, and otherwise cuts one back from the other.
void MergeGraphicsRegions(CDecomp& decomp);

}  // namespace tav
