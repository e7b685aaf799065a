// The two checksums of a PNG file: CRC-32 for its chunks, Adler-32 for its compressed stream.
#pragma once

#include <cstdint>
#include <span>

namespace tav {

constexpr uint32_t kCrc32Start = 0xFFFFFFFF;
constexpr uint32_t kAdler32Start = 1;

/// Runs the bytes through the CRC register. The checksum is the complement of the last result.
uint32_t UpdateCrc32(uint32_t crc, std::span<const uint8_t> bytes);

uint32_t UpdateAdler32(uint32_t adler, std::span<const uint8_t> bytes);

}  // namespace tav
