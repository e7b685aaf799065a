/*
 * Keeps running totals for an integer histogram and for weighted real samples, so that results
 * come from the totals and no sample is stored by itself.
 */
#include <tav/statistics.hpp>

#include <algorithm>
#include <cmath>

CHist::~CHist() = default;

void CHist::Add(int value, int weight) {
    if (weight <= 0) return;
    bins[std::clamp(value, 0, kBinCount - 1)] += weight;
    total += weight;
}

int CHist::GetMean() const {
    int64_t sum = 0;
    for (int value = 0; value < kBinCount; ++value) sum += int64_t{value} * bins[value];
    return total ? static_cast<int>(sum / total) : 0;
}

// The lightest bin may be one that was never filled; among equals the lowest value wins. Without
// samples, `value` is 0 and the result -1.
int CHist::GetMin(int& value) const {
    value = total ? static_cast<int>(std::ranges::min_element(bins) - bins.begin()) : 0;
    return total ? bins[value] : -1;
}

int CHist::GetMax(int& value) const {
    value = total ? static_cast<int>(std::ranges::max_element(bins) - bins.begin()) : 0;
    return total ? bins[value] : 0;
}

void STAT_1D::add(double x, int weight) {
    count_ += weight;
    sum_ += weight * x;
    sumOfSquares_ += weight * (x * x);
}

double STAT_1D::mean() const { return count_ ? sum_ / count_ : 0; }

// Divides by the count, not by one less: samples 1 and 3 give sqrt((10 - 4 * 4 / 2) / 2) = 1.
double STAT_1D::sd() const {
    // Rounding can leave the variance of equal samples just below zero.
    return count_ < 2 ? 0 : std::sqrt(std::max(0.0, (sumOfSquares_ - sum_ * sum_ / count_) / count_));
}
