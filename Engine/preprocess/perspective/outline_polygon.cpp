/*
 * Turns a chain code into a closed polygon of few corners. The chain first becomes one side per
 * code, and the same simplification then runs twice, with the looser tolerance before the tighter
 * one. Each pass flattens one-pixel jitter, finds a corner to start from, walks round once and
 * opens a new side wherever a step no longer fits the directions since the last corner. A side's
 * end has to stay the start of the next, so the steps are worked out anew from the corners that
 * remain.
 */
#include "preprocess/perspective/outline_polygon.h"

#include <cstdlib>

#include "preprocess/raster/chain_codes.h"

namespace tav {
namespace {

using Polygon = std::vector<PolygonSide>;

/// The largest turns within one side, as 16 times their squared sine: 45 and 30 degrees.
constexpr double kCoarseTolerance = 8;
constexpr double kFineTolerance = 4;

double Dot(POINT u, POINT v) { return 1.0 * u.x * v.x + 1.0 * u.y * v.y; }
double Turn(POINT u, POINT v) { return 1.0 * u.x * v.y - 1.0 * u.y * v.x; }
bool IsZero(POINT u) { return u.x == 0 && u.y == 0; }

// The squared cross product is the product of the squared lengths and the squared sine, so neither
// roots nor angles are needed. For (1, 0) and (1, 1) it compares 16 with 16 at the coarse
// tolerance, which passes, and 16 with 8 at the fine one, which does not. The sine cannot tell a
// turn from its supplement, so callers first rule out negative dot products.
bool TurnsTooFar(POINT u, POINT v, double tolerance) {
    return 16 * Turn(u, v) * Turn(u, v) > tolerance * Dot(u, u) * Dot(v, v);
}

/// Each step is the sum of the four around it, which smooths the outline and enlarges it at once.
Polygon ChainVertices(std::span<const BYTE> chain, POINT start) {
    const std::size_t count = chain.size();
    Polygon polygon(count);
    POINT position = {kBlockScale * start.x, kBlockScale * start.y};
    for (std::size_t i = 0; i < count; ++i) {
        polygon[i].start = position;
        // The window covers the codes from i - 2 to i + 1. Adding twice the count keeps the index
        // from falling below zero even for a chain of one code.
        for (int offset = -kBlockScale / 2; offset < kBlockScale / 2; ++offset) {
            const POINT step = kChainSteps[chain[(i + 2 * count + offset) % count]];
            polygon[i].step.x += step.x;
            polygon[i].step.y += step.y;
        }
        position = polygon[i].End();
    }
    return polygon;
}

/// Flattens a step of one pixel that the next one takes back.
bool RemoveJitter(PolygonSide& side, PolygonSide& next, LONG POINT::*axis) {
    const int step = side.step.*axis;
    if (std::abs(step) != 1 || next.step.*axis != -step) return false;
    // The start moves back as far as the step did, so the sides still join and the next one ends
    // where it did: 10 to 11 to 10 becomes 10 throughout.
    next.start.*axis -= step;
    side.step.*axis = next.step.*axis = 0;
    return true;
}

std::size_t FirstCorner(const Polygon& polygon, double tolerance) {
    for (std::size_t i = 1; i < polygon.size(); ++i) {
        const POINT before = polygon[i - 1].step, after = polygon[i].step;
        if (IsZero(before) || Dot(before, after) < 0 || TurnsTooFar(before, after, tolerance)) return i;
    }
    return polygon.size() - 1;
}

/// The two outermost directions of the steps since the last corner.
class Cone {
public:
    explicit Cone(POINT step) : leftmost_(step), rightmost_(step) {}

    /// Widens the cone for the step; false when that opens it too far.
    bool Admit(POINT step, double tolerance) {
        // A cone that began with a zero step admits nothing, so the step after it becomes a
        // corner.
        if ((IsZero(leftmost_) && IsZero(rightmost_)) || Dot(leftmost_, step) < 0 || Dot(rightmost_, step) < 0)
            return false;
        if (Turn(leftmost_, step) < 0) {
            leftmost_ = step;
        } else if (Turn(rightmost_, step) > 0) {
            rightmost_ = step;
        } else {
            return true;
        }
        return !TurnsTooFar(leftmost_, rightmost_, tolerance);
    }

private:
    POINT leftmost_;
    POINT rightmost_;
};

Polygon SimplifyPolygon(Polygon polygon, double tolerance) {
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        PolygonSide& next = polygon[(i + 1) % count];
        if (!RemoveJitter(polygon[i], next, &POINT::x)) RemoveJitter(polygon[i], next, &POINT::y);
    }

    // Starting at a corner keeps a straight stretch that runs across index 0 from being split
    // there.
    const std::size_t first = FirstCorner(polygon, tolerance);
    std::vector<bool> isCorner(count);
    isCorner[first] = true;
    Cone cone(polygon[first].step);
    for (std::size_t i = (first + 1) % count; i != first; i = (i + 1) % count) {
        if (cone.Admit(polygon[i].step, tolerance)) continue;
        isCorner[i] = true;
        cone = Cone(polygon[i].step);
    }

    Polygon corners;
    for (std::size_t i = 0; i < count; ++i)
        if (isCorner[i]) corners.push_back(polygon[i]);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const POINT from = corners[i].start, to = corners[(i + 1) % corners.size()].start;
        corners[i].step = {to.x - from.x, to.y - from.y};
    }
    return corners;
}

}  // namespace

Polygon OutlinePolygon(std::span<const BYTE> chain, POINT start) {
    return SimplifyPolygon(SimplifyPolygon(ChainVertices(chain, start), kCoarseTolerance), kFineTolerance);
}

}  // namespace tav
