// The constructions and measures on the values of <tav/geometry.hpp> that are not exported.
#pragma once

#include <limits>
#include <tav/transform.hpp>

namespace tav {

/// The perspective code takes pi to these digits, and its results depend on that.
constexpr double kGeometryPi = 3.14159265359;
constexpr double kRadiansPerDegree = kGeometryPi * (1.0 / 180);
/// Half the angle of view of the lens that pictures are assumed to be taken with.
constexpr double kLensHalfAngle = 14.3 * kRadiansPerDegree;

/// What Distance() gives for a point at infinity.
constexpr double kLargestDouble = std::numeric_limits<double>::max();

/// Towards zero, and limited to what an int can hold, since points near a horizon map beyond all bounds.
constexpr int TruncatedToInt(double value) {
    return value >= INT32_MAX ? INT32_MAX : value > INT32_MIN ? static_cast<int>(value) : INT32_MIN;
}

constexpr CTPoint PointAtInfinity(double dx, double dy) {
    CTPoint point(dx, dy);
    point.infinite = 1;
    return point;
}

/// `factor` steps from a point. One at infinity stays where it is.
constexpr CTPoint Moved(const CTPoint& point, const CTVector& step, double factor = 1) {
    return point.infinite ? point : CTPoint(point.x + factor * step.x, point.y + factor * step.y);
}

inline CTPoint ToImage(const CTransform& transform, const CTPoint& point) {
    CTPoint mapped;
    transform.XY2UV(&point, &mapped);
    return mapped;
}

inline CTPoint ToObject(const CTransform& transform, const CTPoint& point) {
    CTPoint mapped;
    transform.UV2XY(&point, &mapped);
    return mapped;
}

inline CTransform Rotation(double cosine, double sine, CTPoint centre) {
    CTransform rotation;
    rotation.Rot2D(cosine, sine, centre);
    return rotation;
}

constexpr double Det2(double a, double b, double c, double d) { return a * d - b * c; }
constexpr double Cross(const CTVector& u, const CTVector& v) { return Det2(u.x, u.y, v.x, v.y); }
double Length(const CTVector& vector);
CTVector Normalized(CTVector vector);

constexpr CTSection Section(const CTPoint& p, const CTPoint& q) { return {p, q}; }
CTLine SectionLine(const CTSection& section);
/// The line through a point along a direction. A point at infinity gives the line from the origin towards it.
CTLine DirectionLine(const CTVector& direction, const CTPoint& point);

/// From `q` to `p`; when either lies at infinity, its direction.
CTVector PointDifference(const CTPoint& p, const CTPoint& q);
/// Positive on the side that the line's normal points to; 0 for a line without one.
double SignedDistance(const CTPoint& point, const CTLine& line);
/// The rotation that turns direction `from` into direction `to`.
void RotationBetween(CTVector from, CTVector to, double* cosine, double* sine);

/// Solves matrix * x = rhs for an n by n matrix that is stored row by row. 0 when it is singular, or without memory.
int SolveLinear(int n, const double* matrix, const double* rhs, double* x);

}  // namespace tav
