// Whether a rectangle of the page holds text or a picture, judged by the row profiles of three narrow windows in it.
#pragma once

#include <tav/types.h>

namespace tav {

class CDecomp;

/// Up to 10 for text, down to -10 for a picture, and down to -20 for one on a gray page. 0 is no opinion, as for a
/// rectangle that is too small to judge.
int TextGraphicsScore(const CDecomp& decomp, const RECT& rect);

}  // namespace tav
