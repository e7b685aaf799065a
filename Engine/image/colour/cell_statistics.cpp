#include "image/colour/cell_statistics.h"

#include <tav/thresholds.hpp>

#include <algorithm>
#include <cstdlib>

#include "image/binarise/gray_lines.h"
#include "image/binarise/level_search.h"
#include "image/colour/cell_record.h"
#include "image/colour/few_colors.h"
#include "platform/rect.h"

namespace tav {
namespace {

/// Takes a cell's histogram from the darkest pixels of its blocks.
INT_THRESHOLD img_bin_newminmaxfilt("img_bin_newminmaxfilt", 0);
/// Leaves the pixels on both sides of a change of class out of the mean colours.
INT_THRESHOLD img_bin_newgray2colorposition("img_bin_newgray2colorposition", 0);

constexpr int kMainSplitBrightness = 40;
constexpr int kContrastOfDistinctColors = 500;
constexpr int kLeastGrayDifference = 5;
constexpr int kLeastMainDistance = 80;
/// A minor split below this contrast needs its two colours this far apart.
constexpr int kClearContrast = 250;
constexpr int kLeastMinorDistance = 60;
constexpr int kMostRunsGainedOrLost = 4;
constexpr BYTE kWhite = 255;

std::span<const BYTE> RowOf(const ColorPage& page, const RECT& rect, int y) {
    return std::span(page.GrayRow(y) + rect.left, Width(rect));
}

GrayHistogram HistogramOf(const ColorPage& page, const RECT& rect) {
    GrayHistogram histogram{};
    if (img_bin_newminmaxfilt) {
        BlockMinima minima(Width(rect));
        for (int y = rect.top; y < rect.bottom; ++y) {
            if (minima.Add(RowOf(page, rect, y).data())) AddToHistogram(histogram, minima.Take());
        }
    } else {
        for (int y = rect.top; y < rect.bottom; ++y) AddToHistogram(histogram, RowOf(page, rect, y));
    }
    return histogram;
}

/// Stores the split of the levels [from, to) and its contrast; both stay 0 when no pixel lies there.
void IntermeansSplit(const HistogramSums& sums, int from, int to, int start, int brightness, BYTE& level,
                     int32_t& contrast) {
    if (sums.Count(from, to) == 0) return;
    const MeansSplit split = sums.Split(start, brightness, from, to);
    level = static_cast<BYTE>(split.level);
    contrast = split.Contrast();
}

void SplitByHistogram(const GrayHistogram& histogram, cinf3& cell) {
    const HistogramSums sums(histogram);
    IntermeansSplit(sums, 0, kGrayLevels, kMidGray, kMainSplitBrightness, cell.mainSplit, cell.mainContrast);
    const int main = cell.mainSplit;
    IntermeansSplit(sums, 0, main, main / 2, kEvenBrightness, cell.darkSplit, cell.darkContrast);
    IntermeansSplit(sums, main, kGrayLevels, (main + kWhite) / 2, kEvenBrightness, cell.lightSplit, cell.lightContrast);
}

void SplitByColors(std::span<const CellColor> colors, cinf3& cell) {
    const auto splitBefore = [&](std::size_t color, BYTE& level, int32_t& contrast) {
        level = LevelBetween(colors[color - 1], colors[color]);
        contrast = kContrastOfDistinctColors;
    };
    if (colors.size() < 2) return;
    cell.lightSplit = kWhite;
    splitBefore(colors.size() == 2 ? 1 : 2, cell.mainSplit, cell.mainContrast);
    if (colors.size() >= 3) splitBefore(1, cell.darkSplit, cell.darkContrast);
    if (colors.size() == 4) splitBefore(3, cell.lightSplit, cell.lightContrast);
}

/// With `strict`, a flat step goes the way of the step before it; otherwise it counts as rising.
void ExtremaHistogram(const ColorPage& page, const RECT& rect, bool strict, cinf3& cell) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        const std::span<const BYTE> row = RowOf(page, rect, y);
        std::size_t x = 1;
        while (strict && x < row.size() && row[x] == row[x - 1]) ++x;
        if (x >= row.size()) continue;
        for (int rising = row[x] >= row[x - 1]; ++x < row.size();) {
            if (strict && row[x] == row[x - 1]) continue;
            const int risesNow = row[x] >= row[x - 1];
            cell.extrema[row[x - 1]] += risesNow - rising;
            rising = risesNow;
        }
    }
}

struct ColorSum {
    uint64_t components[3] = {};
    DWORD pixels = 0;

    void Add(BYTE first, BYTE second, BYTE third) {
        components[0] += first;
        components[1] += second;
        components[2] += third;
        ++pixels;
    }

    ColorSum operator+(ColorSum other) const {
        for (int i = 0; i < 3; ++i) other.components[i] += components[i];
        other.pixels += pixels;
        return other;
    }

    void StoreMean(BYTE* color) const {
        for (int i = 0; i < 3; ++i) color[i] = static_cast<BYTE>(pixels ? components[i] / pixels : 0);
    }
};
using ClassSums = std::array<ColorSum, cinf3::kClassCount>;

ByteTable NarrowClassByGray(const cinf3& cell) {
    ByteTable classes;
    for (int gray = 0; gray < kGrayLevels; ++gray) {
        const int dark = gray < cell.darkSplit ? cinf3::kDarkest : cinf3::kMidDark;
        const int light = gray < cell.lightSplit ? cinf3::kMidLight : cinf3::kLightest;
        classes[gray] = static_cast<BYTE>(gray < cell.mainSplit ? dark : light);
    }
    return classes;
}

ClassSums SumClassColors(const ColorPage& page, const RECT& rect, const cinf3& cell) {
    const ByteTable classOf = NarrowClassByGray(cell);
    const bool skipsEdges = img_bin_newgray2colorposition;
    const bool trueColor = page.HasTrueColor();
    ClassSums sums;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const BYTE* gray = page.GrayRow(y);
        const BYTE* colors = page.ColorRow(y);
        for (int x = rect.left; x < rect.right; ++x) {
            const BYTE grayClass = classOf[gray[x]];
            const auto differsAt = [&](int at) {
                return at >= rect.left && at < rect.right && classOf[gray[at]] != grayClass;
            };
            if (skipsEdges && (differsAt(x - 1) || differsAt(x + 1))) continue;
            if (trueColor) {
                const BYTE* color = page.ColorPixel(colors, x);
                sums[grayClass].Add(color[0], color[1], color[2]);
            } else {
                sums[grayClass].Add(gray[x], gray[x], gray[x]);
            }
        }
    }
    sums[cinf3::kDark] = sums[cinf3::kDarkest] + sums[cinf3::kMidDark];
    sums[cinf3::kLight] = sums[cinf3::kMidLight] + sums[cinf3::kLightest];
    return sums;
}

/// Where a minor split parts nothing that the eye would part, both its classes get the colour of the whole.
void MergeAlikeClasses(const ColorPage& page, int contrast, int whole, int firstPart, cinf3& cell) {
    const bool lookAlike = page.Distance(cell.color[firstPart], cell.color[firstPart + 1]) < kLeastMinorDistance;
    if (contrast > kContrastLimit && (contrast >= kClearContrast || !lookAlike)) return;
    for (const int part : {firstPart, firstPart + 1}) {
        std::ranges::copy(cell.color[whole], cell.color[part]);
        cell.pixels[part] = cell.pixels[whole];
    }
}

/// The last level, going by `step` from the threshold, at which the count of black runs is undisturbed.
BYTE EndOfStableRange(const cinf3& cell, int step) {
    int end = cell.threshold;
    int change = 0;
    for (int level = cell.threshold; level >= 0 && level < kGrayLevels; level += step) {
        change += cell.extrema[level];
        if (std::abs(change) > kMostRunsGainedOrLost) break;
        if (change == 0 || cell.extrema[level] == 0) end = level;
    }
    return static_cast<BYTE>(end);
}

void Decide(const ColorPage& page, const RECT& rect, std::span<const CellColor> colors, cinf3& cell) {
    const CellPatterns patterns = ClassPatterns(page, rect, cell);
    const bool hasBand =
        patterns.rows[cinf3::kMidDark] == ClassPattern::Band || patterns.columns[cinf3::kMidDark] == ClassPattern::Band;
    if (page.HasTextMask() && ResolveWithPdfMask(colors, hasBand, cell)) return;

    DecideByLayout(page, patterns, cell);
    if (cell.state != cinf3::kDecided || page.HasTextMask()) return;
    cell.stable = StableRange(cell);
    if (Breadth(cell.stable) < kNarrowestStableRange) {
        LeaveUndecided(cell);
        cell.stable = cinf3::kNoRange;
    }
}

}  // namespace

cinf3::Range StableRange(const cinf3& cell) { return {EndOfStableRange(cell, -1), EndOfStableRange(cell, 1)}; }

void AnalyseCell(const ColorPage& page, const RECT& rect, cinf3& cell) {
    cell = {};
    cell.stable = cinf3::kNoRange;
    const std::vector<CellColor> colors = CountCellColours(page, rect);
    const bool seemsFlat =
        !colors.empty() && !page.IsRendered() && colors.back().gray - colors.front().gray < kLeastGrayDifference;
    cell.fewColors = !colors.empty() && !seemsFlat;
    if (cell.fewColors) {
        SplitByColors(colors, cell);
    } else {
        SplitByHistogram(HistogramOf(page, rect), cell);
    }
    ExtremaHistogram(page, rect, cell.fewColors, cell);

    const ClassSums sums = SumClassColors(page, rect, cell);
    for (int grayClass = 0; grayClass < cinf3::kClassCount; ++grayClass) {
        sums[grayClass].StoreMean(cell.color[grayClass]);
        cell.pixels[grayClass] = sums[grayClass].pixels;
    }

    const int mainDistance = page.Distance(cell.color[cinf3::kDark], cell.color[cinf3::kLight]);
    if (seemsFlat || cell.mainContrast <= kContrastLimit || mainDistance < kLeastMainDistance) {
        LeaveUndecided(cell);
        cell.backgroundClasses = 1 << cinf3::kDark;
        (sums[cinf3::kDark] + sums[cinf3::kLight]).StoreMean(cell.color[cinf3::kDark]);
        return;
    }
    MergeAlikeClasses(page, cell.darkContrast, cinf3::kDark, cinf3::kDarkest, cell);
    MergeAlikeClasses(page, cell.lightContrast, cinf3::kLight, cinf3::kMidLight, cell);
    Decide(page, rect, colors, cell);
}

}  // namespace tav
