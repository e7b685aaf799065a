// How a page lies, as a quarter turn and a slope or as one skew vector, and how that is found out.
#pragma once

#include <tav/image_types.h>

class CImage;

namespace tav {

/// Slopes are per this many.
constexpr int kSlopeUnit = 1000;
/// In place of a known slope: it is to be measured.
constexpr int kUnknownSlope = 1000;
/// As a minimum slope: the tunable one.
constexpr int kTunableMinimumSlope = -1;

constexpr IMG_ROTATE RotationByQuarterTurns(int clockwise) {
    return static_cast<IMG_ROTATE>(IMG_ROTATE_NO + (clockwise & 3));
}

/// The vector that asks for a turn and the removal of a slope.
POINT SkewVectorOf(IMG_ROTATE rotation, int slope);

/// The turn that sets the page upright.
tagTAVERR DetectOrientation(CImage& image, int slope, IMG_ROTATE& rotation);
/// `rotation` is the turn that the page is known to need, or Auto.
tagTAVERR DetectSkewVector(CImage& image, IMG_ROTATE rotation, POINT& vector);

}  // namespace tav
