// The data of a picture in the intermediate document: records of a 16-bit type, a length and the data, little-endian.
#pragma once

#include <cstdint>

namespace tav {

enum class PictureRecord : uint16_t {
    Start = 0x0001,
    Palette = 0x0002,  ///< red, green and blue of each entry
    IndexedBitmap = 0x0014,
    Signature = 0x001F,
    ColorBitmap = 0x0024,  ///< blue, green and red of each pixel
    End = 0xFFFF,
};

/// A length of this or more is this byte and a 16-bit word...
constexpr uint8_t kLongRecordLength = 0xFF;
/// ...which, with this bit set, is only the high half: a second word follows.
constexpr uint16_t kTwoWordLength = 0x8000;

/// A bitmap starts with width and height (32 bits each), two resolutions and the depth (16 bits each).
constexpr int kBitmapHeaderSize = 14;
/// Its rows follow from the top, in runs of at most so many bytes, each after a byte with its length.
constexpr int kMaxPictureRun = 127;

constexpr int64_t PictureRowBytes(int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 7) / 8; }

}  // namespace tav
