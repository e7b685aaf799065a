// Finding print that is light on dark, and inverting it. A null rectangle is the whole image.
#pragma once

#include <tav/export.h>
#include <tav/types.h>

class CImage;

extern "C" {

/// Inverts the area, in the attached black-and-white image too. Gives 1, or 0 with the image error code set.
TAV_API int ImageInvert(CImage* image, const RECT* rect);

/// Inverts the area if it is mostly black and ImageDetectInverse() says so. For a whole page the preprocessing flags
/// record what was found. Gives 1 whether or not it inverts, and 0 on failure.
TAV_API int ImageAutoInvert(CImage* image, const RECT* rect);

/// The same for the text zones. Consecutive zones with one sequence number are judged together.
TAV_API tagTAVERR ImageAutoInvertZones(HIMG image);

/// 1 when an area of a 1-bit image would hold more character-like components if it were inverted.
TAV_API int ImageDetectInverse(CImage* image, const RECT* rect);
}
