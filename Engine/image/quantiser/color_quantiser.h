// Reduces 24-bit pixels to a palette: median cut over a 32 x 64 x 32 histogram, then nearest-colour mapping without
// dithering. Each quantisation has an object of its own, so threads need no lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tav {

class ColorQuantiser {
public:
    static constexpr int kMaxColors = 256;
    using Color = std::array<uint8_t, 3>;  ///< In the byte order of the pixels.

    /// Chooses at most `colorsWanted` colours for the pixels and writes them to `palette`, three bytes each; further
    /// entries are left alone. Returns their number, or 0 when memory is short. No pixels give one black entry.
    int MedianCutPalette(const uint8_t* pixels, ptrdiff_t bytesPerLine, int width, int height, int colorsWanted,
                         uint8_t* palette);

    /// Writes the index of the nearest colour for each pixel. Needs a successful MedianCutPalette.
    void MapToPalette(const uint8_t* line, int width, uint8_t* indices);

private:
    void FillInverseMapCell(const uint8_t* pixel);

    std::vector<Color> colors_;
    std::vector<uint16_t> inverseMap_;  ///< For each histogram cell: palette index + 1, or 0 while not looked up.
};

}  // namespace tav
