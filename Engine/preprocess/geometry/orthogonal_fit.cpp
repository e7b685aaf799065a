// CLMSX: the fitted line is the principal axis of the points.
#include <cmath>

#include "preprocess/geometry/plane.h"

using tav::kGeometryPi;

namespace {

/// A variance below this share of the squared mean is rounding noise.
constexpr double kNoiseFloor = 1e-10;

}  // namespace

CLMSX::CLMSX() = default;
CLMSX::CLMSX(const CLMSX&) = default;
CLMSX& CLMSX::operator=(const CLMSX&) = default;
CLMSX::~CLMSX() = default;

void CLMSX::Init() {
    sxx = sx = sxy = sy = syy = 0;
    weight = gated = 0;
}

void CLMSX::Init(CTLine line, double halfWidth) {
    // This clears gated, so the gate has to be switched on after it.
    Init();
    gate = line;
    // With a unit normal the expression in Add() is the distance from the line, as the comparison
    // with the tolerance needs.
    gate.Normalize();
    tolerance = halfWidth;
    gated = 1;
}

void CLMSX::Init(double slope, double intercept, double halfWidth) { Init({-slope, 1, intercept}, halfWidth); }

int CLMSX::Add(double x, double y, int w) {
    if (gated && std::abs(gate.a * x + gate.b * y - gate.c) > tolerance) return 0;
    weight += w;
    sxx += w * x * x;
    syy += w * y * y;
    sxy += w * x * y;
    sx += w * x;
    sy += w * y;
    return 1;
}

int CLMSX::Add(int x, int y, int w) { return Add(CTPoint(x, y), w); }
int CLMSX::Add(CTPoint point, int w) { return Add(point.x, point.y, w); }
// Removing is adding with the opposite weight. The gate applies here too, so a point that it kept
// out is not subtracted either.
int CLMSX::Sub(double x, double y, int w) { return Add(x, y, -w); }
int CLMSX::Sub(int x, int y, int w) { return Add(x, y, -w); }
int CLMSX::Sub(CTPoint point, int w) { return Add(point, -w); }

int CLMSX::Calc(CTLine& line, double& angle) const {
    angle = 0;
    // What the caller is left with when the fit fails: the level line through the mean y.
    line = {0, 1, weight == 0 ? 0 : sy / weight};
    if (weight < 2) return 0;
    const double vxx = sxx - sx * sx / weight, vyy = syy - sy * sy / weight, vxy = sxy - sx * sy / weight;
    // With weight 10 and a mean x of 1000, vxx has to exceed 0.001 to count as spread.
    const bool spreads = sx * sx * kNoiseFloor / weight < vxx || sy * sy * kNoiseFloor / weight < vyy;
    if (!spreads) return 0;

    double twiceAngle = vxx == vyy ? kGeometryPi / 2 : std::atan(2 * vxy / (vxx - vyy));
    // The arctangent finds an axis, but not which of the two. For an upright line with vxx = 0,
    // vyy = 8 and vxy = 0 it gives 0; the comparison 0 < 8 holds, and adding pi to the doubled
    // angle turns the axis by 90 degrees.
    const bool isMinorAxis = 2 * vxy * std::sin(twiceAngle) < (vyy - vxx) * std::cos(twiceAngle);
    if (isMinorAxis) twiceAngle += kGeometryPi;
    angle = twiceAngle / 2;
    const double cosine = std::cos(angle), sine = std::sin(angle);
    line = {-sine, cosine, (cosine * sy - sine * sx) / weight};
    return 1;
}

int CLMSX::Calc(CTLine& line) const {
    double angle;
    return Calc(line, angle);
}

int CLMSX::Calc(double& slope, double& intercept) const {
    CTLine line;
    Calc(line);
    if (line.b == 0) return 0;
    slope = -line.a / line.b;
    intercept = line.c / line.b;
    return 1;
}

double CLMSX::Dispersion() const {
    CTLine line;
    if (!Calc(line)) return 0;
    const auto [a, b, c] = line;
    // The weighted squares of a * x + b * y - c, expanded so that the stored sums suffice.
    return (a * a * sxx + 2 * a * b * sxy + b * b * syy - 2 * a * c * sx - 2 * b * c * sy + c * c * weight) / weight;
}
