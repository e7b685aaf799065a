// The transforms of a page that is seen at a slant, from the points where its lines meet.
#include <cmath>
#include <tav/transform.hpp>

#include "preprocess/geometry/plane.h"

using namespace tav;

namespace {

CTransform Rotation(double cosine, double sine, CTPoint centre) {
    CTransform rotation;
    rotation.Rot2D(cosine, sine, centre);
    return rotation;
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
