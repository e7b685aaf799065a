/*
 * Checks how a line of text is judged from two readings, one as it lies and one turned over, and
 * how undecided lines are judged as a pool. A reading is a number of letters and a summed score,
 * where a lower score per letter is better. The ascender verdict can tip a line that the scores
 * alone leave open.
 */
#include "preprocess/skew/line_verdicts.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

struct Reading {
    int letters, score;
};

LineReadings Both(Reading upright, Reading turned) {
    return {{upright.letters, upright.score}, {turned.letters, turned.score}};
}

TEST(LineVerdicts, AGoodReadingMustScoreHalfTheOtherOrThreeQuartersWithTheAscenders) {
    // The confidence must be above 100 to help: 101 tips a line, 100 does not.
    const UpDownVerdict none, upright = {UpDown::Upright, 101}, weakUpright = {UpDown::Upright, 100},
                              turned = {UpDown::Turned, 101};
    const struct {
        Reading upright, turned;
        // Refers to the verdicts above without copying them, so they have to outlive the table.
        const UpDownVerdict& counted;
        UpDown expected;
    } cases[] = {
        {{20, 300}, {20, 900}, none, UpDown::Upright},
        {{20, 900}, {20, 300}, none, UpDown::Turned},
        {{20, 1000}, {20, 2500}, none, UpDown::Undecided},  // more than 45 a letter: no good reading
        {{20, 300}, {20, 300}, none, UpDown::Undecided},
        {{20, 600}, {20, 1000}, none, UpDown::Undecided},
        {{20, 600}, {20, 1000}, upright, UpDown::Upright},
        {{20, 600}, {20, 1000}, weakUpright, UpDown::Undecided},
        {{20, 600}, {20, 1000}, turned, UpDown::Undecided},
        {{20, 1000}, {20, 600}, none, UpDown::Undecided},
        {{20, 1000}, {20, 600}, turned, UpDown::Turned},
        {{30, 900}, {10, 700}, none, UpDown::Upright},  // per letter 30 against 70, though the sum is larger
    };
    // Worked per letter: 300 over 20 is 15 against 45, less than half, and decides alone. With 600
    // against 1000 it is 30 against 50, or 0.6, which is over half but under three quarters, so it
    // needs ascenders that point the same way.
    for (const auto& c : cases) {
        EXPECT_EQ(JudgeLine(Both(c.upright, c.turned), c.counted), c.expected)
            << c.upright.score << "/" << c.upright.letters << " against " << c.turned.score << "/" << c.turned.letters
            << ", ascenders " << int(c.counted.way) << " at " << c.counted.confidence;
    }
}

TEST(LineVerdicts, UndecidedLinesDecideTogetherAndALandscapePageAlways) {
    // A portrait pool decides at 2500 against 2000, a ratio of 1.25, but not at 1.2. A landscape
    // pool takes the better side however small its lead, and an exact tie goes to turned. Too few
    // letters leave even that undecided.
    const struct {
        Reading upright, turned;
        UpDown portrait, landscape;
    } cases[] = {
        {{9, 90}, {100, 9000}, UpDown::Undecided, UpDown::Undecided},  // too few letters read upright
        {{100, 2000}, {100, 2500}, UpDown::Upright, UpDown::Upright},
        {{100, 2500}, {100, 2000}, UpDown::Turned, UpDown::Turned},
        {{100, 2000}, {100, 2400}, UpDown::Undecided, UpDown::Upright},  // a lead of 1.2 is not enough
        {{100, 2400}, {100, 2000}, UpDown::Undecided, UpDown::Turned},
        {{100, 2000}, {100, 2000}, UpDown::Undecided, UpDown::Turned},
    };
    for (const auto& c : cases) {
        const LineReadings pool = Both(c.upright, c.turned);
        EXPECT_EQ(JudgePool(pool, false), c.portrait) << c.upright.score << " against " << c.turned.score;
        EXPECT_EQ(JudgePool(pool, true), c.landscape) << c.upright.score << " against " << c.turned.score;
    }

    LineReadings pool;
    // Only the first line joins the pool. Its better reading costs 140 a letter, while the second
    // line's best is 150 and too poor. The third has no letters at all, so there is nothing to
    // divide by.
    for (const LineReadings& line : {Both({10, 1600}, {10, 1400}), Both({10, 1500}, {10, 1600}), Both({}, {})})
        if (IsLegible(line)) AddTo(pool, line);
    // The sums equal the first line's own numbers, which shows that nothing else was added.
    EXPECT_EQ(pool.upright.letters, 10);
    EXPECT_EQ(pool.turned.score, 1400);
}

}  // namespace
}  // namespace tav
