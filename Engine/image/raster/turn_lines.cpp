/*
 * Reverses a line of pixels, or gathers columns of a bitmap into lines, for 1, 4, 8 and 24 bits
 * per pixel. Pixels smaller than a byte are reversed through tables built at compile time, which
 * turn a whole byte in one step and leave only a shift between neighbouring bytes. One-bit columns
 * are taken eight at a time, through a transposition inside a 64-bit word. The functions keep no
 * state between calls, and the caller provides target buffers of sufficient size.
 */
#include "image/raster/turn_lines.h"

#include <algorithm>
#include <cstring>

#include "image/raster/bit_lines.h"
#include "image/raster/depth_lines.h"

namespace tav {
namespace {

/// Each byte with its pixels in reverse order.
constexpr ByteTable ReversalTable(int bitsPerPixel) {
    ByteTable table{};
    const int mask = (1 << bitsPerPixel) - 1;
    // Only the order of the pixels changes, not the bits within one: at 4 bits 0x12 becomes 0x21,
    // at 1 bit 0x01 becomes 0x80.
    for (int byte = 0; byte < 256; ++byte)
        for (int shift = 0; shift < 8; shift += bitsPerPixel)
            table[byte] |= (byte >> shift & mask) << (8 - bitsPerPixel - shift);
    return table;
}

constexpr ByteTable kReversedBits = ReversalTable(1);
constexpr ByteTable kReversedNibbles = ReversalTable(4);

void ReverseBitsLine(BYTE* target, const BYTE* source, int64_t offset, int64_t count, const ByteTable& reversed) {
    const int first = static_cast<int>(offset >> 3);
    const int last = BytesForBits(offset + count) - 1;
    // With offset 3 and count 10 the line covers bits 3 to 12, so `last` is 1 and `shift` is 3:
    // the three bits behind bit 12 are pushed out at the top.
    const int shift = -(offset + count) & 7;  // the unwanted bits of the last byte, which comes first now
    const int bytes = BytesForBits(count);
    for (int i = 0, from = last; i < bytes; ++i, --from) {
        // The last byte written may have no source byte left to borrow from; the test keeps the
        // read inside the range. With a shift of 0, `next >> 8` is 0, so that case needs no
        // branch.
        const int next = from > first ? reversed[source[from - 1]] : 0;
        target[i] = reversed[source[from]] << shift | next >> (8 - shift);
    }
    // Clears the pixels that lie beyond `count`: for 10 bits the mask keeps the upper two of the
    // second byte. The index requires a positive count, which ReverseLine ensures.
    target[bytes - 1] &= 0xFF << (-count & 7);
}

/// Transposes an 8 x 8 matrix of bits, the first row in the highest byte, by swapping ever larger blocks.
constexpr uint64_t TransposeBlock(uint64_t block) {
    // A 1 in `swap` marks two mirrored bits that differ, and flipping both exchanges them. The
    // rounds exchange single bits, then 2 x 2 and 4 x 4 blocks, over distances of 7, 14 and 28
    // bits.
    uint64_t swap = (block ^ block >> 7) & 0x00AA00AA00AA00AA;
    block ^= swap ^ swap << 7;
    swap = (block ^ block >> 14) & 0x0000CCCC0000CCCC;
    block ^= swap ^ swap << 14;
    swap = (block ^ block >> 28) & 0x00000000F0F0F0F0;
    return block ^ swap ^ swap << 28;
}

}  // namespace

void ReverseLine(BYTE* target, const BYTE* source, int first, int count, int bitsPerPixel) {
    if (count <= 0) return;
    switch (bitsPerPixel) {
        case 1:
            return ReverseBitsLine(target, source, first, count, kReversedBits);
        case 4:
            // The 64-bit factor keeps the bit offset from overflowing an int.
            return ReverseBitsLine(target, source, 4LL * first, 4LL * count, kReversedNibbles);
        case 8:
            std::reverse_copy(source + first, source + first + count, target);
            return;
        default:
            for (int x = first + count - 1; x >= first; --x, target += 3) std::memcpy(target, source + 3 * x, 3);
    }
}

void ReadColumn4(BYTE* target, const BYTE* source, std::ptrdiff_t stride, int x, int count) {
    const auto pixel = [=](int line) { return NibbleAt(source + line * stride, x); };
    for (int i = 0; i + 1 < count; i += 2) target[i >> 1] = pixel(i) << 4 | pixel(i + 1);
    // An odd last pixel goes into the high nibble, and the low one becomes 0.
    if (count & 1) target[count >> 1] = pixel(count - 1) << 4;
}

void ReadColumn8(BYTE* target, const BYTE* source, std::ptrdiff_t stride, int x, int count) {
    for (int i = 0; i < count; ++i) target[i] = source[i * stride + x];
}

void ReadColumn24(BYTE* target, const BYTE* source, std::ptrdiff_t stride, int x, int count) {
    for (int i = 0; i < count; ++i, target += 3) std::memcpy(target, source + i * stride + 3 * x, 3);
}

void Transpose8(BYTE* rows, int rowSize, const BYTE* source, std::ptrdiff_t stride, int count) {
    for (int first = 0; first < count; first += 8, ++rows) {
        const int lines = std::min(8, count - first);
        uint64_t block = 0;
        // When fewer than eight lines remain, the missing ones stay 0 in the block and become the
        // spare bits at the end of each row.
        for (int i = 0; i < lines; ++i) block |= uint64_t{source[(first + i) * stride]} << (56 - 8 * i);
        block = TransposeBlock(block);
        // All eight rows are written in every round, so the buffer needs room for eight even if
        // fewer columns are wanted.
        for (std::ptrdiff_t row = 0; row < 8; ++row) rows[row * rowSize] = static_cast<BYTE>(block >> (56 - 8 * row));
    }
}

}  // namespace tav
