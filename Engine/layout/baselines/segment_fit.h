// Straight lines y = slope x + intercept, fitted to points or to pieces of a curve.
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <tav/baselines.hpp>
#include <tav/least_squares.hpp>

namespace tav {

constexpr BaselineSide kBaselineSides[] = {BL_TOP, BL_BASE};

struct SlopedLine {
    double slope = 0;
    double intercept = 0;

    double At(double x) const { return slope * x + intercept; }
    double DistanceInY(const CTPoint& point) const { return std::abs(At(point.x) - point.y); }
};

constexpr CTPoint LeftEnd(const BLSEGMENT& s) { return {s.x1, s.y1}; }
constexpr CTPoint Midpoint(const BLSEGMENT& s) { return {(s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2}; }
constexpr double Slope(const BLSEGMENT& s) { return (s.y2 - s.y1) / (s.x2 - s.x1); }
constexpr double HeightAt(const BLSEGMENT& s, double x) { return s.y1 + (x - s.x1) * Slope(s); }

/// A least-squares line through points.
class PointFit {
public:
    void Add(const CTPoint& point) { sums_.Add(point.x, point.y); }
    void Remove(const CTPoint& point) { sums_.Sub(point.x, point.y); }
    int Count() const { return sums_.Count(); }

    /// Nothing while the points do not spread in x.
    std::optional<SlopedLine> Solve() const;
    /// The line y = 0 in that case.
    SlopedLine Line() const { return Solve().value_or(SlopedLine()); }

private:
    CLMS sums_;
};

/// The least-squares line through all points of the pieces, from x = `from` to x = `to`.
std::optional<BLSEGMENT> FitPieces(std::span<const BLSEGMENT> pieces, double from, double to);

}  // namespace tav
