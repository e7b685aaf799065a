// The image that the PNG codec reads into and writes from. 24-bit pixels are blue, green, red.
#pragma once

#include <tav/types.h>
#include <tav/diagnostics.hpp>

#include <span>

#include "imagefile/base/imf_file.h"

namespace tav {

class PngBitmap {
public:
    /// Describes the image, with a black palette and no pixels yet. Throws EInvalidBitCount.
    void Create(int colorCount, int bitsPerPixel, uint32_t width, uint32_t height);
    /// Makes the pixels, all zero. Throws std::bad_alloc.
    void AllocatePixels();

    int ColorCount() const { return colorCount_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }

    SIZE Dpi() const { return dpi_; }
    void SetDpi(SIZE dpi) { dpi_ = dpi; }

    const RgbPalette& Palette() const { return palette_; }
    /// Takes red, green and blue. Throws ESubscriptOutOfRange.
    void SetPaletteEntry(int index, const uint8_t* color);
    /// The entries up to the last one set.
    int PaletteEntries() const { return paletteEntries_; }

    /// The bytes of all rows as the file codes them, at its own depth and without filter bytes; INT64_MAX for a
    /// header whose rows no number could count.
    int64_t CodedBytes() const { return codedBytes_; }
    void SetCodedBytes(int64_t bytes) { codedBytes_ = bytes; }

    /// Counted from the top; without padding.
    std::span<uint8_t> Row(uint32_t row) const { return {pixels_.get() + row * RowBytes(), RowBytes()}; }

private:
    size_t RowBytes() const { return PackedLineBytes(width_, bitsPerPixel_); }

    int colorCount_ = 0;
    int bitsPerPixel_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    SIZE dpi_{};
    RgbPalette palette_{};
    int paletteEntries_ = 0;
    int64_t codedBytes_ = 0;
    DiagPtr<uint8_t[]> pixels_;
};

}  // namespace tav
