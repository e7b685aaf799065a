// Turning by any angle: the nearest quarter turn, and then the rest.
#include <tav/image_ops.h>
#include <tav/image_settings.h>

#include <cmath>
#include <tav/deskew.hpp>
#include <tav/image.hpp>

#include "platform/float_mode.h"
#include "preprocess/deskew/interpolated_shear.h"
#include "preprocess/deskew/skew_vector.h"

using namespace tav;

namespace {

constexpr double kRadiansPerDegree = 0.017453292519444445;

struct SplitAngle {
    IMG_ROTATE turn;
    double radians;  ///< within 45 degrees of none or of a full circle
};

SplitAngle Split(double degrees) {
    // A negative angle goes one circle further down, so that the rest is not negative: -30 gives
    // -1 circle and 330 degrees.
    const double circles = std::trunc(degrees * (1.0 / 360)) - (degrees < 0);
    const double angle = degrees - 360 * circles;
    // 100 degrees make one turn and leave 10. 330 make none and stay 330, which has the same
    // tangent, sine and cosine as -30.
    const int anticlockwise = angle <= 45 || angle > 315 ? 0 : angle <= 135 ? 1 : angle <= 225 ? 2 : 3;
    return {RotationByQuarterTurns(-anticlockwise), (angle - 90 * anticlockwise) * kRadiansPerDegree};
}

/// Beyond this, a double no longer says where in the circle the angle ends.
bool IsUsable(double degrees) { return std::abs(degrees) < 1e15; }

}  // namespace

int ImageRotateA(CImage* image, double degrees) {
    ResetFpuControl();
    if ((image->BitsPerPixel() != 8 && image->BitsPerPixel() != 24) || image->IsPalette())
        return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    // NaN is refused here too, since no comparison with it holds.
    if (!IsUsable(degrees)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    const auto [turn, radians] = Split(degrees);
    return ImgRotate(image->Handle(), turn) == TAV_OK && InterpolatedShear(*image, std::tan(radians)) == TAV_OK;
}

int PointRotateA(SIZE* size, POINT* point, double degrees) {
    ResetFpuControl();
    // An angle that cannot be used counts as 0, so the point stays where it is.
    const auto [turn, radians] = Split(IsUsable(degrees) ? degrees : 0);
    // A rectangle without extent carries the point through RotateRect.
    RECT corner = {point->x, point->y, point->x, point->y};
    RotateRect(size->cx, size->cy, &corner, turn);

    const POINT centre = IsQuarterTurn(turn) ? POINT{size->cy / 2, size->cx / 2} : POINT{size->cx / 2, size->cy / 2};
    const double dx = corner.left - centre.x, dy = corner.top - centre.y;
    // An offset of (100, 0) and 10 degrees give (98, -17), cut towards zero: anticlockwise, as y
    // grows downwards.
    const double cosine = std::cos(radians), sine = std::sin(radians);
    *point = {centre.x + static_cast<int>(dx * cosine + dy * sine),
              centre.y + static_cast<int>(dy * cosine - dx * sine)};
    return 1;
}
