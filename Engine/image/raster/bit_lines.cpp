/*
 * Copies and changes runs of bits that may begin and end inside a byte. CopyBits() and
 * CopyBitsAt() leave the bulk to ShiftBitsLine(), whose target begins at a byte; CopyBitsAt()
 * therefore fills a started byte first and stores the last few bits apart, both under a mask. The
 * three rectangle fills share one walk over the bytes and differ only in how they apply a mask to
 * a byte.
 */
#include "image/raster/bit_lines.h"

#include <tav/raster.h>

#include <algorithm>
#include <cstring>

namespace tav {
namespace {

/// The top `count` bits of a byte, for a count of 0 to 8.
constexpr BYTE LeadingBits(int count) { return static_cast<BYTE>(0xFF00 >> count); }

/// Up to 8 bits from any offset, moved to the top of a byte. What follows them is undefined.
BYTE PeekBits(const BYTE* source, int64_t offset, int count) {
    const BYTE* byte = source + (offset >> 3);
    const int shift = offset & 7;
    // Offset 6 with a count of 3 needs 6 + 3 = 9 bits, so the next byte joins in; with a count of
    // 2 it is not read.
    return byte[0] << shift | (shift + count > 8 ? byte[1] >> (8 - shift) : 0);
}

void StoreMasked(BYTE& target, BYTE value, BYTE mask) { target = (target & ~mask) | (value & mask); }

/// Calls `change(byte, mask)` for the bytes of a bit rectangle.
template <typename Change>
void ChangeBitRect(BYTE* bits, std::ptrdiff_t stride, int64_t left, int top, int64_t width, int height, Change change) {
    if (width <= 0) return;
    const int64_t lastBit = left + width - 1;
    const int64_t last = (lastBit >> 3) - (left >> 3);
    const BYTE firstMask = 0xFF >> (left & 7);
    // A left edge of 5 and a width of 6 end at bit 10: the first mask is 0x07 and the last one, in
    // the next byte, 0xE0.
    const BYTE lastMask = LeadingBits((lastBit & 7) + 1);
    for (int y = top; y < top + height; ++y) {
        BYTE* bytes = bits + y * stride + (left >> 3);
        // Both ends lie in one byte, so both masks must hold: bits 2 to 4 give 0x3F & 0xF8 = 0x38.
        if (last == 0) {
            change(bytes[0], firstMask & lastMask);
            continue;
        }
        change(bytes[0], firstMask);
        for (int64_t i = 1; i < last; ++i) change(bytes[i], 0xFF);
        change(bytes[last], lastMask);
    }
}

}  // namespace

void ShiftBitsLine(BYTE* target, const BYTE* source, int64_t count, int shift) {
    if (count <= 0) return;
    const int last = BytesForBits(count) - 1;
    if (shift == 0) {
        std::memmove(target, source, last + 1);
        return;
    }
    for (int i = 0; i < last; ++i) target[i] = source[i] << shift | source[i + 1] >> (8 - shift);
    // The last byte has 1 to 8 wanted bits. The loop's formula would also read the source byte
    // after it, which may lie past the end of the line.
    target[last] = PeekBits(source + last, shift, static_cast<int>(count - 8LL * last));
}

void CopyBits(BYTE* target, const BYTE* source, int64_t sourceOffset, int64_t count) {
    if (count <= 0) return;
    ShiftBitsLine(target, source + (sourceOffset >> 3), count, sourceOffset & 7);
    // For 12 bits the second byte keeps 0xF0. For a multiple of 8 there is no started byte, and
    // target[count >> 3] would lie behind the line.
    if (count & 7) target[count >> 3] &= LeadingBits(count & 7);
}

void CopyBitsAt(BYTE* target, int64_t targetOffset, const BYTE* source, int64_t sourceOffset, int64_t count) {
    if (count <= 0) return;
    target += targetOffset >> 3;
    if (const int shift = targetOffset & 7) {
        // A short run may end before the byte does: one bit at offset 6 gives the mask 0x02 and
        // leaves bit 7 alone.
        const int head = static_cast<int>(std::min<int64_t>(8 - shift, count));
        StoreMasked(*target++, PeekBits(source, sourceOffset, head) >> shift, LeadingBits(head) >> shift);
        sourceOffset += head;
        count -= head;
    }
    const int tail = count & 7;
    const int64_t body = count - tail;
    // The body is whole bytes, so ShiftBitsLine() has no spare bits to spoil; a body of 0 returns
    // at once.
    ShiftBitsLine(target, source + (sourceOffset >> 3), body, sourceOffset & 7);
    if (tail) StoreMasked(target[body >> 3], PeekBits(source, sourceOffset + body, tail), LeadingBits(tail));
}

void AndLine(BYTE* target, const BYTE* source, int bytes) {
    for (int i = 0; i < bytes; ++i) target[i] &= source[i];
}

void OrLine(BYTE* target, const BYTE* source, int bytes) {
    for (int i = 0; i < bytes; ++i) target[i] |= source[i];
}

void ClearBitRect(BYTE* bits, std::ptrdiff_t stride, int64_t left, int top, int64_t width, int height) {
    ChangeBitRect(bits, stride, left, top, width, height, [](BYTE& byte, BYTE mask) { byte &= ~mask; });
}

void SetBitRect(BYTE* bits, std::ptrdiff_t stride, int64_t left, int top, int64_t width, int height) {
    ChangeBitRect(bits, stride, left, top, width, height, [](BYTE& byte, BYTE mask) { byte |= mask; });
}

void InvertBitRect(BYTE* bits, std::ptrdiff_t stride, int64_t left, int top, int64_t width, int height) {
    ChangeBitRect(bits, stride, left, top, width, height, [](BYTE& byte, BYTE mask) { byte ^= mask; });
}

}  // namespace tav

int ClearRect(BYTE* bits, int lineSize, const RECT* bitRect) {
    tav::ClearBitRect(bits, lineSize, bitRect->left, bitRect->top, bitRect->right - bitRect->left,
                      bitRect->bottom - bitRect->top);
    return lineSize;
}
