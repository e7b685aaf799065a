// Measuring an area of an image, and cutting it at one gray level.
//
// A pixel is black when its gray value lies below the level; 4-bit pixels count sixteen times their value. A null
// rectangle is the whole image. Functions that answer `int` give 1, or 0 with the image error code set.
#pragma once

#include <tav/export.h>
#include <tav/types.h>

class CImage;

extern "C" {

/// Counts the pixels by gray value: 256 counts for 8 and 24 bits, 16 for 4 bits, and white and black for 1 bit.
TAV_API int ImageHistogram(CImage* image, const RECT* rect, DWORD* counts);

/// The black pixels in each line of an area of a 1-bit image.
TAV_API tagTAVERR ImageLineHist(CImage* image, const RECT* rect, WORD* counts);
/// The black pixels in each column.
TAV_API tagTAVERR ImageRowHist(CImage* image, const RECT* rect, WORD* counts);

/// Finds the level that best parts ink from paper in an area of 4, 8 or 24 bits. `output`, unless null, becomes the
/// area cut at that level, and gets the zones too when `rect` is null.
TAV_API int ImageCutGlobal(CImage* output, CImage* source, WORD* level, const RECT* rect);

/// `output` becomes the area cut at `level`, with the zones when `rect` is null. A 1-bit source is copied.
TAV_API int ImageCutThreshold(CImage* output, CImage* source, WORD level, const RECT* rect);
}
