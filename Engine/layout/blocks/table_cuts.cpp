// Cuts around a block that looks like a table, so that the table stage sees its rows alone.
#include <algorithm>

#include "layout/blocks/block_cutting.h"
#include "layout/blocks/region_editing.h"
#include "layout/blocks/stacked_neighbour.h"
#include "layout/decomposition/table_stage.h"

namespace tav {
namespace {

constexpr int kFewestLinesToCut = 5;
constexpr int kFewestLinesWithTitleOrFoot = 4;
constexpr int kMostLinesBeyondRule = 10;
constexpr int kMostTitleLines = 4;
constexpr int kMostFurtherFootLines = 3;

enum class End { Top, Bottom };

bool IsIrregular(const DECOMPLINE& line) { return line.HasAny(kLineIrregular); }

unsigned Alignment(const DECOMPLINE& line) { return line.flags & kLineAlignment; }

/// A line that fills the width counts as left-aligned.
unsigned AlignmentClass(const DECOMPLINE& line) {
    return Alignment(line) == (kLineLeftAligned | kLineRightAligned) ? kLineLeftAligned : Alignment(line);
}

bool IsOneAlignment(unsigned alignment) {
    return alignment == kLineLeftAligned || alignment == kLineRightAligned || alignment == kLineCentred;
}

/// The y of each marked rule that runs along most of the region.
std::vector<int> LongRuleRows(const CDecomp& decomp, const DECOMPREGION& region) {
    std::vector<int> rows;
    for (const DECOMPRULE& rule : decomp.horizontalRules) {
        // Along a region 800 wide, a rule 600 long counts and one of 599 does not. Its position is
        // not tested here, so the mark alone ties it to the region.
        if ((rule.flags & kRuleMarked) && rule.length >= Width(region.rect) * 3 / 4) rows.push_back(rule.y);
    }
    return rows;
}

/// Whether the lines on one side of a rule are few and plain enough to be a block of their own.
bool IsPlainEnd(std::span<const DECOMPLINE> lines, int y, End end) {
    // A line that the rule crosses has its bottom below y and counts as lying under it. A rule
    // with no line on one of its sides parts nothing, hence the early false.
    const auto firstBelow = std::ranges::find_if(lines, [y](const DECOMPLINE& line) { return line.rect.bottom > y; });
    if (firstBelow == lines.begin() || firstBelow == lines.end()) return false;
    const auto part = end == End::Top ? std::span(lines.begin(), firstBelow) : std::span(firstBelow, lines.end());
    return part.size() <= kMostLinesBeyondRule && std::ranges::none_of(part, IsIrregular);
}

void CutTop(CDecomp& decomp, int index) {
    const DECOMPREGION& region = decomp.regions[index];
    const std::vector<int> rows = LongRuleRows(decomp, region);
    if (region.HasAny(kRegionRuledTop) || rows.empty()) return;
    const int y = std::ranges::min(rows);
    if (!IsPlainEnd(decomp.LinesOf(region), y, End::Top)) return;
    SplitRegionAt(decomp, index, y, SplitPart::BecomesOwnBlock, SplitPart::KeepsSides);
}

void CutBottom(CDecomp& decomp, int index) {
    const DECOMPREGION& region = decomp.regions[index];
    const std::vector<int> rows = LongRuleRows(decomp, region);
    if (region.HasAny(kRegionRuledBottom) || rows.empty()) return;
    const int y = std::ranges::max(rows);
    if (!IsPlainEnd(decomp.LinesOf(region), y, End::Bottom)) return;
    SplitRegionAt(decomp, index, y, SplitPart::KeepsSides, SplitPart::BecomesOwnBlock);
}

/// Above a plain line, only a centred title that clearly stands apart from it is one.
bool StandsApart(const CDecomp& decomp, const RECT& region, std::span<const DECOMPLINE> title, const DECOMPLINE& next) {
    // At 300 dpi the indent is 100. With the rightmost title edge at 500, the region must start at
    // 400 or before, and the next line must start either at 400 or before, or at 500 or after.
    const int indent = decomp.dpi.cx / 3;
    int left = title.front().rect.left;
    for (const DECOMPLINE& line : title) left = std::max<int>(left, line.rect.left);
    const bool nextStartsElsewhere = next.rect.left >= left || next.rect.left <= left - indent;
    return Alignment(title.front()) == kLineCentred && left - region.left >= indent && nextStartsElsewhere;
}

// Takes the leading lines of one alignment as the title. An irregular line after them confirms it
// at once, while a plain line of another alignment has to pass StandsApart.
void CutTableTitle(CDecomp& decomp, int index) {
    DECOMPREGION& region = decomp.regions[index];
    if (region.lineCount < kFewestLinesWithTitleOrFoot || region.HasAny(kRegionRuledTop)) return;
    const auto lines = decomp.LinesOf(region);
    const unsigned alignment = AlignmentClass(lines.front());
    if (IsIrregular(lines.front()) || !IsOneAlignment(alignment)) return;

    const auto next = std::ranges::find_if(
        lines, [&](const DECOMPLINE& line) { return IsIrregular(line) || AlignmentClass(line) != alignment; });
    const std::span title(lines.begin(), next);
    // At most a quarter of the lines: 12 allow three, 16 or more allow four. If the whole region
    // has one alignment, next is the end, and this test returns before next is read.
    if (std::ssize(title) > std::min(region.lineCount / 4, kMostTitleLines)) return;
    if (!IsIrregular(*next) && !StandsApart(decomp, region.rect, title, *next)) return;

    if (SplitRegionAt(decomp, index, title.back().rect.bottom, SplitPart::BecomesOwnBlock, SplitPart::KeepsSides)) {
        // The index now holds the title. RejoinTitles looks for this mark on the upper of two
        // parts.
        region.flags |= kRegionCutOff;
    }
}

void CutTableFoot(CDecomp& decomp, int index) {
    DECOMPREGION& region = decomp.regions[index];
    if (region.lineCount < kFewestLinesWithTitleOrFoot || region.HasAny(kRegionRuledBottom)) return;
    const auto lines = decomp.LinesOf(region);
    const unsigned alignment = Alignment(lines.back());
    if (IsIrregular(lines.back()) || !IsOneAlignment(alignment)) return;

    const auto continuesFoot = [&](const DECOMPLINE& line) {
        return !IsIrregular(line) && (Alignment(line) == 0 || Alignment(line) == alignment);
    };
    int lastRow = region.lineCount - 2;
    // With nine lines, lastRow starts at 7 and can go down to 4, so the foot has at most four
    // lines, the last one included.
    const int highest = lastRow - std::min(region.lineCount / 3, kMostFurtherFootLines);
    while (lastRow > highest && continuesFoot(lines[lastRow])) --lastRow;
    // The line above the foot has to look like a table row; otherwise nothing is cut.
    if (!lines[lastRow].HasAny(kLineWideGaps | kLineFlatBox)) return;

    if (SplitRegionAt(decomp, index, lines[lastRow + 1].rect.top, SplitPart::KeepsSides, SplitPart::BecomesOwnBlock)) {
        // The mark goes on the rows, not on the foot, because they are the upper part, from which
        // RejoinTitles looks down.
        region.flags |= kRegionCutOff;
    }
}

/// The table stage may have parted the block into columns. A title joined to one of them would cover the others.
bool SpansAnotherColumn(const CDecomp& decomp, const RECT& title, const RECT& block) {
    // A region counts as a further column if it shares rows with the block but no columns.
    return std::ranges::any_of(decomp.Regions(), [&](const DECOMPREGION& other) {
        const bool besideBlock = OverlapY(other.rect, block) > 0 && OverlapX(other.rect, block) <= 0;
        return other.IsTextRegion() && besideBlock && OverlapX(other.rect, title) > 0;
    });
}

}  // namespace

void CutAtRuleLines(CDecomp& decomp) {
    for (int i = 0; i < decomp.regionCount; ++i) {
        const DECOMPREGION& region = decomp.regions[i];
        if (region.lineCount < kFewestLinesToCut || region.boxed) continue;
        // Each cut leaves the upper part at this index. It is judged by the irregular lines of the uncut block.
        const int irregular = std::ranges::count_if(decomp.LinesOf(region), IsIrregular);
        // With nine lines, four irregular ones are enough, as 9 / 2 gives 4. The line count is
        // read anew for the part now at this index.
        const auto looksLikeTable = [&] { return region.lineCount > 0 && irregular >= region.lineCount / 2; };
        const auto holdsRules = [&] { return SnapRuleLines(decomp, region.rect) > 0; };
        if (looksLikeTable()) CutTableTitle(decomp, i);
        // The bottom goes first because CutTop leaves the part above its rule at this index, where
        // the rows below could no longer be parted from their foot. SnapRuleLines runs again
        // before each cut, for the bounds that the last one left.
        if (looksLikeTable() && holdsRules()) CutBottom(decomp, i);
        if (looksLikeTable() && holdsRules()) CutTop(decomp, i);
        if (looksLikeTable()) CutTableFoot(decomp, i);
    }
}

// Joins a marked part to the text below it if neither has become a table. CutTop and CutBottom set
// no mark themselves, so a cut along a rule line is not undone on their account.
void RejoinTitles(CDecomp& decomp) {
    const auto isPlainText = [](const DECOMPREGION& region) { return region.IsTextRegion() && !region.table; };
    for (int i = 0; i < decomp.regionCount; ++i) {
        const DECOMPREGION& upper = decomp.regions[i];
        if (!upper.HasAny(kRegionCutOff) || !isPlainText(upper)) continue;
        const int below = StackedNeighbour(decomp, i, Stacked::Below);
        if (below == kNoRegion) continue;
        const DECOMPREGION& lower = decomp.regions[below];
        // The upper part must be at least half as wide as the lower: 400 over 800 may join, 400
        // over 801 may not.
        if (!isPlainText(lower) || lower.HasAny(kRegionRuledTop) || 2 * Width(upper.rect) < Width(lower.rect)) continue;
        if (SpansAnotherColumn(decomp, upper.rect, lower.rect)) continue;
        MergeRegions(decomp, i, below);
        if (below < i) --i;  // the next region has moved up to this index
    }
}

}  // namespace tav
