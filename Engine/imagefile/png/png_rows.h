// What happens to a decompressed PNG row: its filter is removed and its pixels are reduced to those of the bitmap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "imagefile/png/png_format.h"

namespace tav::png {

/// Red, green and blue; the first alone for gray images.
using Background = std::array<uint8_t, 3>;

constexpr size_t kLargestPixelBytes = 8;

/// `above` is the previous row without its filter, `pixelBytes` the size of a pixel, rounded up. Both rows must be
/// followed by kLargestPixelBytes readable bytes. Throws EPngError.
void RemoveFilter(Filter filter, std::span<uint8_t> row, const uint8_t* above, size_t pixelBytes);

/// Writes `count` pixels to every `step`th pixel of `out`, as one byte each or as blue, green, red. Sixteen-bit samples
/// keep their high byte, and alpha mixes the pixel with the background.
void ReducePixels(const Header& header, const Background& background, const uint8_t* row, size_t count, uint8_t* out,
                  size_t step);

}  // namespace tav::png
