/*
 * Writes the whole start of the file in one piece, then the coded lines, then the end. WriteHeader
 * has to come first: it chooses the colours, sets up the encoder and, for 24-bit pages, prepares
 * the quantiser and the index buffer that WriteLines uses. WriteEnd flushes the encoder before it
 * closes the file's structure.
 */
#include "imagefile/gif/gif_writer.h"

#include <algorithm>

#include "imagefile/gif/gif_format.h"
#include "platform/byte_order.h"

namespace tav {

using namespace gif;

namespace {

constexpr uint8_t kRootBits = 8;  // at every depth
constexpr uint8_t kBlockTerminator = 0;

/// From black to white; but the 1-bit lines have 1 for black.
RgbPalette GrayLevels(int depth) {
    RgbPalette colors{};
    const int last = (1 << depth) - 1;
    // At depth 4 the levels are 17 apart: index 3 gives 255 * 3 / 15 = 51. At depth 1 index 0
    // gives 255 and index 1 gives 0.
    for (int index = 0; index <= last; ++index)
        std::fill_n(&colors[3 * index], 3, 255 * (depth == 1 ? last - index : index) / last);
    return colors;
}

/// All that comes before the pixels.
ByteWriter FileStart(SIZE size, int indexBits, const RgbPalette& colors) {
    ByteWriter bytes;
    bytes.Append("GIF89a", 6);
    bytes.Write<uint16_t>(size.cx);
    bytes.Write<uint16_t>(size.cy);
    // The size field holds the index bits less one: 4 bits are stored as 3, which readers take as
    // 2 << 3 = 16 entries. That must match the 3 << 4 = 48 bytes of table appended below.
    bytes.Write<uint8_t>(kHasColorTable | kEightBitPrimaries | (indexBits - 1));
    bytes.Pad(2);  // background colour, aspect ratio
    bytes.Append(colors.data(), 3u << indexBits);

    constexpr uint8_t kNoDelayOrTransparency[] = {kExtension, kGraphicControl, kGraphicControlSize, 0, 0, 0,
                                                  0,          kBlockTerminator};
    bytes.Append(kNoDelayOrTransparency);

    bytes.Write<uint8_t>(kImageDescriptor);
    bytes.Pad(4);  // left, top
    bytes.Write<uint16_t>(size.cx);
    bytes.Write<uint16_t>(size.cy);
    bytes.Pad(1);  // no table of its own, not interlaced
    // The code size has to be the last byte here, as the encoder's blocks follow it directly. It
    // must equal the root size given to InitEncoder.
    bytes.Write<uint8_t>(kRootBits);
    return bytes;
}

}  // namespace

tagTAVERR CGifWriter::WriteHeader(const tagIMAGE& header, bool, IMF_FORMAT) {
    // Width and height are stored in 16-bit fields, which would cut off larger values.
    if (width_ > UINT16_MAX || height_ > UINT16_MAX || height_ == 0) return TAV_ERR_IMF_UNSUPPORTED;
    RgbPalette colors{};
    if (const tagTAVERR result = ChooseColors(header, colors)) return result;

    // A 24-bit page is coded as 8-bit indexes, so 24 becomes 8.
    const int indexBits = std::min(bitsPerPixel_, 8);
    encoder_.InitEncoder(WriteCallback, &file_, CLzwCodec::Mode::Gif, kRootBits);
    encoder_.SetSymbolBits(indexBits);
    const ByteWriter start = FileStart(header.size, indexBits, colors);
    return Write(start.Bytes().data(), start.Size());
}

tagTAVERR CGifWriter::ChooseColors(const tagIMAGE& header, RgbPalette& colors) {
    switch (bitsPerPixel_) {
        case 1:
        case 4:
        case 8:
            colors = palette_.value_or(GrayLevels(bitsPerPixel_));
            return TAV_OK;
        case 24: {
            // The palette is made from the pixels of the whole page, so they must all be there
            // before the first line is written.
            if (!header.bits) return TAV_ERR_ARGUMENT;
            indexes_.resize(width_);
            const int made = quantiser_.MedianCutPalette(header.bits, header.lineSize, width_, height_,
                                                         ColorQuantiser::kMaxColors, colors.data());
            return made > 0 ? TAV_OK : TAV_ERR_IMF_MEMORY;
        }
        default:
            return TAV_ERR_IMF_UNSUPPORTED;
    }
}

tagTAVERR CGifWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT) {
    const bool quantised = bitsPerPixel_ == 24;
    for (; count > 0; --count, lines += header.lineSize) {
        // No palette is passed: the quantiser relies on the one it made in ChooseColors.
        if (quantised) quantiser_.MapToPalette(lines, width_, indexes_.data());
        if (!encoder_.Encode(quantised ? indexes_.data() : lines, width_)) return TAV_ERR_IMF_WRITE;
    }
    return TAV_OK;
}

tagTAVERR CGifWriter::WriteEnd(const tagIMAGE&, IMF_FORMAT) {
    // The zero byte ends the chain of data blocks, so it may only follow the last block, which
    // Finish writes out.
    constexpr uint8_t kFileEnd[] = {kBlockTerminator, kTrailer};
    return encoder_.Finish() ? Write(kFileEnd, sizeof kFileEnd) : TAV_ERR_IMF_WRITE;
}

}  // namespace tav
