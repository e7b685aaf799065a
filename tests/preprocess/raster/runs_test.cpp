/*
 * Checks the functions that split a packed row into runs, with the leftmost pixel in the highest
 * bit and the end of a run one past its last pixel. Random rows are compared with a pixel scan,
 * and fixed rows cover capacity, joining and dropping.
 */
#include <tav/runs.hpp>

#include "preprocess/raster/pictures.h"

namespace tav::test {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs PairsOf(const TAV_RUN* runs, int count) {
    Pairs pairs;
    for (int i = 0; i < count; ++i) pairs.emplace_back(runs[i].start, runs[i].end);
    return pairs;
}

TEST(Runs, EqualAScanOfThePixelsInAnyRange) {
    std::mt19937 random(1);
    for (int trial = 0; trial < 2000; ++trial) {
        const int to = 1 + random() % 200;
        // May equal the end, which gives an empty range.
        const int from = random() % (to + 1);
        std::vector<BYTE> row((to + 7) / 8);  // no longer than needed, for the address sanitizer
        // About a third of the bytes are uniform, so that runs also span whole bytes.
        for (BYTE& byte : row) byte = random() % 3 ? random() : trial % 2 ? 0xFF : 0;

        for (const int value : {0, 1}) {
            Pairs expected;
            for (int x = from; x < to; ++x) {
                if ((row[x / 8] >> (7 - x % 8) & 1) != value) continue;
                // A pixel that does not continue the last run opens an empty one, which the next
                // line extends.
                if (expected.empty() || expected.back().second != x) expected.emplace_back(x, x);
                ++expected.back().second;
            }
            EXPECT_EQ((value ? Right1 : Right0)(row.data(), from, to), expected.empty() ? to : expected[0].first);
            expected.emplace_back(-1, -1);
            // 200 pixels hold at most 100 runs, and the terminator of -1 takes one more entry.
            TAV_RUN runs[102];
            const int count =
                value ? GetRuns(row.data(), runs, 102, from, to) : GetRuns0(row.data(), runs, 102, from, to);
            ASSERT_EQ(PairsOf(runs, count + 1), expected);
        }
    }
}

TEST(Runs, TheTerminatorCountsTowardsTheCapacity) {
    const BYTE row[] = {0b11001110, 0b10000001, 0xFF, 0};
    TAV_RUN runs[5] = {};
    // Four runs fill the buffer and leave no room for the terminator; they are still written, and
    // the fifth entry stays untouched.
    EXPECT_EQ(GetRuns(row, runs, 4, 0, 17), -1);
    EXPECT_EQ(PairsOf(runs, 5), (Pairs{{0, 2}, {4, 7}, {8, 9}, {15, 17}, {0, 0}}));
    EXPECT_EQ(GetRuns(row, runs, 5, 0, 26), 4);
    // The low 16 bits hold the first ink pixel, 8, and the high ones the next, 15. Without ink
    // both hold the end of the range.
    EXPECT_EQ(Right2(row, 7, 26), 8 | 15 << 16);
    EXPECT_EQ(Right2(row, 24, 26), 26 * 65537);
}

TEST(Runs, JoinOverGapsAndDropShortOnes) {
    const BYTE row[] = {0b11011100, 0b00100001, 0b11101000};
    TAV_RUN runs[8];
    int joins[6] = {};
    const auto joined = [&](int gap, int minimum) {
        return PairsOf(runs, GetRuns(row, runs, 8, 0, 21, gap, minimum, joins));
    };
    EXPECT_EQ(joined(1, 0), (Pairs{{0, 6}, {10, 11}, {15, 21}}));
    // The number of gaps closed in a run is in every second entry.
    EXPECT_EQ((std::vector{joins[0], joins[2], joins[4]}), (std::vector{1, 0, 1}));
    // Runs no longer than the minimum are dropped, here those of one pixel. Joining comes first:
    // below, 0 to 2 survives a minimum of 3 as part of 0 to 6.
    EXPECT_EQ(joined(0, 1), (Pairs{{0, 2}, {3, 6}, {15, 19}}));
    EXPECT_EQ(joined(2, 3), (Pairs{{0, 6}, {15, 21}}));
    EXPECT_EQ(joined(0, 4), Pairs());
}

}  // namespace
}  // namespace tav::test
