// The passes of the reading order, by the file that holds them. reading_order.cpp runs them in their order. A pass
// drops the columns that it has emptied, unless it says otherwise.
#pragma once

#include "layout/readingorder/column_table.h"

namespace tav::ordering {

// ---- preparation.cpp ----

/// Sorts the regions into the flow and the side lists, and stretches those of the flow until their edges line up.
void PrepareReadingRegions(READORDER& order, std::span<const DECOMPREGION> regions);
/// A title or a page number in the middle of the page belongs to no one column.
void WidenCentredRegions(READORDER& order);

// ---- column_repairs.cpp ----

/// Takes back to their own columns the blocks and frames that stretching has carried off to the left.
void RehomeRuledBoxes(READORDER& order);
/// Lets the text under a graphic hold the graphic's place in its column.
void AttachGraphicsToColumns(READORDER& order);
/// Repairs a page of two pairs of columns that do not line up with each other.
void FourColumnPairs(READORDER& order);

// ---- head_and_foot.cpp ----

/// These two join the first, or the last, line of the page when the columns have split it into pieces.
void JoinBandPairsFirst(READORDER& order);
void JoinBandPairsLast(READORDER& order);
void MarkHeaderFooter(READORDER& order);
void MarkFooter(READORDER& order);

// ---- headings.cpp: each gathers the article under a heading into the heading's column ----

void SpanTwoColumns(READORDER& order);
void SpanThreeColumns(READORDER& order);
void SpanManyColumns(READORDER& order);

// ---- pull_above.cpp: each brings what stands above a wide block, in later columns, before that block ----

/// Leaves empty columns in place, so that the marks of the next pass still name theirs.
void PullAboveTwoSpan(READORDER& order);
void PullAboveThreeSpan(READORDER& order);
void PullAboveWideRegions(READORDER& order);

}  // namespace tav::ordering
