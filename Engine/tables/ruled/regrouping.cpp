/*
 * Redraws regions around tables. RegroupTableRegions merges text into tables that were first taken
 * for graphics and then joins neighbouring tables; SplitTableRegion cuts one region into strips
 * side by side. Both delete regions and add altered copies, so region indexes held from before a
 * call may no longer fit. An error from AddRegion is returned at once, with the changes up to then
 * left in place.
 */
#include "tables/ruled/regrouping.h"

#include "layout/blocks/region_editing.h"
#include "layout/blocks/table_neighbours.h"
#include "layout/decomposition/table_stage.h"

namespace tav {
namespace {

constexpr int kGapBetweenStrips = 4;
constexpr int kLastStripInset = 2;
constexpr std::size_t kMostSplitPositions = 3;

bool IsTableFromGraphics(const DECOMPREGION& region) {
    return region.type == RegionType::Table &&
           (region.savedType == RegionType::Graphics || region.savedType == RegionType::LargeGraphics);
}

/// The words inside a ruling that was taken for graphics have regions of their own. Text that runs well beyond it shows
/// that it is graphics after all. `index` follows the table. Tells whether it took any region in.
bool SwallowText(CDecomp& decomp, int& index) {
    // Measured once, before the table grows, so that swallowed text cannot extend the reach. At
    // 300 dpi it is 60 pixels on each side.
    const RECT reach = Inflated(decomp.regions[index].rect, decomp.dpi.cx / 5, decomp.dpi.cy / 5);
    bool swallowed = false;
    for (int i = 0; i < decomp.regionCount; ++i) {
        DECOMPREGION& table = decomp.regions[index];
        const DECOMPREGION& other = decomp.regions[i];
        if (i == index || !other.IsTextRegion() || !Overlaps(other.rect, table.rect)) continue;
        if (!DecompRectInside(reach, other.rect) && other.type != RegionType::Table) {
            table.table.reset();
            table.type = table.savedType;
            continue;
        }
        DecompUnionRect(table.rect, other.rect);
        // Deleting a region moves the later ones down: with the table at 5 and text at 2, the
        // table is now at 4, and slot 2 has to be looked at again.
        if (i < index) --index;
        DeleteRegion(decomp, i--);
        swallowed = true;
    }
    return swallowed;
}

}  // namespace

tagTAVERR RegroupTableRegions(CDecomp& decomp, bool& changed) {
    changed = false;
    for (int i = 0; i < decomp.regionCount; ++i) {
        if (!IsTableFromGraphics(decomp.regions[i]) || !SwallowText(decomp, i)) continue;
        changed = true;
        // Adding it anew finds the words of its whole area.
        const DECOMPREGION grown = decomp.regions[i];
        // The loop may meet the added region again, but it ends, since a region gets here only
        // after swallowing at least one other.
        DeleteRegion(decomp, i--);
        if (const tagTAVERR error = AddRegion(decomp, grown)) return error;
    }
    // Unlike ||, this operator calls the join even when something has already changed.
    changed |= JoinTableNeighbours(decomp);
    return TAV_OK;
}

tagTAVERR SplitTableRegion(CDecomp& decomp, int region, std::span<const int> positions, bool& split) {
    split = false;
    if (decomp.forceSingleColumn) {
        DECOMPREGION& text = decomp.regions[region];
        if (text.table) text.type = RegionType::Text;
        text.table.reset();
        return TAV_OK;
    }

    DECOMPREGION strip = decomp.regions[region];
    const int lastRight = strip.rect.right - kLastStripInset;
    // Up to three positions are used, which makes four strips; further ones are ignored.
    const std::size_t lastStrip = std::min(positions.size(), kMostSplitPositions);
    DeleteRegion(decomp, region);
    for (std::size_t i = 0; i <= lastStrip; ++i) {
        strip.rect.right = i < lastStrip ? positions[i] : lastRight;
        if (const tagTAVERR error = AddRegion(decomp, strip)) return error;
        // Set from the first strip on, so it is true even if a later strip fails.
        split = true;
        FitRegionLeft(decomp, decomp.regionCount - 1);
        FitRegionRight(decomp, decomp.regionCount - 1);
        // The next strip starts from the cut, not from the fitted edge of the region just added: a
        // cut at 500 gives 504.
        strip.rect.left = strip.rect.right + kGapBetweenStrips;
    }
    return TAV_OK;
}

}  // namespace tav
