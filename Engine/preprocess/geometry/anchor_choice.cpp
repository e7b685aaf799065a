// Fitting a list of anchors: by least squares where that works, and otherwise exactly to the best few of them.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <tav/transform.hpp>
#include <tuple>

#include "platform/trace.h"
#include "preprocess/geometry/anchor_spread.h"
#include "preprocess/geometry/plane.h"

using namespace tav;

namespace {

constexpr int kMaxPairs = 32;
constexpr int kPerspectiveMode = 4;
/// Where the misses of a fit sum to the score of a failed fit or more, each counts at most this much. Their sum, times
/// the largest penalty of 4, then stays below that score, so that a fit that misses some pairs beyond all bounds
/// still beats one that fails.
constexpr double kWorstMiss = kLargestDouble / (8 * kMaxPairs);
/// Object points that are nearer to each other than this share of the widest spread count as one.
constexpr double kNearDuplicate = 0.01;

using Subset = std::array<int32_t, CTransform::kMaxAnchors>;

CTPoint AsPoint(const CTPoint& point) { return point; }
CTPoint AsPoint(const POINT& point) { return CTPoint(point.x, point.y); }

void TracePair(const CTPoint& xy, const CTPoint& uv) {
    Trace("xy0(%d,%G,%G),uv0(%d,%G,%G)\n", xy.infinite, xy.x, xy.y, uv.infinite, uv.x, uv.y);
}
void TracePair(const POINT& xy, const POINT& uv) {
    Trace("xy0(%d,%d,%d),uv0(%d,%d,%d)\n", 0, xy.x, xy.y, 0, uv.x, uv.y);
}

/// The pairs of a caller's list that take part.
struct PairList {
    template <class Point>
    PairList(int n, const Point* objectPoints, const Point* imagePoints) : count(std::min(n, kMaxPairs)) {
        Trace("CTransform::SetAnchorCoords\n");
        for (int i = 0; i < n; ++i) TracePair(objectPoints[i], imagePoints[i]);
        for (int i = 0; i < count; ++i) {
            xy[i] = AsPoint(objectPoints[i]);
            uv[i] = AsPoint(imagePoints[i]);
        }
    }

    int count;
    CTPoint xy[kMaxPairs];
    CTPoint uv[kMaxPairs];
};

void TakeAnchors(CTransform& transform, std::span<const int32_t> indexes, const CTPoint* xy, const CTPoint* uv) {
    for (std::size_t slot = 0; slot < indexes.size(); ++slot) {
        transform.anchorIndex[slot] = indexes[slot];
        transform.xyAnchor[slot] = xy[indexes[slot]];
        transform.uvAnchor[slot] = uv[indexes[slot]];
    }
}

/// Orders four pairs so that those which are spread well enough come first, and gives their number.
int ChooseOfFour(const CTPoint* xy, Subset& subset) {
    const auto point = [&](int slot) { return xy[subset[slot]]; };
    const double spreadWithout[] = {
        ShapeMeasure(point(1), point(2), point(3)), ShapeMeasure(point(0), point(2), point(3)),
        ShapeMeasure(point(0), point(1), point(3)), ShapeMeasure(point(0), point(1), point(2))};
    if (std::ranges::min(spreadWithout) > kWellSpread) return 4;
    if (const double* best = std::ranges::max_element(spreadWithout); *best > kWellSpread) {
        std::swap(subset[best - spreadWithout], subset[3]);
        return 3;
    }

    double widest = 0;
    int first = 0, second = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            const double distance = Distance(point(i), point(j));
            if (distance > widest) std::tie(widest, first, second) = std::tuple(distance, i, j);
        }
    }
    std::swap(subset[0], subset[first]);
    std::swap(subset[1], subset[second]);
    return 2;
}

/// Measures how far a fit misses the better half of a list of pairs.
class FitJudge {
public:
    FitJudge(int n, const CTPoint* xy, const CTPoint* uv) : count_(n), xy_(xy), uv_(uv) {
        CTPoint finite[kMaxPairs];
        int finiteCount = 0;
        for (int i = 0; i < n; ++i)
            if (!xy[i].infinite && !uv[i].infinite) finite[finiteCount++] = uv[i];
        if (finiteCount == 0) return;
        for (const CTPoint& point : std::span(finite, finiteCount)) centroid_ = Moved(centroid_, {point.x, point.y});
        centroid_.Init(centroid_.x / finiteCount, centroid_.y / finiteCount);
        for (const CTPoint& point : std::span(finite, finiteCount)) radius_ += Distance(point, centroid_);
        radius_ /= finiteCount;
    }

    /// The misses times the penalty of a fit on fewer anchors.
    double Score(const CTransform& fit, int penalty) const {
        const int summed = (count_ + 4) / 2 + 1;
        double misses[kMaxPairs], bounded[kMaxPairs];
        for (int i = 0; i < count_; ++i) {
            const CTPoint image = ToImage(fit, xy_[i]);
            misses[i] = bounded[i] = Distance(uv_[i], image);
            // The further off a vanishing point lies, the less the page feels a miss of it. Where the fit keeps it at
            // infinity, miss and distance are both the largest double, and the miss times the spread overflows,
            // although the miss counts as the spread of the page.
            if (xy_[i].infinite) {
                const double distance = Distance(centroid_, image), scaled = misses[i] * radius_;
                misses[i] = scaled / distance;
                bounded[i] = std::isfinite(scaled) ? misses[i] : bounded[i] / distance * radius_;
            }
            if (!(bounded[i] <= kWorstMiss)) bounded[i] = kWorstMiss;  // also 0 / 0, a hit on the centroid
        }
        // Elsewhere the misses count as they are: bounded, they would tie fits that miss by more than the bound, and
        // taken in another order, they would round otherwise.
        const double score = penalty * SumOfSmallest(std::span(misses, count_), summed);
        return score < kLargestDouble ? score : penalty * SumOfSmallest(std::span(bounded, count_), summed);
    }

private:
    int count_;
    const CTPoint* xy_;
    const CTPoint* uv_;
    CTPoint centroid_;
    double radius_ = 0;
};

/// The position of the later of the two closest points, if they are near duplicates; otherwise -1.
int FindNearDuplicate(const CTPoint* xy, std::span<const int32_t> indexes) {
    double closest = kLargestDouble, widest = 0;
    int later = -1;
    for (int i = 0; i < std::ssize(indexes); ++i) {
        for (int j = i + 1; j < std::ssize(indexes); ++j) {
            if (xy[indexes[i]].infinite || xy[indexes[j]].infinite) continue;
            const double distance = Distance(xy[indexes[i]], xy[indexes[j]]);
            if (distance < closest) std::tie(closest, later) = std::tuple(distance, j);
            widest = std::max(widest, distance);
        }
    }
    return widest * kNearDuplicate > closest ? later : -1;
}

}  // namespace

int CTransform::SetAnchorCoords(int mode, int n, const CTPoint* xy, const CTPoint* uv) {
    const PairList pairs(n, xy, uv);
    return FitPairs(mode, pairs.count, pairs.xy, pairs.uv);
}

int CTransform::SetAnchorCoords(int mode, int n, const POINT* xy, const POINT* uv) {
    const PairList pairs(n, xy, uv);
    return FitPairs(mode, pairs.count, pairs.xy, pairs.uv);
}

int CTransform::SetAnchorCoords(int n, const CTPoint* xy, const CTPoint* uv) {
    return SetAnchorCoords(kPerspectiveMode, n, xy, uv);
}

int CTransform::SetAnchorCoords(int n, const POINT* xy, const POINT* uv) {
    return SetAnchorCoords(kPerspectiveMode, n, xy, uv);
}

int CTransform::FitPairs(int mode, int n, const CTPoint* xy, const CTPoint* uv) {
    if (n < 0) return 0;
    if (n == 0) return SetAnchorCoords();
    if (SetAnchorCoordsM(xy, uv, n, mode)) return 1;
    // Of the least-squares fits, this one alone takes points at infinity.
    if (n > kMaxAnchors && SetAnchorCoordsM4(xy, uv, n)) return 1;

    anchorCount = Choose(n, xy, uv);
    Trace("CTransform::Choose\n");
    for (int i = 0; i < anchorCount; ++i) TracePair(xyAnchor[i], uvAnchor[i]);
    return SetAnchorCoords();
}

int CTransform::Choose(int n, const CTPoint* xy, const CTPoint* uv) {
    if (n < kMaxAnchors) return Choose0(n, xy, uv);
    n = std::min(n, kMaxPairs);
    anchorIndex = {0, 1, 2, 3};
    int order[kMaxPairs];
    std::iota(order, order + n, 0);
    for (int i = 0, directions = 0; i < n; ++i)
        if (xy[order[i]].infinite) std::swap(order[i], order[directions++]);

    const FitJudge judge(n, xy, uv);
    double bestScore = kLargestDouble;
    Subset best = {};
    int bestCount = 0;
    const auto consider = [&](Subset subset) {
        CTransform trial;
        const int usable = trial.anchorCount = ChooseOfFour(xy, subset);
        TakeAnchors(trial, subset, xy, uv);
        if (!trial.SetAnchorCoords()) return;
        const double score = judge.Score(trial, 1 << (kMaxAnchors - usable));
        if (score < bestScore) std::tie(bestScore, best, bestCount) = std::tuple(score, subset, usable);
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                for (int l = k + 1; l < n; ++l) consider({order[i], order[j], order[k], order[l]});

    if (bestCount > 0) TakeAnchors(*this, best, xy, uv);
    return bestCount;
}

int CTransform::Choose0(int n, const CTPoint* xy, const CTPoint* uv) {
    Subset active = {0, 1, 2, 3};
    n = std::clamp(n, 0, kMaxAnchors);
    for (int duplicate; (duplicate = FindNearDuplicate(xy, std::span(active).first(n))) >= 0; --n)
        std::shift_left(active.begin() + duplicate, active.end(), 1);
    const int usable = Choose1(n, xy, uv, active.data());
    TakeAnchors(*this, std::span(active).first(usable), xy, uv);
    return usable;
}

int CTransform::Choose1(int n, const CTPoint* xy, const CTPoint*, int* indexes) {
    if (n < 3) return n;
    if (ShapeMeasure(xy[indexes[0]], xy[indexes[1]], xy[indexes[2]]) >= kWellSpread) return 3;

    double widest = 0;
    int first = 0, second = 1;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const CTPoint &a = xy[indexes[i]], &b = xy[indexes[j]];
            if (a.infinite || b.infinite) {
                std::tie(widest, first, second) = std::tuple(1.0, i, j);
                break;
            }
            if (Distance(a, b) > widest) std::tie(widest, first, second) = std::tuple(Distance(a, b), i, j);
        }
    }
    std::swap(indexes[0], indexes[first]);
    std::swap(indexes[1], indexes[second]);
    return widest == 0 ? 1 : 2;
}
