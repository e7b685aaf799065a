// The long straight edges of an outline, and the rule lines and boxes that they show: a bar has two edges that run
// against each other close together, and a box has four that lead into one another.
#pragma once

#include <vector>

#include "layout/pagescan/reduced_bitmap.h"

namespace tav {

class CDecomp;

/// In page pixels, in the direction of a clockwise walk.
struct OutlineEdge {
    POINT start;
    POINT end;
    /// The quarter turns that the walk had made, counted on without wrapping. Its low bits are the side of the blob:
    /// 0 left, 1 top, 2 right, 3 bottom.
    int kind;
};

using OutlineEdges = std::vector<OutlineEdge>;

/// The edges of at least an inch, at most 64, of the blob that has a run beginning at `start`.
OutlineEdges CollectContourSegments(const CDecomp& decomp, ReducedBitmap& ink, POINT start);

/// Adds a rule region for each bar and, with `boxesToo`, a graphics region for each box. Gives whether it made a box.
bool AnalyseOutline(CDecomp& decomp, OutlineEdges edges, bool boxesToo);

}  // namespace tav
