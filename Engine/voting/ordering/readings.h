// Differences that only look like differences of order: a character read twice, a blot read over several, an accent
// read apart from its letter, a tall character read as two halves.
#pragma once

#include "voting/ordering/group.h"

namespace tav {

/// Deletes the later of two fragments with the same place and text.
void deleteSameFragments(LinkSide& side);

/// Judges the members that are much larger than the others.
void deleteBigOverlappingFragments(FragmentGroup& group);

/// Whether one object of `whole` is an accented letter that `split` read as a letter and a mark. Then the mark is
/// deleted and the two letters are chosen.
bool isAccentOmission(FragmentGroup& whole, FragmentGroup& split);

/// When a tall fragment faces two that lie one above the other, gives it the height of one of them.
bool halfoverstep(const FragmentGroup& first, const FragmentGroup& second);

/// Brings the deleted fragments into the order of their objects.
void adjustDeletedFragments(LinkSide& side);

}  // namespace tav
