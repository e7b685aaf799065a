// How well a set of anchors is spread, and how well a fit suits them.
#pragma once

#include <span>
#include <tav/geometry.hpp>

namespace tav {

/// Three points with a lower ShapeMeasure() are too near to one line to carry a fit.
constexpr double kWellSpread = 0.1;

/// Twice the area of the triangle over the square of its longest side. With one point at infinity it is the sine of
/// the angle between that direction and the other two, and with more the largest double.
double ShapeMeasure(CTPoint a, CTPoint b, CTPoint c);

/// Whether some four of the points are well spread in all their triangles.
bool HasGoodQuadrilateral(std::span<const CTPoint> points);

/// The number of pairs, up to 4, that determine the richest model which the points can carry. 0 with a direction.
int AnchorRank(std::span<const CTPoint> points);

/// A score that outliers cannot spoil. Reorders the residuals.
double SumOfSmallest(std::span<double> residuals, std::size_t count);

}  // namespace tav
