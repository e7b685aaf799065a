/*
 * Converts between a skew vector and a quarter turn with a remaining slope, and picks the settings
 * that decide how and from what slope a page is deskewed.
 */
#include "preprocess/deskew/skew_vector.h"

#include <tav/image_settings.h>

#include <tav/image.hpp>
#include <tav/thresholds.hpp>

namespace tav {
namespace {

INT_THRESHOLD minslope("minslope", 8);
INT_THRESHOLD minslopeinterpol("minslopeinterpol", 5);

}  // namespace

Orientation VectorToOrientation(POINT vector) {
    // In 64 bits, negating the smallest coordinate cannot overflow.
    const int64_t x = vector.x, y = vector.y;
    if (std::abs(x) <= y) return {IMG_ROTATE_NO, {x, y}};
    if (x < y) return {IMG_ROTATE_RIGHT, {y, -x}};
    // Here x is positive and larger than y. A vector of (1000, -30) turns left and leaves a drop
    // of 30 over 1000, and SkewVectorOf leads back to it.
    if (y >= -x) return {IMG_ROTATE_LEFT, {-y, x}};
    return {IMG_ROTATE_DOWN, {-x, -y}};
}

POINT SkewVectorOf(IMG_ROTATE rotation, int slope) {
    switch (rotation) {
        case IMG_ROTATE_NO:
            return {slope, kSlopeUnit};
        case IMG_ROTATE_RIGHT:
            return {-kSlopeUnit, slope};
        case IMG_ROTATE_LEFT:
            return {kSlopeUnit, -slope};
        default:
            return {-slope, -kSlopeUnit};
    }
}

bool IsInterpolated(const CImage& image) {
    // Palette pixels are indexes, and a mean of two indexes is no colour between them.
    const bool hasLevels = (image.BitsPerPixel() == 8 || image.BitsPerPixel() == 24) && !image.IsPalette();
    return hasLevels && TavGetImgTLS()->interpolation;
}

int MinimumSlopeOrDefault(int minimumSlope, bool interpolated) {
    if (minimumSlope >= 0) return minimumSlope;
    return std::abs(interpolated ? int{minslopeinterpol} : int{minslope});
}

}  // namespace tav
