#include <gtest/gtest.h>

#include <vector>

#include "layout/baselines/line_slope.h"

namespace tav::test {
namespace {

constexpr double kTopSlope = 0.05;
constexpr double kBaseSlope = 0;
constexpr double kLetterPitch = 20;
constexpr double kLetterWidth = 15;
constexpr double kStrokeOut = 20;  ///< how far an ascender or a descender reaches beyond its line

BLSEGMENT Level(double left, double right, double height, double slope) {
    return {left, height + slope * left, right, height + slope * right};
}

/// A line of letters whose tops and bases run at their own slopes. The letters from `first` to `last` reach beyond
/// the top line (`side` BL_TOP) or the base line by the same amount, so that they stand on a line of their own.
std::vector<BLCOMP> Letters(int count, BaselineSide side, int first, int last) {
    std::vector<BLCOMP> letters(count);
    for (int i = 0; i < count; ++i) {
        BLCOMP& letter = letters[i];
        letter.xMin = i * kLetterPitch;
        letter.xMax = letter.xMin + kLetterWidth;
        const bool reaches = first <= i && i <= last;
        const double top = side == BL_TOP && reaches ? 60 - kStrokeOut : 60;
        const double base = side == BL_BASE && reaches ? 100 + kStrokeOut : 100;
        letter.lines[BL_TOP] = Level(letter.xMin, letter.xMax, top, kTopSlope);
        letter.lines[BL_BASE] = Level(letter.xMin, letter.xMax, base, kBaseSlope);
        letter.yMin = letter.lines[BL_TOP].y1;
        letter.yMax = letter.lines[BL_BASE].y1;
    }
    return letters;
}

// Thirteen letters with descenders in the middle leave four on the base line, fewer than a third of the thirteen on the
// top line; the top line then gives the slope. Ascenders do the same the other way round.
TEST(LineSlope, ALineThatFewLettersShowGivesWayToTheOther) {
    const struct {
        BaselineSide strokes;
        double slope;
    } cases[] = {{BL_BASE, kTopSlope}, {BL_TOP, kBaseSlope}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.strokes);
        std::vector<BLCOMP> letters = Letters(13, test.strokes, 2, 10);
        LetterChain chain;
        for (BLCOMP& letter : letters) chain.push_back(&letter);
        EXPECT_NEAR(EstimateSlope(chain).value_or(1), test.slope, 1e-9);
    }
}

}  // namespace
}  // namespace tav::test
