// From the measures to the kind of print. A score says how regular the print is: hand print is the least regular, then
// comes machine print, and then the dots of a matrix. Clear signs settle it at once; weaker ones move it a little.
#include <cstdlib>

#include "preprocess/printtype/print_statistics.h"

namespace tav::printtype {
namespace {

// Compared by size, so the values must keep rising. Votes add to them as plain integers, which is
// why scores between the names occur, such as 3 or 7.
enum Score : int {
    kSurelyHand = 0,
    kHand = 2,
    kUndecided = 4,
    kBarelyMachine = 5,
    kMachine = 6,
    kSurelyMachine = 8,
    kDotMatrix = 10,
    kSeparateDots = 12,
    kFineDots = 14
};

constexpr std::size_t kMaxLines = 64;
constexpr int kSpeckGapBins = 64;
constexpr int kFewestGaps = 10;
constexpr int kFewComponents = 32;

// Tested from the highest threshold down. Only 4 stays FM_DEFAULT, so 3 already means hand print
// and 5 machine print; 12 falls short of kFineDots and gives FM_DOT_MATRIX_9.
tagFILLINGMETHOD MethodOf(int score) {
    if (score >= kFineDots) return FM_DOT_MATRIX_24;
    if (score >= kDotMatrix) return FM_DOT_MATRIX_9;
    if (score >= kBarelyMachine) return FM_MACHINE_PRINT;
    return score == kUndecided ? FM_DEFAULT : FM_HANDPRINT;
}

/// +1 when the peaks hold much of the samples, and -1 when they hold little.
int VoteConcentration(const PeakSet& set, int samples) {
    if (set.distinctValues == 0) return 0;
    int mass = 0;
    // Only peaks higher than a tenth of the samples add their mass. With 100 samples a mass of 46
    // votes +1, 34 votes -1, and 35 to 45 abstains.
    for (const Peak& peak : set.peaks)
        if (peak.height > RoundDiv(samples, 10)) mass += peak.mass;
    return mass > Percent(45, samples) ? 1 : mass < Percent(35, samples) ? -1 : 0;
}

/// How far the smaller of the two usual heights is from the five sevenths of the larger that small letters have.
int XHeightError(const PeakSet& heights) { return std::abs(heights.Smaller() - 5 * heights.Larger() / 7); }

class PrintDecision {
public:
    PrintDecision(const PrintStatistics& statistics, bool isOneZone)
        : stats_(statistics),
          isOneZone_(isOneZone),
          dpi_(statistics.dpi),
          count_(statistics.componentCount),
          heights_(statistics.heights.Peaks()),
          widths_(statistics.widths.Peaks()) {}

    int Decide() const {
        if (count_ < kFewestComponents) return kUndecided;
        const int score = kUndecided + VoteDistinct(heights_) + VoteConcentration(heights_, count_) +
                          VoteDistinct(widths_) + VoteConcentration(widths_, count_);
        // Must come before the tests for machine print below, which would return first. An empty
        // answer falls through to them.
        if (score >= kMachine || stats_.patterns.jags > 0.03 * count_ || stats_.patterns.curves > 2 * count_) {
            if (const std::optional<Score> dots = DotMatrixRefine()) return *dots;
        }
        if (HasTwoLetterHeights() || stats_.patterns.stems > count_ / 10) return kSurelyMachine;
        if (IsUnruly()) return kHand;
        if (stats_.noise > 3 * count_ / 2 || IsMostlySpecks()) return kUndecided;
        // commonRunLength describes the last area alone, so it is consulted just when a single
        // zone was measured.
        if (isOneZone_ && count_ < kFewComponents && stats_.commonRunLength >= dpi_.cx / 20) return kBarelyMachine;
        return WeighMainLine(WeighBaseLine(score));
    }

private:
    static bool IsOpen(int score) { return score >= kHand && score < kSurelyMachine; }

    /// +1 for few different sizes, and -1 for many.
    int VoteDistinct(const PeakSet& set) const {
        // Small samples are held to a third of their count instead of the resolution. At 300 dpi
        // and 300 components the limits are 27 and 36 values; with 60 components both are 20, so
        // 19 gives +1, 20 gives 0 and 21 gives -1.
        const int third = RoundDiv(count_, 3);
        if (set.distinctValues == 0) return 0;
        if (set.distinctValues < std::min(third, Percent(9, dpi_.cx))) return 1;
        return set.distinctValues > std::min(third, Percent(12, dpi_.cx)) ? -1 : 0;
    }

    bool HasTwoLetterHeights() const {
        // At 300 dpi, heights of 35 and 25 fit exactly, as 5 * 35 / 7 is 25. Beside 35 the smaller
        // may be 23 to 27, and it must exceed 10 in any case.
        return heights_.Smaller() > dpi_.cy / 30 && XHeightError(heights_) <= 2 &&
               heights_.peaks[0].mass + heights_.peaks[1].mass > Percent(80, count_);
    }

    /// No base line, and hardly two characters of one height.
    bool IsUnruly() const {
        return stats_.levelFootSteps < RoundDiv(stats_.footSteps, 3) &&
               stats_.heights.StraysAbove(dpi_.cx / 30) > count_ / 2;
    }

    bool ManyAreLow(int moreThan) const {
        return heights_.Main().value <= dpi_.cy / 60 && heights_.Main().mass > moreThan;
    }
    bool ManyAreThin(int moreThan) const {
        return widths_.Main().value <= dpi_.cx / 60 && widths_.Main().mass > moreThan;
    }
    bool IsMostlySpecks() const { return ManyAreLow(count_ / 3) && ManyAreThin(count_ / 3); }

    std::optional<Score> DotMatrixRefine() const {
        if (heights_.Main().value > dpi_.cy / 8 || stats_.noise > 2 * count_ || HasDottedLine()) return std::nullopt;
        if (ManyAreThin(ManyAreLow(3 * count_ / 5) ? 3 * count_ / 5 : 3 * count_ / 4)) return kSeparateDots;

        const int jags = stats_.patterns.jags, tiny = stats_.tiny;
        // Among 100 components 6 jags suffice, while 4 or 5 count only when fewer than 12 are
        // tiny.
        const bool isRagged = jags > 0.05 * count_ || (tiny < count_ / 8 && jags > 0.03 * count_);
        if (widths_.Main().value > dpi_.cx / 15 && isRagged) return kFineDots;

        // Tiny components add no curves, so the rate is per ten traced ones; the divisor of at
        // least 1 covers the case that all are tiny. The lower the rate, the more tiny ones are
        // needed: of 100, 20 at a rate of 16, 41 at 11, and 61 at any rate.
        const int curvesPerTen = 10 * stats_.patterns.curves / std::max(stats_.traced, 1);
        if (curvesPerTen > 30 || (curvesPerTen > 15 && tiny >= count_ / 5) ||
            (curvesPerTen > 10 && tiny > 2 * count_ / 5) || tiny > 3 * count_ / 5)
            return kDotMatrix;
        return std::nullopt;
    }

    /// Whether the many specks are evenly spaced in a row, like the leaders of a table of contents.
    bool HasDottedLine() const {
        if (std::ssize(stats_.specks) <= 2 * count_ / 5) return false;
        const Boxes line = SelectMainLine(stats_.specks, [](const RECT&) { return true; });
        Histogram gaps(kSpeckGapBins);
        for (std::size_t i = 1; i < line.size(); ++i) gaps.Add(line[i].left - line[i - 1].right);
        const int gap = gaps.Mode();
        // A gap above 0 keeps gap - 1 from going negative. With 20 boxes in the line, more than 16
        // of its 19 gaps must lie within a pixel of the usual one.
        return gap > 0 && gap <= dpi_.cx / 15 &&
               gaps.Count(gap - 1) + gaps.Count(gap) + gaps.Count(gap + 1) > 4 * std::ssize(line) / 5;
    }

    /// The text line with the most boxes, from left to right. The first box opens a line whether it is admitted or not.
    template <class Admits>
    Boxes SelectMainLine(const Boxes& boxes, Admits admits) const {
        std::vector<Boxes> lines;
        for (const RECT& box : boxes) {
            if (!lines.empty() && !admits(box)) continue;
            // A box joins the first line whose opening box ends no more than a thirtieth of an
            // inch above its top. Later members do not stretch a line, so the grouping depends on
            // the order of `boxes`.
            const auto line = std::ranges::find_if(
                lines, [&](const Boxes& members) { return members.front().bottom + dpi_.cy / 30 >= box.top; });
            if (line != lines.end()) {
                line->push_back(box);
            } else if (lines.size() < kMaxLines) {
                lines.push_back({box});
            } else {
                break;
            }
        }
        if (lines.empty()) return {};
        Boxes main = *std::ranges::max_element(lines, {}, &Boxes::size);
        SortBy(main, &RECT::left);
        return main;
    }

    int WeighBaseLine(int score) const {
        // Of 20 foot steps, 11 level ones add two points and 8 or fewer take two away; 9 or 10
        // leave the score alone.
        if (stats_.levelFootSteps >= Percent(55, stats_.footSteps)) {
            score = std::min<int>(score + 2, kSurelyMachine);
        } else if (stats_.levelFootSteps < Percent(45, stats_.footSteps)) {
            score = std::max<int>(score - 2, kSurelyHand);
        }
        if (IsOpen(score) && stats_.gapCount >= kFewestGaps)
            score += VoteConcentration(stats_.gapWidths.Peaks(), stats_.gapCount);
        return score;
    }

    int WeighMainLine(int score) const {
        const int usual = heights_.Main().value;
        const Boxes line = SelectMainLine(stats_.components, [&](const RECT& box) {
            return Height(box) > std::max(dpi_.cy / 50, usual / 3) && Height(box) <= std::max(2 * usual, dpi_.cy / 6);
        });
        // Hand print stands in boxes, further apart than type.
        const bool isSpacedOut =
            MinBoxGap(line, &RECT::left, stats_.areaWidth) > std::max(dpi_.cx / 7, widths_.Main().value);
        if (IsOpen(score) && isSpacedOut) score -= 2;
        // Follows the deduction for spacing and can overrule it: 5 drops to 3, and heights of type
        // bring it back to 5.
        return score < kUndecided && HasHeightsOfType(line) ? kBarelyMachine : score;
    }

    bool HasHeightsOfType(const Boxes& line) const {
        if (heights_.Main().value < dpi_.cy / 60) return false;
        const int lowest = dpi_.cy / 30, members = static_cast<int>(line.size());
        Histogram heights(dpi_.cx);
        for (const RECT& box : line)
            if (Height(box) > lowest) heights.Add(Height(box));
        const PeakSet peaks = heights.Peaks();
        // The looser ratio needs strays to be fewer than half the members; the tighter one needs
        // low letters and a main peak of over a quarter of the members. `members` includes boxes
        // too low for the histogram.
        return (XHeightError(peaks) <= 3 && heights.StraysAbove(lowest) < members / 2) ||
               (XHeightError(peaks) <= 2 && peaks.Larger() < dpi_.cy / 10 && peaks.Main().height > members / 4);
    }

    const PrintStatistics& stats_;
    bool isOneZone_;
    SIZE dpi_;
    int count_;
    PeakSet heights_;
    PeakSet widths_;
};

}  // namespace

tagFILLINGMETHOD OcrTypeDecide(const PrintStatistics& statistics, bool isOneZone) {
    return MethodOf(PrintDecision(statistics, isOneZone).Decide());
}

}  // namespace tav::printtype
