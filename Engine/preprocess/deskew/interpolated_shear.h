// Turns a gray or colour image by less than 45 degrees, in shears that move rows and columns by fractions of a pixel.
#pragma once

#include <tav/errors.h>

class CImage;

namespace tav {

/// From this tangent on, two shears would visibly distort the page, and three are made.
constexpr double kThreeShearTangent = 0.18;

/// Levels lines that fall by `tangent`, in an image of 8 or 24 bits. Discards the black-and-white image.
tagTAVERR InterpolatedShear(CImage& image, double tangent);

}  // namespace tav
