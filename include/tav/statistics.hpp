// Counting statistics, for finding typical sizes and spacings among many noisy samples.
#pragma once

#include <tav/export.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

/// Counts over a chosen range of integers. Call `set_min_max` first.
class TAV_API HISTOGRAM {
public:
    /// What `mode`, `next_mode` and `modian` give when they have no answer.
    static constexpr int32_t kNoValue = -INT32_MAX;

    /// Also clears. Throws through `global_log` when memory runs out.
    void set_min_max(int32_t lowest, int32_t highest);
    void clear();
    /// A value outside the range counts at its nearer end.
    void add(int32_t value, int32_t count);

    /// A value outside the range gives the count of its nearer end.
    int32_t count(int32_t value) const;
    /// A value outside the range gives 0.
    int32_t get_count(int32_t value) const;
    int32_t total_count() const { return total_; }

    /// The sum of the values is kept in 32 bits.
    float mean() const;
    /// The population deviation. Like the five below, it is 0 for fewer than two samples.
    float sd() const;

    // The window covers `from` to `to`, rounded outward. A narrow or reversed one is widened by 1 on each side.
    int range_count(float from, float to) const;
    float range_mean(float from, float to) const;
    float range_sd(float from, float centre, float to) const;
    /// The deviation from `x` of the values up to it, or from it on.
    float left_sd(float x) const;
    float right_sd(float x) const;

    /// The value with the largest count; the lowest of several.
    int32_t mode() const;
    /// The value that follows `value` when all are ranked as for `mode`.
    int32_t next_mode(int32_t value) const;
    /// The middle of the peak that lies nearest to the median.
    int32_t modian() const;

    /// The sample of this rank, counted from 0, interpolated between its neighbours.
    float nth_item(float rank) const;
    float median() const { return fractile(0.5f); }
    float fractile(float fraction) const { return nth_item(static_cast<float>(total_ - 1.0) * fraction); }

private:
    struct Window {
        int64_t first, last;
    };

    bool InRange(int64_t value) const { return value >= lowest_ && value <= highest_; }
    int32_t At(int64_t value) const { return counts_[value - lowest_]; }
    int64_t Clamped(double value) const;
    Window WindowOf(float from, float to) const;
    uint32_t WrappedSum() const;
    template <class Term>
    double Average(Window window, Term term) const;
    float Deviation(Window window, double centre) const;
    int32_t MiddleOfPeak(int64_t start, int direction) const;

    int32_t lowest_ = 0;
    int32_t highest_ = 0;
    int32_t total_ = 0;
    std::vector<int32_t> counts_;
};

/// Counts of the values 0 to 127; others count at the nearer end.
class TAV_API CHist {
public:
    static constexpr int kBinCount = 128;

    virtual ~CHist();

    void Init() { *this = CHist(); }
    /// A weight below 1 adds nothing.
    void Add(int value, int weight = 1);
    /// Truncated; 0 when empty.
    int GetMean() const;
    /// The smallest count and the first value that has it; -1 and 0 when empty.
    int GetMin(int& value) const;
    /// The largest count and the first value that has it; 0 and 0 when empty.
    int GetMax(int& value) const;

    std::array<int, kBinCount> bins{};
    int total = 0;
};

/// The running mean and population deviation of weighted samples.
class TAV_API STAT_1D {
public:
    void clear() { *this = STAT_1D(); }
    void add(double x, int weight = 1);
    /// Takes back a sample of weight 1.
    void remove(double x) { add(x, -1); }

    int count() const { return count_; }
    /// 0 when empty.
    double mean() const;
    double sd() const;

private:
    int count_ = 0;
    double sum_ = 0;
    double sumOfSquares_ = 0;
};

namespace tav {

/// The samples of a trimmed mean: the 32 smallest and the 32 largest one by one, those between only as a sum.
template <class Sample>
struct TrimmedSamples {
    int count = 0;
    Sample middleSum = 0;
    int middleCount = 0;
    std::array<Sample, 64> extremes{};  ///< Ascending. Holds every sample until it is full.
};

}  // namespace tav

/// A trimmed mean of integers. `percent` of the samples, and at least `minimum`, are dropped at an end, but never more
/// than 32 and never all. The getters give 0 when it is empty, and adding may go on after them.
class TAV_API CMean {
public:
    virtual ~CMean();

    void Init() { samples_ = {}; }
    void Add(int sample);
    /// The count grows only by the samples that `other` holds one by one.
    CMean& operator+=(const CMean& other);
    int Count() const { return samples_.count; }
    int Smallest() const { return samples_.extremes.front(); }
    int Largest() const {
        return Count() > 0 ? samples_.extremes[std::min<int>(Count(), samples_.extremes.size()) - 1] : 0;
    }

    /// Truncated towards zero.
    int Get(int percent, int minimum) const;
    int Get(int lowPercent, int lowMinimum, int highPercent, int highMinimum) const;

    /// The rounded mean, with the mean absolute deviation and the number of the samples that were kept.
    int GetDisp(int percent, int minimum, int& deviation, int& keptCount) const;
    int GetDisp(int lowPercent, int lowMinimum, int highPercent, int highMinimum, int& deviation, int& keptCount) const;

private:
    tav::TrimmedSamples<int> samples_;
};

/// The same for doubles.
class TAV_API CMeanf {
public:
    virtual ~CMeanf();

    void Init() { samples_ = {}; }
    void Add(double sample);
    int Count() const { return samples_.count; }

    double Get(int percent, int minimum) const;
    double Get(int lowPercent, int lowMinimum, int highPercent, int highMinimum) const;

private:
    tav::TrimmedSamples<double> samples_;
};
