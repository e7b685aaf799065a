/*
 * Estimates the slope of a page in three stages. Straight lines are fitted through the chains of
 * five letters or more, and their trimmed, length-weighted mean gives a first slope. Pairs of
 * similarly tall letters from all chains, short ones included, then refine that value, and the
 * fitted lines are compared with the result over the left, middle and right of the text. The
 * scatter of the fitted lines decides whether the slope is reported at all.
 */
#include "preprocess/skew/slope_estimate.h"

#include <algorithm>
#include <cmath>

#include "preprocess/deskew/skew_vector.h"

namespace tav {
namespace {

// Slopes are per pixel in this file.
constexpr int kShortestFittedChain = 5;
constexpr int kEnoughLines = 4;
constexpr double kMaxVariance = 0.0005;
constexpr double kMaxPairDeviation = 0.05;
constexpr double kMaxThirdDeviation = 0.01;
constexpr int kPairReach = 5;
constexpr int kTooFewPairs = 10;
constexpr int kColumnWidth = 8;

struct FittedLine {
    double slope;
    int firstX, lastX;

    double Weight() const { return lastX - firstX; }
};

struct SlopeSum {
    double sum = 0;
    int count = 0;

    // The number lets a sum that was already gathered elsewhere be added with its own count, as
    // the check of the thirds does.
    void Add(double slopes, int number = 1) { sum += slopes, count += number; }
    double Mean() const { return count ? sum / count : 0; }
};

/// Least squares through the centres.
std::optional<FittedLine> FitChain(const Chain& chain) {
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (const SkewItem& item : chain) {
        const double x = item.x, y = item.y;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    const double count = chain.size();
    const double determinant = count * sumXX - sumX * sumX;
    // The determinant is 0 when all centres share one x, and no slope exists then. For centres at
    // x 0, 10, 20, 30, 40 and y 0, 1, 2, 3, 4 it is 5 * 3000 - 100 * 100 = 5000, and the slope is
    // (5 * 300 - 100 * 10) / 5000 = 0.1.
    if (std::abs(determinant) < 0.001) return std::nullopt;
    return FittedLine{(count * sumXY - sumX * sumY) / determinant, chain.front().x, chain.back().x};
}

struct Spread {
    double mean, variance;
};

/// Weighted by length, without the flattest and the steepest eighth.
Spread TrimmedSpread(std::vector<FittedLine> lines) {
    std::ranges::stable_sort(lines, {}, &FittedLine::slope);
    // One or two lines are all kept, 3 to 15 lose one at each end, and 16 lose two. At least one
    // line is left for a list that is not empty.
    const std::size_t dropped = lines.size() < 3 ? 0 : std::max<std::size_t>(lines.size() / 8, 1);
    double weights = 0, slopes = 0, squares = 0;
    for (const FittedLine& line : std::span(lines).subspan(dropped, lines.size() - 2 * dropped)) {
        weights += line.Weight();
        slopes += line.Weight() * line.slope;
        squares += line.Weight() * line.slope * line.slope;
    }
    const double mean = slopes / weights;
    // This is the weighted mean of the squares less the square of the mean. The limit of 0.0005
    // corresponds to a standard deviation of about 0.022.
    return {mean, squares / weights - mean * mean};
}

/// The slope from a letter to the nearest of about its height, looking from `first` on in the direction `step`.
std::optional<double> PairSlope(const Chain& chain, int member, int first, int step, double expected) {
    const SkewItem& from = chain[member];
    for (int n = 0, i = first; n < kPairReach && i >= 0 && i < std::ssize(chain); ++n, i += step) {
        const SkewItem& to = chain[i];
        // A clearly shorter letter ends the search, while a clearly taller one is only passed
        // over. From a height of 30, a neighbour of 24 is accepted and one of 23 stops the search;
        // 37 is accepted and 38 is skipped.
        if (5 * (from.height - to.height) > from.height) break;
        if (5 * (to.height - from.height) > to.height || to.x == from.x) continue;
        const double slope = static_cast<double>(to.y - from.y) / (to.x - from.x);
        if (std::abs(slope - expected) < kMaxPairDeviation) return slope;
    }
    return std::nullopt;
}

/// Ascenders and descenders pull a fitted line about; the centres of equally tall letters lie truly in line.
double RefineSlope(std::span<const Chain> chains, double slope) {
    SlopeSum pairs;
    for (const Chain& chain : chains) {
        for (int i = 0; i < std::ssize(chain); ++i)
            if (const auto pair = PairSlope(chain, i, i + 1, 1, slope)) pairs.Add(*pair);
        // The backward search starts two letters away, because the forward pass has already looked
        // at each adjacent pair.
        for (int i = 2; i < std::ssize(chain); ++i)
            if (const auto pair = PairSlope(chain, i, i - 2, -1, slope)) pairs.Add(*pair);
    }
    // Ten pairs or fewer are too weak a basis, so the mean of the fitted lines stands.
    return pairs.count > kTooFewPairs ? pairs.Mean() : slope;
}

/// Whether the left, the middle and the right third of the text all have the slope.
bool CheckSlopeConsistency(std::span<const FittedLine> lines, int extent, double slope) {
    // The extra column leaves room for rounding the right end up: with an extent of 804 and a line
    // ending at 803, the column past its end is 101, and there are 101 columns.
    std::vector<SlopeSum> columns(extent / kColumnWidth + 1);
    int first = std::ssize(columns), last = 0;
    for (const FittedLine& line : lines) {
        const int begin = line.firstX / kColumnWidth, end = (line.lastX + kColumnWidth - 1) / kColumnWidth;
        // A line adds its slope to each column it crosses, so long lines weigh more in a third
        // than short ones.
        for (int column = begin; column < end; ++column) columns[column].Add(line.slope);
        first = std::min(first, begin);
        last = std::max(last, end - 1);
    }
    const auto agrees = [&](int begin, int end) {
        SlopeSum third;
        for (int column = begin; column < end; ++column) third.Add(columns[column].sum, columns[column].count);
        return std::abs(third.Mean() - slope) < kMaxThirdDeviation;
    };
    const int second = (last + 2 * first) / 3, third = (first + 2 * last) / 3;
    return agrees(first, second) && agrees(second, third) && agrees(third, last);
}

}  // namespace

SlopeEstimate EstimateSlope(std::span<const Chain> chains, int itemCount, int extent) {
    std::vector<FittedLine> lines;
    int itemsInLines = 0;
    for (const Chain& chain : chains) {
        if (std::ssize(chain) < kShortestFittedChain) continue;
        itemsInLines += chain.size();
        if (const auto line = FitChain(chain)) lines.push_back(*line);
    }
    // Fewer than four lines suffice if they hold half of the letters: of 50 letters, three lines
    // with 25 go on and three with 24 give up.
    if (lines.empty() || (std::ssize(lines) < kEnoughLines && itemsInLines < itemCount / 2)) return {};

    const Spread spread = TrimmedSpread(lines);
    const double slope = RefineSlope(chains, spread.mean);
    SlopeEstimate estimate;
    estimate.uneven = !CheckSlopeConsistency(lines, extent, slope);
    // The unevenness is reported even when the scatter withholds the slope. The conversion cuts
    // towards zero, so 0.0129 becomes 12.
    if (spread.variance <= kMaxVariance) estimate.slope = static_cast<int>(slope * kSlopeUnit);
    return estimate;
}

}  // namespace tav
