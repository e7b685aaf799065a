/*
 * Converts single lines between 1, 4, 8 and 24 bits per pixel. Lines of 1 bit are expanded through
 * a table built at compile time, one source byte giving eight grays. Kernels that pack to 4 bits
 * or repeat a gray in 24 pass a function for the gray at `x` to PackNibbles() or SpreadGray(),
 * which do the storing. No kernel checks a buffer, so the caller must provide room for `count`
 * pixels.
 */
#include "image/raster/depth_lines.h"

#include <cstring>

namespace tav {
namespace {

// Multiplying by 17 repeats the nibble in both halves, 0x0A becoming 0xAA, so the high half taken
// by PackNibbles() gives the old value back.
constexpr int kNibbleToByte = 17;  // 0x0F becomes 0xFF

/// The eight gray pixels of each byte of a 1-bit line.
constexpr auto kGrayPixelsOfByte = [] {
    // The highest bit is the leftmost pixel: entry 0x81 is black at both ends and white between.
    std::array<std::array<BYTE, 8>, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int x = 0; x < 8; ++x) table[byte][x] = byte & (0x80 >> x) ? 0 : 255;
    return table;
}();

constexpr BYTE GrayOfBit(const BYTE* line, int x) { return kGrayPixelsOfByte[line[x >> 3]][x & 7]; }

/// Writes the high halves of the values `grayAt(x)`, two to a byte.
template <typename GrayAt>
void PackNibbles(BYTE* target, int count, GrayAt grayAt) {
    // Grays 0x9C and 0x47 give 0x94; the low halves are dropped, not rounded. Both pixels are read
    // before their byte is written, which allows work in place.
    for (int x = 0; x + 1 < count; x += 2) target[x >> 1] = (grayAt(x) & 0xF0) | grayAt(x + 1) >> 4;
    // An odd count leaves the low half of the last byte 0.
    if (count & 1) target[count >> 1] = grayAt(count - 1) & 0xF0;
}

/// Writes each value `grayAt(x)` three times.
template <typename GrayAt>
void SpreadGray(BYTE* target, int count, GrayAt grayAt) {
    for (int x = 0; x < count; ++x, target += 3) target[0] = target[1] = target[2] = grayAt(x);
}

}  // namespace

ByteTable PaletteGrayTable(const BYTE* palette) {
    ByteTable table;
    // The palette is read as a line of 256 colour pixels, so it must have all 256 entries, 768
    // bytes.
    LineRGB24ToGray(table.data(), palette, table.size());
    return table;
}

void Line1To4(BYTE* target, const BYTE* source, int count) {
    PackNibbles(target, count, [=](int x) { return GrayOfBit(source, x); });
}

void Line1To8(BYTE* target, const BYTE* source, int count) {
    for (; count >= 8; count -= 8, target += 8) std::memcpy(target, kGrayPixelsOfByte[*source++].data(), 8);
    // Ten pixels take one full table row and then 2 bytes of the next, so nothing behind the
    // target's last pixel is written.
    if (count > 0) std::memcpy(target, kGrayPixelsOfByte[*source].data(), count);
}

void Line1To24(BYTE* target, const BYTE* source, int count) {
    SpreadGray(target, count, [=](int x) { return GrayOfBit(source, x); });
}

void Line4To8(BYTE* target, const BYTE* source, int count) {
    for (int x = 0; x < count; ++x) target[x] = NibbleAt(source, x) * kNibbleToByte;
}

void Line4To24(BYTE* target, const BYTE* source, int count) {
    SpreadGray(target, count, [=](int x) { return NibbleAt(source, x) * kNibbleToByte; });
}

void Line8To4(BYTE* target, const BYTE* source, int count) {
    PackNibbles(target, count, [=](int x) { return source[x]; });
}

void LineLookup8(BYTE* target, const BYTE* source, int count, const ByteTable& table) {
    for (int x = 0; x < count; ++x) target[x] = table[source[x]];
}

void LineLookup4(BYTE* target, const BYTE* source, int count, const ByteTable& table) {
    for (int x = 0; x < count; ++x) target[x] = table[NibbleAt(source, x)];
}

void LineIdx8To24(BYTE* target, const BYTE* source, int count, const BYTE* palette) {
    if (!palette) return SpreadGray(target, count, [=](int x) { return source[x]; });
    for (int x = 0; x < count; ++x, target += 3) std::memcpy(target, palette + 3 * source[x], 3);
}

void LineIdx4To24(BYTE* target, const BYTE* source, int count, const BYTE* palette) {
    for (int x = 0; x < count; ++x, target += 3) std::memcpy(target, palette + 3 * NibbleAt(source, x), 3);
}

void LineRGB24ToGray(BYTE* target, const BYTE* source, int count) {
    // The weights add up to 256, so white stays 255 and no sum leaves the byte.
    for (int x = 0; x < count; ++x, source += 3) target[x] = GrayOf(source);
}

void LineRGB24To4(BYTE* target, const BYTE* source, int count) {
    PackNibbles(target, count, [=](int x) { return GrayOf(source + 3 * x); });
}

void SwapRB24(BYTE* target, const BYTE* source, int count) {
    for (int x = 0; x < count; ++x, source += 3, target += 3) {
        // Kept aside because the target may be the source, whose first byte the next line
        // overwrites.
        const BYTE first = source[0];
        target[0] = source[2];
        target[1] = source[1];
        target[2] = first;
    }
}

}  // namespace tav
