/*
 * Grows tables that no rule line bounds over neighbouring text, first below and above, then to the
 * right and left. In each of these four passes a grow function proposes a larger rectangle or
 * nothing, without changing the page, and GrowOpenTables then has the table and the text under
 * that rectangle replaced by one region. The passes share the region list, so a later one starts
 * from what the earlier ones have left. Text above or below has to be irregular and near, while
 * text at the sides has to lie in the same frame.
 */
#include "layout/blocks/table_neighbours.h"

#include <algorithm>
#include <optional>

#include "layout/blocks/region_editing.h"
#include "layout/blocks/stacked_neighbour.h"

namespace tav {
namespace {

constexpr int kMostLinesOfRightAlignedSideText = 5;

enum class Beside { Right, Left };

/// The outermost frame around a rectangle.
std::optional<RECT> FindEnclosingBox(const CDecomp& decomp, const RECT& rect) {
    std::optional<RECT> box;
    for (const DECOMPREGION& frame : decomp.Regions()) {
        if (frame.type != RegionType::Frame || !Contains(frame.saved, rect)) continue;
        // Of two frames that merely overlap, the one found first stays; a later one replaces it if
        // it contains it.
        if (!box || Contains(frame.saved, *box)) box = frame.saved;
    }
    return box;
}

/// The table with the irregular text above or below it, and with all that this union cuts into, if that is irregular
/// text too.
std::optional<RECT> GrownAboveBelow(const CDecomp& decomp, int table, Stacked side) {
    const int index = StackedNeighbour(decomp, table, side, [](const DECOMPREGION& r) { return r.IsTextRegion(); });
    if (index == kNoRegion) return {};
    const RECT& rect = decomp.regions[table].rect;
    const DECOMPREGION& neighbour = decomp.regions[index];
    if (neighbour.HasAny(kRegionRuledSides) || !neighbour.HasAny(kRegionIrregular)) return {};
    // At 300 dpi a gap of 150 is still near enough.
    if (StackedGap(rect, neighbour.rect, side) > decomp.dpi.cy / 2) return {};
    if (const auto box = FindEnclosingBox(decomp, rect); box && !Contains(*box, neighbour.rect)) return {};

    RECT grown = DecompUnionRects(rect, neighbour.rect);
    const auto isCutInto = [&](const DECOMPREGION& r) {
        return r.IsTextRegion() && Overlaps(r.rect, grown) && !Contains(grown, r.rect);
    };
    const auto regions = decomp.Regions();
    // A larger union can cut into further regions, so the search starts over after each addition.
    // It ends because a region once added lies wholly inside. One that is not irregular rejects
    // the whole growth.
    for (auto cut = std::ranges::find_if(regions, isCutInto); cut != regions.end();
         cut = std::ranges::find_if(regions, isCutInto)) {
        if (!cut->HasAny(kRegionIrregular)) return {};
        DecompUnionRect(grown, cut->rect);
    }
    return grown;
}

/// Columns of running text, and other tables, stay what they are unless rule lines tie them to the table.
bool MayBecomeTableColumn(const DECOMPREGION& region) {
    if (region.type == RegionType::ColumnText) return false;
    // Tested before the table type, so that a ruled side lets even another table in; column text
    // stays out either way.
    if (region.HasAny(kRegionRuledSides)) return true;
    const bool isRunningText =
        region.HasAny(kRegionRightAligned) && region.lineCount > kMostLinesOfRightAlignedSideText;
    return region.type != RegionType::Table && !isRunningText;
}

/// The table with the text beside it in the same frame.
std::optional<RECT> GrownSideways(const CDecomp& decomp, int index, Beside side) {
    const DECOMPREGION& table = decomp.regions[index];
    const std::optional<RECT> box = FindEnclosingBox(decomp, table.rect);
    if (!box) return {};
    const auto isOtherText = [&](const DECOMPREGION& r) { return &r != &table && r.IsTextRegion(); };

    std::optional<RECT> beside;
    for (const DECOMPREGION& r : decomp.Regions()) {
        const bool onThatSide =
            side == Beside::Right ? r.rect.left >= table.rect.left : r.rect.right <= table.rect.right;
        if (isOtherText(r) && onThatSide && RowsMeet(r.rect, table.rect) && Contains(*box, r.rect)) {
            beside = beside ? DecompUnionRects(*beside, r.rect) : r.rect;
        }
    }
    if (!beside) return {};

    const RECT grown = DecompUnionRects(table.rect, *beside);
    // The union can also cover text that was not gathered, such as a region reaching out of the
    // frame. One of those, or one that may not become a column, prevents the growth.
    for (const DECOMPREGION& r : decomp.Regions()) {
        if (!isOtherText(r) || !Overlaps(r.rect, grown)) continue;
        if (!Contains(*beside, r.rect) || !MayBecomeTableColumn(r)) return {};
    }
    return grown;
}

/// Replaces the table and the text under `grown` by one new region. Gives the index of the region that followed it.
int ReplaceByGrown(CDecomp& decomp, int table, const RECT& grown) {
    DECOMPREGION replacement = decomp.regions[table];
    replacement.rect = grown;
    DeleteRegion(decomp, table);
    // The follower moves up to the table's index, and once more for each deletion before it: with
    // the table at 5 and text then deleted at 7 and 2, the result is 4. Going backwards keeps the
    // indices still to be visited valid.
    int next = table;
    for (int i = decomp.regionCount - 1; i >= 0; --i) {
        if (!decomp.IsTextRegion(i) || !Overlaps(decomp.regions[i].rect, grown)) continue;
        DeleteRegion(decomp, i);
        if (i < next) --next;
    }
    AddRegion(decomp, replacement);
    return next;
}

/// Tries `grow` on every table that no rule line bounds.
template <class Side>
bool GrowOpenTables(CDecomp& decomp, std::optional<RECT> (*grow)(const CDecomp&, int, Side), Side side) {
    bool changed = false;
    for (int i = 0; i < decomp.regionCount;) {
        const DECOMPREGION& region = decomp.regions[i];
        const bool isOpenTable = region.type == RegionType::Table && !region.HasAny(kRegionRuledSides);
        const std::optional<RECT> grown = isOpenTable ? grow(decomp, i, side) : std::nullopt;
        i = grown ? ReplaceByGrown(decomp, i, *grown) : i + 1;
        changed |= grown.has_value();
    }
    return changed;
}

bool JoinTableAboveBelow(CDecomp& decomp) {
    const bool below = GrowOpenTables(decomp, GrownAboveBelow, Stacked::Below);
    // The second pass stands before the || so that it runs even if the first has changed
    // something.
    return GrowOpenTables(decomp, GrownAboveBelow, Stacked::Above) || below;
}

bool JoinTableSides(CDecomp& decomp) {
    const bool right = GrowOpenTables(decomp, GrownSideways, Beside::Right);
    return GrowOpenTables(decomp, GrownSideways, Beside::Left) || right;
}

}  // namespace

bool JoinTableNeighbours(CDecomp& decomp) {
    const bool stacked = JoinTableAboveBelow(decomp);
    return JoinTableSides(decomp) || stacked;
}

}  // namespace tav
