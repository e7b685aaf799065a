// The one pass over the page's pixels that makes the reduced bitmap.
#pragma once

#include <optional>

#include "layout/pagescan/reduced_bitmap.h"

namespace tav {

class CDecomp;

/// A pixel is set where its block of the page has any ink. Also notes whether the top and bottom edge are dark.
/// Gives nothing when the page cannot be locked.
std::optional<ReducedBitmap> BuildReducedBitmap(CDecomp& decomp);

}  // namespace tav
