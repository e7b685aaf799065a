/*
 * Sets up and allocates the bitmap that the decoder fills; Create must come first, because the row
 * size and the palette limit that the other two methods use come from it.
 */
#include "imagefile/png/png_bitmap.h"

#include <algorithm>
#include <new>

#include "imagefile/png/png_error.h"

namespace tav {

void PngBitmap::Create(int colorCount, int bitsPerPixel, uint32_t width, uint32_t height) {
    constexpr int kDepths[] = {1, 2, 4, 8, 24};
    if (std::ranges::count(kDepths, bitsPerPixel) == 0) throw EInvalidBitCount();
    colorCount_ = colorCount;
    bitsPerPixel_ = bitsPerPixel;
    width_ = width;
    height_ = height;
    palette_.fill(0);
    paletteEntries_ = 0;
    codedBytes_ = 0;
    pixels_.reset();
}

void PngBitmap::AllocatePixels() {
    size_t size;
    // An overflowing size skips the allocation, so pixels_ is still null and the next line throws.
    if (!__builtin_mul_overflow(RowBytes(), height_, &size)) pixels_ = AllocateArray<uint8_t>(size);
    if (!pixels_) throw std::bad_alloc();
}

void PngBitmap::SetPaletteEntry(int index, const uint8_t* color) {
    if (index < 0 || index >= colorCount_) throw ESubscriptOutOfRange();
    std::copy_n(color, 3, &palette_[3 * index]);
    paletteEntries_ = std::max(paletteEntries_, index + 1);
}

}  // namespace tav
