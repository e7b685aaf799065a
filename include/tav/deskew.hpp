// Finding out how a page lies, and setting it straight.
//
// A slope is given per 1000, and is positive when the text lines fall to the right. A skew vector points down the page
// as the text stands on it, and so holds a quarter turn and a slope s together:
//
//     (s, 1000) upright      (1000, -s) to be turned left      (-s, -1000) upside down      (-1000, s) to be turned
//     right
//
// A minimum slope is the least that is worth removing; a negative one stands for the library's own.
// All functions give 1 on success and 0 on failure, with the reason in GetImgErrorCode().
#pragma once

#include <tav/export.h>
#include <tav/image_types.h>
#include <tav/letter.h>
#include <tav/types.h>

class CImage;

extern "C" {

// ---- Detection. It works on the black-and-white image and changes no pixel. ----

/// Measures the skew vector, and notes the slope in the image. `hint` is the turn that the page is known to need, or
/// Auto. A page with too little text, or a slope beyond 270, counts as level and as lying the way the hint says.
TAV_API int ImageSkewDetect(CImage* image, tagIMG_ROTATE hint, POINT* vector);

/// Finds the turn that sets the page upright. `slope` is the page's known slope, or 1000 to have it measured.
TAV_API int ImageOrientDetect(CImage* image, int slope, tagIMG_ROTATE* rotation);

/// Receives the letters that the orientation test module reads.
TAV_API tagTAVERR TestCollect(tagLETTER* letter);

// ---- Correction. A slope of 578 (30 degrees) or more is TAV_ERR_ARGUMENT. ----

/// Makes the vector's quarter turn and removes its slope, by shears about the middle. The zones follow. The
/// black-and-white image does not: ImgDeskewV() sees to both.
TAV_API int ImageDeskew(CImage* image, const POINT* vector, int minimumSlope);

/// Removes one slope from the columns left of `split`, which is rounded down to a whole byte, and another from the
/// rest, as on a book spread. It moves pixels only, never interpolates, and ignores the vectors' quarter turns.
TAV_API int ImageDeskew2(CImage* image, int split, const POINT* leftVector, const POINT* rightVector, int minimumSlope);

/// Turns an image of 8 or 24 bits without a palette anticlockwise by any angle. What leaves the frame is lost.
TAV_API int ImageRotateA(CImage* image, double degrees);

// ---- Where the pixels go ----

/// Moves a point of an image of `size` as ImageRotateA() would.
TAV_API int PointRotateA(SIZE* size, POINT* point, double degrees);

/// Moves a point as the shears of ImageDeskew() do. The image and the point have made the quarter turn already.
TAV_API int DeskewPoint(POINT* point, const CImage* image, const POINT* vector, int minimumSlope);
/// The box around the moved corners.
TAV_API int DeskewRect(RECT* rect, const CImage* image, const POINT* vector, int minimumSlope);
}
