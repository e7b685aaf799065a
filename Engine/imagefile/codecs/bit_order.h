// Turns bytes whose first pixel or code bit is the lowest into the usual order.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tav {

inline constexpr std::array<uint8_t, 256> kReversedBits = [] {
    std::array<uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int bit = 0; bit < 8; ++bit) table[byte] |= (byte >> bit & 1) << (7 - bit);
    }
    return table;
}();

inline void ReverseBitsOfEachByte(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) byte = kReversedBits[byte];
}

}  // namespace tav
