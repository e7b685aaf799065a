// The gaps that the white space between word columns leaves in a region's coverage profile.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tables/ruled/coverage_profile.h"

namespace tav::test {
namespace {

/// At 280 dpi a bin is 7 pixels wide.
constexpr int kDpi = 280;
constexpr int kBin = 7;
constexpr int kLeastRise = 50;

/// One word for each run of bins of one height, from the left edge of the page; a height of 0 leaves the run empty.
std::vector<RECT> Words(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<RECT> words;
    int left = 0;
    for (const auto& [height, bins] : runs) {
        if (height > 0) words.push_back({left, 100, left + bins * kBin, 100 + height});
        left += bins * kBin;
    }
    return words;
}

std::vector<std::pair<int, int>> GapsOf(const std::vector<RECT>& words) {
    const CoverageProfile profile(words, 1000, kDpi, kLeastRise);
    std::vector<std::pair<int, int>> gaps;
    for (const ColumnGap& gap : profile.Gaps()) gaps.emplace_back(gap.start, gap.end);
    return gaps;
}

// A low hump inside a gutter is no column. The gutter's deepest part is its gap, whether it lies before the hump or
// after it: the valley that the hump could not confirm stays the candidate, and the next column confirms it.
TEST(CoverageProfile, ALowHumpInAGutterLeavesItsDeepestPartTheGap) {
    const struct {
        const char* what;
        std::vector<RECT> words;
        std::vector<std::pair<int, int>> gaps;
    } cases[] = {
        {"deepest before the hump", Words({{100, 10}, {0, 5}, {10, 5}, {5, 5}, {100, 10}}), {{70, 104}}},
        {"deepest after the hump", Words({{100, 10}, {5, 5}, {10, 5}, {0, 5}, {100, 10}}), {{140, 174}}},
        {"a plain gutter", Words({{100, 10}, {0, 15}, {100, 10}}), {{70, 174}}},
        {"a hump as high as the columns", Words({{100, 10}, {0, 5}, {100, 5}, {0, 5}, {100, 10}}),
         {{70, 104}, {140, 174}}},
    };
    for (const auto& [what, words, gaps] : cases) EXPECT_EQ(GapsOf(words), gaps) << what;
}

// Words that the caller hands over may reach beyond the page; the parts beyond it cover nothing.
TEST(CoverageProfile, WordsBeyondThePageCoverNothing) {
    std::vector<RECT> words = Words({{100, 10}, {0, 15}, {100, 10}});
    const std::vector<std::pair<int, int>> alone = GapsOf(words);
    words.push_back({1200, 100, 1300, 200});
    words.push_back({-90, 100, -10, 200});
    EXPECT_EQ(GapsOf(words), alone);
}

}  // namespace
}  // namespace tav::test
