// Reads the pixels of a 1-bit image along a straight line.
#include <tav/diagnostics.h>

#include <algorithm>
#include <tav/locked_bitmap.hpp>
#include <vector>

#include "image/raster/bit_lines.h"
#include "preprocess/operations/operation_support.h"
#include "preprocess/raster/neighbourhoods.h"

using namespace tav;

namespace {

constexpr BYTE kInk = 255;

/// Bresenham's steps from one point to another, as pairs of dx and dy.
std::vector<int8_t> MovesAlong(POINT from, POINT to) {
    const int width = std::abs(to.x - from.x), height = std::abs(to.y - from.y);
    const int8_t stepX = to.x > from.x ? 1 : -1, stepY = to.y > from.y ? 1 : -1;
    // `across` is the shorter extent and `along` the longer; one move is made per pixel of the
    // longer.
    const auto [across, along] = std::minmax(width, height);
    std::vector<int8_t> moves;
    for (int i = 0, drift = 0; i < along; ++i) {
        drift += across;
        // From 0,0 to 4,2 `across` is 2 and `along` 4. The drift runs 2, 4, 2, 4 and exceeds 2 on
        // every second move, giving 1,0 then 1,1 then 1,0 then 1,1, which adds up to 4,2.
        const bool diagonal = drift > along / 2;
        if (diagonal) drift -= along;
        moves.push_back(diagonal || width >= height ? stepX : 0);
        moves.push_back(diagonal || width < height ? stepY : 0);
    }
    return moves;
}

tagTAVERR ReadLine(const LockedBitmap& bitmap, POINT from, POINT to, BYTE*& pixels, int& count) {
    const std::vector<int8_t> moves = MovesAlong(from, to);
    // Each move takes two entries, and the starting pixel comes on top: 8 entries are 4 moves and
    // 5 pixels.
    const int length = moves.size() / 2 + 1;
    std::vector<BYTE> packed(BytesForBits(length) + 1);
    ReadCurveBits(bitmap.Row(0), bitmap.Stride(), from.x, from.y, moves.data(), length - 1, packed.data());

    // Allocated with TavDiagAlloc because the caller keeps the block and gives it back through
    // ImgFreeArea. The vectors, which may throw, are made before it, so that it cannot be lost.
    pixels = static_cast<BYTE*>(TavDiagAlloc(TAV_MEM_DEFAULT, length));
    if (!pixels) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    for (int i = 0; i < length; ++i) pixels[i] = IsBitSet(packed.data(), i) ? kInk : 0;
    count = length;
    return TAV_OK;
}

}  // namespace

int ImgReadLine(CImage* image, int x0, int y0, int x1, int y1, BYTE** pixels, int* count) {
    *pixels = nullptr;
    *count = 0;
    const POINT from = {x0, y0}, to = {x1, y1};
    const bool onImage = Contains(image->Bounds(), from) && Contains(image->Bounds(), to);
    // Both ends must lie on the image, which keeps all the points between them on it as well. A
    // line of a single point is refused.
    if (!onImage || image->BitsPerPixel() != 1 || from == to) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    const LockedBitmap bitmap(*image);
    // The vectors used for the line can run out of memory; CatchOutOfMemory turns that into an
    // error code, and the result is then 0.
    return bitmap && CatchOutOfMemory([&] { return ReadLine(bitmap, from, to, *pixels, *count); }) == TAV_OK;
}

// `moves` holds moveCount pairs of dx and dy, as MovesAlong makes them. The pixels arrive packed
// as bits, unlike the bytes from ImgReadLine.
int ReadCurve(const BYTE* bits, int bytesPerLine, int x, int y, const int8_t* moves, int moveCount, BYTE* out) {
    ReadCurveBits(bits, bytesPerLine, x, y, moves, moveCount, out);
    return 1;
}

void R2(LINE1*& lines, int& count) {
    lines = nullptr;
    count = 0;
}
