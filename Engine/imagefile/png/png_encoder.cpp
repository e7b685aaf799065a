/*
 * Writes a bitmap as a sequence of PNG chunks. WriteImage picks the colour type once, as both the
 * header and the presence of a palette depend on it, and then emits the chunks in the order that
 * the format demands. Pixel rows go through a Deflater, whose output is collected into IDAT chunks
 * of a fixed size. WriteChunk frames all chunks with length, type and CRC, and a failed write ends
 * the whole job with an exception.
 */
#include "imagefile/png/png_encoder.h"

#include <algorithm>
#include <cmath>

#include "imagefile/codecs/pixel_lines.h"
#include "imagefile/png/checksums.h"
#include "imagefile/png/deflater.h"
#include "imagefile/png/png_error.h"
#include "platform/byte_order.h"

namespace tav {

using namespace png;

namespace {

constexpr size_t kImageChunkSize = 8192;
constexpr uint8_t kSoftwareText[] = "Software\0none";

uint32_t PixelsPerMetre(int dpi) {
    // 300 dpi give 11811; a negative resolution becomes 0.
    return static_cast<uint32_t>(std::clamp<long>(std::lround(dpi / kMetresPerInch), 0, INT32_MAX));
}

ColorType ColorTypeOf(const PngBitmap& bitmap) {
    if (bitmap.BitsPerPixel() == 24) return ColorType::kRgb;
    // For gray the pixel values go out unchanged without a PLTE chunk, so they serve as gray
    // levels themselves.
    return PaletteIsGray(bitmap.Palette()) ? ColorType::kGray : ColorType::kPalette;
}

}  // namespace

void PngEncoder::WriteImage() {
    const ColorType colorType = ColorTypeOf(bitmap_);
    WriteFile(kSignature);
    WriteImageHeader(colorType);
    // Leaves out the zero that ends the literal but keeps the inner one, which separates keyword
    // and text.
    WriteChunk(ChunkType("tEXt"), std::span(kSoftwareText).first(sizeof kSoftwareText - 1));
    WriteResolution();
    if (colorType == ColorType::kPalette)
        WriteChunk(ChunkType("PLTE"), std::span(bitmap_.Palette()).first(3 * bitmap_.ColorCount()));
    WriteImageData();
    WriteChunk(ChunkType("IEND"), {});
}

void PngEncoder::WriteImageHeader(ColorType colorType) {
    ByteWriter fields(std::endian::big);
    fields.Write<uint32_t>(bitmap_.Width());
    fields.Write<uint32_t>(bitmap_.Height());
    fields.Write<uint8_t>(std::min(bitmap_.BitsPerPixel(), 8));
    fields.Write<ColorType>(colorType);
    fields.Pad(3);  // the methods of compression, filtering and interlacing
    WriteChunk(ChunkType("IHDR"), fields.Bytes());
}

void PngEncoder::WriteResolution() {
    ByteWriter fields(std::endian::big);
    fields.Write<uint32_t>(PixelsPerMetre(bitmap_.Dpi().cx));
    fields.Write<uint32_t>(PixelsPerMetre(bitmap_.Dpi().cy));
    fields.Write<uint8_t>(kUnitMetre);
    WriteChunk(ChunkType("pHYs"), fields.Bytes());
}

void PngEncoder::WriteImageData() {
    std::vector<uint8_t> pending;
    Deflater deflater([&](std::span<const uint8_t> bytes) {
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        std::span<const uint8_t> rest = pending;
        for (; rest.size() >= kImageChunkSize; rest = rest.subspan(kImageChunkSize))
            WriteChunk(ChunkType("IDAT"), rest.first(kImageChunkSize));
        // Erasing must wait until the chunks are written, since rest is a view into pending. With
        // 9000 bytes pending, one chunk of 8192 goes out and 808 stay.
        pending.erase(pending.begin(), pending.end() - std::ssize(rest));
    });

    // Byte 0 holds the filter type and stays untouched, as pixels are copied in from byte 1.
    std::vector<uint8_t> row(1 + bitmap_.Row(0).size(), static_cast<uint8_t>(Filter::kNone));
    for (uint32_t y = 0; y < bitmap_.Height(); ++y) {
        std::ranges::copy(bitmap_.Row(y), &row[1]);
        if (bitmap_.BitsPerPixel() == 24) SwapRedAndBlue(std::span(row).subspan(1));
        deflater.Write(row);
    }
    deflater.Finish();
    if (!pending.empty()) WriteChunk(ChunkType("IDAT"), pending);
}

void PngEncoder::WriteChunk(uint32_t type, std::span<const uint8_t> data) {
    ByteWriter chunk(std::endian::big);
    chunk.Write<uint32_t>(static_cast<uint32_t>(data.size()));
    chunk.Write<uint32_t>(type);
    chunk.Append(data);
    // Skips the length field, which the CRC does not cover.
    chunk.Write<uint32_t>(~UpdateCrc32(kCrc32Start, std::span(chunk.Bytes()).subspan(sizeof(uint32_t))));
    WriteFile(chunk.Bytes());
}

void PngEncoder::WriteFile(std::span<const uint8_t> bytes) {
    if (!file_.WriteAll(bytes.data(), bytes.size())) throw EPngError("Write Failed");
}

}  // namespace tav
