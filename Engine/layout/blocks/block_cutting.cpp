/*
 * Corrects the regions of a CDecomp in place and in a fixed order: regions at the page edges are
 * pulled in to their ink, then blocks are cut, and last the pieces of headings are joined. The
 * joins thus work on what the cuts have left.
 */
#include "layout/blocks/block_cutting.h"

#include <tav/components.hpp>
#include <tav/image.hpp>

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

/// Grows `extent` over the components of a strip that are more than dust.
RECT InkExtent(const CDecomp& decomp, const RECT& strip, RECT extent) {
    ForEachComponent(*decomp.page, &strip, [&](const RECT& box, POINT, int) {
        // Dust is small in both directions: at 300 dpi a box of 3 by 1 still counts, one of 2 by 2
        // does not.
        if (Width(box) >= decomp.dpi.cx / 100 || Height(box) >= decomp.dpi.cy / 100) extent = Union(extent, box);
        return true;
    });
    return extent;
}

/// A region that touches the left or right edge of the page is pulled in to its ink.
void TrimPageEdgeRegions(CDecomp& decomp) {
    const int margin = decomp.dpi.cx / 60;
    const int pageWidth = decomp.page->Width();
    for (DECOMPREGION& region : decomp.Regions()) {
        const auto lines = decomp.LinesOf(region);
        if (!region.IsTextRegion() || lines.empty()) continue;
        RECT text = lines.front().rect;
        for (const DECOMPLINE& line : lines) text = Union(text, line.rect);

        RECT& rect = region.rect;
        // At 300 dpi text that starts at 5 leaves the edge alone, and from 6 on the strip beside
        // it is searched. The search starts from the text box, so with only dust in the strip the
        // edge moves right up to the text.
        if (rect.left == 0 && text.left > margin) {
            rect.left = InkExtent(decomp, {0, rect.top, text.left, rect.bottom}, text).left;
        }
        if (rect.right == pageWidth && text.right < pageWidth - margin) {
            rect.right = InkExtent(decomp, {text.right, rect.top, pageWidth, rect.bottom}, text).right;
        }
    }
}

void CutAndJoinOnce(CDecomp& decomp) {
    TrimPageEdgeRegions(decomp);
    CutAtRuleLines(decomp);
    SplitAtLineSpacing(decomp);
    SplitLooseHead(decomp);
    SplitLooseTail(decomp);
    SplitAtTallInitials(decomp);
    JoinHeadingPieces(decomp);
    JoinSideBySide(decomp);
    JoinStackedHeadings(decomp);
}

}  // namespace

void CutBlocks(CDecomp& decomp) {
    const int countBefore = decomp.regionCount;
    CutAndJoinOnce(decomp);
    if (decomp.regionCount != countBefore) CutAndJoinOnce(decomp);
}

}  // namespace tav
