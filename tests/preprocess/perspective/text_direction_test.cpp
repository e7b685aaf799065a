// The links between characters and the clustering of their angles, held against the steps written out one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "preprocess/perspective/directions.h"
#include "preprocess/perspective/position_marks.h"

namespace tav::test {
namespace {

// The largest 32-bit integer: it stands for a missing link and is also the first value that a
// squared distance has to beat.
constexpr int kNoLink = 2147483647;
constexpr double kPi = 3.14159265359;

// Fills in what the linking reads. The centre is cut to whole pixels, so a box from 0 to 13 has
// its centre at 6. A mark is excluded when both sides are below 7: one of 3 by 4 is, one of 3 by
// 10 is not. The partner starts as 0, a valid index even for a mark that never finds a link.
PosMark Mark(const RECT& box) {
    PosMark mark = {};
    mark.rect = box;
    mark.width = box.right - box.left;
    mark.height = box.bottom - box.top;
    mark.centre = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    mark.kind = mark.width < 7 && mark.height < 7 ? POSMARK_EXCLUDED : POSMARK_LINKED;
    mark.weight = 1;
    return mark;
}

/// Each mark looks for its nearest neighbour in a window that only moves forward, and only the nearest decides.
void LinkAsWritten(std::vector<PosMark>& marks) {
    const int count = static_cast<int>(marks.size());
    // One and a half times the sum of the sides, 30 pixels for a mark of 10 by 10.
    const auto reach = [&](int i) { return (3 * (marks[i].height + marks[i].width)) / 2; };
    // The start of the window never moves back, which relies on marks sorted by their left edges.
    int b = 0;
    for (int j = 0; j < count; ++j) {
        PosMark& mark = marks[j];
        if (mark.kind == POSMARK_EXCLUDED) continue;
        mark.linkDistance = kNoLink;
        long long best = kNoLink;
        while (b < count && marks[b].rect.left + reach(b) <= mark.rect.left) ++b;
        for (int k = b; k < count; ++k) {
            const PosMark& other = marks[k];
            // The window ends by the reach of its first mark, not by that of the mark looking for
            // a neighbour.
            if (other.rect.left > mark.rect.left + reach(b)) break;
            // Marks that lost their link earlier in this loop are excluded by now and cannot
            // become partners, so the order of the marks affects the result.
            if (other.kind == POSMARK_EXCLUDED || k == j) continue;
            const long long dx = mark.centre.x - other.centre.x, dy = mark.centre.y - other.centre.y;
            const long long d = dx * dx + dy * dy;
            const long long sumW = mark.width + other.width, sumH = mark.height + other.height;
            // Two marks of 10 by 10 have a limit of 20 * 20 + 20 * 20 = 800, so their centres may
            // be 28 pixels apart. At equal distance the earlier mark stays.
            if (d > sumH * sumH + sumW * sumW || d >= best) continue;
            // The distance is taken before likeness is tested, so a nearer mark of another size
            // blocks the like ones behind it.
            best = d;
            const double wj = mark.width, wk = other.width, hj = mark.height, hk = other.height;
            // The limit itself is refused: 10 beside 12 is alike, 10 beside 13 is not.
            if (wj / wk < 1.3 && wk / wj < 1.3 && hj / hk < 1.3 && hk / hj < 1.3) {
                mark.partner = k;
                mark.linkDistance = static_cast<int>(std::sqrt(static_cast<double>(d)));
                mark.kind = POSMARK_LINKED;
            } else {
                // A nearer unlike mark cancels a link already found. The partner index stays, so
                // it means something only while the distance is set.
                mark.linkDistance = kNoLink;
            }
        }
        // Without a link this may be a leftover partner or mark 0, but then the first test below
        // decides and the sizes do not matter.
        const PosMark& p = marks[mark.partner];
        if (mark.linkDistance == kNoLink ||
            mark.linkDistance > (p.width + p.height + mark.width + mark.height) / 2)
            mark.kind = POSMARK_EXCLUDED;
    }
    // Angles come after all links are settled. A partner that was itself excluded still serves as
    // the other end.
    for (PosMark& mark : marks) {
        if (mark.kind != POSMARK_LINKED) {
            mark.linkAngle = DBL_MAX;
            continue;
        }
        const POINT c = mark.centre, p = marks[mark.partner].centre;
        // The vector always points towards larger y, so the angle lies between 0 and kPi and is
        // the same from either end. At equal height the result is 0 or kPi, depending on which
        // mark is further left.
        mark.linkAngle = p.y > c.y ? std::atan2(p.y - c.y, p.x - c.x) : std::atan2(c.y - p.y, c.x - p.x);
    }
}

struct Group {
    int weight = 0;
    double sum = 0;
    double Mean() const { return weight ? sum / weight : 0; }
};

// Sorts the angles into low, middle and high groups around two moving borders, ranks the groups by
// weight and joins those that mean the same direction. Without angles the direction is 0.
double ClusterAsWritten(const std::vector<PosMark>& marks) {
    std::vector<double> angles;
    for (const PosMark& mark : marks)
        if (mark.linkAngle != DBL_MAX) angles.push_back(mark.linkAngle);
    if (angles.empty()) return 0;
    const auto group = [&](auto belongs) {
        Group g;
        for (const double angle : angles)
            if (belongs(angle)) g.weight += 1, g.sum += angle;
        return g;
    };
    const double lowest = *std::ranges::min_element(angles), highest = *std::ranges::max_element(angles);
    const double mean = group([](double) { return true; }).Mean();
    double a = (mean + lowest) / 2, b = (mean + highest) / 2;
    Group low, middle, high;
    for (int round = 0; round < 8; ++round) {
        const double oldA = a, oldB = b;
        // The order of these steps counts: the low group uses the old border `a`, while the middle
        // group below uses the new one. Until the borders settle, an angle between the two values
        // can be in both groups or in neither.
        low = group([&](double x) { return x < a; });
        const Group between = group([&](double x) { return a <= x && x <= b; });
        a = low.weight == 0 ? lowest : between.weight == 0 ? low.Mean() : (low.Mean() + between.Mean()) / 2;
        high = group([&](double x) { return x > b; });
        middle = group([&](double x) { return a <= x && x <= b; });
        b = high.weight == 0 ? highest : middle.weight == 0 ? high.Mean() : (middle.Mean() + high.Mean()) / 2;
        if (a == oldA && b == oldB) break;
    }
    Group g1, g2, g3;
    const Group &L = low, &M = middle, &H = high;
    // Ranks the groups by weight with fixed rules for ties: low goes before high, high before
    // middle, and middle before low. When all three weigh the same, the first branch is not taken
    // and the order is high, middle, low.
    if (M.weight < L.weight) {
        if (L.weight < H.weight) g1 = H, g2 = L, g3 = M;
        else if (M.weight <= H.weight) g1 = L, g2 = H, g3 = M;
        else g1 = L, g2 = M, g3 = H;
    } else {
        if (H.weight < L.weight) g1 = M, g2 = L, g3 = H;
        else if (M.weight <= H.weight) g1 = H, g2 = M, g3 = L;
        else g1 = M, g2 = H, g3 = L;
    }
    const double m1 = g1.Mean(), m2 = g2.Mean(), m3 = g3.Mean();
    const double w1 = g1.weight, w2 = g2.weight, w3 = g3.weight;
    // A group more than twice as heavy as the second decides alone.
    if (w2 >= 1 && w1 / w2 > 2.0) return m1;
    if (w1 + w2 > 0) {
        // The second mean is tried as it is and half a turn either way. For single angles of 3.10
        // and 0.05, the shift by kPi makes the latter 3.19, and the result is about 3.146, which
        // may exceed kPi.
        for (const double shift : {0.0, -kPi, kPi})
            if (std::abs(m1 - (m2 + shift)) < 0.523) return (w1 * m1 + w2 * (m2 + shift)) / (w1 + w2);
    }
    // If the first group does not outweigh the other two together, those two may win, but only
    // when they meet across the wrap.
    if (w1 <= w2 + w3 && w2 + w3 > 0) {
        for (const double shift : {-kPi, kPi})
            if (std::abs(m2 - (m3 + shift)) < 0.523) return (w2 * m2 + w3 * (m3 + shift)) / (w2 + w3);
    }
    return m1;
}

/// Marks of the sizes of letters, on a coarse grid so that equal distances, equal left edges and sizes on the limit
/// of likeness are common; some are punctuation, some lie on top of each other.
std::vector<PosMark> RandomMarks(std::minstd_rand& random, int count, int spread) {
    std::vector<PosMark> marks;
    for (int i = 0; i < count; ++i) {
        const int left = static_cast<int>(random() % spread) * 3, top = static_cast<int>(random() % spread) * 3;
        // Sides of 10 and 13 lie exactly on the limit of likeness, and a mark of 3 by 4 is
        // excluded from the start.
        const int width = std::array{3, 10, 10, 12, 13, 30}[random() % 6];
        const int height = std::array{4, 10, 10, 13, 13}[random() % 5];
        marks.push_back(Mark({left, top, left + width, top + height}));
    }
    // The linking needs ascending left edges for its window.
    std::ranges::stable_sort(marks, {}, [](const PosMark& mark) { return mark.rect.left; });
    return marks;
}

TEST(TextDirection, LinksAndTheirAnglesAreThoseOfTheStepsAsWritten) {
    std::minstd_rand random(35);
    int differing = 0, linked = 0, total = 0;
    for (int trial = 0; trial < 600; ++trial) {
        // Up to 59 marks fall on grids of 4 to 43 steps a side, from crowded to sparse.
        std::vector<PosMark> marks = RandomMarks(random, trial % 60, 4 + trial % 40);
        std::vector<PosMark> expected = marks;
        LinkMarks(marks);
        LinkAsWritten(expected);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const PosMark &got = marks[i], &want = expected[i];
            const bool isLinked = want.kind == POSMARK_LINKED;
            // Partner and distance are compared for linked marks alone, as they hold leftovers in
            // the others.
            differing += got.kind != want.kind || got.linkAngle != want.linkAngle ||
                         (isLinked && (got.partner != want.partner || got.linkDistance != want.linkDistance));
            linked += isLinked;
        }
        total += static_cast<int>(marks.size());
        EXPECT_EQ(DominantAngle3(marks), ClusterAsWritten(expected)) << trial;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(linked, total / 5);  // enough links for the comparison to say something
    EXPECT_LT(linked, total);
}

TEST(TextDirection, ClusteringAndClippingFollowTheStepsOnChosenAngles) {
    // All equal, two directions seen from both sides of the wrap, groups of equal weight, a single link.
    const std::vector<std::vector<double>> cases = {
        {},
        {0.7},
        {0.3, 0.3, 0.3, 0.3},
        {0.05, 3.10},
        {0.05, 0.06, 3.10, 3.11, 1.5},
        {0.1, 0.1, 1.5, 1.5, 2.9, 2.9},
        {0.0, 3.14159, 3.14159, 3.14159, 0.0, 1.2},
        {1.0, 1.1, 1.2, 2.0, 2.1, 2.2, 3.0},
        {2.8, 2.9, 3.0, 0.2, 1.6},
    };
    std::minstd_rand random(35);
    std::vector<std::vector<double>> all = cases;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<double> angles(trial % 17);
        // Steps of kPi / 63 include both 0 and kPi, the two ends that mean the same direction.
        for (double& angle : angles) angle = static_cast<int>(random() % 64) * kPi / 63;
        all.push_back(angles);
    }
    for (const std::vector<double>& angles : all) {
        std::vector<PosMark> marks;
        for (const double angle : angles) {
            marks.push_back(Mark({0, 0, 10, 10}));
            marks.back().linkAngle = angle;
        }
        // One mark without a link is added to each case, so it has to be skipped, and the empty
        // case still has a mark.
        marks.push_back(Mark({0, 0, 10, 10}));
        marks.back().linkAngle = DBL_MAX;
        const double theta = DominantAngle3(marks);
        ASSERT_EQ(theta, ClusterAsWritten(marks)) << testing::PrintToString(angles);

        // Clipping: what survives is folded below a quarter turn, and the direction becomes its plain mean.
        const double lo = theta - 0.349, hi = theta + 0.349;
        double sum = 0;
        int survivors = 0;
        std::vector<double> clipped;
        for (const PosMark& mark : marks) {
            double angle = mark.linkAngle;
            // A window that passes an end goes on at the other. For a direction of 0.1 it runs
            // from -0.249 to 0.449, so angles from 2.893 up survive too.
            const bool survives = angle != DBL_MAX && (lo < 0 ? angle <= hi || angle >= lo + kPi
                                                       : hi > kPi ? angle <= hi - kPi || angle >= lo
                                                                  : lo <= angle && angle <= hi);
            if (!survives) {
                clipped.push_back(DBL_MAX);
                continue;
            }
            // Folding keeps the mean meaningful across the wrap: 3.10 becomes -0.04 and averages
            // with 0.05 to nearly 0, where the plain mean would be 1.575.
            if ((lo < 0 || hi > kPi) && angle > kPi / 2) angle -= kPi;
            clipped.push_back(angle);
            sum += angle;
            ++survivors;
        }
        // With no survivors the direction stays as it was, and the call reports false.
        double mean = survivors ? sum / survivors : theta;
        if (survivors && mean > kPi / 2) mean -= kPi;
        double direction = theta;
        EXPECT_EQ(ClipAngles(std::span(marks), &PosMark::linkAngle, 0.349, direction), survivors > 0);
        EXPECT_EQ(direction, mean);
        for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i].linkAngle, clipped[i]);
    }
}

}  // namespace
}  // namespace tav::test
