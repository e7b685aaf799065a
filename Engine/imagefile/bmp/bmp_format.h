// The layout of BMP files: a file header, an info header, the palette, and rows padded to 32-bit words.
#pragma once

#include <cstdint>

namespace tav::bmp {

inline constexpr int kFileHeaderSize = 14;

inline constexpr uint32_t kCoreHeaderSize = 12;
inline constexpr uint32_t kInfoHeaderSize = 40;
inline constexpr uint32_t kV4HeaderSize = 108;
inline constexpr uint32_t kV5HeaderSize = 124;

enum Compression : uint32_t { kUncompressed = 0, kRle8 = 1, kRle4 = 2 };

constexpr bool IsInfoHeaderSize(uint32_t size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == kV4HeaderSize || size == kV5HeaderSize;
}

constexpr bool IsSupportedDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

}  // namespace tav::bmp
