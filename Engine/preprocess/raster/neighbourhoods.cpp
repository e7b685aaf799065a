/*
 * Packs the pixels around a point, or along a curve, of a 1-bit bitmap into bytes, and tests or
 * changes single pixels. Neighbours are gathered in raster order, three to a row, and the exported
 * functions turn that code clockwise through a table. The functions that change a pixel build on
 * one flip and report the state before the call, as kWasSet or 0.
 */
#include "preprocess/raster/neighbourhoods.h"

#include <tav/thinning.h>

#include <bit>
#include <cstring>

using namespace tav;

namespace {

constexpr int kWasSet = -1;

/// The pixels x - 1, x and x + 1 in bits 2 to 0.
int ThreePixels(const BYTE* row, int x) {
    // Only the bytes that hold the three pixels are read. For x = 7 these are bytes 0 and 1, and
    // the pair shifted by 7 leaves pixels 6, 7 and 8; for x = 3 one byte shifted by 3 leaves
    // pixels 2, 3 and 4.
    const int pair = row[(x - 1) >> 3] << 8 | row[(x + 1) >> 3];
    const bool spansBytes = (x - 1) >> 3 != (x + 1) >> 3;
    return (spansBytes ? pair : pair >> 8) >> (7 - ((x + 1) & 7)) & 7;
}

BYTE* RowOf(BYTE* bits, int bytesPerLine, int y) { return bits + std::ptrdiff_t{y} * bytesPerLine; }

}  // namespace

BYTE tav::RawNeighbourCode(RawBitmap bitmap, POINT pixel) {
    const int beside = ThreePixels(bitmap.Row(pixel.y), pixel.x);
    return ThreePixels(bitmap.Row(pixel.y - 1), pixel.x) << 5 | (beside & 4) << 2 | (beside & 1) << 3 |
           ThreePixels(bitmap.Row(pixel.y + 1), pixel.x);
}

BYTE tav::RawNeighbourCode(RawBitmap bitmap, POINT pixel, const RECT& clip) {
    // Off the edge of the clip all eight neighbours are inside it, so the quick way gives the same
    // code.
    if (Contains(Inflated(clip, -1, -1), pixel)) return RawNeighbourCode(bitmap, pixel);
    const PixelRegion<> ink = {bitmap, clip};
    int code = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) code = code << 1 | ink.Has({pixel.x + dx, pixel.y + dy});
    return code;
}

void tav::ReadCurveBits(const BYTE* bits, std::ptrdiff_t bytesPerLine, int x, int y, const int8_t* moves, int moveCount,
                        BYTE* out) {
    std::memset(out, 0, moveCount / 8 + 1);
    for (int i = 0;; ++i) {
        if (IsBitSet(bits + y * bytesPerLine, x)) SetBit(out, i);
        // Leaves between the test and the step: 8 moves give 9 pixels, and no ninth move is read.
        if (i >= moveCount) return;
        x += moves[2 * i];
        y += moves[2 * i + 1];
    }
}

int pBittest(const BYTE* row, int x) { return IsBitSet(row, x) ? kWasSet : 0; }

int pBitcomp(BYTE* row, int x) {
    // Flips first and tests afterwards, so the answer is the opposite of what the bit now shows.
    row[x >> 3] ^= PixelMask(x);
    return IsBitSet(row, x) ? 0 : kWasSet;
}

int Bittest(const BYTE* bits, int bytesPerLine, int x, int y) {
    return pBittest(RawBitmap{bits, bytesPerLine}.Row(y), x);
}

int Bitcomp(BYTE* bits, int bytesPerLine, int x, int y) { return pBitcomp(RowOf(bits, bytesPerLine, y), x); }

int Bitset(BYTE* bits, int bytesPerLine, int x, int y) {
    return Bittest(bits, bytesPerLine, x, y) ? kWasSet : Bitcomp(bits, bytesPerLine, x, y);
}

int Bitreset(BYTE* bits, int bytesPerLine, int x, int y) {
    return Bittest(bits, bytesPerLine, x, y) ? Bitcomp(bits, bytesPerLine, x, y) : 0;
}

int BBit9(const BYTE* bits, int bytesPerLine, int x, int y) {
    const RawBitmap bitmap = {bits, bytesPerLine};
    return IsBitSet(bitmap.Row(y), x) << 8 | kClockwiseOfRasterCode[RawNeighbourCode(bitmap, {x, y})];
}

int NBit9(const BYTE* bits, int bytesPerLine, int x, int y) {
    const BYTE code = RawNeighbourCode({bits, bytesPerLine}, {x, y});
    return std::popcount(code) << 8 | kClockwiseOfRasterCode[code];
}

void ToAMap(BYTE* target, int targetBytesPerLine, const BYTE* source, int sourceBytesPerLine, int byteOffset,
            int firstRow, int bytesPerRow, int rowCount) {
    const RawBitmap block = {source + byteOffset, sourceBytesPerLine};
    // A negative byte count would turn into a huge size in memmove, so the loop does not start
    // with one.
    for (int y = 0; y < rowCount && bytesPerRow > 0; ++y)
        std::memmove(RowOf(target, targetBytesPerLine, y), block.Row(firstRow + y), bytesPerRow);
}
