// Turning the failures of image work into result codes.
#pragma once

#include <tav/image_settings.h>
#include <tav/image.hpp>

#include <memory>
#include <new>
#include <stdexcept>

namespace tav {

/// Returns `work()`, or records and returns TAV_ERR_MEMORY when it runs out of memory.
template <class Work>
tagTAVERR CatchOutOfMemory(Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

/// The result code of an image operation that answers 1 or 0.
inline tagTAVERR ResultOf(int succeeded) { return succeeded ? TAV_OK : GetImgErrorCode(); }

/// Whether the image has one of the depths that can be made black and white.
inline bool HasGrayLevels(const CImage& image) {
    return image.BitsPerPixel() == 4 || image.BitsPerPixel() == 8 || image.BitsPerPixel() == 24;
}

/// The number of pieces of `size` that cover `length`.
constexpr int PiecesOf(int length, int size) { return length / size + (length % size > 0); }

}  // namespace tav
