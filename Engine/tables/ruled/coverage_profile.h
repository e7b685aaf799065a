// How much word height covers each narrow vertical strip of a region. The columns of a table are the peaks of this
// profile, and the gaps between them its valleys.
#pragma once

#include <tav/types.h>

#include <span>
#include <vector>

namespace tav {

struct ColumnGap {
    int bin;
    int start, end;  ///< its first and last page column

    int Centre() const { return (start + end) / 2; }
};

class CoverageProfile {
public:
    /// Finds the gaps. A column must rise above a gap by more than `leastRise`.
    CoverageProfile(std::span<const RECT> words, int pageWidth, int xDpi, int leastRise);

    /// From the left.
    const std::vector<ColumnGap>& Gaps() const { return gaps_; }

    /// The typical height of the smoothed peaks over the smoothed valleys.
    int Contrast() const { return contrast_; }
    /// The typical heights: of all bins, of the gaps, and of the columns.
    int OverallHeight() const { return overallHeight_; }
    int GapHeight() const { return gapHeight_; }
    int ColumnHeight() const { return columnHeight_; }

    /// The bins run from the first to the last that a word covers.
    int BinCount() const { return static_cast<int>(bins_.size()); }
    int BinWidth() const { return binWidth_; }
    int HeightAt(int bin) const { return bins_[bin].height; }
    /// The page column at which a bin begins.
    int LeftOf(int bin) const { return (firstBin_ + bin) * binWidth_; }

private:
    enum class Mark { None, Valley, Peak };

    struct Bin {
        int height = 0;
        int smoothed = 0;
        Mark mark = Mark::None;
        // Of a valley:
        int floorFirst = 0, floorLast = 0;  ///< the bins at its lowest level
        int breadth = 0;                    ///< in bins, with its gentle slopes
    };

    /// Where a walk down into a valley, or up a peak, ends, and where it first reached that height.
    struct Slide {
        int end, levelFrom;
    };

    void BuildCoverageProfile(std::span<const RECT> words, int pageWidth);
    void SmoothProfile();
    void SmoothProfileAgain();
    void MarkProfileExtremes();
    void RefineProfileExtremes();
    void SettleExtreme(int bin, Mark kind);
    Slide SlideFrom(int bin, int step, Mark kind) const;
    void AlternateExtremes();
    void WidenGaps();
    void FilterGapsByLines(int leastRise);
    int BetterValley(int earlier, int later);
    bool IsWeakGap(int leftPeak, int valley, int rightPeak, int leastRise) const;
    void ChainGaps();

    /// The height, with a sign that makes it grow towards an extreme of this kind.
    int Prominence(int bin, Mark kind) const { return kind == Mark::Peak ? HeightAt(bin) : -HeightAt(bin); }
    bool HasBin(int bin) const { return bin >= 0 && bin < BinCount(); }
    std::vector<int> BinsMarked(Mark mark) const;

    int binWidth_;
    int firstBin_ = 0;
    std::vector<Bin> bins_;
    std::vector<ColumnGap> gaps_;
    int contrast_ = 0, overallHeight_ = 0, gapHeight_ = 0, columnHeight_ = 0;
};

}  // namespace tav
