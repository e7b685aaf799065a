// What is done to the engines' results before the decider sees them.
#pragma once

#include <tav/vote_sync.hpp>

namespace tav {

/// Turns the codes that their zone's character sets do not hold into rejected ones. Nothing happens without an image;
/// an object of a zone that the image lacks throws VOTE_ARRAYINDEX_INVALID.
void ApplyZoneFilters(CVoteRes& result);

/// Where the results agree, an object of the first that its engine has flagged takes the box of its one partner.
void TamosGoodLetterBox2Shape(const CVoteSync& sync);

/// Gives the objects of the second result the style, point size and weight of those of the first that they are linked
/// to, so that the text keeps one look whichever engine wins.
void CopyAttributesToSecond(const CVoteSync& sync);

}  // namespace tav
