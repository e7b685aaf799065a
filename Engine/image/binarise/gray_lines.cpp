/*
 * Reads image lines as gray bytes, cuts them into black and white bits, and reduces them to the
 * darkest pixel of each block. The cutting and the collecting of minima take sixteen pixels at a
 * time and finish the line singly, with the same result. Reader and minima hand out views of
 * buffers they use again, so a caller must be done with one result before asking for the next.
 */
#include "image/binarise/gray_lines.h"

#include <emmintrin.h>

#include <algorithm>

#include "image/binarise/image_errors.h"

namespace tav {
namespace {

constexpr BYTE kWhite = 255;
// Spreads a nibble over the whole byte: 15 * 17 = 255.
constexpr int kNibbleToByte = 17;
constexpr int kVectorPixels = 16;

__m128i LoadVector(const BYTE* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

/// Cuts sixteen pixels into two bytes.
void ThresholdVector(BYTE* bits, __m128i gray, __m128i thresholds) {
    const __m128i bitValues = _mm_set1_epi64x(0x0102040810204080);
    // SSE2 has no unsigned comparison of bytes, so a pixel is white if the larger of it and its
    // threshold is the pixel itself. Equal values are thus white.
    const __m128i white = _mm_cmpeq_epi8(_mm_max_epu8(gray, thresholds), gray);
    // Each dark pixel leaves its own bit, and adding up the eight bytes of a half joins them
    // without a carry. The first pixel gets the highest bit, 0x80.
    const __m128i sums = _mm_sad_epu8(_mm_andnot_si128(white, bitValues), _mm_setzero_si128());
    bits[0] = static_cast<BYTE>(_mm_cvtsi128_si32(sums));
    bits[1] = static_cast<BYTE>(_mm_extract_epi16(sums, 4));
}

template <class LevelAt>
void ThresholdRest(BYTE* bits, std::span<const BYTE> gray, std::size_t x, LevelAt levelAt) {
    // Must start at a multiple of 8, since a byte is cleared only at its first pixel. Pixel 10
    // sets 0x80 >> 2 = 0x20 in byte 1.
    for (; x < gray.size(); ++x) {
        if (x % 8 == 0) bits[x / 8] = 0;
        if (gray[x] < levelAt(x)) bits[x / 8] |= 0x80 >> x % 8;
    }
}

}  // namespace

GrayLineReader::GrayLineReader(const CImage& image, int left, int width, Nibbles nibbles)
    : bitsPerPixel_(image.BitsPerPixel()),
      left_(left),
      nibbleScale_(nibbles == Nibbles::Stretched ? kNibbleToByte : 1),
      gray_(width) {
    if (image.IsPalette()) paletteGrays_ = PaletteGrayTable(image.GetPaletteAddress());
}

std::span<const BYTE> GrayLineReader::Read(const BYTE* line) {
    const int width = static_cast<int>(gray_.size());
    if (bitsPerPixel_ == 4) {
        for (int x = 0; x < width; ++x) gray_[x] = NibbleAt(line, left_ + x) * nibbleScale_;
    } else if (bitsPerPixel_ == 24) {
        LineRGB24ToGray(gray_.data(), line + 3 * left_, width);
    } else if (paletteGrays_) {
        LineLookup8(gray_.data(), line + left_, width, *paletteGrays_);
    } else {
        // No copy is made here: the result points into the caller's line and changes along with
        // it.
        return {line + left_, gray_.size()};
    }
    return gray_;
}

void ThresholdLine(BYTE* bits, std::span<const BYTE> gray, const BYTE* thresholds) {
    std::size_t x = 0;
    for (; x + kVectorPixels <= gray.size(); x += kVectorPixels) {
        ThresholdVector(bits + x / 8, LoadVector(&gray[x]), LoadVector(thresholds + x));
    }
    ThresholdRest(bits, gray, x, [=](std::size_t at) { return thresholds[at]; });
}

void ThresholdLine(BYTE* bits, std::span<const BYTE> gray, int level) {
    const __m128i thresholds = _mm_set1_epi8(static_cast<char>(level));
    std::size_t x = 0;
    // A level above 255 does not fit a vector byte: 256 would become 0 and turn all pixels white.
    // The plain loop compares as int and makes them black.
    for (; level <= kWhite && x + kVectorPixels <= gray.size(); x += kVectorPixels) {
        ThresholdVector(bits + x / 8, LoadVector(&gray[x]), thresholds);
    }
    ThresholdRest(bits, gray, x, [=](std::size_t) { return level; });
}

// Columns are rounded up to whole blocks, 10 pixels to 12 columns with blocks of four. The spare
// ones stay white and so never darken the last block.
BlockMinima::BlockMinima(int width)
    : width_(width),
      columns_(std::size_t{kBlockSize} * PiecesOf(width, kBlockSize), kWhite),
      blocks_(PiecesOf(width, kBlockSize)) {}

// Returns true when the block row is complete. Take() must follow, as it resets the minima and the
// line count.
bool BlockMinima::Add(const BYTE* line) {
    BYTE* const columns = columns_.data();
    const int width = width_;
    int x = 0;
    for (; x + kVectorPixels <= width; x += kVectorPixels) {
        const __m128i darkest = _mm_min_epu8(LoadVector(columns + x), LoadVector(line + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + x), darkest);
    }
    for (; x < width; ++x) columns[x] = std::min(columns[x], line[x]);
    return ++lines_ == kBlockSize;
}

std::span<const BYTE> BlockMinima::Take() {
    const BYTE* column = columns_.data();
    for (BYTE& block : blocks_) {
        block = std::min(std::min(column[0], column[1]), std::min(column[2], column[3]));
        column += kBlockSize;
    }
    std::ranges::fill(columns_, kWhite);
    lines_ = 0;
    return blocks_;
}

}  // namespace tav
