/*
 * Judges point sets by the triangles in them: one that is too flat cannot carry a fit, and a
 * single shape measure decides that for the triangle and the quadrilateral tests alike. The rank
 * tries the richest model first and falls back to those that need fewer points. The residual score
 * is independent of this and lets a caller compare trial fits. Nothing is kept between calls.
 */
#include "preprocess/geometry/anchor_spread.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "preprocess/geometry/plane.h"

namespace tav {
namespace {

bool IsWellSpread(const CTPoint& a, const CTPoint& b, const CTPoint& c) { return ShapeMeasure(a, b, c) >= kWellSpread; }

/// Whether `accept(a, b, c, laterPoints)` holds for some well spread triangle.
template <class Accept>
bool AnyGoodTriangle(std::span<const CTPoint> p, Accept accept) {
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size(); ++j)
            for (std::size_t k = j + 1; k < p.size(); ++k)
                if (IsWellSpread(p[i], p[j], p[k]) && accept(p[i], p[j], p[k], p.subspan(k + 1))) return true;
    return false;
}

}  // namespace

double ShapeMeasure(CTPoint a, CTPoint b, CTPoint c) {
    // Points at infinity move to the front, so the tests below need to look only at b and then at
    // a.
    if (!a.infinite && (b.infinite || c.infinite)) std::swap(a, b.infinite ? b : c);
    if (!b.infinite && c.infinite) std::swap(b, c);
    if (b.infinite) return kLargestDouble;

    const CTVector ba = PointDifference(a, b), bc = PointDifference(c, b);
    if (a.infinite) return std::abs(Cross(Normalized(ba), Normalized(bc)));
    // Scaling before multiplying keeps large coordinates from overflowing. The corners (0, 0), (4,
    // 0) and (0, 3) give 12 / 25 = 0.48.
    const double longest = std::max({Length(ba), Length(bc), Length(PointDifference(a, c))});
    if (longest == 0) return 0;
    return std::abs(Cross({ba.x / longest, ba.y / longest}, {bc.x / longest, bc.y / longest}));
}

bool HasGoodQuadrilateral(std::span<const CTPoint> points) {
    return AnyGoodTriangle(points, [](const CTPoint& a, const CTPoint& b, const CTPoint& c, auto later) {
        return std::ranges::any_of(later, [&](const CTPoint& d) {
            return IsWellSpread(a, b, d) && IsWellSpread(a, c, d) && IsWellSpread(b, c, d);
        });
    });
}

int AnchorRank(std::span<const CTPoint> points) {
    if (std::ranges::any_of(points, &CTPoint::infinite)) return 0;
    if (HasGoodQuadrilateral(points)) return 4;
    if (AnyGoodTriangle(points, [](const auto&...) { return true; })) return 3;
    // Points on one line end here, so five of them give 2.
    return std::min<int>(points.size(), 2);
}

double SumOfSmallest(std::span<double> residuals, std::size_t count) {
    // NaN would break the ordering that the sort relies on; as infinity it goes last.
    std::ranges::replace_if(
        residuals, [](double residual) { return std::isnan(residual); }, HUGE_VAL);
    std::ranges::sort(residuals);
    return std::accumulate(residuals.begin(), residuals.begin() + std::min(count, residuals.size()), 0.0);
}

}  // namespace tav
