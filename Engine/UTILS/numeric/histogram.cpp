#include <tav/statistics.hpp>
#include <tav/thresholds.hpp>

#include <algorithm>
#include <cmath>
#include <new>

#include "UTILS/log/report.h"

namespace {

FLOAT_THRESHOLD peakTolerance(nullptr, 0.1f, "How far below the highest count a peak of the modian may stay");

void AddWrapping(int32_t& sum, int32_t count) { sum = static_cast<int32_t>(int64_t{sum} + count); }

bool TryResize(std::vector<int32_t>& counts, int64_t size) try {
    if (size > INT32_MAX) return false;
    counts.resize(size);
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

}  // namespace

void HISTOGRAM::set_min_max(int32_t lowest, int32_t highest) {
    highest = std::max(lowest, highest);
    const int64_t size = int64_t{highest} - lowest + 1;
    if (!TryResize(counts_, size)) {
        tav::LogFatal(tav::kLogNoMemory, "No memory for histogram of size %d", static_cast<int>(size));
    }
    lowest_ = lowest;
    highest_ = highest;
    clear();
}

void HISTOGRAM::clear() {
    std::ranges::fill(counts_, 0);
    total_ = 0;
}

void HISTOGRAM::add(int32_t value, int32_t count) {
    if (counts_.empty()) return;
    AddWrapping(counts_[std::clamp(value, lowest_, highest_) - lowest_], count);
    AddWrapping(total_, count);
}

int32_t HISTOGRAM::count(int32_t value) const { return get_count(std::clamp(value, lowest_, highest_)); }

int32_t HISTOGRAM::get_count(int32_t value) const { return InRange(value) && !counts_.empty() ? At(value) : 0; }

int64_t HISTOGRAM::Clamped(double value) const {
    return static_cast<int64_t>(std::fmin(std::fmax(value, lowest_), highest_));
}

HISTOGRAM::Window HISTOGRAM::WindowOf(float from, float to) const {
    if (to - from > 1) return {Clamped(std::floor(from)), Clamped(std::ceil(to))};
    return {Clamped(std::floor(to - 1.0)), Clamped(std::ceil(from + 1.0))};
}

uint32_t HISTOGRAM::WrappedSum() const {
    uint32_t sum = 0;
    for (int64_t value = lowest_; value <= highest_; ++value) sum += static_cast<uint32_t>(value * At(value));
    return sum;
}

/// The mean of `term(value)` over the samples of a window.
template <class Term>
double HISTOGRAM::Average(Window window, Term term) const {
    if (total_ <= 1) return 0;
    double sum = 0;
    double samples = 0;
    for (int64_t value = window.first; value <= window.last; ++value) {
        sum += term(static_cast<double>(value)) * At(value);
        samples += At(value);
    }
    return samples > 0 ? sum / samples : 0;
}

float HISTOGRAM::Deviation(Window window, double centre) const {
    return static_cast<float>(std::sqrt(Average(window, [=](double v) { return (centre - v) * (centre - v); })));
}

float HISTOGRAM::mean() const {
    return total_ > 0 ? static_cast<float>(static_cast<double>(static_cast<int32_t>(WrappedSum())) / total_) : 0;
}

float HISTOGRAM::sd() const {
    if (total_ <= 1) return 0;
    const double sum = static_cast<int32_t>(WrappedSum());
    double sumOfSquares = 0;
    for (int64_t value = lowest_; value <= highest_; ++value)
        sumOfSquares += static_cast<double>(value * value) * At(value);
    return static_cast<float>(std::sqrt(std::max(0.0, (sumOfSquares - sum * sum / total_) / total_)));
}

int HISTOGRAM::range_count(float from, float to) const {
    if (total_ <= 1) return 0;
    const Window window = WindowOf(from, to);
    int32_t samples = 0;
    for (int64_t value = window.first; value <= window.last; ++value) AddWrapping(samples, At(value));
    return samples;
}

float HISTOGRAM::range_mean(float from, float to) const {
    return static_cast<float>(Average(WindowOf(from, to), [](double value) { return value; }));
}

float HISTOGRAM::range_sd(float from, float centre, float to) const { return Deviation(WindowOf(from, to), centre); }

float HISTOGRAM::left_sd(float x) const {
    return double{x} < lowest_ ? 0 : Deviation({lowest_, Clamped(std::floor(x))}, x);
}

float HISTOGRAM::right_sd(float x) const {
    return double{x} > highest_ ? 0 : Deviation({Clamped(std::ceil(x)), highest_}, x);
}

int32_t HISTOGRAM::mode() const {
    return total_ > 0 ? static_cast<int32_t>(lowest_ + (std::ranges::max_element(counts_) - counts_.begin()))
                      : kNoValue;
}

int32_t HISTOGRAM::next_mode(int32_t value) const {
    if (total_ <= 0 || !InRange(value)) return mode();
    int32_t best = kNoValue;
    int64_t bestCount = INT64_MIN;
    for (int64_t other = lowest_; other <= highest_; ++other) {
        const bool ranksLower = At(other) < At(value) || (At(other) == At(value) && other > value);
        if (!ranksLower || At(other) <= bestCount) continue;
        best = static_cast<int32_t>(other);
        bestCount = At(other);
    }
    return best;
}

int32_t HISTOGRAM::modian() const {
    if (total_ < 1) return kNoValue;
    const int64_t middle = Clamped(std::trunc(median()));
    // In double from the float: 10 x (1 - 0.1f) falls just short of 9.
    const double threshold = std::max(1.0, std::trunc(At(mode()) * (1.0 - peakTolerance)));
    for (int64_t distance = 0; distance < std::ssize(counts_); ++distance) {
        for (const int direction : {1, -1}) {
            const int64_t value = middle + direction * distance;
            if (InRange(value) && At(value) >= threshold) return MiddleOfPeak(value, direction);
        }
    }
    return mode();
}

/// Climbs while the counts do not fall, and gives the middle of the plateau at the top.
int32_t HISTOGRAM::MiddleOfPeak(int64_t start, int direction) const {
    int64_t best = start;
    int64_t beyond = start + direction;
    for (; InRange(beyond) && At(beyond) >= At(best); beyond += direction) {
        if (At(beyond) > At(best)) best = beyond;
    }
    return static_cast<int32_t>((best + beyond - direction) / 2);
}

float HISTOGRAM::nth_item(float rank) const {
    if (total_ <= 0) return 0;
    const double wholeRank = std::floor(rank);
    if (wholeRank < 0) return static_cast<float>(lowest_);
    if (wholeRank >= total_) return static_cast<float>(highest_);

    int64_t value = lowest_;
    int64_t samplesSoFar = At(value);
    const auto valueOfRank = [&](double wanted) {
        while (samplesSoFar <= wanted && samplesSoFar < total_ && value < highest_) samplesSoFar += At(++value);
        return static_cast<double>(value);
    };
    const double below = valueOfRank(wholeRank);
    const double above = valueOfRank(wholeRank + 1);
    return static_cast<float>(below + (rank - wholeRank) * (above - below));
}
