// Copies and fills at bit offsets, counted from the most significant bit. None reads a byte that holds no wanted bit.
#pragma once

#include <tav/types.h>

#include <cstddef>
#include <cstdint>

namespace tav {

/// The bytes that hold `bits` bits.
constexpr int BytesForBits(int64_t bits) { return static_cast<int>((bits + 7) >> 3); }

/// Copies `count` bits to the start of `target`. The spare bits of its last byte become 0.
void CopyBits(BYTE* target, const BYTE* source, int64_t sourceOffset, int64_t count);
/// Copies `count` bits and leaves the bits around them as they are.
void CopyBitsAt(BYTE* target, int64_t targetOffset, const BYTE* source, int64_t sourceOffset, int64_t count);
/// CopyBits() for a `shift` of 0 to 7, with the spare bits left undefined.
void ShiftBitsLine(BYTE* target, const BYTE* source, int64_t count, int shift);

void AndLine(BYTE* target, const BYTE* source, int bytes);
void OrLine(BYTE* target, const BYTE* source, int bytes);

/// Fills of a rectangle whose left edge and width are in bits. Nothing happens for an empty one.
void ClearBitRect(BYTE* bits, std::ptrdiff_t stride, int64_t left, int top, int64_t width, int height);
void SetBitRect(BYTE* bits, std::ptrdiff_t stride, int64_t left, int top, int64_t width, int height);
void InvertBitRect(BYTE* bits, std::ptrdiff_t stride, int64_t left, int top, int64_t width, int height);

}  // namespace tav
