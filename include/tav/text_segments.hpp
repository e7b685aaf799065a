// Words and lines of print in a 1-bit image, found from its connected components alone.
//
// The arrays that these functions hand out are released with TavDiagFree().
#pragma once

#include <tav/errors.h>
#include <tav/export.h>
#include <tav/types.h>
#include <tav/zone.h>

class CImage;

/// A word, or a run of characters on one line.
struct DECOMPSEGM {
    RECT rect;
    int32_t mark;        ///< 0 at first; free for the caller's own use.
    int32_t bodyHeight;  ///< Of what stands right of the first character, which may be an initial; 0 when nothing does.
};

extern "C" {

/// Cuts a rectangle into segments, ordered by their bottom edges. `*segments` is null when there are none, and of more
/// than 65535 only so many are given. `*fixedPitch` becomes 1 for type whose characters are all equally far apart.
/// `*texture`, unless null, is 0 for clean print and grows with specks and fragments of background.
///
/// Gives the image error code when the bitmap cannot be locked, and TAV_ERR_MEMORY when the components cannot be
/// collected, for which a wrong depth or a bad rectangle is enough.
TAV_API tagTAVERR DecompSegment(CImage* image, DECOMPSEGM** segments, WORD* count, int* fixedPitch, const RECT* rect,
                                int* texture);

/// Finds pieces of text lines in a sample of a page (null: the whole image), for a trial recognition. A zone is all
/// zeros but for its rectangle, its sequence number, and a `type` of 1 for very large print.
///
/// Gives 1, with no zones when there would be about 40 or more. Gives 0 on failure and for more than 1000 components.
TAV_API int TextSegmentation(CImage* image, const RECT* rect, tagZONE** zones, WORD* count);
}
