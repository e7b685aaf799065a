// The spaces in large print are wide enough to break a heading into several regions. These steps put it together.
#include <algorithm>
#include <cstdlib>

#include "layout/blocks/block_cutting.h"
#include "layout/blocks/region_editing.h"
#include "layout/blocks/stacked_neighbour.h"

namespace tav {
namespace {

// These limits are tested again at every join, so they also bound what a region that has already
// been joined may still take in.
constexpr int kMostHeadingLines = 4;
constexpr int kMostStackedHeadingLines = 3;

bool IsLargePrint(const CDecomp& decomp, const DECOMPREGION& region, int mostLines) {
    // At 300 dpi the lines must be at least 60 pixels high.
    return region.IsTextRegion() && region.lineCount <= mostLines && region.lineHeight >= decomp.dpi.cy / 5;
}

bool MayBeLargeLetter(const CDecomp& decomp, const DECOMPREGION& region) {
    // A large initial may be up to two inches high.
    return region.IsGraphics() && Height(region.rect) <= 2 * decomp.dpi.cy;
}

/// The line height of a region, in the pixels of each direction.
SIZE PrintSize(const CDecomp& decomp, const DECOMPREGION& region) {
    const int height = region.IsGraphics() ? Height(region.rect) : region.lineHeight;
    // Heights are in vertical pixels but gaps between words in horizontal ones: at 200 by 100 dpi
    // a height of 40 gives a width of 80. The product is formed in 64 bits so that it cannot
    // overflow.
    return {static_cast<int>(int64_t{height} * decomp.dpi.cx / decomp.dpi.cy), height};
}

bool ContinuesLine(const RECT& left, const RECT& right, int widestSpace) {
    const auto [lower, taller] = std::minmax({Height(left), Height(right)});
    // Heights of 40 and 80 just pass, and then only if top and bottom differ by 20 each. There is
    // no lower limit for the gap, so boxes that overlap pass too.
    return right.left - left.right <= widestSpace && 2 * lower >= taller &&
           std::abs(left.top - right.top) <= lower / 2 && std::abs(left.bottom - right.bottom) <= lower / 2;
}

bool ContinuesAllLines(const CDecomp& decomp, const DECOMPREGION& left, const DECOMPREGION& right) {
    const int widestSpace = PrintSize(decomp, left).cx;
    // Lines are compared in pairs from the top, and regions with different numbers of lines never
    // match.
    return std::ranges::equal(decomp.LinesOf(left), decomp.LinesOf(right),
                              [&](const auto& a, const auto& b) { return ContinuesLine(a.rect, b.rect, widestSpace); });
}

bool StartsBeside(const RECT& left, const RECT& right, SIZE print) {
    // The order matters: only the region on the left can take the other in. Both orders get their
    // turn, as the callers try every region as the left one.
    return right.left > left.left && right.left <= left.right + print.cx && std::abs(right.top - left.top) <= print.cy;
}

bool UnionIsFree(const CDecomp& decomp, const DECOMPREGION& a, const DECOMPREGION& b) {
    // The two regions themselves make 2, so a higher count means that a third one lies in the way.
    return CountOverlappingRegions(decomp, DecompUnionRects(a.rect, b.rect)) == 2;
}

bool IsNextHeadingPiece(const CDecomp& decomp, const DECOMPREGION& left, const DECOMPREGION& right) {
    return IsLargePrint(decomp, left, kMostHeadingLines) && IsLargePrint(decomp, right, kMostHeadingLines) &&
           StartsBeside(left.rect, right.rect, PrintSize(decomp, left)) && ContinuesAllLines(decomp, left, right);
}

bool IsCloseBeside(const CDecomp& decomp, const DECOMPREGION& left, const DECOMPREGION& right) {
    const auto takesPart = [&](const DECOMPREGION& region) {
        return IsLargePrint(decomp, region, kMostHeadingLines) || MayBeLargeLetter(decomp, region);
    };
    // At least one of the two must be print, because a joined letter takes its type from its
    // partner.
    if (!takesPart(left) || !takesPart(right) || (left.IsGraphics() && right.IsGraphics())) return false;
    const SIZE print = PrintSize(decomp, left);
    if (!StartsBeside(left.rect, right.rect, print) || std::abs(right.rect.left - left.rect.right) >= print.cx) return false;
    if (!RowsMeet(left.rect, right.rect)) return false;
    // A letter taken for graphics is not compared line by line, so it is enough that nothing else
    // lies in the common rectangle.
    return left.IsGraphics() || right.IsGraphics() ? UnionIsFree(decomp, left, right)
                                                   : ContinuesAllLines(decomp, left, right);
}

bool IsCloseBelow(const CDecomp& decomp, const DECOMPREGION& upper, const DECOMPREGION& lower) {
    if (!IsLargePrint(decomp, upper, kMostStackedHeadingLines)) return false;
    if (!IsLargePrint(decomp, lower, kMostStackedHeadingLines)) return false;
    const SIZE print = PrintSize(decomp, upper);
    const RECT& a = upper.rect;
    const RECT& b = lower.rect;
    const auto [smaller, larger] = std::minmax(upper.lineHeight, lower.lineHeight);
    // Line heights of 60 and 90 still go together, 59 and 90 do not.
    const bool similarPrint = smaller >= larger * 2 / 3;
    const bool close = a.bottom < b.top && b.top <= a.bottom + print.cy;
    const bool aligned = std::abs(b.left - a.left) < print.cx;
    // The blocks must share columns for at least the width of one line height, which left edges
    // close together do not ensure when a block is narrow.
    const bool shareColumns = b.left <= a.right - print.cx && b.right >= a.left + print.cx;
    return similarPrint && close && aligned && shareColumns && UnionIsFree(decomp, upper, lower);
}

/// Merges region `index` with the first other one that `belongs` to it, and says whether there was one.
bool JoinFirstPartner(CDecomp& decomp, int index,
                      bool (*belongs)(const CDecomp&, const DECOMPREGION& region, const DECOMPREGION& partner)) {
    DECOMPREGION& region = decomp.regions[index];
    for (int i = 0; i < decomp.regionCount; ++i) {
        DECOMPREGION& partner = decomp.regions[i];
        if (i == index || !belongs(decomp, region, partner)) continue;
        // The type is settled before the merge, so that a letter and its text become a text
        // region. IsCloseBeside refuses two graphics, so at most one of these two lines applies.
        if (region.IsGraphics()) region.type = partner.type;
        if (partner.IsGraphics()) partner.type = region.type;
        MergeRegions(decomp, index, i);
        return true;
    }
    return false;
}

}  // namespace

void JoinHeadingPieces(CDecomp& decomp) {
    // Each region takes in one partner at most per call; a further piece waits for the second pass
    // of CutBlocks, if there is one.
    for (int i = 0; i < decomp.regionCount; ++i) JoinFirstPartner(decomp, i, IsNextHeadingPiece);
}

void JoinSideBySide(CDecomp& decomp) {
    for (int i = 0; i < decomp.regionCount; ++i) JoinFirstPartner(decomp, i, IsCloseBeside);
}

void JoinStackedHeadings(CDecomp& decomp) {
    for (int i = 0; i < decomp.regionCount;) {
        // After a join the same index is tried again, so that a third block can follow the first
        // two.
        if (!JoinFirstPartner(decomp, i, IsCloseBelow)) ++i;
    }
}

}  // namespace tav
