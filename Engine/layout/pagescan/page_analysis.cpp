#include "layout/pagescan/page_analysis.h"

#include <utility>

#include "layout/pagescan/blob_scan.h"
#include "layout/pagescan/page_reduction.h"
#include "layout/pagescan/text_passes.h"
#include "layout/pipeline/region_pipeline.h"
#include "layout/rules/table_candidates.h"

namespace tav {
namespace {

void BlankTableAreas(const CDecomp& decomp, ReducedBitmap& ink) {
    const GridScales scales(decomp);
    for (const DECOMPREGION& region : decomp.BaseRegions()) {
        if (!region.IsPresent() || region.type != RegionType::Table) continue;
        RECT rounded = region.rect;
        rounded.right += decomp.reduction.cx - 1;
        rounded.bottom += decomp.reduction.cy - 1;
        ink.ClearRect(Inflated(ToGrid(rounded, decomp.reduction), scales.InchX() / 30, scales.InchY() / 30));
    }
}

void BlankOutsideRect(const CDecomp& decomp, ReducedBitmap& ink) {
    for (const RECT& band : SubtractRect(ink.Bounds(), ToGrid(decomp.area, decomp.reduction))) ink.ClearRect(band);
}

/// Gives the text that the blob scan found the margin that the dilations gave to the rest.
void GrowRegions(CDecomp& decomp, int margin) {
    const RECT page{0, 0, decomp.width, decomp.height};
    for (DECOMPREGION& region : decomp.BaseRegions()) {
        const bool holdsText = region.type == RegionType::TextPiece || region.type == RegionType::LineSeed ||
                               region.type == RegionType::Table;
        if (!holdsText || region.IsTestedTable()) continue;
        region.rect =
            Intersection(Inflated(region.rect, margin * decomp.reduction.cx, margin * decomp.reduction.cy), page);
    }
}

bool IsDoubtfulPageTable(const CDecomp& decomp) {
    const DECOMPREGION& table = decomp.regions[0];
    return decomp.baseCount == 1 && table.evidence != RuleEvidence::Strong && Width(table.rect) > decomp.width / 2 &&
           Height(table.rect) > decomp.height / 2;
}

}  // namespace

PageAnalysis AnalysePage(CDecomp& decomp) {
    std::optional<ReducedBitmap> ink = BuildReducedBitmap(decomp);
    if (!ink) return PageAnalysis::Failed;
    decomp.Progress();

    BlankTableAreas(decomp, *ink);
    BlankOutsideRect(decomp, *ink);
    BlobScan(decomp, *ink).ScanBlobs();
    decomp.Progress();

    const int margin = FindTextPieces(decomp, std::move(*ink));
    decomp.Progress();

    GrowRegions(decomp, margin);
    const bool collapsed = RegionPipeline(decomp, margin);
    decomp.marks.reset();
    decomp.Progress();
    return collapsed ? PageAnalysis::Collapsed : PageAnalysis::Regions;
}

void TableOrMulticolumn(CDecomp& decomp) {
    FindRuleTableCandidates(decomp);
    if (!IsDoubtfulPageTable(decomp)) return;

    const DECOMPREGION table = decomp.regions[0];
    const RECT area = std::exchange(decomp.area, table.rect);
    decomp.regionCount = decomp.baseCount = 0;
    decomp.layoutMode = LayoutMode::Unknown;
    AnalysePage(decomp);

    decomp.area = area;
    decomp.regions.assign(kMaxRegions, {});  // nothing of the trial may show through in the records of the real run
    decomp.regions[0] = table;
    decomp.regionCount = decomp.baseCount = decomp.layoutMode == LayoutMode::Columns ? 0 : 1;
}

}  // namespace tav
