// The kernels of mirroring and turning: a line backwards, and a column as a line. The spare bits of what they write
// are 0. A column is read from `source` onward, `stride` bytes at a time; a negative stride reads it upward.
#pragma once

#include <tav/types.h>

#include <cstddef>

namespace tav {

/// Writes the `count` pixels from `first` on in reverse order. For 1, 4, 8 and 24 bits; not in place.
void ReverseLine(BYTE* target, const BYTE* source, int first, int count, int bitsPerPixel);

/// Column `x` of `count` lines.
void ReadColumn4(BYTE* target, const BYTE* source, std::ptrdiff_t stride, int x, int count);
void ReadColumn8(BYTE* target, const BYTE* source, std::ptrdiff_t stride, int x, int count);
void ReadColumn24(BYTE* target, const BYTE* source, std::ptrdiff_t stride, int x, int count);

/// Turns the eight pixel columns in one byte column of a 1-bit bitmap into eight rows, `rowSize` bytes apart.
void Transpose8(BYTE* rows, int rowSize, const BYTE* source, std::ptrdiff_t stride, int count);

}  // namespace tav
