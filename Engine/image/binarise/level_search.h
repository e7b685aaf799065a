// Finding the level that parts the two shades of a gray histogram.
#pragma once

#include <tav/types.h>

#include <array>
#include <cstdint>
#include <span>

namespace tav {

constexpr int kGrayLevels = 256;
constexpr int kMidGray = 128;
/// A histogram whose shades lie no further apart than this, as between-class variance, is taken for one shade.
constexpr int kContrastLimit = 200;
/// The brightness that puts a threshold halfway between the two means.
constexpr int kEvenBrightness = 50;
constexpr int kMaxBrightness = 100;

using GrayHistogram = std::array<DWORD, kGrayLevels>;

inline void AddToHistogram(GrayHistogram& histogram, std::span<const BYTE> pixels) {
    for (const BYTE pixel : pixels) ++histogram[pixel];
}

/// The outcome of Otsu's method.
struct OtsuSplit {
    int firstLight = 0;  ///< the first level of the light class; 0 when fewer than two levels are occupied
    double variance = 0;
    /// The class means when only the lightest occupied level is called light.
    double lastDarkMean = 0;
    double lastLightMean = 0;
};
OtsuSplit FindOtsuSplit(std::span<const DWORD> histogram);

/// The first occupied level from `level` up, or the number of levels.
int NextOccupiedLevel(std::span<const DWORD> histogram, int level);

/// The middle of the gap at Otsu's split of 16 or 256 levels, on the scale of 256; 128 when there is no split.
int OtsuLevel(std::span<const DWORD> histogram);

/// A level that lies between the means of the pixels on its two sides.
struct MeansSplit {
    int level;
    int darkMean;
    int lightMean;
    uint64_t darkPixels;  ///< those at or below the level
    uint64_t pixels;

    /// The between-class variance; 0 when a class is empty.
    int Variance() const;
    /// The same, except that an empty class gives 1 if it is the dark one, and else the squared distance of the means.
    int Contrast() const;
};

/// The running sums of a histogram, from which any range of its levels can be split quickly.
class HistogramSums {
public:
    explicit HistogramSums(const GrayHistogram& histogram);

    /// The pixels of the levels [from, to).
    uint64_t Count(int from = 0, int to = kGrayLevels) const { return counts_[to] - counts_[from]; }

    /// Moves a level from `start` until it lies `brightness` per cent of the way from the dark mean to the light
    /// one. Only the levels [from, to) count. The mean of an empty class is the level itself.
    MeansSplit Split(int start, int brightness, int from = 0, int to = kGrayLevels) const;

private:
    int Mean(int from, int to, int ifEmpty) const;

    std::array<uint64_t, kGrayLevels + 1> counts_;
    std::array<uint64_t, kGrayLevels + 1> moments_;
};

}  // namespace tav
