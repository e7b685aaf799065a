// The edges of the text columns, and the point where they meet. A small copy of the page is smeared across the lines
// until each column is a solid block. The straight pieces of the blocks' outlines say where to look for line ends, and
// the edges are fitted through those.
#pragma once

#include <span>
#include <tav/perspective.hpp>
#include <vector>

namespace tav {

/// The whole search, for a record that has its text lines. Sets its edge angle and vanishing point, or `noCorrection`.
tagTAVERR FindColumnEdges(IMG3D& page, std::vector<EdgeVector>& edges);

// ---- Its steps ----

tagTAVERR SmearQuarterImage(const IMG3D& page, CImage& blocks);

/// The pieces of the blocks' outlines that run about across the text, in page coordinates.
std::vector<EdgeVector> CollectEdgeVectors(const IMG3D& page, CImage& blocks);

/// Fits each edge through the line ends beside it, and takes the angle from those that are no edge of a column of text.
/// Reorders the record's components.
void ValidateEdgeVectors(IMG3D& page, std::span<EdgeVector> edges);

/// The last part of the validation: a short edge counts only as a piece of a longer one. An edge that is no edge of a
/// column has the smallest normal double as its angle here, and leaves with the largest.
void EdgeSupportTest(const IMG3D& page, std::span<EdgeVector> edges);

/// The angle with the most support, found by clustering the edges into two groups. Where these are one direction seen
/// from both ends, the lower angles are turned round.
double DominantAngle2(std::span<EdgeVector> edges);

}  // namespace tav
