// Streams that read and write a 1-bit image as lines of one byte per pixel. A stream keeps its image locked.
#pragma once

#include <tav/image.hpp>

extern "C" {

/// Opens the lines of `rect` (null: the whole image) as they would be after `rotation`.
TAV_API tagTAVERR StartReadB(CImage* image, const RECT* rect, tagIMG_ROTATE rotation, void** stream);
/// Black is 0 and white 255. TAV_ERR_IMG_NO_MORE after the last line.
TAV_API tagTAVERR ReadB(void* stream, BYTE* line);

TAV_API tagTAVERR StartWriteB(CImage* image, const RECT* rect, void** stream);
/// 0 is black and every other value white. TAV_ERR_IMG_NO_MORE after the rectangle's last line.
TAV_API tagTAVERR WriteB(void* stream, const BYTE* line);

/// Ends a stream of either kind.
TAV_API tagTAVERR StopB(void* stream);
}
