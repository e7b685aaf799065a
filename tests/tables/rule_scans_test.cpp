// The scans of a page's horizontal rules that the search for borderless tables makes: the full-width rules of a band and
// the mean length of the rules in a free area.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "tables/borderless/page_rules.h"

namespace tav::test {
namespace {

using borderless::PageRules;

tagTAVLINE Line(int x1, int y1, int x2, int y2, WORD style = 0) {
    tagTAVLINE line{};
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
    line.thickness = 1;
    line.style = style;
    return line;
}

int Lower(const tagTAVLINE& line) { return std::max(line.y1, line.y2); }

/// The scan as the steps give it: from the last line to the first, ending at the first line whose lower end lies below
/// the band, over a list in which that scan meets the lines from the highest lower end down.
int CountFullWidthModel(std::vector<tagTAVLINE> lines, const RECT& band, int slack) {
    std::ranges::stable_sort(lines, [](const tagTAVLINE& a, const tagTAVLINE& b) { return Lower(a) > Lower(b); });
    int count = 0;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (Lower(*line) > band.bottom) break;
        count += line->style != TAV_LINE_SECONDARY && std::min(line->y1, line->y2) >= band.top &&
                 line->x1 <= band.left + slack && line->x2 >= band.right - slack;
    }
    return count;
}

/// The same for the mean length: only lines that start at or below the area's top are looked at, and the first of
/// those that ends below its bottom ends the scan.
std::optional<int64_t> MeanLengthModel(std::vector<tagTAVLINE> lines, const RECT& area) {
    std::ranges::stable_sort(lines, [](const tagTAVLINE& a, const tagTAVLINE& b) { return a.y2 > b.y2; });
    int64_t length = 0;
    int count = 0;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->y1 < area.top) continue;
        if (line->y2 > area.bottom) break;
        if (line->x1 < area.left || line->x2 > area.right) continue;
        length += line->x2 - line->x1;
        ++count;
    }
    return count > 0 ? std::optional(length / count) : std::nullopt;
}

TEST(RuleScans, SlantedRuleBelowTheBandHidesNoLevelRule) {
    const RECT band{100, 200, 900, 400};
    // The slanted rule starts higher than the level one and ends below the band.
    const std::vector<tagTAVLINE> lines{Line(100, 210, 900, 450), Line(100, 300, 900, 300)};
    const PageRules rules(lines, {});
    EXPECT_EQ(rules.CountFullWidth(band, 5), 1);
    EXPECT_EQ(rules.MeanLength(band), 800);
}

TEST(RuleScans, FixedCases) {
    const RECT band{100, 200, 900, 400};
    struct Case {
        const char* what;
        std::vector<tagTAVLINE> lines;
        int fullWidth;
        std::optional<int64_t> meanLength;
    };
    const Case cases[] = {
        {"no rule", {}, 0, std::nullopt},
        {"on the band's edges", {Line(100, 200, 900, 200), Line(100, 400, 900, 400)}, 2, 800},
        {"one pixel outside", {Line(100, 199, 900, 199), Line(100, 401, 900, 401)}, 0, std::nullopt},
        {"short of the sides", {Line(106, 300, 900, 300), Line(300, 320, 500, 320)}, 0, 497},
        {"within the slack", {Line(105, 300, 895, 300)}, 1, 790},
        {"secondary", {Line(100, 300, 900, 300, TAV_LINE_SECONDARY)}, 0, 800},
        {"wider than the area", {Line(50, 300, 950, 300)}, 1, std::nullopt},
        {"all at one height", {Line(100, 300, 900, 300), Line(100, 300, 900, 300), Line(200, 300, 700, 300)}, 2, 700},
    };
    for (const Case& test : cases) {
        const PageRules rules(test.lines, {});
        EXPECT_EQ(rules.CountFullWidth(band, 5), test.fullWidth) << test.what;
        EXPECT_EQ(rules.MeanLength(band), test.meanLength) << test.what;
    }
}

TEST(RuleScans, AgreeWithTheStepsOnRandomPages) {
    std::mt19937 random(7);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<tagTAVLINE> lines(uniform(0, 12));
        for (tagTAVLINE& line : lines) {
            const int x1 = uniform(0, 1000);
            const int y1 = uniform(0, 1000);
            const int slant = uniform(0, 3) == 0 ? uniform(-200, 200) : 0;
            line = Line(x1, y1, uniform(x1, 1000), y1 + slant, uniform(0, 4) == 0 ? TAV_LINE_SECONDARY : 0);
        }
        const int top = uniform(0, 1000);
        const RECT band{uniform(0, 500), top, uniform(500, 1000), uniform(top, 1000)};
        const int slack = uniform(0, 50);
        std::ranges::shuffle(lines, random);
        const PageRules rules(lines, {});
        ASSERT_EQ(rules.CountFullWidth(band, slack), CountFullWidthModel(lines, band, slack)) << trial;
        ASSERT_EQ(rules.MeanLength(band), MeanLengthModel(lines, band)) << trial;
    }
}

}  // namespace
}  // namespace tav::test
