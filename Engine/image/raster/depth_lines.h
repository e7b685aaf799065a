// Conversion of one line of `count` pixels to another depth. A set bit is black; white is 15 in 4 bits and 255 in 8.
// Source and target begin at a byte. Kernels whose target is no deeper than their source may work in place.
#pragma once

#include <tav/types.h>

#include <array>

namespace tav {

/// The shares, in 256ths, of the bytes of a colour pixel in its gray value.
constexpr int kRedWeight = 77;
constexpr int kGreenWeight = 150;
constexpr int kBlueWeight = 29;

/// The gray value of three bytes, taken as red, green and blue in storage order.
constexpr BYTE GrayOf(const BYTE* pixel) {
    return (kRedWeight * pixel[0] + kGreenWeight * pixel[1] + kBlueWeight * pixel[2]) >> 8;
}

/// Pixel `x` of a 4-bit line.
constexpr BYTE NibbleAt(const BYTE* line, int x) { return x & 1 ? line[x >> 1] & 0x0F : line[x >> 1] >> 4; }

using ByteTable = std::array<BYTE, 256>;

/// The gray value of each entry of a palette.
ByteTable PaletteGrayTable(const BYTE* palette);

void Line1To4(BYTE* target, const BYTE* source, int count);
void Line1To8(BYTE* target, const BYTE* source, int count);
void Line1To24(BYTE* target, const BYTE* source, int count);
void Line4To8(BYTE* target, const BYTE* source, int count);
void Line4To24(BYTE* target, const BYTE* source, int count);
void Line8To4(BYTE* target, const BYTE* source, int count);
/// 8-bit pixels: the table's entries for 8-bit or 4-bit indices.
void LineLookup8(BYTE* target, const BYTE* source, int count, const ByteTable& table);
void LineLookup4(BYTE* target, const BYTE* source, int count, const ByteTable& table);
/// Without a palette the source is gray.
void LineIdx8To24(BYTE* target, const BYTE* source, int count, const BYTE* palette);
void LineIdx4To24(BYTE* target, const BYTE* source, int count, const BYTE* palette);
void LineRGB24ToGray(BYTE* target, const BYTE* source, int count);
void LineRGB24To4(BYTE* target, const BYTE* source, int count);
/// Exchanges the first and the third byte of each pixel.
void SwapRB24(BYTE* target, const BYTE* source, int count);

}  // namespace tav
