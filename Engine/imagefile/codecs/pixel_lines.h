// Conversions of a line's pixels for formats that cannot hold them as they are.
#pragma once

#include <algorithm>
#include <span>
#include <utility>

#include "imagefile/base/imf_file.h"

namespace tav {

inline bool PaletteIsGray(const RgbPalette& palette) {
    for (size_t at = 0; at < palette.size(); at += 3)
        if (palette[at] != palette[at + 1] || palette[at] != palette[at + 2]) return false;
    return true;
}

/// For a gray palette.
inline void IndexesToLevels(std::span<uint8_t> line, const RgbPalette& palette) {
    for (uint8_t& pixel : line) pixel = palette[3 * pixel];
}

/// Writes red, green and blue for each index.
inline void IndexesToColors(std::span<const uint8_t> line, const RgbPalette& palette, uint8_t* colors) {
    for (uint8_t index : line) colors = std::copy_n(&palette[3 * index], 3, colors);
}

/// Writes two bytes for each one: its 4-bit pixels times 16.
inline void WidenNibbles(std::span<const uint8_t> line, uint8_t* levels) {
    for (uint8_t pair : line) {
        *levels++ = pair & 0xF0;
        *levels++ = static_cast<uint8_t>(pair << 4);
    }
}

inline void SwapRedAndBlue(std::span<uint8_t> line) {
    for (size_t at = 0; at + 2 < line.size(); at += 3) std::swap(line[at], line[at + 2]);
}

}  // namespace tav
