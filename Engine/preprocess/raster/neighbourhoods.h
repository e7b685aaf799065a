// The 3 x 3 neighbourhood of a pixel of a 1-bit bitmap, as a byte.
//
// A raster code has, from bit 7 down, NW, N, NE, W, E, SW, S and SE. A clockwise code has N in bit 0, NE in bit 1, and
// so on round to NW.
#pragma once

#include <array>

#include "preprocess/raster/boundary_walk.h"

namespace tav {

using NeighbourTable = std::array<BYTE, 256>;

/// From a pixel to its neighbours, in the order of the bits of a clockwise code.
constexpr POINT kClockwiseNeighbours[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

constexpr NeighbourTable kClockwiseOfRasterCode = [] {
    constexpr int kRasterBits[8] = {6, 5, 3, 0, 1, 2, 4, 7};
    NeighbourTable table = {};
    for (int code = 0; code < 256; ++code)
        for (int bit = 0; bit < 8; ++bit) table[code] |= (code >> kRasterBits[bit] & 1) << bit;
    return table;
}();

/// The raster code of a pixel that is not on the edge of the bitmap.
BYTE RawNeighbourCode(RawBitmap bitmap, POINT pixel);
/// The raster code, with background all around `clip`.
BYTE RawNeighbourCode(RawBitmap bitmap, POINT pixel, const RECT& clip);

/// The pixel (x, y) and those that `moveCount` pairs of dx and dy lead to, packed into `out` from the high bit on.
void ReadCurveBits(const BYTE* bits, std::ptrdiff_t bytesPerLine, int x, int y, const int8_t* moves, int moveCount,
                   BYTE* out);

}  // namespace tav
