// 64 pixels of a 1-bit line at a time, with the leftmost pixel in the most significant bit.
#pragma once

#include <tav/types.h>

#include <cstdint>
#include <cstring>

namespace tav {

using PixelWord = uint64_t;

constexpr int kWordPixels = 64;
constexpr PixelWord kAllPixels = ~PixelWord{0};

/// The mask of the `count` leftmost pixels; all of them from 64 up.
constexpr PixelWord FirstPixels(int count) { return count >= kWordPixels ? kAllPixels : ~(kAllPixels >> count); }

/// Reads the bytes that hold the first `count` pixels, at most eight. Their spare bits come along; the rest is 0.
inline PixelWord LoadPixels(const BYTE* bytes, int count) {
    PixelWord word = 0;
    if (count >= kWordPixels) {
        std::memcpy(&word, bytes, sizeof word);
        return __builtin_bswap64(word);
    }
    for (int i = 0; 8 * i < count; ++i) word |= PixelWord{bytes[i]} << (56 - 8 * i);
    return word;
}

/// Writes the bytes that hold the first `count` pixels, at most eight.
inline void StorePixels(BYTE* bytes, int count, PixelWord word) {
    if (count >= kWordPixels) {
        word = __builtin_bswap64(word);
        std::memcpy(bytes, &word, sizeof word);
        return;
    }
    for (int i = 0; 8 * i < count; ++i) bytes[i] = static_cast<BYTE>(word >> (56 - 8 * i));
}

/// Byte `index`, counted from the left.
constexpr BYTE ByteOfWord(PixelWord word, int index) { return static_cast<BYTE>(word >> (56 - 8 * index)); }

/// Replaces each byte by the number of its set bits.
constexpr uint64_t CountPixelsByByte(PixelWord word) {
    word -= word >> 1 & 0x5555555555555555;
    word = (word & 0x3333333333333333) + (word >> 2 & 0x3333333333333333);
    return (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0F;
}

/// The number of set bits. Unlike std::popcount, it needs no call where the processor may lack the instruction.
constexpr int CountPixels(PixelWord word) {
    return static_cast<int>(CountPixelsByByte(word) * 0x0101010101010101 >> 56);
}

}  // namespace tav
