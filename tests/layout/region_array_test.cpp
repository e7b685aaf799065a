#include <array>
#include <random>
#include <span>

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

TEST(Neighbours, EachDirectionIsItsOwnSearchOfTheRecords) {
    // The four searches written out one by one, each with its own test and its own nearest edge.
    enum Direction { kLeft, kRight, kAbove, kBelow };
    const auto literal = [](std::span<const DECOMPREGION> regions, const RECT& p, Direction direction) {
        int found = kNoRegion;
        for (int i = 0; i < std::ssize(regions); ++i) {
            const DECOMPREGION& region = regions[i];
            if (!region.IsPresent()) continue;
            const RECT& r = region.rect;
            const bool sharesRows = p.top < r.bottom && r.top < p.bottom;
            const bool sharesColumns = p.left < r.right && r.left < p.right;
            const bool otherColumns = r.left != p.left || r.right != p.right;
            const bool otherRows = r.top != p.top || r.bottom != p.bottom;
            bool qualifies = false, nearer = false;
            const RECT* best = found == kNoRegion ? nullptr : &regions[found].rect;
            switch (direction) {
            case kLeft:
                qualifies = sharesRows && r.left <= p.left && r.right <= p.right && otherColumns;
                nearer = !best || r.right > best->right;
                break;
            case kRight:
                qualifies = sharesRows && r.left >= p.left && r.right >= p.right && otherColumns;
                nearer = !best || r.left < best->left;
                break;
            case kAbove:
                qualifies = sharesColumns && r.top <= p.top && r.bottom <= p.bottom && otherRows;
                nearer = !best || r.bottom > best->bottom;
                break;
            case kBelow:
                qualifies = sharesColumns && r.top >= p.top && r.bottom >= p.bottom && otherRows;
                nearer = !best || r.top < best->top;
                break;
            }
            if (qualifies && nearer) found = i;
        }
        return found;
    };
    // A coarse grid makes ties, shared edges, identical records and overlaps common.
    std::minstd_rand random(35);
    const auto edge = [&] { return static_cast<int>(random() % 9) * 10; };
    const auto box = [&] {
        RECT r{edge(), edge(), edge(), edge()};
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        r.right += 10 * (random() % 4 == 0);  // some flat or narrow boxes stay empty
        r.bottom += 10 * (random() % 4 == 0);
        return r;
    };
    int differing = 0, found = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<DECOMPREGION> regions(trial % 12);
        for (DECOMPREGION& region : regions) {
            region.rect = box();
            region.state = std::array{RegionState::Alive, RegionState::Dropped, RegionState::TestedTable,
                                      RegionState::SetAside}[random() % 4];
        }
        // The probe is a record of the run as often as not, as the decomposition's own searches pass it.
        const RECT probe = !regions.empty() && random() % 2 ? regions[random() % regions.size()].rect : box();
        const std::array searches{DecompNearestLeft, DecompNearestRight, DecompNearestAbove, DecompNearestBelow};
        for (int direction = kLeft; direction <= kBelow; ++direction) {
            const int expected = literal(regions, probe, static_cast<Direction>(direction));
            differing += searches[direction](regions, probe) != expected;
            found += expected != kNoRegion;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(found, 3000);  // the searches found something often enough for the comparison to mean something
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
