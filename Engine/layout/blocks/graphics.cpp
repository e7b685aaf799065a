/*
 * Settles the graphics regions in two separate passes over the region array. One widens pictures
 * to the edges of the blocks above and below them. The other goes through the overlapping pairs,
 * sweep after sweep, until a sweep changes nothing; regions that lose are only marked as dropped
 * during the sweeps, so that indices and references hold, and are deleted afterwards.
 */
#include "layout/blocks/graphics.h"

#include <vector>

#include "layout/blocks/region_editing.h"
#include "layout/blocks/stacked_neighbour.h"
#include "platform/covered_area.h"
#include "platform/stop.h"

namespace tav {
namespace {

void AlignWith(const CDecomp& decomp, RECT& picture, const RECT& neighbour) {
    const auto mayTake = [&](const RECT& strip) {
        // A neighbour that does not reach further out gives a strip without width, which is
        // refused. At 300 dpi a strip of up to 99 pixels is taken, if no region lies in it.
        return Width(strip) > 0 && Width(strip) < decomp.dpi.cx / 3 && CountOverlappingRegions(decomp, strip) == 0;
    };
    if (mayTake({neighbour.left, picture.top, picture.left, picture.bottom})) picture.left = neighbour.left;
    if (mayTake({picture.right, picture.top, neighbour.right, picture.bottom})) picture.right = neighbour.right;
}

bool IsPicture(const DECOMPREGION& region) { return region.IsPresent() && region.IsGraphics(); }

/// Whether only pictures lie in a rectangle, and cover at least half of it.
bool IsMostlyPictures(const CDecomp& decomp, const RECT& rect) {
    std::vector<RECT> pictures;
    for (const DECOMPREGION& region : decomp.Regions()) {
        if (!region.IsPresent() || !Overlaps(region.rect, rect)) continue;
        if (!region.IsGraphics()) return false;
        pictures.push_back(Intersection(region.rect, rect));
    }
    return 2 * CoveredArea(pictures) >= Area(rect);
}

/// When all rows of `part` are rows of `whole`, moves its facing side back to the edge of `whole`.
bool RetreatSideways(RECT& part, const RECT& whole) {
    if (part.top < whole.top || part.bottom > whole.bottom) return false;
    if (part.left < whole.left) {
        // A part from 100 to 400 beside a whole from 300 to 600 ends at 300 afterwards.
        part.right = whole.left;
    } else {
        part.left = whole.right;
    }
    return true;
}

bool RetreatVertically(RECT& part, const RECT& whole) {
    // Swapping the axes turns columns into rows, so the sideways rule serves for up and down as
    // well.
    RECT turned = Transposed(part);
    const bool moved = RetreatSideways(turned, Transposed(whole));
    part = Transposed(turned);
    return moved;
}

/// Gives whether anything changed: pictures that overlap only with their corners may stay as they are.
bool ResolveOverlap(const CDecomp& decomp, DECOMPREGION& first, DECOMPREGION& second) {
    RECT& a = first.rect;
    RECT& b = second.rect;
    // Containment has to be settled first: a retreat would turn a part that lies inside the other
    // inside out.
    if (Contains(a, b)) {
        second.Drop();
    } else if (Contains(b, a)) {
        first.Drop();
    } else if (IsMostlyPictures(decomp, Union(a, b))) {
        a = Union(a, b);
        second.Drop();
    } else {
        // The first retreat that applies is the only one. Squares from 0 to 100 and from 50 to 150
        // in both directions share only a corner, so none applies; reporting a change for them
        // would keep the sweeps going for ever.
        return RetreatSideways(a, b) || RetreatSideways(b, a) || RetreatVertically(a, b) || RetreatVertically(b, a);
    }
    return true;
}

bool SweepOverlaps(CDecomp& decomp) {
    bool changed = false;
    for (int i = 0; i < decomp.regionCount; ++i) {
        DECOMPREGION& first = decomp.regions[i];
        // The first picture may be dropped by any of its partners, so it is tested again before
        // each one.
        for (int k = i + 1; k < decomp.regionCount && IsPicture(first); ++k) {
            DECOMPREGION& second = decomp.regions[k];
            if (IsPicture(second) && Overlaps(first.rect, second.rect))
                changed |= ResolveOverlap(decomp, first, second);
        }
    }
    return changed;
}

}  // namespace

void AlignGraphicsEdges(CDecomp& decomp) {
    for (int i = 0; i < decomp.regionCount; ++i) {
        if (!decomp.regions[i].IsGraphics()) continue;
        RECT& picture = decomp.regions[i].rect;
        for (const Stacked side : {Stacked::Below, Stacked::Above}) {
            const int index = StackedNeighbour(decomp, i, side);
            if (index == kNoRegion) continue;
            const RECT& neighbour = decomp.regions[index].rect;
            if (StackedGap(picture, neighbour, side) <= decomp.dpi.cy / 3) AlignWith(decomp, picture, neighbour);
        }
    }
}

void MergeGraphicsRegions(CDecomp& decomp) {
    while (SweepOverlaps(decomp)) ThrowIfStopped();
    // From the end, so that a deletion cannot shift a region that is still to be looked at.
    for (int i = decomp.regionCount - 1; i >= 0; --i) {
        if (!decomp.regions[i].IsPresent()) DeleteRegion(decomp, i);
    }
}

}  // namespace tav
