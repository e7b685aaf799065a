/*
 * Turns the raw regions of a page into ordered text regions by running a fixed sequence of steps
 * over one shared Pipeline. Each pass partitions and cleans the regions, resolves overlaps and
 * columns, joins rows, blocks and sections, and finishes with ink checks and ordering. The steps
 * communicate through the region array, the column sets and the layout mode, so their order
 * matters. A second pass, which treats the page as having graphics that are really text, works on
 * what the first one left. A page that overflows the array or keeps too many text regions is
 * reduced to a single region.
 */
#include "layout/pipeline/region_pipeline.h"

#include <algorithm>

#include "layout/pagescan/line_seeds.h"
#include "layout/pipeline/steps.h"

namespace tav {
namespace {

using namespace pipeline;

/// A page that ends a pass with so many text regions has not been understood.
constexpr int kTooManyTextRegions = 100;

enum class Pass { First, GraphicsAsText };

// Every walk over text or non-text relies on baseCount, so this comes before all other steps. The
// partition is stable and keeps the order within both groups. Of 10 records with 7 of text,
// baseCount becomes 3.
void PartitionRegions(Pipeline& pipe) {
    const std::span<Region> regions = pipe.decomp.Regions();
    const auto text =
        std::ranges::stable_partition(regions, [](const Region& r) { return r.IsGraphics() || r.IsRuleOrFrame(); });
    pipe.decomp.baseCount = static_cast<int>(regions.size() - text.size());
}

void CleanUp(Pipeline& pipe, Pass pass) {
    PartitionRegions(pipe);
    CleanGraphics(pipe);
    JoinRuleSegments(pipe);
    DropShortRules(pipe);
    FitTextToFrames(pipe);
    DropMarginRegions(pipe);
    AttachMarkColumns(pipe);
    DropSlivers(pipe);
    AbsorbContainedRegions(pipe);
    JoinLineFragments(pipe);
    // The padding may be taken off only once; a second pass would cut into the text itself.
    if (pass == Pass::First) TrimRegionMargins(pipe);
    DropOuterRules(pipe);

    const bool tooSmallForColumns = pipe.pageHeight < pipe.inch || pipe.pageWidth < 2 * pipe.inch;
    if (pipe.decomp.forceSingleColumn || tooSmallForColumns || pass == Pass::GraphicsAsText) MergeBands(pipe);
    JoinAlignedBelow(pipe);
    AttachLastLine(pipe);
    FindGraphicCaptions(pipe);
    if (pipe.decomp.nonGriddedTables) RuledLadderTables(pipe);
}

void ResolveOverlapsAndColumns(Pipeline& pipe) {
    // Packing shifts the contents of records, so no pointer to a region may be carried across it.
    pipe.Pack();
    SplitAtRules(pipe);
    CutAtFrames(pipe);
    JoinHeavyOverlaps(pipe);
    CountOverlaps(pipe);
    MergeOverlapPairs(pipe);
    TrimOverlaps(pipe);
    pipe.Pack();
    FindColumns(pipe);
    SpanningRegions(pipe);
    TrimTallOverlaps(pipe);
    MarkFlatSpanners(pipe);
    ResolveOverlaps(pipe);
    GrowSetsOverMembers(pipe);
    GrowColumnSets(pipe);
    ColumnCaptions(pipe);
    CheckColumnMembers(pipe);
    JoinColumnPieces(pipe);
    pipe.Pack();
    ColumnStatistics(pipe);
    TextAreaFromColumns(pipe);
}

void JoinRowsAndTables(Pipeline& pipe) {
    if (pipe.decomp.nonGriddedTables) {
        FramedTables(pipe);
        RowTables(pipe);
    }
    JoinColumnRows(pipe);
    ColumnStackTables(pipe);
    GrowColumnSets(pipe);
    JoinColumnPieces(pipe);
    JoinWideLines(pipe);
    JoinRowsAtWideLines(pipe);
    JoinLabelRows(pipe);
    LabelledStackTables(pipe);
    JoinFlatLines(pipe);
}

void JoinBlocks(Pipeline& pipe) {
    ResolveSpanStates(pipe);
    JoinColumnPieces(pipe);
    JoinStackedBlocks(pipe);
    CheckEdgeRegions(pipe);
    AttachSmallPieces(pipe);
    DropSpecksOnGraphics(pipe);
    JoinBesideRegions(pipe);
    // JoinCloseBelow() is kept to pages with one main flow; in the other layout modes this step is
    // left out.
    if (pipe.decomp.layoutMode == LayoutMode::FlowWithSideMaterial || pipe.IsSingleFlow()) JoinCloseBelow(pipe);
    GrowColumnSets(pipe);
    AbsorbUnderlines(pipe);
    JoinVerticalNeighbours(pipe);
    DropTextFilledGraphics(pipe);
    CutTextOutOfGraphics(pipe);
}

void JoinSections(Pipeline& pipe) {
    BuildSections(pipe);
    JoinSideNeighbours(pipe);
    DropEdgeSections(pipe);
    FindTextArea(pipe);
    // Lines are joined into paragraphs only by the thorough decomposition: the fast one, and a caller that has
    // turned the search for tables without rules off, keep them as they are.
    if (pipe.decomp.nonGriddedTables) {
        SectionTables(pipe);
        JoinParagraphLines(pipe);
    }
}

void Finish(Pipeline& pipe) {
    CheckNarrowRegions(pipe);
    CheckSmallRegions(pipe);
    MergeFragmentClusters(pipe);
    ReleaseUpperSpanners(pipe);
    FindAdjacentCaptions(pipe);
    OrderSections(pipe);
    JoinShortLineRuns(pipe);
    AbsorbRuleBelow(pipe);
}

void CollapseToSingleRegion(Pipeline& pipe) {
    CDecomp& decomp = pipe.decomp;
    // Collected before regionCount is lowered, since a walk reads its end as it goes. Non-text
    // regions count too, so the single region covers pictures and rules as well.
    const Chain all = pipe.Present().Where([](const Region& r) { return !IsEmpty(r.rect); });
    decomp.layoutMode = LayoutMode::SingleFlow;
    decomp.baseCount = 0;
    decomp.regionCount = all.empty() ? 0 : 1;
    if (all.empty()) return;

    // Built as a separate copy, because record 0 may itself be one of the members whose bounds are
    // still needed.
    Region whole = *all.front();
    whole.rect = BoundsOf(all);
    whole.type = RegionType::Text;
    pipe.At(0) = std::move(whole);
}

/// True when the page was collapsed.
bool RegionPass(Pipeline& pipe, Pass pass) {
    CDecomp& decomp = pipe.decomp;
    // Gives the separators' end of the array back, so that a second pass does not start with the
    // sections of the first.
    decomp.separatorStart = kMaxRegions;
    decomp.layoutMode = LayoutMode::Unknown;
    pipe.columnSets.clear();
    for (Region& region : decomp.regions) region.boxed = 0;

    CleanUp(pipe, pass);
    for (const auto stage : {ResolveOverlapsAndColumns, JoinRowsAndTables, JoinBlocks, JoinSections, Finish}) {
        ThrowIfStopped();
        stage(pipe);
    }

    // With 99 records in the text partition the result stands; with 100 it is collapsed.
    if (!pipe.overflow && std::ssize(decomp.TextPartition()) < kTooManyTextRegions) return false;
    CollapseToSingleRegion(pipe);
    return true;
}

}  // namespace

bool RegionPipeline(CDecomp& decomp, int margin) {
    Pipeline pipe(decomp, margin);
    GrowLineSeeds(decomp);
    bool collapsed = RegionPass(pipe, Pass::First);
    // After an overflow the page is already a single region, or empty, so neither a second pass
    // nor packing follows.
    if (pipe.overflow) return collapsed;
    if (TooManyGraphics(pipe)) collapsed = RegionPass(pipe, Pass::GraphicsAsText);
    pipe.Pack();
    return collapsed;
}

}  // namespace tav
