// Work images of the page tools.
#pragma once

#include "preprocess/operations/operation_support.h"

namespace tav {

/// A copy of an area (null: all of it), scaled to `size` unless that is null. Null on failure; see GetImgErrorCode().
ImagePtr CopyOfArea(CImage& source, const RECT* area, const SIZE* size = nullptr);

/// A gray or colour page in black and white at its own size, whatever the image settings are.
tagTAVERR BinariseCopy(CImage& page, ImagePtr& copy);

}  // namespace tav
