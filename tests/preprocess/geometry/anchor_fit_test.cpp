/*
 * Checks the fitting of a CTransform to pairs of points, where xy is a position on the object and
 * uv its place in the image, and either may be a direction, that is, a point at infinity. Most
 * fits are tested by mapping points with a known transform, fitting the pairs and mapping the
 * points again. The choice of anchors among doubtful pairs is compared with PlainChoice, which
 * tries every four pairs. The last tests cover the axis-aligned fit and the slant read from a
 * transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "preprocess/geometry/anchor_spread.h"
#include "preprocess/geometry/plane.h"

namespace tav::test {
namespace {

using Points = std::vector<CTPoint>;

// The known perspective from which the tests make exact pairs.
CTransform Tilted() {
    CTransform transform;
    transform.Rot3D({19000, 2500}, {800, -11000}, {1250, 1650});
    return transform;
}

Points Mapped(const CTransform& transform, Points points) {
    for (CTPoint& point : points) point = ToImage(transform, point);
    return points;
}

// Goes by the length of xy; uv may be longer but not shorter.
void ExpectMaps(const CTransform& transform, const Points& xy, const Points& uv) {
    for (std::size_t i = 0; i < xy.size(); ++i) EXPECT_LT(Distance(ToImage(transform, xy[i]), uv[i]), 1e-6) << i;
}

TEST(AnchorFit, ExactPairsGiveTheirPerspectiveBack) {
    std::mt19937 random(1);
    // The four corners come first, so that even the smallest set fixes a perspective. The loop
    // fits 4 to 32 pairs and leaves 33 points behind for the check after it.
    Points xy = {{0, 0}, {2500, 0}, {0, 3300}, {2500, 3300}};
    for (; xy.size() <= 32; xy.emplace_back(random() % 2500, random() % 3300)) {
        const Points uv = Mapped(Tilted(), xy);
        CTransform fit;
        ASSERT_TRUE(fit.SetAnchorCoords(xy.size(), xy.data(), uv.data()));
        EXPECT_EQ(fit.anchorCount, 0);
        ExpectMaps(fit, xy, uv);
    }
    Points uv = Mapped(Tilted(), xy);
    // Spoils the last pair, so that a fit which used it would miss the others.
    uv.back() = CTPoint();
    CTransform fit;
    ASSERT_TRUE(fit.SetAnchorCoords(xy.size(), xy.data(), uv.data()));
    xy.pop_back();
    ExpectMaps(fit, xy, uv);  // the 33rd pair is ignored
}

TEST(AnchorFit, FewPairsAndDirectionsAreMetExactly) {
    const CTPoint right = PointAtInfinity(1, 0), down = PointAtInfinity(0, 1);
    // The number is the expected anchorCount. It stays 0 for two or three finite pairs; a single
    // pair, and the sets here that hold a direction, count all their pairs as anchors.
    const std::pair<Points, int> cases[] = {
        {{{10, 20}}, 1},
        {{{10, 20}, {900, 400}}, 0},
        {{{10, 20}, {900, 400}, {300, 2000}}, 0},
        {{{900, 400}, right}, 2},
        {{{900, 400}, right, {300, 2000}}, 3},
        {{{900, 400}, right, down}, 3},
        {{{900, 400}, right, {300, 2000}, down}, 4},
    };
    for (const auto& [xy, anchors] : cases) {
        SCOPED_TRACE(testing::Message() << xy.size() << " pairs, " << anchors << " anchors");
        const Points uv = Mapped(Tilted(), xy);
        CTransform fit;
        ASSERT_TRUE(fit.SetAnchorCoords(xy.size(), xy.data(), uv.data()));
        EXPECT_EQ(fit.anchorCount, anchors);
        ExpectMaps(fit, xy, uv);
    }
}

TEST(AnchorFit, TheChoiceLeavesOutDuplicatesAndTheModeLimitsTheModel) {
    // The second point lies too close to the first to serve as an anchor. The two left give a
    // quarter turn with scale 2: (1000, 0) goes 2000 down from (5, 5), so (0, 10) goes 20 to the
    // left, to (-15, 5).
    const Points xy = {{0, 0}, {1, 1}, {1000, 0}}, uv = {{5, 5}, {90, 90}, {5, 2005}};
    CTransform fit;
    ASSERT_TRUE(fit.SetAnchorCoords(0, 3, xy.data(), uv.data()));
    EXPECT_EQ(fit.anchorCount, 2);
    EXPECT_EQ(fit.anchorIndex[1], 2);
    ExpectMaps(fit, {{0, 10}}, {{-15, 5}});

    const Points corners = {{0, 0}, {2500, 0}, {0, 3300}, {2500, 3300}};
    // The first argument is the mode. With 3 the fit stays without perspective, although the four
    // pairs come from one.
    ASSERT_TRUE(fit.SetAnchorCoords(3, 4, corners.data(), Mapped(Tilted(), corners).data()));
    EXPECT_FALSE(fit.projective);
    EXPECT_FALSE(fit.SetAnchorCoords(-1, xy.data(), uv.data()));
}

TEST(AnchorFit, ADirectionThatTheChosenFitKeepsAtInfinityCountsAsAMissOfThePagesSpread) {
    // An affine page, on which a direction stays at infinity. The fourth pair lies level with the first, so that
    // the direction and those two make no triangle, and the choice rests on the direction and the first and third.
    const auto affine = [](double x, double y) { return CTPoint(2 * x + 10, 3 * y + 20); };
    const Points xy = {{100, 100}, PointAtInfinity(1, 0), {300, 900}, {900, 100}};
    // The last image is off by 100 and 210 from where the affine page puts (900, 100), so this
    // pair should not steer the fit.
    const Points uv = {affine(100, 100), PointAtInfinity(2, 0), affine(300, 900), affine(950, 170)};
    CTransform fit;
    ASSERT_TRUE(fit.SetAnchorCoords(xy.size(), xy.data(), uv.data()));
    EXPECT_EQ(fit.anchorCount, 3);
    // Directions are moved to the front of the order, so pair 1 comes before pairs 0 and 2.
    EXPECT_EQ(std::vector(fit.anchorIndex.begin(), fit.anchorIndex.begin() + 3), std::vector<int32_t>({1, 0, 2}));
    ExpectMaps(fit, {xy[0], xy[2]}, {uv[0], uv[2]});
    const CTPoint direction = ToImage(fit, xy[1]);
    EXPECT_TRUE(direction.infinite);
    // A direction has no length, so the ratio is compared: (2, 0) and (1, 0) are the same
    // direction.
    EXPECT_NEAR(direction.y / direction.x, 0, 1e-9);
}

/// The choice among four or more pairs as plain arithmetic: every four pairs fitted, scored by the sum of the
/// smallest misses, a vanishing point's miss times the spread over its distance, the first of the lowest winning.
struct PlainChoice {
    // Opens the two members to the tests, among them the SetAnchorCoords without arguments, which
    // fits the anchors already stored in the object.
    struct Access : CTransform {
        using CTransform::Choose;
        using CTransform::SetAnchorCoords;
    };

    // Returns how many of the four pairs can carry a fit and reorders them so that those come
    // first.
    static int OrderOfFour(const Points& xy, std::array<int32_t, 4>& four) {
        double without[4];
        for (int k = 0; k < 4; ++k) {
            std::vector<CTPoint> rest;
            for (int i = 0; i < 4; ++i)
                if (i != k) rest.push_back(xy[four[i]]);
            // The shape of the triangle that remains when point k is left out.
            without[k] = ShapeMeasure(rest[0], rest[1], rest[2]);
        }
        // All four triangles must be well spread for a fit to four pairs. If some are not, the
        // best one is used and its left-out point goes to the back; of equal ones the first wins.
        if (*std::min_element(without, without + 4) > kWellSpread) return 4;
        if (const auto best = std::max_element(without, without + 4) - without; without[best] > kWellSpread) {
            std::swap(four[best], four[3]);
            return 3;
        }
        // With no good triangle the two points farthest apart are taken, the first such pair among
        // equals. If no distance exceeds 0, both indices stay 0 and the second swap exchanges the
        // first two entries.
        double widest = 0;
        int first = 0, second = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (Distance(xy[four[i]], xy[four[j]]) > widest) {
                    widest = Distance(xy[four[i]], xy[four[j]]);
                    first = i, second = j;
                }
        // As first is less than second, this swap does not move the point that the next one
        // fetches. For 1 and 3, the entries 0 1 2 3 become 1 0 2 3 and then 1 3 2 0.
        std::swap(four[0], four[first]);
        std::swap(four[1], four[second]);
        return 2;
    }

    PlainChoice(const Points& xy, const Points& uv) {
        const int n = xy.size();
        std::vector<int32_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        // Brings directions to the front by swapping, which also moves finite points: with a
        // direction at index 2 of four, the order becomes 2 1 0 3. Equal scores are settled by
        // this order, so another way of sorting could change the choice.
        for (int i = 0, front = 0; i < n; ++i)
            if (xy[order[i]].infinite) std::swap(order[i], order[front++]);
        CTPoint centroid(0, 0);
        double spread = 0;
        int finite = 0;
        // Only pairs that are finite on both sides count towards the centroid and the spread,
        // which is the mean distance of their images from it. Without such a pair both stay 0.
        for (int i = 0; i < n; ++i)
            if (!xy[i].infinite && !uv[i].infinite) centroid = CTPoint(centroid.x + uv[i].x, centroid.y + uv[i].y), ++finite;
        if (finite > 0) centroid = CTPoint(centroid.x / finite, centroid.y / finite);
        for (int i = 0; i < n; ++i)
            if (!xy[i].infinite && !uv[i].infinite) spread += Distance(uv[i], centroid);
        if (finite > 0) spread /= finite;

        double best = kLargestDouble;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                for (int k = j + 1; k < n; ++k)
                    for (int l = k + 1; l < n; ++l) {
                        std::array four = {order[i], order[j], order[k], order[l]};
                        Access trial;
                        // The count has to be set before the fit, which reads it together with the
                        // stored anchors.
                        const int usable = trial.anchorCount = OrderOfFour(xy, four);
                        for (int a = 0; a < 4; ++a) trial.xyAnchor[a] = xy[four[a]], trial.uvAnchor[a] = uv[four[a]];
                        if (!trial.SetAnchorCoords()) continue;
                        std::vector<double> misses;
                        for (int p = 0; p < n; ++p) {
                            const CTPoint image = ToImage(trial, xy[p]);
                            misses.push_back(Distance(uv[p], image));
                            // Scales the miss of a vanishing point to the size of the page: a miss
                            // of 50 at a distance of 1000 from the centroid counts as 10 when the
                            // spread is 200.
                            if (xy[p].infinite) misses.back() = misses.back() * spread / Distance(centroid, image);
                        }
                        // Fits on fewer pairs are held back: the sum counts once for four usable
                        // pairs, twice for three and four times for two. For seven pairs the
                        // number of misses asked for is 6, so the largest can drop out.
                        const double score = (1 << (4 - usable)) * SumOfSmallest(misses, (n + 4) / 2 + 1);
                        // Written as a negation so that a score that is not a number is caught as
                        // well.
                        reachesFailure = reachesFailure || !(score < kLargestDouble);
                        // The strict comparison keeps the first of equal scores. The stored
                        // indices are those reordered by OrderOfFour, so the usable ones lead.
                        if (score < best) best = score, chosen = four, count = usable;
                    }
    }

    // Number of leading entries of chosen that are anchors; 0 if no fit was accepted.
    int count = 0;
    std::array<int32_t, 4> chosen{};
    bool reachesFailure = false;  ///< some fit scores as much as one that fails, or more
};

TEST(AnchorFit, TheChoiceIsThatOfThePlainArithmeticWhereNoFitScoresAsMuchAsAFailure) {
    // Small grids give collinear points, duplicates and equal scores; some pairs are directions on either side.
    std::mt19937 random(7);
    const auto direction = [&] {
        static const CTPoint directions[] = {PointAtInfinity(1, 0), PointAtInfinity(0, 1), PointAtInfinity(2, 1),
                                             PointAtInfinity(-1, 3)};
        return directions[random() % 4];
    };
    int compared = 0;
    // With 4 to 7 pairs there are at most 35 sets of four to try, which keeps this many rounds
    // affordable.
    for (int round = 0; round < 20000; ++round) {
        CTransform page;
        if (random() % 2) page = Tilted();
        // A grid of 1 puts all finite points on one spot, which exercises the cases without a
        // usable triangle or distance.
        const int grid = 1 + random() % 4;
        Points xy(4 + random() % 4), uv;
        for (CTPoint& point : xy) {
            point = random() % 6 == 0 ? direction() : CTPoint(100.0 * (random() % grid), 100.0 * (random() % grid));
            uv.push_back(ToImage(page, point));
            // About a quarter of the images are replaced by wrong ones, and some finite images are
            // then shifted slightly, so that rounds contain gross and small misses.
            if (random() % 4 == 0) uv.back() = random() % 2 ? direction() : CTPoint(random() % 1000, random() % 1000);
            if (random() % 4 == 0 && !uv.back().infinite) uv.back() = CTPoint(uv.back().x + 3, uv.back().y - 2);
        }
        const PlainChoice plain(xy, uv);
        if (plain.reachesFailure) continue;
        ++compared;
        PlainChoice::Access fit;
        const int count = fit.Choose(xy.size(), xy.data(), uv.data());
        // Stops here on a difference, as the count limits the comparison of indices that follows.
        ASSERT_EQ(count, plain.count) << round;
        EXPECT_TRUE(std::equal(fit.anchorIndex.begin(), fit.anchorIndex.begin() + count, plain.chosen.begin())) << round;
    }
    // Guards against a test that passes because nearly every round was skipped.
    EXPECT_GT(compared, 5000);
}

TEST(AnchorFit, TheAxisAlignedFitSurvivesAnOutlierAndEqualPoints) {
    // Apart from the third pair, x becomes 2x + 10 and y becomes 3y + 20, so (100, 100) belongs at
    // (210, 320) and not at its given (999, 0). The first two pairs are equal and give no scale,
    // so they are refused on their own.
    const POINT xy[] = {{0, 0}, {0, 0}, {100, 100}, {200, 50}, {50, 300}, {70, 9}};
    const POINT uv[] = {{10, 20}, {10, 20}, {999, 0}, {410, 170}, {110, 920}, {150, 47}};
    CTransform fit;
    EXPECT_FALSE(fit.SetAnchorCoords2(2, xy, uv));
    ASSERT_TRUE(fit.SetAnchorCoords2(6, xy, uv));
    ExpectMaps(fit, {{100, 100}}, {{210, 320}});
}

TEST(Slant, IsReadFromAStretchAndGrowsAsTheVanishingPointNears) {
    CTransform transform;
    transform.Stretch(1, 0.5, 500, 500);
    void* block;
    ASSERT_TRUE(transform.GetPars(1000, 1000, &block));
    const auto& pars = *static_cast<TransformParsBlock*>(block);
    // A stretch by 0.5 is read as the slant whose cosine is 0.5, which is 60 degrees.
    EXPECT_NEAR(pars.angle, 60, 1e-6);
    EXPECT_NEAR(pars.scale, 0.5, 1e-6);
    const ParsSegment& middle = pars.segments[0][4];
    EXPECT_EQ(middle.kind, ParsSegment::kMiddle);
    EXPECT_EQ(Distance(middle.x1, middle.y1, middle.x2, middle.y2), 2000);

    double gentle, steep, scale;
    // The vanishing point lies 9000 from the centre here and 3000 in the second call, so the
    // second slant must be the larger.
    transform.Proj({9500, 500}, {500, 500});
    transform.GetAngle(1000, 1000, gentle, scale);
    transform.Proj({3500, 500}, {500, 500});
    transform.GetAngle(1000, 1000, steep, scale);
    EXPECT_GT(gentle, 0);
    EXPECT_GT(steep, gentle);
    EXPECT_LT(steep, 90);
}

TEST(Slant, TheShearMakesAnImageSegmentUpright) {
    CTransform transform;
    // The last two points are the ends of a segment leaning by 60 over a height of 800 in the
    // image; taken back to the object, both must have the same x.
    ASSERT_TRUE(transform.Rot3D({9000, 900}, {500, 500}, {0, 0}, {0, 1}, {100, 100}, {160, 900}));
    EXPECT_NEAR(ToObject(transform, {100, 100}).x, ToObject(transform, {160, 900}).x, 1e-6);
}

}  // namespace
}  // namespace tav::test
