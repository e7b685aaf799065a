// Corrects the pipeline's blocks by their text lines: titles, heads and feet are cut off, and the pieces of headings in
// large print are joined.
#pragma once

namespace tav {

class CDecomp;

/// Runs all the steps below, and once more when they have changed the number of regions.
void CutBlocks(CDecomp& decomp);

/// Cuts the title and the foot off a block that looks like a table, and what long rules set apart at its ends.
void CutAtRuleLines(CDecomp& decomp);
/// Gives such a title or foot back to its block when neither a table nor columns have come of it.
void RejoinTitles(CDecomp& decomp);

/// Splits running text above a line that follows an unusually wide space.
void SplitAtLineSpacing(CDecomp& decomp);
/// Split off the first or the last few lines when they are set wider than the rest.
void SplitLooseHead(CDecomp& decomp);
void SplitLooseTail(CDecomp& decomp);
/// Splits above a line that begins with a drop capital.
void SplitAtTallInitials(CDecomp& decomp);

/// Joins blocks of large print that stand side by side on the same lines.
void JoinHeadingPieces(CDecomp& decomp);
/// The same for close neighbours, of which one may be a large letter that was taken for graphics.
void JoinSideBySide(CDecomp& decomp);
/// Joins blocks of large print that stand closely one above the other.
void JoinStackedHeadings(CDecomp& decomp);

}  // namespace tav
