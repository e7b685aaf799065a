// The transforms of a page that is seen at a slant, from the points where its lines meet.
#include <cmath>
#include <tav/transform.hpp>

#include "preprocess/geometry/plane.h"

using namespace tav;

namespace {

/// The width of the picture that the lens's angle of view is given for.
constexpr int kLensWidth = 320;

/// The share of its length that an axis keeps when its lines meet so far from the middle of the picture.
double Foreshortening(double distance) {
    const double inverseFocalLength = 2 * std::tan(kLensHalfAngle) / kLensWidth;
    return std::sin(std::atan(inverseFocalLength * distance));
}

}  // namespace

int CTransform::Proj(CTPoint vanish, CTPoint fixed) {
    if (fixed.infinite) return 0;
    if (vanish.infinite) {
        Init();
        return 1;
    }
    const CTVector along = PointDifference(vanish, fixed);
    const CTPoint across = PointAtInfinity(along.y, -along.x);
    xyAnchor = {PointAtInfinity(along.x, along.y), across, fixed, xyAnchor[3]};
    uvAnchor = {vanish, across, fixed, uvAnchor[3]};
    const CTVector diagonal = Normalized({along.x + across.x, along.y + across.y});
    return FitThreeAnchorsAndStep(diagonal, diagonal);
}

int CTransform::Rot3D(CTPoint vanish, CTPoint fixed) {
    if (!Proj(vanish, fixed)) return 0;
    // The page's x axis points to the right, on whichever side its lines meet.
    const CTVector along = PointDifference(vanish, fixed);
    const double length = along.x < 0 ? -Length(along) : Length(along);
    return Attach(*this * Rotation(along.x / length, along.y / length, fixed));
}

int CTransform::Rot3D(CTPoint vx, CTPoint vy, CTPoint fixed) {
    if (fixed.infinite) return 0;
    xyAnchor = {PointAtInfinity(1, 0), PointAtInfinity(0, 1), fixed, xyAnchor[3]};
    uvAnchor = {vx, vy, fixed, uvAnchor[3]};

    // At the fixed point both axes keep their unit length, and the page is not mirrored.
    const CTVector xAxis = Normalized(PointDifference(vx, fixed));
    CTVector yAxis = Normalized(PointDifference(vy, fixed));
    if (Cross(xAxis, yAxis) < 0) yAxis.Init(-yAxis.x, -yAxis.y);
    const double root2 = std::sqrt(2.0);
    if (!FitThreeAnchorsAndStep({1 / root2, 1 / root2}, {(xAxis.x + yAxis.x) / root2, (xAxis.y + yAxis.y) / root2}))
        return 0;

    const bool isUpsideDown = !vx.infinite && vx.x < fixed.x;
    return isUpsideDown ? Attach(*this * Rotation(-1, 0, fixed)) : 1;
}

int CTransform::Rot3DStretch(CTPoint vx, CTPoint vy, CTPoint fixed) {
    if (!Rot3D(vx, vy, fixed)) return 0;
    const double shareX = Foreshortening(Distance(vx, fixed)), shareY = Foreshortening(Distance(vy, fixed));
    const double mean = (shareX + shareY) / 2;
    CTransform stretch;
    stretch.Stretch(shareX / mean, shareY / mean, fixed.x, fixed.y);
    *this = *this * stretch;
    return 1;
}

int CTransform::Rot3D(CTPoint vanish, CTPoint fixed, CTPoint xy0, CTPoint xy1, CTPoint uv0, CTPoint uv1) {
    if (!Rot3D(vanish, fixed)) return 0;
    const auto lean = [](const CTPoint& from, const CTPoint& to) { return (to.x - from.x) / (to.y - from.y); };
    CTransform shear;
    shear.Nyirx(lean(xy0, xy1) - lean(ToObject(*this, uv0), ToObject(*this, uv1)), fixed.y);
    return Attach(*this * ::Inverse(shear));
}
