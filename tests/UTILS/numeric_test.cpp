/*
 * Checks the numeric helpers against values worked out by hand or by a plain calculation over the
 * same samples. Random generators have fixed seeds, so a failure repeats. Several expectations fix
 * the edges of the arithmetic: integer wrap-around, truncation against rounding, clamping, empty
 * input and the effect of weights.
 */
#include <gtest/gtest.h>
#include <tav/coordinates.hpp>
#include <tav/least_squares.hpp>
#include <tav/statistics.hpp>

#include <cmath>
#include <numeric>
#include <random>

namespace {

TEST(Coordinates, FollowSixteenBitArithmetic) {
    EXPECT_EQ(I2COORD(32767, 0) + I2COORD(1, 0), I2COORD(-32768, 0));
    // Division truncates towards zero; an arithmetic shift would turn -3 into -2.
    EXPECT_EQ(I2COORD(-3, 3) /= 2, I2COORD(-1, 1));
    // The sign is the reverse of the usual x1 * y2 - y1 * x2, which would give 1.
    EXPECT_EQ(I2COORD(1, 0).cross({0, 1}), -1);
    EXPECT_EQ(F4COORD(1, 0).cross({0, 1}), -1);
    for (int x = 0; x < 50; ++x) EXPECT_EQ(I2COORD(x, 7).length(), static_cast<int>(std::hypot(x, 7)));
    // The squares add up to 2^31, one more than a signed 32-bit integer holds. The root is
    // 46340.95, cut to 46340.
    EXPECT_EQ(I2COORD(-32768, -32768).length(), 46340);
}

TEST(Coordinates, BoxesIncludeTheirEdges) {
    I2BOX grown;
    EXPECT_FALSE(grown.is_empty());
    EXPECT_EQ(grown |= I2COORD(10, 20), I2BOX(10, 20, 10, 20));
    EXPECT_TRUE(grown.is_empty());

    // The corners may come in any order: this box spans 0 to 5 across and 0 to 9 down. It shares
    // only the edge x = 5 with `right`, which counts as touching but not as overlapping.
    I2BOX left(5, 9, 0, 0);
    const I2BOX right(5, 2, 8, 4);
    EXPECT_TRUE(left.touches(right) && !left.overlaps(right) && left.contains(I2COORD(5, 9)));
    EXPECT_EQ(left.h_overlap(right), 0);
    EXPECT_EQ(left &= right, I2BOX(5, 2, 5, 4));
}

HISTOGRAM HistogramOf(int lowest, const std::vector<int>& counts) {
    HISTOGRAM histogram;
    // Both bounds are inclusive, hence the -1. They must be set before the loop, which advances
    // `lowest`.
    histogram.set_min_max(lowest, lowest + static_cast<int>(counts.size()) - 1);
    for (const int count : counts) histogram.add(lowest++, count);
    return histogram;
}

TEST(Histogram, MatchesSortedSamples) {
    std::mt19937 random(5);
    HISTOGRAM histogram;
    histogram.set_min_max(-100, 900);
    std::vector<double> samples(301);
    // The assignment inside the call keeps the same sample for the sorted copy.
    for (double& sample : samples) histogram.add(sample = static_cast<int>(random() % 1000) - 100, 1);
    std::ranges::sort(samples);

    const double mean = std::reduce(samples.begin(), samples.end()) / 301;
    const double meanSquare = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0) / 301;
    EXPECT_NEAR(histogram.mean(), mean, 1e-3);
    EXPECT_NEAR(histogram.sd(), std::sqrt(meanSquare - mean * mean), 1e-3);
    // With 301 samples the ranks run from 0 to 300, and a fraction of 0.0371 falls at rank 11.13,
    // between samples 11 and 12. Fraction 1 is tested apart because the interpolation here would
    // read past the last sample.
    for (float fraction = 0; fraction < 1; fraction += 0.0371f) {
        const double rank = 300.0 * fraction;
        const auto below = static_cast<size_t>(rank);
        EXPECT_NEAR(histogram.fractile(fraction), std::lerp(samples[below], samples[below + 1], rank - below), 1e-2);
    }
    EXPECT_EQ(histogram.fractile(1), samples.back());
}

TEST(Histogram, FindsPeaksAndWindows) {
    const HISTOGRAM histogram = HistogramOf(0, {10, 2, 2, 8, 9, 9});
    EXPECT_EQ(histogram.modian(), 4);
    EXPECT_EQ(HistogramOf(0, {10, 1, 1, 8, 1, 9, 5}).modian(), 3);  // 8 of 10 is enough for a peak.
    // The 7s fall short of eight tenths of 9, which is 7.2, so only 10, 11 and 12 count and the
    // middle one wins.
    EXPECT_EQ(HistogramOf(10, {9, 9, 9, 1, 7, 7, 7, 7}).modian(), 11);
    std::vector<int> ranking;
    // Values come in order of falling count, the lower value first among equals, until kNoValue
    // ends the walk.
    for (int value = histogram.mode(); value != HISTOGRAM::kNoValue; value = histogram.next_mode(value)) {
        ranking.push_back(value);
    }
    EXPECT_EQ(ranking, (std::vector{0, 4, 5, 3, 1, 2}));
    EXPECT_EQ(histogram.range_count(2, 2), 12);
    // The lower bound of 3.5 still takes in the value 3, and the upper one stops at the last
    // value: (3 * 8 + 4 * 9 + 5 * 9) / (8 + 9 + 9).
    EXPECT_FLOAT_EQ(histogram.range_mean(3.5f, 99), 105.0f / 26);
    // Only the values from 4 up count, with deviations taken from 4: (9 * 0 + 9 * 1) / 18 = 0.5.
    EXPECT_FLOAT_EQ(histogram.right_sd(4), std::sqrt(0.5f));
    EXPECT_EQ(histogram.left_sd(-1), 0);
}

TEST(Histogram, CountsInARangeOfOneValue) {
    HISTOGRAM histogram;
    EXPECT_EQ(histogram.mode(), HISTOGRAM::kNoValue);
    // A maximum below the minimum leaves a range of one value, 10. Adding clamps into that range,
    // while get_count does not clamp and returns 0 outside it.
    histogram.set_min_max(10, 5);
    histogram.add(2, 3);
    EXPECT_EQ(histogram.get_count(10), 3);
    EXPECT_EQ(histogram.get_count(2), 0);
}

TEST(SmallHistogram, ClampsValuesAndIgnoresEmptyWeights) {
    CHist histogram;
    int value = -1;
    EXPECT_EQ(histogram.GetMin(value), -1);
    histogram.Add(200), histogram.Add(5, -2), histogram.Add(-3);
    // Without clamping the mean of 200 and -3 would be 98. Here -3 counts as 0 and 200 is lowered
    // as well.
    EXPECT_EQ(histogram.GetMean(), 63);
    // Both values have a count of 1, and the lower one is reported.
    EXPECT_EQ(histogram.GetMax(value), 1);
    EXPECT_EQ(value, 0);
}

TEST(RunningStatistics, EqualSamplesHaveNoSpread) {
    STAT_1D samples;
    EXPECT_EQ(samples.sd(), 0);
    for (int count = 0; count < 3; ++count) samples.add(0.1);  // Rounding leaves a variance just below 0.
    EXPECT_EQ(samples.sd(), 0);
    // This leaves 0.1 three times and 0.3 once, with variance 0.12 / 4 - 0.15 * 0.15 = 0.0075.
    samples.add(0.3, 2), samples.remove(0.3);
    EXPECT_NEAR(samples.mean(), 0.15, 1e-12);
    EXPECT_NEAR(samples.sd(), 0.0866025, 1e-6);
}

// A point of weight w adds w times each of its terms: w·x², not (w·x)·x, which may differ in the last bit.
TEST(RunningStatistics, AWeightedPointAddsItsWeightTimesItsTerms) {
    STAT_1D samples;
    samples.add(0.1), samples.add(0.3, 3);
    const double sum = 0.1 + 3 * 0.3, squares = 0.1 * 0.1 + 3 * (0.3 * 0.3);
    EXPECT_EQ(samples.sd(), std::sqrt((squares - sum * sum / 4) / 4));
}

TEST(TrimmedMean, EqualsSortingAndTrimming) {
    std::mt19937 random(6);
    CMean mean;
    CMeanf realMean;
    std::vector<int> samples;
    for (int count = 1; count <= 500; ++count) {
        const int sample = static_cast<int>(random() % 2000) - 1200;
        mean.Add(sample), realMean.Add(sample);
        samples.insert(std::ranges::upper_bound(samples, sample), sample);
        const auto expected = [&](int low, int high) {
            // At most 32 samples can be dropped at each end, however large the share asked for.
            low = std::min(low, 32), high = std::min(high, 32);
            return std::reduce(samples.begin() + low, samples.end() - high, 0.0) / (count - low - high);
        };
        for (const int percent : {0, 20, 50}) {
            // At least 2 samples go at each end, yet one must remain: with 3 samples the limit (3
            // - 1) / 2 lowers the trim to 1.
            const int trim = std::min(std::max(percent * count / 100, 2), (count - 1) / 2);
            ASSERT_EQ(mean.Get(percent, 2), static_cast<int>(expected(trim, trim)));
            ASSERT_DOUBLE_EQ(realMean.Get(percent, 2), expected(trim, trim));
        }
        int low = count / 10, high = 9;
        // If the two ends would take everything, both shrink in proportion. With 10 samples, 1 and
        // 9 become 0 and 8, which leaves 2 to average.
        if (const int both = low + high; both >= count)
            low = low * (count - 1) / both, high = high * (count - 1) / both;
        ASSERT_EQ(mean.Get(10, 0, 0, 9), static_cast<int>(expected(low, high)));
    }
}

TEST(TrimmedMean, RoundsOnlyWithTheDeviation) {
    CMean mean, merged;
    int deviation = -1, kept = -1;
    EXPECT_EQ(mean.GetDisp(0, 0, 0, 0, deviation, kept), 0);
    for (int sample = 1; sample <= 10; ++sample) mean.Add(sample);
    EXPECT_EQ(mean.Get(20, 0), 5);
    EXPECT_EQ(mean.Get(-50, -3, 30, 0), 4);  // A negative share drops nothing.
    // The same samples 3 to 8 average 5.5, which Get cuts to 5 and GetDisp rounds to 6.
    EXPECT_EQ(mean.GetDisp(20, 0, deviation, kept), 6);
    EXPECT_EQ(std::pair(deviation, kept), std::pair(2, 6));

    for (int sample = 11; sample <= 100; ++sample) mean.Add(sample);
    merged += mean;
    // Count reports 64, twice the 32 per end that trimming can reach, while GetDisp still averages
    // all 100 samples: 50.5 rounds to 51.
    EXPECT_EQ(merged.Count(), 64);
    EXPECT_EQ(merged.GetDisp(0, 0, deviation, kept), 51);
    EXPECT_EQ(kept, 100);
}

TEST(LeastSquares, LeaveResidualsOrthogonalToThePoints) {
    std::mt19937 random(7);
    std::normal_distribution<double> normal(3, 10);
    std::vector<std::array<double, 3>> points(200);
    LINLSQ line;
    PLANELSQ plane;
    // This point lies far from the others and is taken out again below, so any trace that remove
    // leaves would spoil the fit.
    line.add(50, 50, 1), plane.add(1, 2, 99, 1);
    for (auto& [x, y, z] : points) {
        x = normal(random), y = 2 * x + normal(random), z = x - y + normal(random);
        line.add(x, y, 2), plane.add(x, y, z, 2);
    }
    line.remove(50, 50), plane.remove(1, 2, 99);

    const double m = line.m(), a = plane.a(), b = plane.b();
    double moments[5] = {}, lineSquares = 0, planeSquares = 0;
    for (const auto& [x, y, z] : points) {
        const double offLine = y - m * x - line.c(m), offPlane = z - a * x - b * y - plane.c(a, b);
        // At the least-squares optimum the residuals sum to zero, also when multiplied by each
        // input variable. No second solver is needed to check the fit.
        const double terms[] = {offLine, offLine * x, offPlane, offPlane * x, offPlane * y};
        std::ranges::transform(moments, terms, moments, std::plus());
        lineSquares += offLine * offLine, planeSquares += offPlane * offPlane;
    }
    for (const double moment : moments) EXPECT_NEAR(moment, 0, 1e-8);
    // All points weigh 2, so the weight cancels and dividing by the 200 points is right.
    EXPECT_NEAR(line.rms(m, line.c(m)), std::sqrt(lineSquares / 200), 1e-9);
    EXPECT_NEAR(plane.rms(a, b, plane.c(a, b)), std::sqrt(planeSquares / 200), 1e-9);
}

// (0, 1) twice, (1, 2) and (2, 6): about x = 3/4 and y = 10/4 the centred sums are Sxx = 11/4 and Sxy = 26/4, so the
// line is y = 26/11 x + 8/11. Its residuals 3/11 (twice), -12/11 and 6/11 give a mean square of 18/11 / 4 = 9/22.
// Counted once, (0, 1) would give the line y = 2.5 x + 0.5 instead.
TEST(LeastSquares, AWeightedPointCountsAsThatManyPoints) {
    LINLSQ line;
    line.add(0, 1, 2), line.add(1, 2), line.add(2, 6);
    const double m = line.m();
    // The count is the sum of the weights, 2 + 1 + 1, with 1 as the default.
    EXPECT_EQ(line.count(), 4);
    EXPECT_NEAR(m, 26.0 / 11, 1e-12);
    EXPECT_NEAR(line.c(m), 8.0 / 11, 1e-12);
    EXPECT_NEAR(line.rms(m, line.c(m)), std::sqrt(9.0 / 22), 1e-12);
}

TEST(LeastSquares, GateRefusesOutliers) {
    CLMS fit;
    double slope = 1, intercept = 1;
    // The gate is the line y = 10 with a tolerance of 2, limits included: 13 is refused, 12 and 8
    // pass.
    fit.Init(0, 10, 2);
    EXPECT_FALSE(fit.Add(5, 13));
    EXPECT_TRUE(fit.Add(5, 12) && fit.Add(5, 8));
    // Both points have x = 5, so no slope exists until one of them is replaced.
    EXPECT_FALSE(fit.Calc(slope, intercept));
    EXPECT_TRUE(fit.Sub(5, 8) && fit.Add(1, 10) && fit.Calc(slope, intercept));
    EXPECT_EQ(std::pair(slope, intercept), std::pair(0.5, 9.5));
}

}  // namespace
