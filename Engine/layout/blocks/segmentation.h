// Gives the text regions their content: the word boxes inside them and the lines that those form.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// Finds the words on the page. Text regions without any are removed. Unless `assumeTable`, a region with the texture
/// of a picture is retyped as graphics. Rules that turn out to be strokes of the text are removed from the lists.
tagTAVERR SegmentRegions(CDecomp& decomp, bool assumeTable);
/// The same with the words that a client has found.
void SegmentRegionsFromWords(CDecomp& decomp, std::span<const RECT> words);
/// Adds the boxes and lines of the last region, which has none yet, to those of the others.
tagTAVERR SegmentLastRegion(CDecomp& decomp);

/// Forms all lines anew, and measures them. The boxes must be in the order of their owners.
void BuildLines(CDecomp& decomp);

}  // namespace tav
