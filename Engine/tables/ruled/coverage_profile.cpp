/*
 * Turns word boxes into a row of narrow bins holding the word height above each strip, and finds
 * the valleys that part columns. The constructor runs the steps in a fixed order: extremes are
 * marked on a smoothed copy of the profile, moved to the true heights, filtered, and turned into
 * gaps. The steps pass their results on through the marks in bins_, so a measure taken from marked
 * bins depends on the moment it is taken.
 */
#include "tables/ruled/coverage_profile.h"

#include <algorithm>
#include <tav/statistics.hpp>

#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kBinsPerInch = 40;
// At 300 dpi a bin is 300 / 40 = 7 pixels wide; at 100 dpi the quotient 2 is raised to 4.
constexpr int kNarrowestBin = 4;
constexpr int kNoBin = -1;

/// The mean without the lowest and the highest per cents, of which a share above 0 is at least one sample.
int TrimmedMean(const CMean& samples, int lowPercent, int highPercent) {
    return samples.Get(lowPercent, lowPercent > 0, highPercent, highPercent > 0);
}

}  // namespace

CoverageProfile::CoverageProfile(std::span<const RECT> words, int pageWidth, int xDpi, int leastRise)
    : binWidth_(std::max(xDpi / kBinsPerInch, kNarrowestBin)) {
    BuildCoverageProfile(words, pageWidth);
    // The steps below read the first and the last bin. Without words the measures stay 0 and there
    // are no gaps.
    if (bins_.empty()) return;
    const auto samples = [this](Mark mark, int Bin::*value) {
        CMean mean;
        for (const int bin : BinsMarked(mark)) mean.Add(bins_[bin].*value);
        return mean;
    };

    CMean heights;
    for (const Bin& bin : bins_) heights.Add(bin.height);
    overallHeight_ = TrimmedMean(heights, 20, 20);

    SmoothProfile();
    SmoothProfileAgain();
    MarkProfileExtremes();
    // This has to precede the refinement, which moves the marks away from the extremes of the
    // smoothed values.
    contrast_ = TrimmedMean(samples(Mark::Peak, &Bin::smoothed), 10, 0) -
                TrimmedMean(samples(Mark::Valley, &Bin::smoothed), 0, 10);

    RefineProfileExtremes();
    WidenGaps();
    FilterGapsByLines(leastRise);
    // By now the rejected valleys have lost their marks and no longer raise this height, which
    // ChainGaps needs for its limit.
    gapHeight_ = TrimmedMean(samples(Mark::Valley, &Bin::height), 40, 10);
    columnHeight_ = TrimmedMean(samples(Mark::Peak, &Bin::height), 10, 20);
    ChainGaps();
}

// The list is a copy, so callers can move marks while they walk through it without meeting a moved
// one again.
std::vector<int> CoverageProfile::BinsMarked(Mark mark) const {
    std::vector<int> marked;
    for (int bin = 0; bin < BinCount(); ++bin)
        if (bins_[bin].mark == mark) marked.push_back(bin);
    return marked;
}

void CoverageProfile::BuildCoverageProfile(std::span<const RECT> words, int pageWidth) {
    // The extra bin takes the rest of a page width that is no multiple of the bin width.
    std::vector<int64_t> areas(pageWidth / binWidth_ + 1);
    const auto lengthInBin = [this](int bin, int left, int right) {
        return std::min(right, (bin + 1) * binWidth_) - std::max(left, bin * binWidth_);
    };
    int textLeft = pageWidth, textRight = 0;
    for (const RECT& word : words) {
        const int left = std::clamp(word.left, 0, pageWidth), right = std::clamp(word.right, left, pageWidth);
        textLeft = std::min(textLeft, left);
        textRight = std::max(textRight, right);
        for (int bin = left / binWidth_; bin * binWidth_ < right; ++bin)
            areas[bin] += int64_t{Height(word)} * lengthInBin(bin, left, right);
    }

    for (int bin = textLeft / binWidth_; bin * binWidth_ < textRight; ++bin) {
        // A bin at the edge of the text is averaged over its part inside the text, so that a
        // partly filled one does not look low. A word 30 high that covers 3 of 7 columns adds 90
        // to the area, which alone gives a height of 12.
        const int length = lengthInBin(bin, textLeft, textRight);
        const int height = length > 0 ? areas[bin] / length : 0;
        // This moves on until the first bin is stored, so that LeftOf(0) is the page position of
        // bins_[0].
        if (bins_.empty()) firstBin_ = bin;
        if (!bins_.empty() || height != 0) bins_.push_back({.height = height});
    }
    while (!bins_.empty() && bins_.back().height == 0) bins_.pop_back();
}

void CoverageProfile::SmoothProfile() {
    for (int bin = 0; bin < BinCount(); ++bin) {
        const int first = std::max(bin - 2, 0), end = std::min(bin + 3, BinCount());
        int64_t sum = 0;
        for (int i = first; i < end; ++i) sum += HeightAt(i);
        bins_[bin].smoothed = sum / (bin == 0 ? 3 : end - first);
    }
}

/// A running sum over three bins, from which each bin leaves with its new value.
void CoverageProfile::SmoothProfileAgain() {
    int64_t sum = bins_[0].smoothed + (HasBin(1) ? bins_[1].smoothed : 0);
    int count = 2;
    for (int bin = 0; bin < BinCount(); ++bin) {
        bins_[bin].smoothed = sum / count;
        if (HasBin(bin + 2)) sum += bins_[bin + 2].smoothed, ++count;
        // The new value is taken off, not the one that was added, so height trails off to the
        // right: 30, 0, 0, 0 becomes 15, 10, 5, 2.
        if (HasBin(bin - 1)) sum -= bins_[bin - 1].smoothed, --count;
    }
}

void CoverageProfile::MarkProfileExtremes() {
    Mark awaited = Mark::Peak;
    for (int bin = 0; HasBin(bin + 1); ++bin) {
        const int here = bins_[bin].smoothed, next = bins_[bin + 1].smoothed;
        // Equal neighbours are passed over, so the last bin of a level stretch gets the mark: in
        // 5, 9, 9, 4, 7 the peak is the second 9 and the valley the 4.
        if (awaited == Mark::Peak ? next >= here : next <= here) continue;
        bins_[bin].mark = awaited;
        awaited = awaited == Mark::Peak ? Mark::Valley : Mark::Peak;
    }
    bins_.back().mark = awaited;
}

/// Moves the extremes of the smoothed profile to those of the true one.
void CoverageProfile::RefineProfileExtremes() {
    for (const Mark kind : {Mark::Valley, Mark::Peak})
        for (const int bin : BinsMarked(kind)) SettleExtreme(bin, kind);
    // Extremes that moved may have met or overwritten each other, so peaks and valleys need not
    // take turns any more.
    AlternateExtremes();
}

CoverageProfile::Slide CoverageProfile::SlideFrom(int bin, int step, Mark kind) const {
    Slide slide = {bin, bin};
    // Level ground is crossed as well. For a valley, a walk to the right over 9, 5, 5, 8 ends at
    // the second 5, with levelFrom at the first.
    for (int next = bin + step; HasBin(next) && Prominence(next, kind) >= Prominence(slide.end, kind); next += step) {
        if (HeightAt(next) != HeightAt(slide.end)) slide.levelFrom = next;
        slide.end = next;
    }
    return slide;
}

void CoverageProfile::SettleExtreme(int bin, Mark kind) {
    const Slide left = SlideFrom(bin, -1, kind), right = SlideFrom(bin, 1, kind);
    const int leftLead = Prominence(left.end, kind) - Prominence(right.end, kind);
    bins_[bin].mark = Mark::None;
    Bin& extreme = bins_[leftLead > 0 ? left.end : right.end];
    extreme.mark = kind;
    // On a tie the floor reaches from one end to the other; otherwise it is the level stretch on
    // the better side. ChainGaps takes the edges of the gap from it.
    extreme.floorFirst = leftLead >= 0 ? left.end : right.levelFrom;
    extreme.floorLast = leftLead > 0 ? left.levelFrom : right.end;
}

/// Of a row of extremes of one kind, each is measured against the first.
void CoverageProfile::AlternateExtremes() {
    // Starting in a row of valleys without a first one drops the valleys before the first peak,
    // which have no column on their left.
    Mark rowKind = Mark::Valley;
    int first = kNoBin;
    for (int bin = 0; bin < BinCount(); ++bin) {
        const Mark kind = bins_[bin].mark;
        if (kind == Mark::None) continue;
        if (kind != rowKind) {
            rowKind = kind;
            first = bin;
        } else {
            const bool replacesFirst = first != kNoBin && Prominence(bin, kind) >= Prominence(first, kind);
            bins_[replacesFirst ? first : bin].mark = Mark::None;
        }
    }
}

void CoverageProfile::WidenGaps() {
    for (const int valley : BinsMarked(Mark::Valley)) {
        bins_[valley].breadth = 1;
        for (const int step : {-1, 1}) {
            for (int bin = valley + step; HasBin(bin) && bins_[bin].mark == Mark::None; bin += step) {
                // With bins 7 wide, a rise of 3 from one bin to the next still belongs to the
                // valley, and a rise of 4 ends it.
                if (HeightAt(bin) - HeightAt(bin - step) > binWidth_ / 2) break;
                ++bins_[valley].breadth;
            }
        }
    }
}

/// Keeps the valleys that lie between two real columns. A valley that has only a low hump on its right stays in the
/// running for the gap before the next column.
void CoverageProfile::FilterGapsByLines(int leastRise) {
    Mark awaited = Mark::Peak;
    int column = kNoBin, candidate = kNoBin;
    for (int bin = 0; bin < BinCount(); ++bin) {
        // A mark out of turn is removed, so a peak that follows a column has a valley before it
        // and the candidate is set when it is used below.
        if (bins_[bin].mark != awaited) {
            bins_[bin].mark = Mark::None;
        } else if (awaited == Mark::Valley) {
            candidate = candidate == kNoBin ? bin : BetterValley(candidate, bin);
            awaited = Mark::Peak;
        } else {
            awaited = Mark::Valley;
            if (column != kNoBin) {
                const bool weak = IsWeakGap(column, candidate, bin, leastRise);
                bins_[candidate].mark = weak ? Mark::None : Mark::Valley;
                // A low hump leaves the column and the candidate in place. A peak at least as high
                // becomes the new left column, even though the valley before it is lost.
                if (weak && HeightAt(bin) < HeightAt(column)) continue;
            }
            column = bin;
            candidate = kNoBin;
        }
    }
    for (int bin = std::max(column, 0); bin < BinCount(); ++bin) bins_[bin].mark = Mark::None;
}

/// The deeper, or else the broader. The other one is unmarked.
int CoverageProfile::BetterValley(int earlier, int later) {
    const bool keepsEarlier = HeightAt(earlier) != HeightAt(later) ? HeightAt(earlier) < HeightAt(later)
                                                                   : bins_[earlier].breadth > bins_[later].breadth;
    bins_[keepsEarlier ? later : earlier].mark = Mark::None;
    return keepsEarlier ? earlier : later;
}

bool CoverageProfile::IsWeakGap(int leftPeak, int valley, int rightPeak, int leastRise) const {
    const int lowerPeak = std::min(HeightAt(leftPeak), HeightAt(rightPeak));
    const int higherPeak = std::max(HeightAt(leftPeak), HeightAt(rightPeak));
    // With leastRise 100, a valley of 20 needs peaks above 120 on both sides. A valley of 60 needs
    // them above 180, three times its own height.
    if (lowerPeak - HeightAt(valley) <= std::max(leastRise, 2 * HeightAt(valley))) return true;
    // A broad valley is content with lower columns: at an overall height of 200 and a breadth of
    // 5, the higher peak must reach 180.
    return higherPeak < overallHeight_ - 4 * bins_[valley].breadth;
}

/// Leaves out the shallow ones.
void CoverageProfile::ChainGaps() {
    for (const int bin : BinsMarked(Mark::Valley)) {
        if (HeightAt(bin) > (gapHeight_ + overallHeight_) / 2) continue;
        // The end is the last page column of the floor: with bins 7 wide and firstBin_ 10, floor
        // bins 3 to 4 give 91 to 104.
        gaps_.push_back({bin, LeftOf(bins_[bin].floorFirst), LeftOf(bins_[bin].floorLast + 1) - 1});
    }
}

}  // namespace tav
