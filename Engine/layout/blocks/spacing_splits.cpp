// Splits running text where the spacing of its lines changes.
#include <algorithm>
#include <optional>
#include <tav/statistics.hpp>

#include "layout/blocks/block_cutting.h"
#include "layout/blocks/line_statistics.h"
#include "layout/blocks/region_editing.h"

namespace tav {
namespace {

// Has to stay above kMostHeadLines and kMostTailLines: with five lines, a head of four still
// leaves lines[4] to cut above, and there are four spacings to read.
constexpr int kFewestLinesToSplit = 5;
constexpr int kMostHeadLines = 4;
constexpr int kMostTailLines = 3;

/// Enough aligned lines to know their normal spacing, and no rule along `ruledSides`.
bool IsRunningText(const DECOMPREGION& region, unsigned ruledSides) {
    return region.lineCount >= kFewestLinesToSplit && !region.boxed && !region.HasAny(ruledSides) &&
           region.HasAny(kRegionLeftAligned | kRegionRightAligned);
}

/// An over-tall box distorts the middle of its line.
bool IsMeasurable(const DECOMPLINE& upper, const DECOMPLINE& lower) {
    return !upper.HasAny(kLineTrimmed | kLineDropCapital) && !lower.HasAny(kLineTrimmed | kLineDropCapital);
}

int Pitch(const RECT& upper, const RECT& lower) { return (lower.top + lower.bottom - upper.top - upper.bottom) / 2; }

/// A measure of each line against the one after it, 0 where it cannot be taken, and its typical value.
struct Spacings {
    std::vector<int> after;
    int typical = 0;

    // Loose means a fifth above typical: with 30, a value of 36 passes and 35 does not. A pair
    // that was not measured holds 0, so it ends a loose run whenever the typical value is
    // positive.
    bool IsLooseAfter(int line) const { return after[line] >= typical * 6 / 5; }
};

// Needs at least one line, since the result has one entry fewer than there are lines. Pairs that
// cannot be measured keep their 0 but stay out of the mean, so they do not lower the typical
// value.
Spacings MeasureSpacings(std::span<const DECOMPLINE> lines, int (*measure)(const RECT& upper, const RECT& lower)) {
    Spacings spacings{std::vector<int>(lines.size() - 1)};
    CMean mean;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!IsMeasurable(lines[i], lines[i + 1])) continue;
        spacings.after[i] = measure(lines[i].rect, lines[i + 1].rect);
        mean.Add(spacings.after[i]);
    }
    spacings.typical = mean.Get(kTrimmedPercent, kTrimmedAtLeast);
    return spacings;
}

/// The last wide space of the first stretch of ordinary lines that has one.
std::optional<int> FindWideSpace(const CDecomp& decomp, int index) {
    const DECOMPREGION& region = decomp.regions[index];
    const auto lines = decomp.LinesOf(region);
    const Spacings pitches = MeasureSpacings(lines, Pitch);
    std::optional<int> y;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const RECT& lower = lines[i + 1].rect;
        const bool ordinary = IsMeasurable(lines[i], lines[i + 1]) && Height(lines[i].rect) <= region.lineHeight &&
                              Height(lower) <= region.lineHeight;
        // With a typical pitch of 30, up to 45 is normal and 46 is wide. A normal pair leaves a
        // place found earlier as it is.
        if (ordinary && pitches.after[i] <= pitches.typical * 3 / 2) continue;
        // A wide space that can be cut replaces an earlier one. Other pairs are passed over at
        // first, but end the search once a place is known.
        if (ordinary && CanSplitAt(decomp, index, lower.top)) {
            y = lower.top;
        } else if (y) {
            break;
        }
    }
    return y;
}

std::optional<int> FindLooseHeadEnd(const CDecomp& decomp, int index) {
    const auto lines = decomp.LinesOf(decomp.regions[index]);
    const Spacings spacings = MeasureSpacings(
        lines, [](const RECT& upper, const RECT& lower) { return Pitch(upper, lower) + Height(upper); });
    int head = 0;
    while (head < kMostHeadLines && spacings.IsLooseAfter(head)) ++head;
    if (head == 0) return {};
    return lines[head].rect.top;
}

// Counts loose spacings from the end upwards, weighing in the height of the lower line, which
// would belong to the tail. The cut goes at the bottom of the last line that stays.
std::optional<int> FindLooseTailStart(const CDecomp& decomp, int index) {
    const auto lines = decomp.LinesOf(decomp.regions[index]);
    const Spacings spacings = MeasureSpacings(
        lines, [](const RECT& upper, const RECT& lower) { return Pitch(upper, lower) + Height(lower); });
    const int last = std::ssize(lines) - 1;
    int tail = 0;
    while (tail < kMostTailLines && spacings.IsLooseAfter(last - 1 - tail)) ++tail;
    if (tail == 0) return {};
    return lines[last - tail].rect.bottom;
}

/// Splits each region of running text, and then its upper part, for as long as `findSplit` names a place.
void SplitRepeatedly(CDecomp& decomp, unsigned ruledSide, std::optional<int> (*findSplit)(const CDecomp&, int),
                     SplitPart upper, SplitPart lower) {
    for (int i = 0; i < decomp.regionCount; ++i) {
        // The upper part stays at index i and is tested again after each cut. A refused split has
        // to end the loop, or the same place would be found forever.
        while (IsRunningText(decomp.regions[i], ruledSide)) {
            const std::optional<int> y = findSplit(decomp, i);
            if (!y || !SplitRegionAt(decomp, i, *y, upper, lower)) break;
        }
    }
}

}  // namespace

void SplitAtLineSpacing(CDecomp& decomp) {
    SplitRepeatedly(decomp, kRegionRuledTop, FindWideSpace, SplitPart::BecomesOwnBlock, SplitPart::KeepsSides);
}

void SplitLooseHead(CDecomp& decomp) {
    SplitRepeatedly(decomp, kRegionRuledTop, FindLooseHeadEnd, SplitPart::BecomesOwnBlock, SplitPart::KeepsSides);
}

void SplitLooseTail(CDecomp& decomp) {
    SplitRepeatedly(decomp, kRegionRuledBottom, FindLooseTailStart, SplitPart::KeepsSides, SplitPart::BecomesOwnBlock);
}

// A trimmed line alone is not enough: its first box must be a trimmed one, so a tall box further
// along causes no cut.
void SplitAtTallInitials(CDecomp& decomp) {
    const auto hasTallInitial = [&](const DECOMPLINE& line) {
        return line.HasAny(kLineTrimmed) && (decomp.boxes[line.firstBox].flags & kBoxTrimmed);
    };
    for (int i = 0; i < decomp.regionCount; ++i) {
        if (!IsRunningText(decomp.regions[i], kRegionRuledSides)) continue;
        const auto lines = decomp.LinesOf(decomp.regions[i]);
        const auto line = std::ranges::find_if(lines, hasTallInitial);
        if (line != lines.end()) SplitRegionAt(decomp, i, line->rect.top, SplitPart::KeepsSides, SplitPart::KeepsSides);
    }
}

}  // namespace tav
