// Links letters into chains along their text lines, and decides whether those run along the rows or the columns.
#pragma once

#include <tav/image_types.h>

#include "preprocess/skew/skew_items.h"

namespace tav {

/// The letters of a text line, or of a piece of one, from left to right.
using Chain = std::vector<SkewItem>;

/// Sorts and links the items, and tells whether the text lines run along the columns. In that case x and y are
/// exchanged in all items, so that from here on text lines run along x either way. A hint but Auto settles the answer.
bool DecideLandscape(SkewItems& items, const PageScale& scale, tagIMG_ROTATE hint);

/// Links each item to the first one on its right that continues a line of `slope`, unless another has claimed that.
/// The items are sorted by x.
void LinkRight(SkewItems& items, SIZE aspect, int slope);

/// The chains of at least three letters, in the order of their first ones.
std::vector<Chain> ChainsOf(const SkewItems& items);

}  // namespace tav
