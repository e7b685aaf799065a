// What the searches for the text lines and for the column edges share: angles that may be missing, and the point in
// which a family of nearly parallel lines meets.
#pragma once

#include <cmath>
#include <span>

#include "preprocess/geometry/plane.h"

namespace tav {

constexpr double kHalfTurn = kGeometryPi;
constexpr double kQuarterTurn = kGeometryPi / 2;
constexpr double kEighthTurn = kGeometryPi / 4;
constexpr double kNoAngle = kLargestDouble;

/// The largest dispersion of lines that count as meeting in one point.
constexpr double kMaxPencilDispersion = 0.07;

/// The same undirected line, at an angle of at most a quarter turn.
constexpr double Folded(double angle) { return angle > kQuarterTurn ? angle - kHalfTurn : angle; }

struct AngleGroup {
    void Add(double angle, int angleWeight) {
        weight += angleWeight;
        sum += angle * angleWeight;
    }
    bool IsEmpty() const { return weight == 0; }
    double Mean() const { return IsEmpty() ? 0 : sum / weight; }

    int weight = 0;
    double sum = 0;
};

/// The mean of both groups, after `shift` is added to the angles of the second.
inline double JointMean(const AngleGroup& first, const AngleGroup& second, double shift) {
    return (first.weight * first.Mean() + second.weight * (second.Mean() + shift)) / (first.weight + second.weight);
}

/// Takes their angle from the items that stray from `direction`, which becomes the mean of the others. False when none
/// is left.
template <class Item>
bool ClipAngles(std::span<Item> items, double Item::*angleOf, double tolerance, double& direction) {
    const double low = direction - tolerance, high = direction + tolerance;
    const bool wraps = low < 0 || high > kHalfTurn;
    const auto survives = [&](double angle) {
        if (low < 0) return angle <= high || angle >= low + kHalfTurn;
        if (high > kHalfTurn) return angle <= high - kHalfTurn || angle >= low;
        return low <= angle && angle <= high;
    };

    AngleGroup survivors;
    for (Item& item : items) {
        double& angle = item.*angleOf;
        if (angle == kNoAngle || !survives(angle)) {
            angle = kNoAngle;
            continue;
        }
        if (wraps) angle = Folded(angle);
        survivors.Add(angle, 1);
    }
    if (!survivors.IsEmpty()) direction = Folded(survivors.Mean());
    return !survivors.IsEmpty();
}

/// Lines that run about along one direction. Each is a sample: the offset at which it crosses the perpendicular through
/// the centre, and its slope against the direction. The samples of lines that meet in one point lie on a straight line.
struct Pencil {
    /// Angles count from the horizontal, downwards.
    static Pencil OfRows(CTPoint centre, double angle) {
        const double sine = std::sin(angle), cosine = std::cos(angle);
        return {centre, angle, {cosine, sine}, {-sine, cosine}, DirectionLine({std::tan(angle), -1}, centre)};
    }
    /// Angles count from the downward vertical, to the right.
    static Pencil OfColumns(CTPoint centre, double angle) {
        const double sine = std::sin(angle), cosine = std::cos(angle);
        return {centre, angle, {sine, cosine}, {cosine, -sine}, DirectionLine({-1, std::tan(angle)}, centre)};
    }

    CTPoint Sample(const CTLine& line, double lineAngle) const {
        const CTPoint crossing = Intersection(crossLine, line);
        return {(crossing.x - centre.x) * across.x + (crossing.y - centre.y) * across.y, std::tan(lineAngle - angle)};
    }

    /// From the line through the samples, which is not level.
    CTPoint VanishingPoint(double slope, double intercept) const {
        return Moved(Moved(centre, along, -1 / slope), across, -intercept / slope);
    }

    /// For lines that are too close together to show where they meet: their direction at `offset`.
    CTPoint DirectionAt(double offset, double slope, double intercept) const {
        const double lean = slope * offset + intercept;
        return PointAtInfinity(along.x + lean * across.x, along.y + lean * across.y);
    }

    CTPoint centre;
    double angle;
    CTVector along;
    CTVector across;
    CTLine crossLine;
};

/// The extent of the values seen so far.
struct ValueRange {
    void Add(double value) {
        lowest = std::fmin(lowest, value);
        highest = std::fmax(highest, value);
    }
    double Span() const { return highest - lowest; }

    double lowest = kLargestDouble;
    double highest = -kLargestDouble;
};

}  // namespace tav
