/*
 * Checks that the width computed for a phrase without drawing it equals the width of the picture
 * that drawing yields, and that the gray buffer holds exactly width times height values. The
 * phrases are built from solid rectangular letters, so their geometry alone decides the outcome. A
 * table of named edge cases runs at five stretches; then 300 random phrases follow, each at one
 * random stretch.
 */
#include "reader/line_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tav::engine {
namespace {

/// A letter of solid ink filling the box.
Blob Letter(const Box& box) {
    Blob blob;
    // Right and bottom are exclusive: the box {100, 200, 101, 201} gives the single run {200, 100,
    // 101}, which is one pixel.
    for (int y = box.top; y < box.bottom; ++y) blob.Add({y, box.left, box.right});
    return blob;
}

Phrase PhraseOf(const std::vector<Box>& letters, bool isInitial = false) {
    Phrase phrase;
    for (const Box& box : letters) phrase.Add(Letter(box));
    phrase.Measure();
    phrase.isInitial = isInitial;
    return phrase;
}

/// Pricing a line must cost what reading it costs: the priced width is that of the picture drawn.
void ExpectPricedAsDrawn(const Phrase& phrase, double stretch, const std::string& what) {
    SCOPED_TRACE(what + ", stretch " + std::to_string(stretch));
    const LinePicture picture = DrawPhrase(phrase, stretch);
    EXPECT_EQ(PictureWidth(phrase, stretch), picture.width);
    EXPECT_EQ(picture.gray.size(), static_cast<std::size_t>(picture.width) * picture.height);
}

TEST(LinePicture, WidthPricedWithoutDrawingIsThatOfTheDrawing) {
    const double stretches[] = {1, 0.5, 0.77, 1.3, 2.5};
    const std::vector<std::pair<std::string, Phrase>> edges = [] {
        std::vector<std::pair<std::string, Phrase>> cases;
        Phrase noLetters;
        // With no letters there is nothing to measure, so the two heights are set by hand and
        // PhraseOf is bypassed.
        noLetters.ascent = noLetters.bodyHeight = 20;
        cases.emplace_back("no letters", noLetters);
        cases.emplace_back("one letter", PhraseOf({{100, 200, 115, 220}}));
        cases.emplace_back("one pixel", PhraseOf({{100, 200, 101, 201}}));
        cases.emplace_back("letters of one box", PhraseOf({{50, 80, 62, 100}, {50, 80, 62, 100}, {50, 80, 62, 100}}));
        cases.emplace_back("sorted", PhraseOf({{10, 80, 22, 100}, {25, 85, 35, 100}, {40, 75, 52, 106}}));
        cases.emplace_back("reversed", PhraseOf({{40, 75, 52, 106}, {25, 85, 35, 100}, {10, 80, 22, 100}}));
        cases.emplace_back("overlapping", PhraseOf({{10, 80, 30, 100}, {20, 70, 40, 104}, {25, 85, 33, 112}}));
        cases.emplace_back("at the page's corner", PhraseOf({{0, 0, 14, 20}, {16, 4, 28, 20}}));
        cases.emplace_back("drop capital", PhraseOf({{0, 100, 60, 190}}, true));
        std::vector<Box> wide;
        // Letters 12 wide with gaps of 2: 4286 of them, the last running from 59990 to 60002.
        for (int x = 0; x < 60000; x += 14) wide.push_back({x, 500, x + 12, 520});
        cases.emplace_back("wider than the recogniser takes", PhraseOf(wide));
        Phrase sloped = PhraseOf({{10, 80, 22, 100}, {300, 90, 312, 110}});
        sloped.slope = 0.03;
        cases.emplace_back("sloped", sloped);
        return cases;
    }();
    for (const auto& [what, phrase] : edges) {
        for (const double stretch : stretches) ExpectPricedAsDrawn(phrase, stretch, what);
    }

    // The fixed seed repeats the same phrases from run to run, so the index in a failure's trace
    // is enough to find the phrase again.
    std::mt19937 random(46);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    for (int index = 0; index < 300; ++index) {
        std::vector<Box> letters;
        const int height = uniform(4, 60), top = uniform(0, 3000);
        for (int x = uniform(0, 2000), count = uniform(1, 40); count > 0; --count) {
            const int width = uniform(1, 2 * height), rise = uniform(-height / 3, height / 3);
            // The height added is at least 1, so no box is empty, though a rise can put its top
            // above 0.
            letters.push_back({x, top + rise, x + width, top + rise + uniform(1, height)});
            // The advance lies between 0 and width + height. At 0 the next letter starts at the
            // same left edge, so overlapping and stacked letters turn up as well as wide gaps.
            x += width + uniform(-width, height);
        }
        const double stretch = std::uniform_real_distribution(0.3, 3.0)(random);
        ExpectPricedAsDrawn(PhraseOf(letters, index % 25 == 0), stretch, "phrase " + std::to_string(index));
    }
}

}  // namespace
}  // namespace tav::engine
