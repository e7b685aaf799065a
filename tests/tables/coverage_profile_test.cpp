// The gaps that the white space between word columns leaves in a region's coverage profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "platform/rect.h"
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

/// The profile as a sweep over the words' edges: between two neighbouring edges the words that are open add their
/// height times the stretch to the area of each bin that the stretch touches, and the stretch to its length.
std::vector<int> SweptHeights(const std::vector<RECT>& words, int& firstBin) {
    std::vector<std::pair<int, int>> events;
    for (const RECT& word : words) events.insert(events.end(), {{word.left, Height(word)}, {word.right, -Height(word)}});
    std::ranges::sort(events);
    const int bins = events.back().first / kBin + 1;
    std::vector<long long> area(bins), length(bins);
    int height = 0;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        height += events[i].second;
        for (int x = events[i].first; x < events[i + 1].first; ++x) {
            area[x / kBin] += height;
            length[x / kBin] += 1;
        }
    }
    std::vector<int> means(bins);
    for (int bin = 0; bin < bins; ++bin) means[bin] = length[bin] ? static_cast<int>(area[bin] / length[bin]) : 0;
    const auto first = std::ranges::find_if(means, [](int mean) { return mean != 0; });
    const auto last = std::find_if(means.rbegin(), means.rend(), [](int mean) { return mean != 0; }).base();
    firstBin = static_cast<int>(first - means.begin());
    return first < last ? std::vector<int>(first, last) : std::vector<int>();
}

// The heights are summed word by word, which gives the sums of the sweep.
TEST(CoverageProfile, HeightsEqualASweepOverTheWordEdges) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<RECT> words(1 + random() % 12);
        for (RECT& word : words) {
            word.left = static_cast<int>(random() % 880);  // within the page
            word.right = word.left + static_cast<int>(random() % (trial % 3 == 0 ? 8 : 120));
            word.top = static_cast<int>(random() % 50);
            word.bottom = word.top + static_cast<int>(random() % 60);
        }
        int firstBin = 0;
        const std::vector<int> expected = SweptHeights(words, firstBin);
        const CoverageProfile profile(words, 1000, kDpi, kLeastRise);
        std::vector<int> heights;
        for (int bin = 0; bin < profile.BinCount(); ++bin) heights.push_back(profile.HeightAt(bin));
        ASSERT_EQ(heights, expected) << "trial " << trial;
        if (!expected.empty()) {
            ASSERT_EQ(profile.LeftOf(0), firstBin * kBin) << "trial " << trial;
        }
    }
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
