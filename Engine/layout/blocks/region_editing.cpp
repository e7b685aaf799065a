/*
 * Regions, lines and boxes refer to each other by index: a region names its first line, a line its
 * first box, and both lines and boxes name their owner. Each edit changes some owners and then
 * restores the rest in one of two ways. RebuildLinesAfterOwnersChanged trusts the owners of the
 * boxes and finds all lines anew, while RenumberLines trusts the owners of the lines and keeps
 * them as they are. DeleteRegion needs neither and just shifts the indices. An index or span held
 * across an edit may no longer fit.
 */
#include "layout/blocks/region_editing.h"

#include <algorithm>
#include <limits>

#include "layout/blocks/segmentation.h"
#include "layout/regions/sorting.h"

namespace tav {
namespace {

/// Sorts behind every region.
constexpr int kNoOwner = std::numeric_limits<int>::max();

/// The box around the lines of a region, or its own rectangle when it has none.
RECT LinesExtent(const CDecomp& decomp, int index) {
    const auto lines = decomp.LinesOf(decomp.regions[index]);
    RECT extent = lines.empty() ? decomp.regions[index].rect : lines.front().rect;
    for (const DECOMPLINE& line : lines) extent = Union(extent, line.rect);
    return extent;
}

/// Appends the part of a region from `y` down as a record of its own, and gives its index.
int SplitRecord(CDecomp& decomp, int index, int y) {
    const int lower = decomp.regionCount++;
    decomp.regions[lower] = decomp.regions[index];
    decomp.regions[lower].rect.top = y;
    decomp.regions[index].rect.bottom = y;
    return lower;
}

// Owners in the lines and boxes are not touched; the caller has to lower them.
void RemoveRecord(CDecomp& decomp, int index) {
    const auto regions = decomp.Regions();
    std::move(regions.begin() + index + 1, regions.end(), regions.begin() + index);
    --decomp.regionCount;
}

void RebuildLinesAfterOwnersChanged(CDecomp& decomp) {
    // BuildLines walks the boxes once, region by region, so they have to be in order of owner.
    QSortByKey(decomp.boxes, [](const DECOMPBOX& box) { return std::tuple(box.owner, box.rect.top); });
    BuildLines(decomp);
}

void FinishPart(CDecomp& decomp, int index, SplitPart part) {
    if (part == SplitPart::KeepsSides) return;
    FitRegionLeft(decomp, index);
    FitRegionRight(decomp, index);
    decomp.regions[index].type = RegionType::TextPiece;
}

/// Brings the regions and the boxes into line with the owners that the lines have been given.
void RenumberLines(CDecomp& decomp) {
    std::vector<DECOMPLINE>& lines = decomp.lines;
    // Lines without an owner sort to the end, outside the range of every region.
    QSortByKey(lines, [](const DECOMPLINE& line) { return std::tuple(line.owner, line.rect.top); });
    for (int i = 0; i < decomp.regionCount; ++i) {
        const auto owned = std::ranges::equal_range(lines, i, {}, &DECOMPLINE::owner);
        decomp.regions[i].firstLine = owned.begin() - lines.begin();
        decomp.regions[i].lineCount = owned.size();
    }

    // The boxes are still reached through the old `firstBox`, so this has to happen before they
    // are sorted. The line number, until now counted within the region, becomes the index in the
    // whole array.
    for (int i = 0; i < std::ssize(lines); ++i) {
        for (DECOMPBOX& box : decomp.BoxesOf(lines[i])) {
            box.owner = lines[i].owner;
            box.line = i;
        }
    }
    QSortByKey(decomp.boxes, [](const DECOMPBOX& box) { return std::tuple(box.owner, box.line, box.rect.left); });
    int firstBox = 0;
    for (DECOMPLINE& line : lines) {
        // After the sort the boxes lie in the order of the lines, so a running sum gives each line
        // its place: counts of 3, 5 and 2 give 0, 3 and 8.
        line.firstBox = firstBox;
        firstBox += line.boxCount;
    }
}

void SetOwner(std::span<DECOMPLINE> lines, std::span<DECOMPBOX> boxes, int owner) {
    for (DECOMPLINE& line : lines) line.owner = owner;
    for (DECOMPBOX& box : boxes) box.owner = owner;
}

}  // namespace

void FitRegionLeft(CDecomp& decomp, int region) { decomp.regions[region].rect.left = LinesExtent(decomp, region).left; }

void FitRegionRight(CDecomp& decomp, int region) {
    decomp.regions[region].rect.right = LinesExtent(decomp, region).right;
}

void FitRegionTop(CDecomp& decomp, int region) {
    // The first line alone decides the top; the other three edges take in all lines.
    const auto lines = decomp.LinesOf(decomp.regions[region]);
    if (!lines.empty()) decomp.regions[region].rect.top = lines.front().rect.top;
}

void FitRegionBottom(CDecomp& decomp, int region) {
    decomp.regions[region].rect.bottom = LinesExtent(decomp, region).bottom;
}

bool CanSplitAt(const CDecomp& decomp, int region, int y) {
    const RECT& rect = decomp.regions[region].rect;
    const int margin = decomp.dpi.cy / 10;
    if (decomp.IsFull() || y - rect.top < margin || rect.bottom - y < margin) return false;
    bool lineAbove = false;
    bool lineBelow = false;
    for (const DECOMPLINE& line : decomp.LinesOf(decomp.regions[region])) {
        // A cut that just touches a line is allowed: a line from 100 to 130 lies above a cut at
        // 130.
        if (line.rect.top < y && y < line.rect.bottom) return false;
        lineAbove |= line.rect.bottom <= y;
        lineBelow |= line.rect.top >= y;
    }
    return lineAbove && lineBelow;
}

bool SplitRegionAt(CDecomp& decomp, int region, int y, SplitPart upper, SplitPart lower) {
    if (!CanSplitAt(decomp, region, y)) return false;
    decomp.regions[region].table.reset();
    // Measuring only adds flags, so those of the undivided region have to go before the rebuild.
    // The pitch is not measured there and is kept for both parts.
    decomp.regions[region].flags &= kRegionFixedPitch;
    const int lowerRegion = SplitRecord(decomp, region, y);
    for (DECOMPBOX& box : decomp.boxes) {
        if (box.owner == region && box.rect.top >= y) box.owner = lowerRegion;
    }
    RebuildLinesAfterOwnersChanged(decomp);

    // The fitting reads the new lines, so it has to follow the rebuild.
    FitRegionBottom(decomp, region);
    FitRegionTop(decomp, lowerRegion);
    FinishPart(decomp, region, upper);
    FinishPart(decomp, lowerRegion, lower);
    return true;
}

bool SplitRegionLinesAt(CDecomp& decomp, int region, int y) {
    if (decomp.IsFull()) return false;
    DECOMPREGION& upper = decomp.regions[region];
    if (upper.table) {
        upper.table.reset();
        upper.type = RegionType::TextPiece;
    }
    const int lowerRegion = SplitRecord(decomp, region, y);
    if (upper.lineCount == 0) return true;
    for (DECOMPLINE& line : decomp.LinesOf(upper)) {
        // The cut is not checked against the lines; one that crosses `y` starts above it and stays
        // with the upper part.
        if (line.rect.top >= y) line.owner = lowerRegion;
    }
    RenumberLines(decomp);
    return true;
}

// The two indices have to differ, or the region itself would be removed. After merging 2 and 5,
// the boxes of 5 belong to 2 and those of 6 to 5.
void MergeRegions(CDecomp& decomp, int a, int b) {
    const auto [kept, removed] = std::minmax(a, b);
    DecompUnionRect(decomp.regions[kept].rect, decomp.regions[removed].rect);
    RemoveRecord(decomp, removed);
    for (DECOMPBOX& box : decomp.boxes) {
        if (box.owner == removed) {
            box.owner = kept;
        } else if (box.owner > removed) {
            --box.owner;
        }
    }
    RebuildLinesAfterOwnersChanged(decomp);
}

void DeleteRegion(CDecomp& decomp, int region) {
    if (region < 0 || region >= decomp.regionCount) return;
    decomp.regions[region].table.reset();
    const auto isOwned = [region](const auto& item) { return item.owner == region; };
    const int removedBoxes = std::erase_if(decomp.boxes, isOwned);
    const int removedLines = std::erase_if(decomp.lines, isOwned);
    for (DECOMPBOX& box : decomp.boxes) {
        if (box.owner > region) --box.owner;
    }
    for (DECOMPLINE& line : decomp.lines) {
        if (line.owner < region) continue;
        --line.owner;
        // Boxes are stored in order of owner, so the removed ones all lay before those of the
        // later regions.
        line.firstBox -= removedBoxes;
    }
    RemoveRecord(decomp, region);
    // The record is gone by now, so the later regions begin at `region` itself.
    for (DECOMPREGION& later : decomp.Regions().subspan(region)) later.firstLine -= removedLines;
}

tagTAVERR AddRegion(CDecomp& decomp, const DECOMPREGION& model) {
    if (decomp.IsFull()) return TAV_ERR_MEMORY;
    DECOMPREGION& added = decomp.regions[decomp.regionCount++];
    // The new region has to be the last one, since SegmentLastRegion works on that.
    added = model;
    added.table.reset();
    if (added.type == RegionType::Table) added.type = RegionType::TextPiece;
    return SegmentLastRegion(decomp);
}

int CountOverlappingRegions(const CDecomp& decomp, const RECT& rect) {
    return std::ranges::count_if(decomp.Regions(), [&](const DECOMPREGION& r) { return Overlaps(r.rect, rect); });
}

void DropDeadRegions(CDecomp& decomp) {
    // Clearing all owners first leaves the lines and boxes of the dropped regions without one; the
    // loop then gives the others their new index. `kept` never passes the region being read, so
    // the array can be closed up in place.
    SetOwner(decomp.lines, decomp.boxes, kNoOwner);
    int kept = 0;
    for (const DECOMPREGION& region : decomp.Regions()) {
        if (!region.IsPresent() || IsEmpty(region.rect)) continue;
        SetOwner(decomp.LinesOf(region), decomp.BoxesOf(region), kept);
        decomp.regions[kept++] = region;
    }
    decomp.regionCount = kept;
}

void SortRegionsByOrder(CDecomp& decomp) {
    QSortByKey(decomp.Regions(), [](const DECOMPREGION& region) { return std::tuple(region.order, region.rect.top); });
    // The records have moved but still name their old lines, through which this step passes the
    // new indices on. RenumberLines then sorts by those owners, so the order of the two calls is
    // fixed.
    DropDeadRegions(decomp);
    RenumberLines(decomp);
}

}  // namespace tav
