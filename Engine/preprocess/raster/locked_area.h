// The common start of the raster routines that take an image.
#pragma once

#include <tav/image_settings.h>
#include <tav/locked_bitmap.hpp>

#include "preprocess/raster/boundary_walk.h"

namespace tav {

/// Checks the depth and the rectangle (null: the whole image), locks the bitmap and returns `work(bitmap, area)`.
/// Returns 0, with the image error code set, when any of that fails.
template <class Work>
int WithLockedArea(CImage* image, WORD bitsPerPixel, const RECT* rect, Work work) {
    if (image->BitsPerPixel() != bitsPerPixel) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    RECT area;
    if (!GetRectOrImage(image, rect, &area)) return 0;
    const LockedBitmap locked(*image);
    if (!locked) return 0;
    return work(RawBitmap{locked.Row(0), locked.Stride()}, area);
}

}  // namespace tav
