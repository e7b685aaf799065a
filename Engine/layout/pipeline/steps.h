// The steps of the region pipeline, by the file that holds them. region_pipeline.cpp runs them in their order.
#pragma once

#include "layout/pipeline/pipeline.h"

namespace tav::pipeline {

// ---- graphics.cpp ----

/// Unites touching graphics, lets them swallow small pieces, and lets them fill the frames around them.
void CleanGraphics(Pipeline& pipe);
void DropSpecksOnGraphics(Pipeline& pipe);
void DropTextFilledGraphics(Pipeline& pipe);
void CutTextOutOfGraphics(Pipeline& pipe);
/// So many graphics are more likely poor print. When that is so, they are retyped as text.
bool TooManyGraphics(Pipeline& pipe);

// ---- captions.cpp ----

/// Sets aside the text that hugs a large graphic, widened to it, before the columns are looked for.
void FindGraphicCaptions(Pipeline& pipe);
/// The same for finished blocks, which must be aligned with the graphic.
void FindAdjacentCaptions(Pipeline& pipe);

/// What a region that was taken beside a band keeps as its rectangle.
enum class BandExtent { OfItsPieces, OfTheBand };
struct TakenBand {
    Region* region = nullptr;  ///< null when there was nothing to take
    bool tookOthers = false;
};
/// Unites the text that starts just above or below `band`, keeps to its columns and is at most an inch high.
TakenBand TakeBand(Pipeline& pipe, const RECT& band, Side side, BandExtent extent);

// ---- rule_lines.cpp ----

void JoinRuleSegments(Pipeline& pipe);
void DropShortRules(Pipeline& pipe);
/// A rule line with nothing on one side separates nothing.
void DropOuterRules(Pipeline& pipe);
void AbsorbUnderlines(Pipeline& pipe);
void AbsorbRuleBelow(Pipeline& pipe);

// ---- page_margins.cpp ----

void DropMarginRegions(Pipeline& pipe);
void DropSlivers(Pipeline& pipe);
/// Takes the padding of the page scan off the text again.
void TrimRegionMargins(Pipeline& pipe);
/// These three drop doubtful regions whose ink is not text.
void CheckEdgeRegions(Pipeline& pipe);
void CheckNarrowRegions(Pipeline& pipe);
void CheckSmallRegions(Pipeline& pipe);

// ---- small_pieces.cpp ----

void FitTextToFrames(Pipeline& pipe);
/// Lets text reach over the column of bullets or check boxes at its left.
void AttachMarkColumns(Pipeline& pipe);
void AbsorbContainedRegions(Pipeline& pipe);
void AttachSmallPieces(Pipeline& pipe);
void MergeFragmentClusters(Pipeline& pipe);

// ---- row_joins.cpp: pieces that stand side by side ----

void JoinLineFragments(Pipeline& pipe);
/// Makes the page a single column: all text in the same rows becomes one region.
void MergeBands(Pipeline& pipe);
void JoinColumnRows(Pipeline& pipe);
void JoinWideLines(Pipeline& pipe);
void JoinRowsAtWideLines(Pipeline& pipe);
void JoinLabelRows(Pipeline& pipe);
/// Finds out whether the page is a single flow, and then joins to each block the little that stands beside it.
void JoinBesideRegions(Pipeline& pipe);
void JoinShortLineRuns(Pipeline& pipe);

// ---- stack_joins.cpp: pieces that stand one above the other ----

void JoinAlignedBelow(Pipeline& pipe);
void AttachLastLine(Pipeline& pipe);
void JoinFlatLines(Pipeline& pipe);
void JoinStackedBlocks(Pipeline& pipe);
void JoinCloseBelow(Pipeline& pipe);
void JoinVerticalNeighbours(Pipeline& pipe);
void JoinParagraphLines(Pipeline& pipe);
void JoinColumnPieces(Pipeline& pipe);

// ---- overlaps.cpp ----

void SplitAtRules(Pipeline& pipe);
void CutAtFrames(Pipeline& pipe);
void JoinHeavyOverlaps(Pipeline& pipe);
/// Leaves in each region's `orderKey` how many others it overlaps, and in its `mark` the last of them.
void CountOverlaps(Pipeline& pipe);
inline bool HasOverlaps(const Region& r) { return r.IsPresent() && r.orderKey != 0; }
void MergeOverlapPairs(Pipeline& pipe);
void TrimOverlaps(Pipeline& pipe);
void TrimTallOverlaps(Pipeline& pipe);
void ResolveOverlaps(Pipeline& pipe);

// ---- column_finding.cpp ----

/// Looks for up to two column sets, and types the text that fits their columns.
void FindColumns(Pipeline& pipe);

// ---- column_members.cpp ----

void GrowSetsOverMembers(Pipeline& pipe);
void GrowColumnSets(Pipeline& pipe);
/// Gives back to the text the captions that turn out to be part of a column.
void ColumnCaptions(Pipeline& pipe);
void CheckColumnMembers(Pipeline& pipe);
void ColumnStatistics(Pipeline& pipe);
void TextAreaFromColumns(Pipeline& pipe);
/// The first column set that `rect` overlaps, or null.
const ColumnSet* ColumnSetOf(const Pipeline& pipe, const RECT& rect);
/// Whether `rect` has the left and right edges of one of the columns.
bool MatchesColumn(const Pipeline& pipe, const ColumnSet& set, const RECT& rect);
/// Whether two regions side by side are text of columns, and so must stay apart.
bool SameColumnPair(const Pipeline& pipe, const Region& left, const Region& right);

// ---- spanning_regions.cpp ----

/// Finds the insets that lie across a gutter with the columns flowing around them.
void SpanningRegions(Pipeline& pipe);
void MarkFlatSpanners(Pipeline& pipe);
void ResolveSpanStates(Pipeline& pipe);
void ReleaseUpperSpanners(Pipeline& pipe);

// ---- ruled_tables.cpp ----

void RuledLadderTables(Pipeline& pipe);
void FramedTables(Pipeline& pipe);
/// Lets table candidates take the rule lines and rows above and below them. True when something changed.
bool GrowTables(Pipeline& pipe);

// ---- row_tables.cpp ----

void RowTables(Pipeline& pipe);

// ---- stack_tables.cpp ----

void ColumnStackTables(Pipeline& pipe);
void LabelledStackTables(Pipeline& pipe);

// ---- sections.cpp ----
//
// A section is a stack of text regions with nothing else between them. Its record lies among the separators: `saved`
// reaches sideways as far as all members are free, `chainLink` starts the chain of members and `section` counts them.

void BuildSections(Pipeline& pipe);
/// From the top, with those that have been dropped since.
Chain MembersOf(const Pipeline& pipe, const Region& section);
void SetMembers(Pipeline& pipe, Region& section, const Chain& members);
inline bool IsSpanOrCaption(const Region& r) {
    return r.type == RegionType::SpanningText || r.type == RegionType::Caption;
}
void JoinSideNeighbours(Pipeline& pipe);
void DropEdgeSections(Pipeline& pipe);
void FindTextArea(Pipeline& pipe);

// ---- section_tables.cpp ----

/// Merges sections that stand side by side like the columns of a table without rule lines.
void SectionTables(Pipeline& pipe);

// ---- section_order.cpp ----

/// Sorts the text partition into a first reading order.
void OrderSections(Pipeline& pipe);

}  // namespace tav::pipeline
