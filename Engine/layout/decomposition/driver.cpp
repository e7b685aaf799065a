/*
 * Runs the stages of a decomposition in a fixed order over one shared CDecomp, whose regions the
 * stages change in place until the output step turns them into zones. A stage that returns a code
 * other than TAV_OK ends the run, except that a page whose table stage fails is still output. The
 * page path goes from analysis through blocks, tables and arranging to ordered output, with
 * shortcuts to unordered output. The zone path instead works on region 0 alone and writes its
 * findings straight into the client's zone.
 */
#include "layout/decomposition/driver.h"

#include <new>
#include <tav/image.hpp>

#include "layout/blocks/block_cutting.h"
#include "layout/blocks/finishing.h"
#include "layout/blocks/graphics.h"
#include "layout/blocks/gutters.h"
#include "layout/blocks/segmentation.h"
#include "layout/decomposition/second_binarisation.h"
#include "layout/decomposition/segment_handover.h"
#include "layout/decomposition/table_stage.h"
#include "layout/decomposition/zone_output.h"
#include "layout/pagescan/page_analysis.h"
#include "layout/pagescan/text_score.h"
#include "layout/readingorder/reading_order.h"
#include "layout/regions/stage_filters.h"
#include "layout/rules/ruled_band.h"
#include "layout/rules/table_test.h"
#include "platform/fault_guard.h"

namespace tav {
namespace {

// Limits on TextGraphicsScore().
constexpr int kLowestScoreOfTextRegion = -4;
// A zone that scores -2 or less is graphics, from -1 to 1 it is segmented but not tried as a
// table, and from 2 on it goes to the table stage.
constexpr int kHighestScoreOfGraphicsZone = -2;
constexpr int kLowestScoreOfTableZone = 2;

template <class Stages>
tagTAVERR RunGuarded(Stages stages) {
    // The allocation failure is caught inside the guarded call, so that it becomes TAV_ERR_MEMORY
    // before Guarded() can answer it as a general fault.
    const auto withMemoryCheck = [&]() -> tagTAVERR {
        try {
            return stages();
        } catch (const std::bad_alloc&) {
            return TAV_ERR_MEMORY;
        }
    };
    return Guarded(withMemoryCheck, FaultResult);
}

// ---- A page ----

tagTAVERR FindBlocks(CDecomp& decomp) {
    // This form of test relies on TAV_OK being zero: a nonzero code is returned at once.
    if (const tagTAVERR result = SegmentRegions(decomp, false)) return result;
    CutBlocks(decomp);
    decomp.Progress();
    return TAV_OK;
}

tagTAVERR FindTables(CDecomp& decomp) {
    if (const tagTAVERR result = GriddedTables(decomp, false, false)) return result;
    RejoinTitles(decomp);
    // Without non-gridded detection, the unconfirmed tables go only after the titles have been
    // rejoined.
    if (!decomp.nonGriddedTables) DropUnconfirmedTables(decomp);
    return TAV_OK;
}

/// On a gray page, a photograph may have passed for text so far.
void RescoreTextRegions(CDecomp& decomp) {
    // Without a second binarisation there is no difference image, and the regions keep their
    // types.
    if (!decomp.difference) return;
    for (DECOMPREGION& region : decomp.Regions()) {
        if (!region.IsTextRegion() || region.type == RegionType::Table) continue;
        // The limit itself still counts as text: a score of -4 changes nothing, while -5 makes the
        // region graphics.
        if (TextGraphicsScore(decomp, region.rect) < kLowestScoreOfTextRegion) region.type = RegionType::Graphics;
    }
}

// ReadingOrder() returns either the new number of regions or kReadingOrderFailed, so the result
// must be tested before it becomes the region count, which in turn must be set before
// FinishRegions() runs.
tagTAVERR OrderRegions(CDecomp& decomp) {
    MarkConfirmedTables(decomp);
    const int count = ReadingOrder(decomp.Regions(), decomp.unit, {decomp.width, decomp.height});
    if (count == kReadingOrderFailed) return TAV_ERR_MEMORY;
    decomp.regionCount = count;
    FinishRegions(decomp);
    return TAV_OK;
}

// Rescoring comes before the two graphics steps, so that text regions which turn into graphics are
// aligned and merged too. The copies for the client are taken last, once ordering has succeeded.
tagTAVERR ArrangeRegions(CDecomp& decomp) {
    SplitAtGutters(decomp);
    RescoreTextRegions(decomp);
    AlignGraphicsEdges(decomp);
    MergeGraphicsRegions(decomp);
    if (const tagTAVERR result = OrderRegions(decomp)) return result;
    decomp.Progress();
    CopyForGetSegm(decomp);
    return TAV_OK;
}

// Serves the paths that never reach ReadingOrder(): the zones are numbered by the regions' places
// after compaction.
tagTAVERR OutputUnordered(CDecomp& decomp) {
    CompactRegions(decomp);
    return OutputZonesInOrder(decomp);
}

tagTAVERR OutputOrdered(CDecomp& decomp) {
    CompactRegions(decomp);
    return OutputZones(decomp);
}

// ---- One zone ----

bool IsGraphicsZone(const CZone& zone) {
    return zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_LARGE_GRAPHICS;
}

/// Makes the zone plain text again, and the only region, which is a table until that is disproved.
DECOMPREGION& BeginZone(CDecomp& decomp, CZone& zone) {
    zone.SetTable(nullptr);
    // This must come before the next line, which changes the type that IsGraphicsZone() looks at.
    if (IsGraphicsZone(zone) && zone.fm == FM_NONE) zone.fm = FM_DEFAULT;
    if (IsGraphicsZone(zone) || zone.type == ZONE_TYPE_TABLE) zone.type = ZONE_TYPE_TEXT;

    DECOMPREGION& region = decomp.regions[decomp.AppendRectRegion(decomp.area)];
    region.type = RegionType::Table;
    MarkCrossingRules(decomp, region.rect);
    return region;
}

tagTAVERR BuildZoneTable(CDecomp& decomp, int zone, bool assumeTable) {
    if (const tagTAVERR result = GriddedTables(decomp, true, assumeTable)) return result;
    // BeginZone() has made the zone's region, and both callers rely on its being the first one.
    const DECOMPREGION& region = decomp.regions[0];
    if (region.type == RegionType::Graphics) decomp.target.SetZoneType(zone, ZONE_TYPE_GRAPHICS);
    // A region without a table is no error: the zone keeps the text type from BeginZone(), or the
    // graphics type set just above.
    if (region.type != RegionType::Table || !region.table) return TAV_OK;
    return GiveTableToZone(decomp.target, zone, *region.table);
}

}  // namespace

tagTAVERR Decompose(CDecomp& decomp) {
    // Must come first, so that the stages see the combined ink, and must live until the function
    // returns, because its destructor takes the combined page and the difference image away again.
    const SecondBinarisation secondBinarisation(decomp);
    TableOrMulticolumn(decomp);
    const PageAnalysis analysis = AnalysePage(decomp);
    if (analysis == PageAnalysis::Failed) return TAV_ERR_MEMORY;
    JoinRuledBand(decomp);
    // A collapsed analysis skips blocks, tables and reading order, and outputs the regions as they
    // are.
    if (analysis == PageAnalysis::Collapsed) return OutputUnordered(decomp);

    KeepStageRegions(decomp);
    if (const tagTAVERR result = RunGuarded([&] { return FindBlocks(decomp); })) return result;

    const tagTAVERR tableResult = RunGuarded([&] { return FindTables(decomp); });
    decomp.Progress();
    // After a failed table stage the regions found so far are still output, and the table stage's
    // code wins over that of the output. A page without text regions also ends here, with the
    // output's own code.
    if (tableResult != TAV_OK || CountTextRegions(decomp) == 0) {
        const tagTAVERR outputResult = OutputUnordered(decomp);
        return tableResult != TAV_OK ? tableResult : outputResult;
    }

    if (const tagTAVERR result = RunGuarded([&] { return ArrangeRegions(decomp); })) return result;
    return OutputOrdered(decomp);
}

tagTAVERR DecomposeFast(CDecomp& decomp) {
    if (AnalysePage(decomp) == PageAnalysis::Failed) return TAV_ERR_MEMORY;
    KeepStageRegions(decomp);
    if (const tagTAVERR result = OrderRegions(decomp)) return result;
    CopyForGetSegm(decomp);
    return OutputOrdered(decomp);
}

tagTAVERR LocateRuledTables(CDecomp& decomp) {
    TableOrMulticolumn(decomp);
    for (DECOMPREGION& table : decomp.Regions()) {
        // Clips each table to the requested area in place; a table that lies wholly outside is
        // dropped.
        if (!DecompIntersectRect(table.rect, table.rect, decomp.area)) table.Drop();
    }
    return OutputUnordered(decomp);
}

tagTAVERR DecomposeZone(CDecomp& decomp, int zoneIndex, bool assumeTable) {
    CZone& zone = decomp.target.Zone(zoneIndex);
    const DECOMPREGION& region = BeginZone(decomp, zone);
    // An assumed table gets the score 2 without being measured, which passes both tests below.
    const int score = assumeTable ? kLowestScoreOfTableZone : TextGraphicsScore(decomp, region.rect);
    if (score <= kHighestScoreOfGraphicsZone) {
        zone.type = ZONE_TYPE_GRAPHICS;
        zone.fm = FM_NONE;
        return TAV_OK;
    }
    return RunGuarded([&] {
        if (const tagTAVERR result = SegmentRegions(decomp, assumeTable)) return result;
        // The region is a reference into the array, so this reads the type that SegmentRegions()
        // has left, not the one BeginZone() set.
        if (score >= kLowestScoreOfTableZone && region.type != RegionType::LargeGraphics) {
            return BuildZoneTable(decomp, zoneIndex, assumeTable);
        }
        // The cast relies on RegionType having the same values as the zone types.
        if (region.IsGraphics()) zone.type = static_cast<char>(region.type);
        return TAV_OK;
    });
}

tagTAVERR LocateTableFromWords(CDecomp& decomp, int zone, bool assumeTable, std::span<const RECT> words) {
    BeginZone(decomp, decomp.target.Zone(zone));
    return RunGuarded([&] {
        // A failure in here can reach the caller only as an exception, which RunGuarded() turns
        // into a code.
        SegmentRegionsFromWords(decomp, words);
        return BuildZoneTable(decomp, zone, assumeTable);
    });
}

}  // namespace tav
