/*
 * These passes filter, renumber or retype the region array of a decomposition in place. The two
 * filters share one stable removal, so base regions stay ahead of text and surviving records keep
 * their sequence.
 */
#include "layout/regions/stage_filters.h"

#include <algorithm>

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

bool IsStageRegion(const DECOMPREGION& region) {
    const bool isFrameSide =
        region.type == RegionType::Frame && region.subkind != kFrameTop && region.subkind != kFrameBottom;
    return region.IsPresent() && region.type != RegionType::NonText && !isFrameSide;
}

bool BecomesZone(const DECOMPREGION& region) {
    return region.IsPresent() && region.type != RegionType::NonText && !region.IsRuleOrFrame();
}

void KeepOnly(CDecomp& decomp, bool (*keeps)(const DECOMPREGION&)) {
    const auto regions = decomp.Regions();
    // The size of the tail that `remove_if` returns is the number of records removed.
    decomp.regionCount -= std::ranges::remove_if(regions, std::not_fn(keeps)).size();
}

}  // namespace

void KeepStageRegions(CDecomp& decomp) {
    // Counted before the removal, which shifts records across the old boundary.
    decomp.baseCount = std::ranges::count_if(decomp.BaseRegions(), IsStageRegion);
    KeepOnly(decomp, IsStageRegion);
    int order = 0;
    // `order` shares its storage with `chainLink`, so the pipeline's chains are gone after this
    // loop.
    for (DECOMPREGION& region : decomp.Regions()) region.order = ++order;
}

void CompactRegions(CDecomp& decomp) { KeepOnly(decomp, BecomesZone); }

void DropUnconfirmedTables(CDecomp& decomp) {
    for (DECOMPREGION& region : decomp.Regions()) {
        // Only type `Table` is turned back; a `RuledTable` keeps its type and table.
        if (!region.IsPresent() || region.type != RegionType::Table || region.IsTestedTable()) continue;
        region.type = RegionType::TextPiece;
        region.table.reset();
    }
}

void MarkConfirmedTables(CDecomp& decomp) {
    // Overwrites the earlier meaning of `boxed` in every record, so nothing may ask for set-apart
    // text after this.
    for (DECOMPREGION& region : decomp.Regions()) region.boxed = region.table && region.IsTestedTable();
}

int CountTextRegions(const CDecomp& decomp) {
    return std::ranges::count_if(decomp.Regions(),
                                 [](const DECOMPREGION& r) { return r.IsPresent() && r.IsTextRegion(); });
}

}  // namespace tav
