// What the line codecs of the image files have in common.
#pragma once

#include <tav/types.h>

/// Gives a codec up to `size` bytes. Returns their number; 0 or less at the end of the data.
using CodecReadFn = int (*)(void* context, BYTE* buffer, int size);
/// Takes `size` bytes from a codec. Returns the number written.
using CodecWriteFn = int (*)(void* context, const BYTE* data, int size);

/// The order of the bits in a byte, with the values of the TIFF tag.
enum { TAV_FILL_HIGH_BIT_FIRST = 1, TAV_FILL_LOW_BIT_FIRST = 2 };

/// Lets a reader or writer own any line codec through one pointer.
class TAV_API CDecodeBase {
public:
    CDecodeBase();
    CDecodeBase(const CDecodeBase& other);
    CDecodeBase& operator=(const CDecodeBase& other);
    virtual ~CDecodeBase();
};
