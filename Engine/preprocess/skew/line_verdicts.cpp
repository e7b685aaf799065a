/*
 * Weighs readings of the same lines made both ways up, where a lower score per letter is better.
 * JudgeLine settles a single line; legible lines that stay undecided can be summed with AddTo, and
 * JudgePool judges the sum.
 */
#include "preprocess/skew/line_verdicts.h"

#include <algorithm>
#include <cstdint>

namespace tav {
namespace {

/// Scores per letter: a good reading, and one that is text at all.
constexpr int kGoodScore = 45;
constexpr int kLegibleScore = 150;
constexpr int kFewestPooledLetters = 10;
constexpr double kClearPooledLead = 1.2;
constexpr int kSupportingConfidence = 100;

// The strict comparison keeps out a reading with no letters and a score of 0.
bool IsLegible(const TestReading& reading) { return reading.score < kLegibleScore * reading.letters; }

void AddTo(TestReading& pool, const TestReading& reading) {
    pool.letters += reading.letters;
    pool.score += reading.score;
}

}  // namespace

UpDown JudgeLine(const LineReadings& readings, const UpDownVerdict& counted) {
    // The scores per letter, times both numbers of letters.
    const int64_t upright = int64_t{readings.upright.score} * readings.turned.letters;
    // Cross-multiplying compares scores per letter without dividing by a count that may be zero.
    const int64_t turned = int64_t{readings.turned.score} * readings.upright.letters;
    const UpDown way = upright < turned ? UpDown::Upright : UpDown::Turned;
    const TestReading& reading = way == UpDown::Upright ? readings.upright : readings.turned;
    if (reading.score > kGoodScore * reading.letters) return UpDown::Undecided;

    const auto [better, worse] = std::minmax(upright, turned);
    const bool supported = counted.confidence > kSupportingConfidence && counted.way == way;
    // At 40 and 60 per letter, support decides since 160 < 180; without it 80 < 60 fails.
    return (supported ? 4 * better < 3 * worse : 2 * better < worse) ? way : UpDown::Undecided;
}

bool IsLegible(const LineReadings& readings) { return IsLegible(readings.upright) || IsLegible(readings.turned); }

void AddTo(LineReadings& pool, const LineReadings& readings) {
    AddTo(pool.upright, readings.upright);
    AddTo(pool.turned, readings.turned);
}

UpDown JudgePool(const LineReadings& pool, bool landscape) {
    // Also keeps the divisors below from being zero.
    if (std::min(pool.upright.letters, pool.turned.letters) < kFewestPooledLetters) return UpDown::Undecided;
    const int upright = pool.upright.score / pool.upright.letters, turned = pool.turned.score / pool.turned.letters;
    if (turned > kClearPooledLead * upright) return UpDown::Upright;
    if (upright > kClearPooledLead * turned) return UpDown::Turned;
    if (!landscape) return UpDown::Undecided;
    // A tie counts as turned.
    return upright < turned ? UpDown::Upright : UpDown::Turned;
}

}  // namespace tav
