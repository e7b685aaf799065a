// Writes a bitmap as a PNG file that is neither filtered nor interlaced. Failures are exceptions of png_error.h, or
// std::bad_alloc.
#pragma once

#include <span>
#include <vector>

#include "imagefile/base/file_handle.h"
#include "imagefile/png/png_bitmap.h"
#include "imagefile/png/png_format.h"

namespace tav {

class PngEncoder {
public:
    PngEncoder(FileHandle& file, const PngBitmap& bitmap) : file_(file), bitmap_(bitmap) {}

    /// Writes the whole file at the current position.
    void WriteImage();

private:
    void WriteImageHeader(png::ColorType colorType);
    void WriteResolution();
    void WriteImageData();
    void WriteChunk(uint32_t type, std::span<const uint8_t> data);
    void WriteFile(std::span<const uint8_t> bytes);

    FileHandle& file_;
    const PngBitmap& bitmap_;
};

}  // namespace tav
