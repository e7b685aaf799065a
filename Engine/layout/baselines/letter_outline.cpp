#include "layout/baselines/letter_outline.h"

#include <algorithm>
#include <limits>

#include "preprocess/geometry/plane.h"
#include "preprocess/raster/boundary_walk.h"

namespace tav {
namespace {

constexpr double kNowhere = std::numeric_limits<double>::max();
constexpr double kBandShare = 0.1;
constexpr double kShortestFlatEdge = 0.1;
constexpr double kSteepestFlatEdge = 0.3;

/// Positive when the way from `a` over `b` to `c` turns clockwise.
double Turn(const CTPoint& a, const CTPoint& b, const CTPoint& c) {
    return Det2(b.x - a.x, b.y - a.y, c.x - b.x, c.y - b.y);
}

/// The index of the first of the corners that lie furthest in a direction.
std::size_t Extreme(const Outline& outline, CTVector direction) {
    const auto reach = [&](const CTPoint& corner) { return corner.x * direction.x + corner.y * direction.y; };
    return std::ranges::max_element(outline, {}, reach) - outline.begin();
}

/// Goes once round, and keeps the corners whose turn from the last one kept passes the test.
template <class Test>
Outline KeepTurns(const Outline& outline, Test test) {
    Outline kept;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const CTPoint& previous = kept.empty() ? outline.back() : kept.back();
        const CTPoint& next = i + 1 < outline.size() ? outline[i + 1] : kept.empty() ? outline[i] : kept.front();
        if (test(Turn(previous, outline[i], next))) kept.push_back(outline[i]);
    }
    return kept;
}

void DropInsideOctagon(Outline& outline) {
    constexpr CTVector kDirections[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    constexpr double kMargin = 1e-6;
    // One corner can be the extreme in several directions. An edge without length has no inside, and is left out.
    std::vector<std::size_t> extremes;
    for (const CTVector& direction : kDirections) extremes.push_back(Extreme(outline, direction));
    Outline octagon;
    for (std::size_t i = 0; i < extremes.size(); ++i)
        if (extremes[i] != extremes[(i + 1) % extremes.size()]) octagon.push_back(outline[extremes[i]]);
    std::erase_if(outline, [&](const CTPoint& corner) {
        for (std::size_t i = 0; i < octagon.size(); ++i)
            if (Turn(octagon[i], octagon[(i + 1) % octagon.size()], corner) <= kMargin) return false;
        return true;
    });
}

/// Leaves no step back on the way from the leftmost corner to the rightmost, or on the way back. Such a step leads
/// either under an overhang, and is left out, or out of a bay, whose corners are then taken back.
Outline WithoutOverhangs(const Outline& outline) {
    const std::size_t leftmost = Extreme(outline, {-1, 0}), rightmost = Extreme(outline, {1, 0});
    std::vector<std::size_t> path = {leftmost};
    std::size_t settled = 1;
    double heading = 1;
    for (std::size_t step = 1; step < outline.size(); ++step) {
        const std::size_t i = (leftmost + step) % outline.size();
        while (path.size() > settled && Turn(outline[path.end()[-2]], outline[path.back()], outline[i]) < 0)
            path.pop_back();
        if ((outline[i].x - outline[path.back()].x) * heading >= 0) path.push_back(i);
        if (i != rightmost) continue;
        heading = -1;
        settled = path.size();
    }
    std::ranges::sort(path);
    Outline kept;
    for (const std::size_t i : path) kept.push_back(outline[i]);
    return kept;
}

/// The part of the hull that lies beyond the row `border`, from where it crosses that row to where it crosses back.
Outline PartBeyond(const Outline& hull, double border, BaselineSide side) {
    const auto isBeyond = [&](const CTPoint& corner) {
        return side == BL_TOP ? corner.y <= border : corner.y >= border;
    };
    const CTLine borderLine = Line({0, border}, {1, border});
    const std::size_t first = std::ranges::find_if_not(hull, isBeyond) - hull.begin();
    Outline part;
    for (std::size_t step = 0; step < hull.size() && first < hull.size(); ++step) {
        const CTPoint &from = hull[(first + step) % hull.size()], &to = hull[(first + step + 1) % hull.size()];
        if (isBeyond(from) != isBeyond(to)) part.push_back(::Intersection(Line(from, to), borderLine));
        if (isBeyond(to)) part.push_back(to);
    }
    return part;
}

}  // namespace

Outline OutlineFromCodes(POINT corner, std::span<const BYTE> codes) {
    Outline outline;
    outline.reserve(codes.size());
    for (const BYTE code : codes) {
        outline.emplace_back(corner.x, corner.y);
        const POINT step = StepOf(static_cast<ContourCode>(code));
        corner = {corner.x + step.x, corner.y + step.y};
    }
    return outline;
}

// The walk starts and ends at the very top, so the turn that is still open at its end is never a notch.
void FindNotches(const Outline& outline, BLCOMP& component) {
    BLCOMP::Notch &upper = component.upperNotch, &lower = component.lowerNotch;
    upper = lower = {kNowhere, kNowhere};
    if (outline.empty()) return;
    const std::size_t summit = Extreme(outline, {0, -1});
    const double top = outline[summit].y, bottom = outline[Extreme(outline, {0, 1})].y, height = bottom - top;

    std::size_t extreme = summit;
    double heading = 1;  // downwards
    for (std::size_t step = 1; step <= outline.size(); ++step) {
        const std::size_t i = (summit + step) % outline.size();
        const double advance = (outline[i].y - outline[extreme].y) * heading;
        if (advance > 0) extreme = i;
        if (advance >= -height / 8) continue;

        const double x = outline[extreme].x, y = outline[extreme].y;
        const bool leavesRightwards = outline[(extreme + 1) % outline.size()].x > x;
        if (heading < 0) {
            if (leavesRightwards && y > top + height / 6 && y < top + height / 2 && y < upper.y) upper = {x, y};
        } else if (!leavesRightwards && y > top + height / 2 && y < bottom - height / 6) {
            if (lower.y == kNowhere || y > lower.y) lower = {x, y};
        }
        extreme = i;
        heading = -heading;
    }
}

Outline ConvexHull(Outline outline) {
    outline = KeepTurns(outline, [](double turn) { return turn != 0; });
    if (outline.empty()) return outline;
    DropInsideOctagon(outline);
    for (std::size_t before = 0; outline.size() != before && !outline.empty();) {
        before = outline.size();
        outline = KeepTurns(WithoutOverhangs(outline), [](double turn) { return turn > 0; });
    }
    return outline;
}

std::optional<BLSEGMENT> FitFlatPart(const Outline& hull, double yMin, double yMax, BaselineSide side) {
    const double band = kBandShare * (yMax - yMin);
    const Outline part = PartBeyond(hull, side == BL_TOP ? yMin + band : yMax - band, side);
    std::vector<BLSEGMENT> flat;
    for (std::size_t i = 1; i < part.size(); ++i) {
        const BLSEGMENT edge = {part[i - 1].x, part[i - 1].y, part[i].x, part[i].y};
        if (std::abs(edge.x2 - edge.x1) > kShortestFlatEdge && std::abs(Slope(edge)) < kSteepestFlatEdge)
            flat.push_back(edge);
        else if (!flat.empty())
            break;
    }
    if (flat.empty()) return std::nullopt;
    const auto [from, to] = std::minmax(flat.front().x1, flat.back().x2);
    return FitPieces(flat, from, to);
}

}  // namespace tav
