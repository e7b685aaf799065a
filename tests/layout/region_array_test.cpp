#include <random>

#include "decomp_fixture.h"

namespace tav::test {
namespace {

using RegionArray = DecompFixture;
using Rects = std::vector<RECT>;

TEST_F(RegionArray, NeighboursMayOverlapAndTiesGoToTheFirst) {
    Add({0, 0, 100, 50});
    Add({50, 0, 100, 50});
    Add({200, 0, 300, 50});   // the probe
    Add({250, 10, 400, 40});  // overlaps it, further right
    Add({150, 20, 350, 30});  // wider on both sides: neither left nor right
    Add({300, 50, 500, 90});  // touches only its corner
    Add({100, 0, 200, 50}).Drop();
    Add({290, 200, 300, 250});
    EXPECT_EQ(decomp.RegionLeftOf(2), 0);
    EXPECT_EQ(decomp.RegionRightOf(2), 3);
    EXPECT_EQ(decomp.RegionBelow(2), 7);
    EXPECT_EQ(decomp.RegionAbove(7), 2);
    EXPECT_EQ(decomp.RegionAbove(2), kNoRegion);
}

TEST_F(RegionArray, ABaseRegionDisplacesTheFirstTextRegionUntilTheArrayIsFull) {
    Add({0, 0, 10, 10});
    Add({0, 20, 10, 30});
    ASSERT_TRUE(decomp.AddTableCandidate({50, 50, 90, 90}, RuleEvidence::Fair));
    EXPECT_EQ(Types(), "t00");
    EXPECT_EQ(decomp.regions[2].rect, (RECT{0, 0, 10, 10}));
    EXPECT_EQ(decomp.baseCount, 1);

    while (!decomp.IsFull()) Add({0, 0, 1, 1});
    EXPECT_EQ(decomp.AppendRectRegion({0, 0, 1, 1}), kNoRegion);
    EXPECT_EQ(decomp.InsertRectRegion({0, 0, 1, 1}), kNoRegion);
}

TEST(RectSubtraction, ThinStripsJoinTheSidePart) {
    const RECT whole{0, 0, 100, 100};
    const auto parts = [&](const RECT& hole) {
        const RectParts found = SubtractRectSorted(whole, hole, 20);
        return Rects(found.begin(), found.end());
    };
    EXPECT_EQ(parts({50, 10, 200, 95}), (Rects{{0, 0, 50, 100}}));
    EXPECT_EQ(parts({50, 30, 200, 95}), (Rects{{0, 0, 100, 30}, {0, 30, 50, 100}}));
    EXPECT_EQ(parts({40, 10, 60, 95}).size(), 4u);
    EXPECT_EQ(parts({100, 0, 200, 100}), Rects{whole});
    EXPECT_EQ(parts(whole), Rects{});
}

TEST(TransitiveClosure, FollowsAChainInAnyOrder) {
    uint8_t matrix[4][5] = {};
    matrix[3][0] = matrix[0][2] = 255;
    matrix[2][1] = 1;
    DecompTransitiveClosure(4, matrix[0], 5);
    EXPECT_TRUE(matrix[3][1] && matrix[3][2] && matrix[0][1]);
    EXPECT_FALSE(matrix[1][3] || matrix[2][0] || matrix[0][0]);
}

TEST(TransitiveClosure, OneSweepEndsWhereRepeatedSweepsOfRowUnionsEnd) {
    // The plain form: OR row j into row i for every set (i, j), until a sweep changes nothing.
    const auto bySweeps = [](std::vector<uint8_t> m, int n, int stride) {
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    if (!m[i * stride + j]) continue;
                    for (int k = 0; k < n; ++k) {
                        if (m[j * stride + k] && !m[i * stride + k]) m[i * stride + k] = 1, changed = true;
                    }
                }
            }
        }
        return m;
    };
    std::minstd_rand random(35);
    int differing = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int n = trial % 13, stride = n + trial % 3;
        const unsigned density = 1 + trial % 5;  // in tenths
        std::vector<uint8_t> matrix(std::max(1, n * stride), 0);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < stride; ++j) {
                // Bytes past the n columns, and values other than 1, must stay as they are.
                if (random() % 10 < density) matrix[i * stride + j] = j < n ? 1 + random() % 3 * 127 : 9;
            }
        }
        if (trial % 40 == 1) {  // a chain in reverse order, which one sweep in the plain form cannot close
            std::ranges::fill(matrix, 0);
            for (int i = 1; i < n; ++i) matrix[i * stride + i - 1] = 1;
        }
        const std::vector<uint8_t> expected = bySweeps(matrix, n, stride);
        DecompTransitiveClosure(n, matrix.data(), stride);
        differing += matrix != expected;
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace tav::test
