/*
 * Computes means that leave out the smallest and largest samples, without storing all of them.
 * AddSample keeps up to 32 samples at each end in sorted order and folds the others into a sum and
 * a count. A query turns its percentages and minimums into a Trim, and Kept adds the held samples
 * that survive it to that sum. Trims can therefore be chosen after the samples are in, but no more
 * than 32 samples can be dropped at each end.
 */
#include <tav/statistics.hpp>

#include <algorithm>
#include <cmath>
#include <span>

using tav::TrimmedSamples;

namespace {

constexpr int kHeldAtEachEnd = 32;
constexpr int kHeld = 2 * kHeldAtEachEnd;

// Goes through unsigned so that an integer sum that overflows wraps around instead of being
// undefined.
int Plus(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + b); }
double Plus(double a, double b) { return a + b; }

/// Puts `sample` in order among the items before `gap`, which is overwritten.
template <class Iterator, class Sample, class Order>
void InsertBefore(Iterator first, Iterator gap, Sample sample, Order isBefore) {
    // With reverse iterators and std::greater the same loop serves the upper end, where larger
    // items move one place down.
    for (; gap != first && isBefore(sample, gap[-1]); --gap) *gap = gap[-1];
    *gap = sample;
}

template <class Sample>
void AddSample(TrimmedSamples<Sample>& samples, Sample sample) {
    auto& held = samples.extremes;
    const int earlier = samples.count++;
    // The first 64 samples are sorted as one run, so the 65th finds the 32 lowest in the first
    // half and the 32 highest in the second.
    if (earlier < kHeld) return InsertBefore(held.begin(), held.begin() + earlier, sample, std::less());

    Sample middle = sample;
    // A new extreme pushes out the innermost one at its end, which moves to the middle. A sample
    // equal to that one goes to the middle itself.
    if (const auto largestLow = held.begin() + kHeldAtEachEnd - 1; sample < *largestLow) {
        middle = *largestLow;
        InsertBefore(held.begin(), largestLow, sample, std::less());
    } else if (const auto smallestHigh = held.rbegin() + kHeldAtEachEnd - 1; sample > *smallestHigh) {
        middle = *smallestHigh;
        InsertBefore(held.rbegin(), smallestHigh, sample, std::greater());
    }
    samples.middleSum = Plus(samples.middleSum, middle);
    ++samples.middleCount;
}

/// How many samples are to be dropped at each end.
struct Trim {
    int64_t low, high;
};

int64_t Share(int count, int percent, int minimum) {
    return std::max<int64_t>({int64_t{percent} * count / 100, minimum, 0});
}

Trim EvenTrim(int count, int percent, int minimum) {
    const int64_t share = Share(count, percent, minimum);
    // At least one sample must be left: of 10 samples with a share of 5, only 4 are dropped at
    // each end.
    const int64_t dropped = 2 * share >= count ? (count - 1) / 2 : share;
    return {dropped, dropped};
}

Trim UnevenTrim(int count, int lowPercent, int lowMinimum, int highPercent, int highMinimum) {
    const int64_t low = Share(count, lowPercent, lowMinimum);
    const int64_t high = Share(count, highPercent, highMinimum);
    if (count == 0 || low + high < count) return {low, high};
    // Scales the shares to at most count - 1 together: of 10 samples, shares of 8 and 4 become 8 *
    // 9 / 12 = 6 and 4 * 9 / 12 = 3.
    return {low * (count - 1) / (low + high), high * (count - 1) / (low + high)};
}

/// What a trim leaves: the middle, and the held samples that join it.
template <class Sample>
struct Kept {
    Kept(const TrimmedSamples<Sample>& samples, Trim trim) : sum(samples.middleSum), count(samples.middleCount) {
        const int64_t first = std::min<int64_t>(trim.low, kHeldAtEachEnd);
        // Of 100 samples with 10 trimmed at each end, the held ones from 10 up to 54 remain; these
        // 44 and the 36 in the middle make 80.
        const int64_t end = std::min(samples.count, kHeld) - std::min<int64_t>(trim.high, kHeldAtEachEnd);
        if (first < end) held = std::span(samples.extremes).subspan(first, end - first);
        for (const Sample sample : held) sum = Plus(sum, sample);
        count += static_cast<int>(held.size());
    }

    // Integer division truncates here, whereas GetDisp rounds: a sum of 7 over 4 samples gives 1
    // here and 2 there.
    Sample Mean() const { return count > 0 ? sum / count : 0; }

    // Points into the samples given to the constructor, which must outlive this object.
    std::span<const Sample> held;
    Sample sum;
    int count;
};

int RoundedQuotient(double sum, int count) { return static_cast<int>(static_cast<int64_t>(sum / count + 0.5)); }

int MeanAndDeviation(const TrimmedSamples<int>& samples, Trim trim, int& deviation, int& keptCount) {
    const Kept<int> kept(samples, trim);
    deviation = 0;
    keptCount = kept.count;
    if (kept.count == 0) return 0;

    const int mean = RoundedQuotient(kept.sum, kept.count);
    // The middle samples are known only as a sum, so their deviations from the mean partly cancel.
    int64_t distance = std::abs(samples.middleSum - int64_t{samples.middleCount} * mean);
    for (const int sample : kept.held) distance += std::abs(int64_t{sample} - mean);
    // This is the mean absolute deviation, not a standard deviation.
    deviation = RoundedQuotient(static_cast<double>(distance), kept.count);
    return mean;
}

}  // namespace

CMean::~CMean() = default;

void CMean::Add(int sample) { AddSample(samples_, sample); }

CMean& CMean::operator+=(const CMean& other) {
    const TrimmedSamples<int> added = other.samples_;  // `other` may be this object.
    // The other object's middle samples exist only as a sum, so they join the middle here
    // unranked, even where one would count as an extreme.
    samples_.middleSum = Plus(samples_.middleSum, added.middleSum);
    samples_.middleCount += added.middleCount;
    for (int index = 0; index < added.count - added.middleCount; ++index) Add(added.extremes[index]);
    return *this;
}

int CMean::Get(int percent, int minimum) const { return Kept(samples_, EvenTrim(Count(), percent, minimum)).Mean(); }

int CMean::Get(int lowPercent, int lowMinimum, int highPercent, int highMinimum) const {
    return Kept(samples_, UnevenTrim(Count(), lowPercent, lowMinimum, highPercent, highMinimum)).Mean();
}

int CMean::GetDisp(int percent, int minimum, int& deviation, int& keptCount) const {
    return MeanAndDeviation(samples_, EvenTrim(Count(), percent, minimum), deviation, keptCount);
}

int CMean::GetDisp(int lowPercent, int lowMinimum, int highPercent, int highMinimum, int& deviation,
                   int& keptCount) const {
    const Trim trim = UnevenTrim(Count(), lowPercent, lowMinimum, highPercent, highMinimum);
    return MeanAndDeviation(samples_, trim, deviation, keptCount);
}

CMeanf::~CMeanf() = default;

void CMeanf::Add(double sample) { AddSample(samples_, sample); }

double CMeanf::Get(int percent, int minimum) const {
    return Kept(samples_, EvenTrim(Count(), percent, minimum)).Mean();
}

double CMeanf::Get(int lowPercent, int lowMinimum, int highPercent, int highMinimum) const {
    return Kept(samples_, UnevenTrim(Count(), lowPercent, lowMinimum, highPercent, highMinimum)).Mean();
}
