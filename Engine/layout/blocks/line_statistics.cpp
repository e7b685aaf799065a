/*
 * The lines and boxes of a region are measured against its rectangle and the page's rules, and the
 * findings are left as flags. The order of the steps matters: the line height comes first because
 * the width of a wide gap is derived from it, and alignment comes before indents because a
 * right-aligned or centred line is not counted as indented. Flags are added and the alignment of
 * lines may be rewritten, but old region flags are not cleared here, so a caller that measures
 * again has to reset them. Distances are fractions of the page's dpi, so that they hold at any
 * resolution.
 */
#include "layout/blocks/line_statistics.h"

#include <algorithm>
#include <cstdlib>
#include <tav/least_squares.hpp>
#include <tav/statistics.hpp>

#include "layout/rules/transposed.h"

namespace tav {
namespace {

constexpr int kFewestLinesForSlantedEdges = 8;
constexpr int kFewestFitPoints = 4;
constexpr int kMostRulesPerSide = 10;

void MeanLineHeight(const CDecomp& decomp, DECOMPREGION& region) {
    CMean heights;
    for (const DECOMPBOX& box : decomp.BoxesOf(region)) {
        // Specks and dashes would pull the mean down. At 300 dpi a box counts from 60 wide and 12
        // high.
        const bool isWord = Width(box.rect) >= decomp.dpi.cx / 5 && Height(box.rect) >= decomp.dpi.cy / 25;
        if (isWord) heights.Add(Height(box.rect));
    }
    region.lineHeight = heights.Get(kTrimmedPercent, kTrimmedAtLeast);
}

// ---- Alignment ----

/// One of the three x positions of a rectangle: its left edge, its right edge or its centre.
using Position = int (*)(const RECT&);
constexpr int LeftOf(const RECT& r) { return r.left; }
constexpr int RightOf(const RECT& r) { return r.right; }

/// A straight, possibly slanted line down a region, on which one position of its text lines lies.
struct Edge {
    Position position;
    int slope;  ///< x per 1000 y
    int intercept;

    int Distance(const DECOMPLINE& line) const {
        // With slope 20 and intercept 100, a line centred at y = 1500 is expected at x = 30 + 100
        // = 130; a position of 137 is 7 away. The product is taken in 64 bits so that it cannot
        // overflow.
        return std::abs(static_cast<int>(int64_t{slope} * CenterY(line.rect) / 1000) + intercept - position(line.rect));
    }
};

/// Fitted to the lines where there are enough that agree; otherwise upright, at the region's own position.
Edge FitLineEdge(const CDecomp& decomp, const DECOMPREGION& region, Position position) {
    const Edge upright{position, 0, position(region.rect)};
    const auto lines = decomp.LinesOf(region);
    const int count = std::ssize(lines);
    if (count < kFewestLinesForSlantedEdges) return upright;

    int64_t sum = 0;
    for (const DECOMPLINE& line : lines) sum += position(line.rect);
    const int mean = static_cast<int>(sum / count);

    CLMS fit;
    for (int i = 1; i < count; ++i) {
        const int x = position(lines[i].rect);
        // A line adds a point only if it keeps close to the line before it and not too far from
        // the mean, at 300 dpi within 10 and less than 60. This keeps indents and short last lines
        // out of the fit.
        const bool followsPrevious = std::abs(x - position(lines[i - 1].rect)) <= decomp.dpi.cx / 30;
        // The fit gives x as a function of y, since an edge runs nearly upright.
        if (followsPrevious && std::abs(x - mean) < decomp.dpi.cx / 5) fit.Add(CenterY(lines[i].rect), x);
    }
    double slope = 0;
    double intercept = 0;
    if (fit.Count() < kFewestFitPoints || !fit.Calc(slope, intercept)) return upright;

    const Edge fitted{position, static_cast<int>(slope * 1000), static_cast<int>(intercept)};
    const auto isOutlier = [&](const DECOMPLINE& line) { return fitted.Distance(line) > decomp.dpi.cx / 10; };
    // The fit is dropped if too many lines lie off it: with 8 lines one outlier is allowed, with
    // 30 lines four, as 30 / 6 = 5 is already too many.
    return std::ranges::count_if(lines, isOutlier) < std::max(2, count / 6) ? fitted : upright;
}

struct LineEdges {
    Edge left, right, centre;
};

LineEdges FitLineEdges(const CDecomp& decomp, const DECOMPREGION& region) {
    return {FitLineEdge(decomp, region, LeftOf), FitLineEdge(decomp, region, RightOf),
            FitLineEdge(decomp, region, CenterX)};
}

int CountLinesWith(std::span<const DECOMPLINE> lines, unsigned allFlags) {
    return std::ranges::count_if(lines, [&](const DECOMPLINE& line) { return (line.flags & allFlags) == allFlags; });
}

void MarkLineAlignment(CDecomp& decomp, DECOMPREGION& region) {
    constexpr unsigned kJustified = kLineLeftAligned | kLineRightAligned;
    const LineEdges edges = FitLineEdges(decomp, region);
    const auto lines = decomp.LinesOf(region);
    const int tolerance = decomp.dpi.cx / 20;
    for (DECOMPLINE& line : lines) {
        if (edges.left.Distance(line) < tolerance) line.flags |= kLineLeftAligned;
        if (edges.right.Distance(line) < tolerance) line.flags |= kLineRightAligned;
        const int centreTolerance = std::max(tolerance, (Width(region.rect) - Width(line.rect)) / 25);
        if (!line.HasAny(kJustified) && edges.centre.Distance(line) < centreTolerance) line.flags |= kLineCentred;
    }

    // About three quarters of the lines: 8 + 1 = 9 of 12.
    const int most = 2 * region.lineCount / 3 + region.lineCount / 12;
    const bool leftAligned = CountLinesWith(lines, kLineLeftAligned) >= most;
    const bool rightAligned = CountLinesWith(lines, kLineRightAligned) >= most;
    if (leftAligned) region.flags |= kRegionLeftAligned;
    if (rightAligned) region.flags |= kRegionRightAligned;
    if (leftAligned || rightAligned) return;

    // The longest lines of a centred block fill its width.
    if (CountLinesWith(lines, kJustified) + CountLinesWith(lines, kLineCentred) < most) return;
    for (DECOMPLINE& line : lines) {
        // The comparison is exact, so a line that also carries another mark, such as that of a
        // drop capital, keeps its flags.
        if (line.flags == kJustified) line.flags = kLineCentred;
    }
    region.flags |= kRegionCentred;
}

// ---- Gaps and indents ----

/// Whether a neighbouring line leaves the columns from `start` to `end` open too.
bool GapContinuesIn(std::span<const DECOMPBOX> line, int start, int end, int wideGap) {
    if (start < line.front().rect.left || end > line.back().rect.right) return true;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const RECT& before = line[i - 1].rect;
        const RECT& after = line[i].rect;
        // This gap ends before the columns begin; the next check stops at the first gap that
        // begins after them, which works because the boxes run from left to right.
        if (after.left < start) continue;
        if (before.right > end) break;
        if (after.left - before.right > wideGap) return true;
    }
    return false;
}

/// The number of wide gaps in a line that looks like a row of a table; 0 for any other line.
int CountRowGaps(const CDecomp& decomp, std::span<const DECOMPLINE> lines, std::size_t index, int wideGap) {
    const auto boxes = decomp.BoxesOf(lines[index]);
    int count = 0;
    int totalWidth = 0;
    bool continued = false;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        const int start = boxes[i - 1].rect.right;
        const int end = boxes[i].rect.left;
        if (end - start <= wideGap) continue;
        ++count;
        totalWidth += end - start;
        const auto continuesIn = [&](std::size_t k) {
            return GapContinuesIn(decomp.BoxesOf(lines[k]), start, end, wideGap);
        };
        // One gap that goes on in the line above or below is enough for the whole line.
        continued =
            continued || (index > 0 && continuesIn(index - 1)) || (index + 1 < lines.size() && continuesIn(index + 1));
    }
    // A lone line has no neighbour to confirm its gaps, so it needs more of them, or twice the
    // total width.
    const bool isRow = lines.size() == 1 ? count > 3 || totalWidth > 4 * wideGap
                                         : continued && (count > 1 || totalWidth > 2 * wideGap);
    return isRow ? count : 0;
}

void MarkGapsAndIndents(CDecomp& decomp, DECOMPREGION& region) {
    // Twice the line height, converted from vertical to horizontal pixels. A height of 40 gives 80
    // at equal resolutions, and 160 where the horizontal one is double.
    const int wideGap = 2 * static_cast<int>(int64_t{region.lineHeight} * decomp.dpi.cx / decomp.dpi.cy);
    const auto lines = decomp.LinesOf(region);
    int gapTotal = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DECOMPLINE& line = lines[i];
        const auto boxes = decomp.BoxesOf(line);
        const bool startsLate = boxes.front().rect.left - region.rect.left > 2 * wideGap;
        if (startsLate && !line.HasAny(kLineRightAligned | kLineCentred)) line.flags |= kLineIndented;

        const int gaps = CountRowGaps(decomp, lines, i, wideGap);
        if (gaps > 0) line.flags |= kLineWideGaps;
        gapTotal += gaps;

        const auto isFlat = [](const DECOMPBOX& box) { return box.flags & kBoxFlat; };
        if (std::ranges::any_of(boxes, isFlat)) line.flags |= kLineFlatBox;
    }
    const int half = region.lineCount / 2;
    // Wide gaps have to average more than one per line as well: a region of 10 lines needs at
    // least 6 such lines and 11 gaps.
    if (CountLinesWith(lines, kLineWideGaps) > half && gapTotal > region.lineCount) region.flags |= kRegionWideGaps;
    if (CountLinesWith(lines, kLineIndented) > half) region.flags |= kRegionIndented;
}

// ---- Rule lines ----

void MarkUnderlinedLines(CDecomp& decomp, const DECOMPREGION& region) {
    const SIZE slack{decomp.dpi.cx / 50, decomp.dpi.cy / 50};
    const auto lines = decomp.LinesOf(region);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A rule belongs to the line if it lies between the line's top, less the slack, and the
        // top of the next line, or the region's bottom after the last line.
        const int bandEnd = i + 1 < lines.size() ? lines[i + 1].rect.top : region.rect.bottom;
        int underlinings = 0;
        for (const DECOMPRULE& rule : decomp.horizontalRules) {
            if (rule.y > bandEnd || rule.y < lines[i].rect.top - slack.cy) continue;
            for (DECOMPBOX& box : decomp.BoxesOf(lines[i])) {
                const bool spansBox = rule.x < box.rect.left + slack.cx && rule.x2 > box.rect.right - slack.cx;
                if (!spansBox || rule.y < box.rect.bottom - slack.cy) continue;
                box.flags |= kBoxUnderlined;
                ++underlinings;
            }
        }
        if (underlinings > lines[i].boxCount * 3 / 4) lines[i].flags |= kLineUnderlined;
    }
}

/// Of two rules that lead on from `position`: one that is there already and reaches furthest, else the one that
/// starts first.
bool LeadsOnBetter(const DECOMPRULE& rule, const DECOMPRULE& best, int position) {
    const bool isThere = rule.x <= position;
    if (isThere != (best.x <= position)) return isThere;
    return isThere ? rule.x2 > best.x2 : rule.x < best.x;
}

/// Whether a chain of horizontal rules covers more than half of the side of `rect` that lies at `y`.
bool IsSideRuled(std::span<const DECOMPRULE> rules, const RECT& rect, int y, SIZE dpi) {
    int position = rect.left;
    int covered = 0;
    // Each round takes the best rule that reaches beyond `position` and moves on to its end. On a
    // side from 0 to 1000, rules 0-300, 250-600 and 700-900 add 300, 300 and 200, so an overlap
    // counts once, and 800 > 500 makes the side ruled.
    for (int used = 0; used < kMostRulesPerSide; ++used) {
        const DECOMPRULE* best = nullptr;
        for (const DECOMPRULE& rule : rules) {
            if (std::abs(rule.y - y) >= dpi.cy / 10 || rule.x > rect.right || rule.x2 <= position) continue;
            if (!best || LeadsOnBetter(rule, *best, position)) best = &rule;
        }
        if (!best) break;
        covered += best->x2 - std::max(best->x, position);
        position = best->x2;
        if (position >= rect.right - dpi.cx / 10) break;
    }
    return covered > Width(rect) / 2;
}

void MarkRuledSides(const CDecomp& decomp, DECOMPREGION& region) {
    if (region.IsTestedTable()) region.flags |= kRegionRuledSides;
    const RECT& rect = region.rect;
    if (IsSideRuled(decomp.horizontalRules, rect, rect.top, decomp.dpi)) region.flags |= kRegionRuledTop;
    if (IsSideRuled(decomp.horizontalRules, rect, rect.bottom, decomp.dpi)) region.flags |= kRegionRuledBottom;

    // With x and y exchanged, the left and right sides become top and bottom, and the same test
    // serves for them. The dpi is exchanged too, so that each tolerance keeps to its own
    // direction.
    const std::vector<DECOMPRULE> vertical = Transposed(decomp.verticalRules);
    const SIZE dpi = Transposed(decomp.dpi);
    if (IsSideRuled(vertical, Transposed(rect), rect.left, dpi)) region.flags |= kRegionRuledLeft;
    if (IsSideRuled(vertical, Transposed(rect), rect.right, dpi)) region.flags |= kRegionRuledRight;
}

}  // namespace

void MeasureRegionLines(CDecomp& decomp, DECOMPREGION& region) {
    // The steps on lines read the first box or divide by the number of lines, so a region without
    // lines skips them; its sides can still be ruled.
    if (region.lineCount > 0) {
        MeanLineHeight(decomp, region);
        MarkLineAlignment(decomp, region);
        MarkGapsAndIndents(decomp, region);
        MarkUnderlinedLines(decomp, region);
    }
    MarkRuledSides(decomp, region);
}

}  // namespace tav
