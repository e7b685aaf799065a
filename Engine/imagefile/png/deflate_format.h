// What the inflater and the deflater share: the alphabets and constants of RFC 1951.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tav::deflate {

constexpr size_t kWindowSize = 32768;
constexpr int kMaxCodeLength = 15;
constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthSymbol = 257;

enum BlockType { kStoredBlock = 0, kFixedBlock = 1, kDynamicBlock = 2 };

/// The values that one symbol stands for: `base` plus a number of `extraBits` bits.
struct ValueRange {
    uint16_t base;
    uint8_t extraBits;
};

constexpr std::array<ValueRange, 29> kLengthRanges = {{
    {3, 0},  {4, 0},  {5, 0},  {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},  {11, 1},  {13, 1},
    {15, 1}, {17, 1}, {19, 2}, {23, 2},  {27, 2},  {31, 2},  {35, 3},  {43, 3},  {51, 3},  {59, 3},
    {67, 4}, {83, 4}, {99, 4}, {115, 4}, {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0},
}};

constexpr std::array<ValueRange, 30> kDistanceRanges = {{
    {1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},      {9, 2},     {13, 2},
    {17, 3},    {25, 3},    {33, 4},    {49, 4},     {65, 5},     {97, 5},     {129, 6},   {193, 6},
    {257, 7},   {385, 7},   {513, 8},   {769, 8},    {1025, 9},   {1537, 9},   {2049, 10}, {3073, 10},
    {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13},
}};

// The code lengths of a dynamic block are themselves coded: 0 to 15 stand for themselves, these three for runs.
constexpr int kRepeatPrevious = 16;
constexpr int kShortZeroRun = 17;
constexpr int kLongZeroRun = 18;
constexpr ValueRange RunRange(int symbol) {
    return std::array<ValueRange, 3>{{{3, 2}, {3, 3}, {11, 7}}}[symbol - kRepeatPrevious];
}
constexpr int kMinCodeLengthCodes = 4;
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

/// Codes are sent highest bit first in a stream that fills its bytes from the lowest bit.
constexpr uint16_t ReverseBits(uint32_t code, int length) {
    uint16_t reversed = 0;
    for (; length > 0; --length, code >>= 1) reversed = static_cast<uint16_t>(reversed << 1 | (code & 1));
    return reversed;
}

}  // namespace tav::deflate
