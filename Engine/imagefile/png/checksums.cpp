#include "imagefile/png/checksums.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tav {
namespace {

constexpr uint32_t kCrcPolynomial = 0xEDB88320;
constexpr int kCrcSlices = 8;
constexpr uint32_t kAdlerModulus = 65521;
constexpr size_t kAdlerBatch = 5552;  // the most bytes whose sums still fit in 32 bits

/// Table n gives the effect of a byte that n zero bytes follow, so that eight bytes are taken in one step.
constexpr auto kCrcTables = [] {
    std::array<std::array<uint32_t, 256>, kCrcSlices> tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte;
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kCrcPolynomial : 0);
            table[byte] = crc;
        }
    }
    return tables;
}();

}  // namespace

uint32_t UpdateCrc32(uint32_t crc, std::span<const uint8_t> bytes) {
    for (; bytes.size() >= kCrcSlices; bytes = bytes.subspan(kCrcSlices)) {
        uint64_t word;
        std::memcpy(&word, bytes.data(), sizeof word);
        word ^= crc;
        crc = 0;
#pragma GCC unroll 8
        for (int slice = 0; slice < kCrcSlices; ++slice)
            crc ^= kCrcTables[kCrcSlices - 1 - slice][(word >> 8 * slice) & 0xFF];
    }
    for (uint8_t byte : bytes) crc = (crc >> 8) ^ kCrcTables[0][(crc ^ byte) & 0xFF];
    return crc;
}

uint32_t UpdateAdler32(uint32_t adler, std::span<const uint8_t> bytes) {
    uint32_t sum = adler & 0xFFFF;
    uint32_t sumOfSums = adler >> 16;
    while (!bytes.empty()) {
        const size_t batch = std::min(bytes.size(), kAdlerBatch);
        for (uint8_t byte : bytes.first(batch)) {
            sum += byte;
            sumOfSums += sum;
        }
        sum %= kAdlerModulus;
        sumOfSums %= kAdlerModulus;
        bytes = bytes.subspan(batch);
    }
    return sumOfSums << 16 | sum;
}

}  // namespace tav
