#include "layout/blocks/graphics.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "layout/blocks/region_editing.h"
#include "layout/blocks/stacked_neighbour.h"
#include "platform/stop.h"

namespace tav {
namespace {

void AlignWith(const CDecomp& decomp, RECT& picture, const RECT& neighbour) {
    const auto mayTake = [&](const RECT& strip) {
        return Width(strip) > 0 && Width(strip) < decomp.dpi.cx / 3 && CountOverlappingRegions(decomp, strip) == 0;
    };
    if (mayTake({neighbour.left, picture.top, picture.left, picture.bottom})) picture.left = neighbour.left;
    if (mayTake({picture.right, picture.top, neighbour.right, picture.bottom})) picture.right = neighbour.right;
}

bool IsPicture(const DECOMPREGION& region) { return region.IsPresent() && region.IsGraphics(); }

/// The area that the rectangles cover together, where they overlap counted once.
int64_t CoveredArea(std::span<const RECT> rects) {
    std::vector<int> edges;
    for (const RECT& rect : rects) edges.insert(edges.end(), {rect.left, rect.right});
    std::ranges::sort(edges);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    int64_t area = 0;
    std::vector<std::pair<int, int>> rows;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int left = edges[i], right = edges[i + 1];
        rows.clear();
        for (const RECT& rect : rects) {
            if (rect.left <= left && right <= rect.right && rect.top < rect.bottom)
                rows.emplace_back(rect.top, rect.bottom);
        }
        std::ranges::sort(rows);
        int64_t height = 0;
        int reached = std::numeric_limits<int>::min();
        for (const auto& [top, bottom] : rows) {
            if (bottom <= reached) continue;
            height += bottom - std::max(top, reached);
            reached = bottom;
        }
        area += height * (right - left);
    }
    return area;
}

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
        part.right = whole.left;
    } else {
        part.left = whole.right;
    }
    return true;
}

bool RetreatVertically(RECT& part, const RECT& whole) {
    RECT turned = Transposed(part);
    const bool moved = RetreatSideways(turned, Transposed(whole));
    part = Transposed(turned);
    return moved;
}

/// Gives whether anything changed: pictures that overlap only with their corners may stay as they are.
bool ResolveOverlap(const CDecomp& decomp, DECOMPREGION& first, DECOMPREGION& second) {
    RECT& a = first.rect;
    RECT& b = second.rect;
    if (Contains(a, b)) {
        second.Drop();
    } else if (Contains(b, a)) {
        first.Drop();
    } else if (IsMostlyPictures(decomp, Union(a, b))) {
        a = Union(a, b);
        second.Drop();
    } else {
        return RetreatSideways(a, b) || RetreatSideways(b, a) || RetreatVertically(a, b) || RetreatVertically(b, a);
    }
    return true;
}

bool SweepOverlaps(CDecomp& decomp) {
    bool changed = false;
    for (int i = 0; i < decomp.regionCount; ++i) {
        DECOMPREGION& first = decomp.regions[i];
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
    for (int i = decomp.regionCount - 1; i >= 0; --i) {
        if (!decomp.regions[i].IsPresent()) DeleteRegion(decomp, i);
    }
}

}  // namespace tav
