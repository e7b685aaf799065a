/*
 * Scales one line horizontally by filling each target pixel from the source pixel or group that
 * the axis map names for it. Both entry points hand a per-pixel lambda to one packing template,
 * which joins the values into bytes with the leftmost pixel in the highest bits. Pixels of 24 bits
 * bypass it and are copied three bytes at a time.
 */
#include "image/scaling/stretch_lines.h"

#include <cstring>

#include "image/raster/depth_lines.h"

namespace tav {
namespace {

/// Packs the `Depth`-bit values `pixelAt(x)` into bytes.
template <int Depth, typename PixelAt>
void PackPixels(BYTE* target, int count, PixelAt pixelAt) {
    constexpr int kPerByte = 8 / Depth;
    int x = 0;
    for (; x + kPerByte <= count; x += kPerByte) {
        unsigned byte = 0;
        for (int i = 0; i < kPerByte; ++i) byte = byte << Depth | pixelAt(x + i);
        *target++ = byte;
    }
    // Without this return a line that ends on a byte boundary would write one byte too many.
    if (x == count) return;
    unsigned byte = 0;
    // Leftover pixels fill the last byte from the top and the low bits stay 0: three 1-bit pixels
    // take bits 7, 6 and 5.
    for (int shift = 8 - Depth; x < count; shift -= Depth) byte |= pixelAt(x++) << shift;
    *target = byte;
}

/// Whether a bit in [begin, end) differs from those of `background`, which is 0x00 or 0xFF.
bool AnyBitDiffers(const BYTE* line, int begin, int end, BYTE background) {
    // The range must not be empty, as the last byte is found from end - 1.
    const int last = (end - 1) >> 3;
    unsigned mask = 0xFF >> (begin & 7);
    for (int i = begin >> 3; i < last; ++i, mask = 0xFF)
        if ((line[i] ^ background) & mask) return true;
    // If the range lies in one byte, `mask` still cuts off its start here. For begin 3 and end 14
    // the first mask is 0x1F, and 0xFF80 >> 5 keeps the top six bits of the second byte.
    return (line[last] ^ background) & mask & (0xFF80 >> ((end - 1) & 7));
}

}  // namespace

void StretchLine(BYTE* target, const BYTE* source, const AxisMap& columns, int bitsPerPixel) {
    const int count = columns.TargetCount();
    switch (bitsPerPixel) {
        case 1:
            return PackPixels<1>(target, count, [&](int x) {
                const int sample = columns.Sample(x);
                return source[sample >> 3] >> (7 - (sample & 7)) & 1;
            });
        case 4:
            return PackPixels<4>(target, count, [&](int x) { return NibbleAt(source, columns.Sample(x)); });
        case 8:
            return PackPixels<8>(target, count, [&](int x) { return source[columns.Sample(x)]; });
        default:
            for (int x = 0; x < count; ++x, target += 3) std::memcpy(target, source + 3 * columns.Sample(x), 3);
    }
}

void StretchBitsMerged(BYTE* target, const BYTE* source, const AxisMap& columns, bool needsAll) {
    // All are black when none is white.
    const BYTE background = needsAll ? 0xFF : 0x00;
    PackPixels<1>(target, columns.TargetCount(), [&](int x) {
        // With `needsAll` a differing bit is a 0, and finding one makes the target pixel 0;
        // without it a differing bit is a 1 and makes it 1.
        return AnyBitDiffers(source, columns.Begin(x), columns.End(x), background) != needsAll;
    });
}

}  // namespace tav
