// The line kernels that all black-and-white conversions share.
#pragma once

#include <tav/image.hpp>

#include <optional>
#include <span>
#include <vector>

#include "image/raster/depth_lines.h"

namespace tav {

/// Reads a stretch of the lines of a 4-, 8- or 24-bit image as one gray byte for each pixel.
class GrayLineReader {
public:
    /// What a 4-bit pixel becomes: its own value, or that stretched to 0 .. 255.
    enum class Nibbles { AsTheyAre, Stretched };

    GrayLineReader(const CImage& image, int left, int width, Nibbles nibbles);

    /// The result lasts until the next call.
    std::span<const BYTE> Read(const BYTE* line);

private:
    int bitsPerPixel_;
    int left_;
    int nibbleScale_;
    std::optional<ByteTable> paletteGrays_;
    std::vector<BYTE> gray_;
};

/// Sets the bit of each pixel that lies below its own threshold. The spare bits of the last byte become 0.
void ThresholdLine(BYTE* bits, std::span<const BYTE> gray, const BYTE* thresholds);
/// The same with one level for all, which may lie above 255.
void ThresholdLine(BYTE* bits, std::span<const BYTE> gray, int level);

/// Reduces lines to the darkest pixel of each block of 4 x 4, which makes thin strokes weigh in a histogram.
class BlockMinima {
public:
    static constexpr int kBlockSize = 4;

    explicit BlockMinima(int width);

    /// True when the line completes a row of blocks.
    bool Add(const BYTE* line);
    bool IsEmpty() const { return lines_ == 0; }
    /// The minima of the lines added since the last call; the last block may be narrower.
    std::span<const BYTE> Take();

private:
    int width_;
    int lines_ = 0;
    std::vector<BYTE> columns_;
    std::vector<BYTE> blocks_;
};

}  // namespace tav
