/*
 * Finds a level that parts dark from light pixels in a gray histogram, in two ways. FindOtsuSplit
 * tries the occupied levels as the end of the dark class and keeps the split with the largest
 * between-class variance; OtsuLevel then centres that split in the empty gap above it.
 * HistogramSums adds up the histogram once, after which Split can move a level between the two
 * class means without reading the levels again.
 */
#include "image/binarise/level_search.h"

#include <algorithm>

namespace tav {
namespace {

constexpr int kMaxIterations = 10;

int Squared(int value) { return value * value; }

}  // namespace

OtsuSplit FindOtsuSplit(std::span<const DWORD> histogram) {
    const int levels = static_cast<int>(histogram.size());
    int64_t pixels = 0;
    int64_t moment = 0;
    for (int level = 0; level < levels; ++level) {
        pixels += histogram[level];
        moment += int64_t{level} * histogram[level];
    }

    OtsuSplit best;
    int64_t darkPixels = 0;
    int64_t darkMoment = 0;
    for (int level = 0; level < levels; ++level) {
        if (histogram[level] == 0) continue;
        darkPixels += histogram[level];
        darkMoment += int64_t{level} * histogram[level];
        // Once the dark class holds all pixels the light one is empty, and its mean below would
        // divide by zero.
        if (darkPixels == pixels) break;

        const double darkShare = static_cast<double>(darkPixels) / pixels;
        best.lastDarkMean = static_cast<double>(darkMoment) / darkPixels;
        best.lastLightMean = static_cast<double>(moment - darkMoment) / (pixels - darkPixels);
        const double distance = best.lastDarkMean - best.lastLightMean;
        const double variance = darkShare * (1 - darkShare) * distance * distance;
        if (variance > best.variance) {
            best.variance = variance;
            best.firstLight = level + 1;
        }
    }
    return best;
}

int NextOccupiedLevel(std::span<const DWORD> histogram, int level) {
    while (level < std::ssize(histogram) && histogram[level] == 0) ++level;
    return level;
}

int OtsuLevel(std::span<const DWORD> histogram) {
    const int firstLight = FindOtsuSplit(histogram).firstLight;
    if (firstLight == 0) return kMidGray;
    // With pixels at levels 3 and 10 of 16, firstLight is 4 and the next occupied level 10, so the
    // middle is 7 and the result 7 * 256 / 16 = 112.
    const int middleOfGap = (firstLight + NextOccupiedLevel(histogram, firstLight)) / 2;
    return middleOfGap * kGrayLevels / static_cast<int>(histogram.size());
}

int MeansSplit::Variance() const {
    if (pixels == 0) return 0;
    return static_cast<int>(darkPixels * Squared(lightMean - darkMean) / pixels * (pixels - darkPixels) / pixels);
}

int MeansSplit::Contrast() const {
    if (darkPixels == 0) return 1;
    return darkPixels == pixels ? Squared(lightMean - darkMean) : Variance();
}

HistogramSums::HistogramSums(const GrayHistogram& histogram) {
    uint64_t count = counts_[0] = 0;
    uint64_t moment = moments_[0] = 0;
    for (int level = 0; level < kGrayLevels; ++level) {
        counts_[level + 1] = count += histogram[level];
        moments_[level + 1] = moment += uint64_t{histogram[level]} * level;
    }
}

int HistogramSums::Mean(int from, int to, int ifEmpty) const {
    const uint64_t count = Count(from, to);
    return count ? static_cast<int>((moments_[to] - moments_[from]) / count) : ifEmpty;
}

MeansSplit HistogramSums::Split(int start, int brightness, int from, int to) const {
    // The clamp leaves one class empty when the level lies outside the range, so the sums are not
    // read beyond [from, to].
    const auto endOfDark = [=](int level) { return std::clamp(level + 1, from, to); };
    MeansSplit split = {start, start, start, 0, Count(from, to)};
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const int level = split.level;
        split.darkMean = Mean(from, endOfDark(level), level);
        split.lightMean = Mean(endOfDark(level), to, level);
        const int weighted = (kMaxBrightness - brightness) * split.darkMean + brightness * split.lightMean;
        // Rounds to the nearest level: at brightness 50, means of 40 and 201 give (12050 + 50) /
        // 100 = 121.
        split.level = (weighted + kMaxBrightness / 2) / kMaxBrightness;
        if (split.level == level) break;
    }
    // The passes may run out before the level settles. The dark pixels are counted at the final
    // level, while the means then still belong to the one before.
    split.darkPixels = Count(from, endOfDark(split.level));
    return split;
}

}  // namespace tav
