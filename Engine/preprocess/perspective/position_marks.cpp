/*
 * Estimates the direction of the text from the links between neighbouring components. CollectMarks
 * gathers the components of character size and sorts them by their left edges, an order that
 * LinkMarks needs for its sliding window. LinkMarks stores partner, distance and angle in each
 * mark it links and excludes those without a fitting neighbour. DominantAngle3 then reads only the
 * angles and weights, splits them into three groups and joins groups that differ by a half turn.
 * DrawLinks needs the partners, so it too has to follow LinkMarks.
 */
#include "preprocess/perspective/position_marks.h"

#include <algorithm>
#include <array>
#include <tav/components.hpp>
#include <tav/sort.hpp>

#include "platform/rect.h"
#include "platform/stop.h"
#include "preprocess/perspective/directions.h"

namespace tav {
namespace {

constexpr int kSmallestArea = 8;
constexpr int kLargestSide = 200;
constexpr int kLargestElongation = 13;
/// A mark that is smaller both ways is punctuation, and is not linked.
constexpr int kSmallestLinkedSide = 7;
constexpr double kSizeRatioLimit = 1.3;
constexpr int32_t kUnlinked = INT32_MAX;

constexpr int kClusteringRounds = 8;
constexpr double kGroupAgreement = 0.523;
constexpr double kDominance = 2.0;

static_assert(sizeof(PosMark) == 128);

bool HasCharacterSize(const RECT& box) {
    // The area is tested before the division, so that an empty box never divides by zero. The
    // quotient is a whole number: 27 by 2 gives 13 and passes, 28 by 2 gives 14 and does not.
    const int longer = std::max(Width(box), Height(box)), shorter = std::min(Width(box), Height(box));
    return Area(box) >= kSmallestArea && longer <= kLargestSide && longer / shorter <= kLargestElongation;
}

PosMark MarkOf(const RECT& box, POINT start, int boundaryLength) {
    PosMark mark = {};
    mark.rect = box;
    mark.start = start;
    mark.centre = {CenterX(box), CenterY(box)};
    mark.weight = 1;
    mark.width = Width(box);
    mark.height = Height(box);
    // A small mark stays in the list, so the indices that partners refer to are not disturbed.
    mark.kind = std::max(mark.width, mark.height) < kSmallestLinkedSide ? POSMARK_EXCLUDED : POSMARK_LINKED;
    mark.boundaryLength = boundaryLength;
    return mark;
}

constexpr int64_t Squared(int64_t value) { return value * value; }

// One and a half times width plus height: 75 pixels for a mark of 20 by 30.
int Reach(const PosMark& mark) { return 3 * (mark.width + mark.height) / 2; }

bool AreAlike(const PosMark& a, const PosMark& b) {
    const auto alike = [](double x, double y) { return x / y < kSizeRatioLimit && y / x < kSizeRatioLimit; };
    return alike(a.width, b.width) && alike(a.height, b.height);
}

void LinkToNearest(std::span<PosMark> marks, PosMark& mark, std::size_t windowStart) {
    const int windowEnd = mark.rect.left + Reach(marks[windowStart]);
    int64_t nearest = kUnlinked;
    mark.linkDistance = kUnlinked;
    for (std::size_t i = windowStart; i < marks.size() && marks[i].rect.left <= windowEnd; ++i) {
        const PosMark& other = marks[i];
        if (other.kind == POSMARK_EXCLUDED || &other == &mark) continue;
        const int64_t squared = Squared(mark.centre.x - other.centre.x) + Squared(mark.centre.y - other.centre.y);
        // Two marks of 10 by 10 allow a square of 20 * 20 + 20 * 20 = 800, so their centres may be
        // up to 28 pixels apart.
        if (squared >= nearest || squared > Squared(mark.height + other.height) + Squared(mark.width + other.width))
            continue;
        nearest = squared;
        // A nearer neighbour cancels the link found so far even when it is not alike. The link
        // thus survives only if the nearest mark of all in the window is a similar one.
        mark.linkDistance = kUnlinked;
        if (!AreAlike(mark, other)) continue;
        mark.partner = static_cast<int>(i);
        mark.linkDistance = static_cast<int>(std::sqrt(squared));
    }
    // Without a link the partner is still index 0 from MarkOf, which exists, and the distance of
    // kUnlinked then excludes the mark.
    const PosMark& partner = marks[mark.partner];
    // Stricter than the limit in the loop: two marks of 10 by 10 may be 20 pixels apart. A mark
    // excluded here is no longer a neighbour for the marks after it, though earlier ones may
    // already be linked to it, so the order of the marks affects the result.
    if (mark.linkDistance > (partner.width + partner.height + mark.width + mark.height) / 2)
        mark.kind = POSMARK_EXCLUDED;
}

/// Taken downwards, so from 0 to a half turn.
double LinkAngle(POINT from, POINT to) {
    // A level link gives 0 when the partner is on the left and a half turn when it is on the
    // right, so one line of text can fill both ends of the range.
    return to.y > from.y ? std::atan2(to.y - from.y, to.x - from.x) : std::atan2(from.y - to.y, from.x - to.x);
}

template <class Belongs>
AngleGroup GroupOf(std::span<const PosMark> marks, Belongs belongs) {
    AngleGroup group;
    for (const PosMark& mark : marks)
        if (mark.linkAngle != kNoAngle && belongs(mark.linkAngle)) group.Add(mark.linkAngle, mark.weight);
    return group;
}

/// The boundary between an outer group and the middle one; `extreme` when the outer one is empty.
double BoundaryOf(const AngleGroup& outer, const AngleGroup& middle, double extreme) {
    if (outer.IsEmpty()) return extreme;
    // An outer mean of 0.2 and a middle mean of 1.0 put the boundary at 0.6.
    return middle.IsEmpty() ? outer.Mean() : (outer.Mean() + middle.Mean()) / 2;
}

/// The heaviest first. Ties are settled as written here, and decide the result.
std::array<AngleGroup, 3> ByWeight(const AngleGroup& low, const AngleGroup& middle, const AngleGroup& high) {
    if (middle.weight < low.weight) {
        if (low.weight < high.weight) return {high, low, middle};
        return middle.weight <= high.weight ? std::array{low, high, middle} : std::array{low, middle, high};
    }
    if (high.weight < low.weight) return {middle, low, high};
    return middle.weight <= high.weight ? std::array{high, middle, low} : std::array{middle, high, low};
}

std::array<AngleGroup, 3> ClusterAngles(std::span<const PosMark> marks, double mean) {
    ValueRange range;
    for (const PosMark& mark : marks)
        if (mark.linkAngle != kNoAngle) range.Add(mark.linkAngle);
    // Starts halfway between the mean and each extreme: angles from 0 to 3 with a mean of 1 give
    // 0.5 and 2.
    double lower = (mean + range.lowest) / 2, upper = (mean + range.highest) / 2;
    // Captures the boundaries by reference, so each call groups by their current values. The upper
    // boundary is therefore computed with the lower one already moved.
    const auto middleGroup = [&] {
        return GroupOf(marks, [&](double angle) { return lower <= angle && angle <= upper; });
    };

    AngleGroup low, middle, high;
    for (int round = 0; round < kClusteringRounds; ++round) {
        const double oldLower = lower, oldUpper = upper;
        low = GroupOf(marks, [&](double angle) { return angle < lower; });
        lower = BoundaryOf(low, middleGroup(), range.lowest);
        high = GroupOf(marks, [&](double angle) { return angle > upper; });
        middle = middleGroup();
        upper = BoundaryOf(high, middle, range.highest);
        // Exact comparison is right here: unchanged boundaries would give the same groups again.
        if (lower == oldLower && upper == oldUpper) break;
    }
    return ByWeight(low, middle, high);
}

bool Agree(const AngleGroup& first, const AngleGroup& second, double shift) {
    return std::abs(first.Mean() - (second.Mean() + shift)) < kGroupAgreement;
}

}  // namespace

std::vector<PosMark> CollectMarks(CImage& image) {
    std::vector<PosMark> marks;
    ForEachComponent(image, nullptr, [&](const RECT& box, POINT start, int boundaryLength) {
        if (HasCharacterSize(box)) marks.push_back(MarkOf(box, start, boundaryLength));
        return true;
    });
    QSortItems(marks, [](const PosMark& a, const PosMark& b) { return a.rect.left < b.rect.left ? -1 : 0; });
    return marks;
}

void LinkMarks(std::span<PosMark> marks) {
    // Only moves forward. Left edges never decrease, so a mark whose reach ends before this one
    // cannot reach a later one either.
    std::size_t windowStart = 0;
    for (PosMark& mark : marks) {
        mark.linkAngle = kNoAngle;
        if (mark.kind == POSMARK_EXCLUDED) continue;
        ThrowIfStopped();
        // This ends at the mark itself at the latest.
        while (marks[windowStart].rect.left + Reach(marks[windowStart]) <= mark.rect.left) ++windowStart;
        LinkToNearest(marks, mark, windowStart);
        if (mark.kind == POSMARK_LINKED) mark.linkAngle = LinkAngle(mark.centre, marks[mark.partner].centre);
    }
}

void DrawLinks(std::span<PosMark> marks) {
    for (PosMark& mark : marks) {
        if (mark.kind != POSMARK_LINKED) continue;
        // It ends beside the partner's centre, so that two marks that are linked to each other show two links.
        const PosMark& partner = marks[mark.partner];
        mark.linkSegment.p1 =
            POINT{(partner.rect.left + partner.centre.x) / 2, (partner.rect.top + partner.centre.y) / 2};
        mark.linkSegment.p2 = mark.centre;
    }
}

double DominantAngle3(std::span<const PosMark> marks) {
    const AngleGroup all = GroupOf(marks, [](double) { return true; });
    if (all.IsEmpty()) return 0;
    const auto [first, second, third] = ClusterAngles(marks, all.Mean());
    // Weights of 50 and 20 give 2.5, and the first group wins alone. An empty second group must
    // not get to the division.
    if (!second.IsEmpty() && 1.0 * first.weight / second.weight > kDominance) return first.Mean();

    // Level text has links near 0 and near a half turn, which are one direction.
    for (const double shift : {0.0, -kHalfTurn, kHalfTurn})
        if (!first.IsEmpty() && Agree(first, second, shift)) return JointMean(first, second, shift);
    // The two lighter groups may be one direction split at the half turn, and together outweigh
    // the first: 25 and 20 against 40. Means of 0.05 and 3.12 agree once the latter is shifted to
    // about -0.02.
    if (!second.IsEmpty() && first.weight <= second.weight + third.weight) {
        for (const double shift : {-kHalfTurn, kHalfTurn})
            if (Agree(second, third, shift)) return JointMean(second, third, shift);
    }
    return first.Mean();
}

}  // namespace tav
