// Work images of the page tools.
#pragma once

#include <memory>
#include <tav/image.hpp>

namespace tav {

/// A copy of an area (null: all of it), scaled to `size` unless that is null. Null on failure; see GetImgErrorCode().
std::unique_ptr<CImage> CopyOfArea(CImage& source, const RECT* area, const SIZE* size = nullptr);

/// A gray or colour page in black and white at its own size, whatever the image settings are.
tagTAVERR BinariseCopy(CImage& page, std::unique_ptr<CImage>& copy);

}  // namespace tav
