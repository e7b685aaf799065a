#include <gtest/gtest.h>

#include "preprocess/rules/line_bands.h"

namespace tav::test {
namespace {

struct Stretch {
    TAV_RUN run;
    int rows;
};

/// The row with which the first band ends, -1 for none, when each stretch puts its run on so many rows in turn.
int FirstEnd(std::initializer_list<Stretch> stretches) {
    BandTracker tracker(200, 16);
    int row = 0;
    for (const Stretch& stretch : stretches) {
        for (int i = 0; i < stretch.rows; ++i, ++row) {
            if (!tracker.AddRow(row, std::span(&stretch.run, 1), false).empty()) return row;
        }
    }
    return -1;
}

TEST(LineBands, HalvesAreTakenExactly) {
    // A row that covers less than half of a band is poor, and the band ends after 27 of them.
    EXPECT_EQ(FirstEnd({{{0, 51}, 1}, {{0, 25}, 30}}), 28);
    EXPECT_EQ(FirstEnd({{{0, 51}, 1}, {{0, 26}, 30}}), -1);
    // After its first eight rows a band takes only runs at most twice as long as itself.
    EXPECT_EQ(FirstEnd({{{0, 25}, 10}, {{0, 51}, 3}}), 10);
    EXPECT_EQ(FirstEnd({{{0, 25}, 10}, {{0, 50}, 3}}), -1);
}

}  // namespace
}  // namespace tav::test
