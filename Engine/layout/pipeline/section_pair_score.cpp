#include "layout/pipeline/section_pair_score.h"

#include <algorithm>
#include <utility>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

// All scores are percentages.
constexpr int kExactEndScore = 500;
constexpr int kLeastAlignment = 20;
constexpr int kMostShapeFactor = 300;
/// Against the alignment, which is the weight of the less table-like of the two shapes.
constexpr int kBetterShapeWeight = 30;
constexpr int kScoreOfEqualWidths = 25;
constexpr int kMostPairScore = 8192;

int DecompBandDistance(int value, int low, int high) { return value < low ? low - value : std::max(0, value - high); }

/// How the two sections end at the top, or at the bottom.
struct PairEnd {
    int score;
    int common;     ///< the row from which both have begun
    int freeLimit;  ///< where the free space beyond the shorter one ends
};

/// The longer section should have a member that ends where the shorter section does, or in the free space beyond.
PairEnd MatchEnds(const Pipeline& pipe, const Region& a, const Region& b, Side side) {
    const int outward = side == Side::Below ? 1 : -1;
    const auto endOf = [&](const Region& r) -> int { return FacingDown(r.rect, side).bottom; };
    const Region& shorter = endOf(a) < endOf(b) ? a : b;
    const Region& longer = &shorter == &a ? b : a;
    const Region* beyond = pipe.SeparatorNeighbour(shorter, side);
    const int end = endOf(shorter);
    const int limit = beyond ? FacingDown(beyond->rect, side).top : side == Side::Below ? pipe.pageHeight : 0;

    std::pair least{kFarAway, kFarAway};
    int memberEnd = end;
    for (const Region* member : MembersOf(pipe, longer)) {
        const std::pair distances{DecompBandDistance(endOf(*member), end, limit), AbsDiff(endOf(*member), end)};
        if (distances >= least) continue;
        least = distances;
        memberEnd = endOf(*member);
    }
    const int distance = (least.first + least.second) / 2;
    const int score = distance > pipe.inch / 50 ? 10 * pipe.inch / distance : kExactEndScore;
    return {score, outward * std::min(end, memberEnd), outward * limit};
}

/// 100 for a section one inch wide and three high.
int64_t ShapeScore(int width, int height, int inch) {
    const int64_t narrowness = std::min(kMostShapeFactor, 100 * inch / width);
    return narrowness * std::min(kMostShapeFactor, 33 * height / width) / 100;
}

/// From 25, when the sections meet at a gutter of the page, to 250.
int ColumnEdgeFactor(const Pipeline& pipe, const RECT& left, const RECT& right) {
    if (!pipe.HasColumns()) return 100;
    int distance = pipe.inch / 2;
    for (const ColumnSet& set : pipe.columnSets) {
        if (!Overlaps(set.rect, left)) continue;
        for (std::size_t i = 1; i < set.columns.size(); ++i) {
            distance = std::min({distance, AbsDiff(left.right, set.columns[i - 1].rect.right),
                                 AbsDiff(right.left, set.columns[i].rect.left)});
        }
    }
    return std::max(distance, pipe.inch / 20) * 100 / (pipe.inch / 5);
}

bool HasColumnText(const Pipeline& pipe, const Region& section) {
    return std::ranges::any_of(MembersOf(pipe, section), [](const Region* r) { return IsColumnText(*r); });
}

}  // namespace

int SectionPairScore(const Pipeline& pipe, Region& left, const Region& right) {
    if (IsEmpty(left.rect) || IsEmpty(right.rect) || HasColumnText(pipe, left) || HasColumnText(pipe, right)) return 0;
    const PairEnd top = MatchEnds(pipe, left, right, Side::Above);
    const PairEnd bottom = MatchEnds(pipe, left, right, Side::Below);
    const int alignment = top.score * bottom.score / 100;
    if (alignment < kLeastAlignment) return 0;
    left.saved.top = top.freeLimit;
    left.saved.bottom = bottom.freeLimit;

    const int leftWidth = Width(left.rect);
    const int rightWidth = Width(right.rect);
    const int height = bottom.common - top.common;
    const auto [worse, better] =
        std::minmax({ShapeScore(leftWidth, height, pipe.inch), ShapeScore(rightWidth, height, pipe.inch)});
    const int64_t shape = (alignment * worse + kBetterShapeWeight * better) / (alignment + kBetterShapeWeight);
    const int inequality =
        std::min(kMostShapeFactor, AbsDiff(leftWidth, rightWidth) * 400 / std::max(leftWidth, rightWidth));
    const int64_t score = std::min<int64_t>(kMostPairScore, shape * (inequality + kScoreOfEqualWidths) * 4 / 100);
    return static_cast<int>(score * ColumnEdgeFactor(pipe, left.rect, right.rect) / 100);
}

}  // namespace tav::pipeline
