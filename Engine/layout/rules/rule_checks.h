// Holds what the page scan sees in the reduced bitmap against the rule lines, which were found at full resolution.
#pragma once

#include <tav/types.h>

namespace tav {

class CDecomp;

/// Whether a frame box lies just inside the edges of `rect`.
bool NearFrameBox(const CDecomp& decomp, const RECT& rect);

/// Whether `rect`, which has the shape of a line, is a rule. A vertical one always is; a horizontal one must be no more
/// than the rows of a known rule. When it is more, it is narrowed to those rows and the answer is false.
bool RuleBand(const CDecomp& decomp, RECT& rect);

}  // namespace tav
