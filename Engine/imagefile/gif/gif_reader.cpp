/*
 * Reads a GIF file up to its first image and then decodes that image line by line. ReadPageHeader
 * goes through the file strictly forwards: screen, extensions, image descriptor, code size. It
 * leaves the input at the first data block, where ReadLine takes over. The colour table and its
 * entry count are shared state: the screen sets them, an image's own table may replace them, and
 * the depth of the page follows from the count.
 */
#include "imagefile/gif/gif_reader.h"

#include <string_view>

#include "imagefile/codecs/least_coded_bytes.h"
#include "imagefile/gif/gif_format.h"
#include "platform/byte_order.h"
#include "platform/rect.h"

namespace tav {

using namespace gif;

namespace {

constexpr size_t kSignatureSize = 6;
constexpr size_t kScreenDescriptorSize = 13;
constexpr size_t kImageDescriptorSize = 9;
constexpr uint8_t kPlainTextSize = 12;
constexpr uint8_t kApplicationSize = 11;

// The mask keeps three bits, so the count runs from 2 << 0 = 2 to 2 << 7 = 256.
int TableEntries(uint8_t flags) { return 2 << (flags & kTableSizeMask); }

// Braces evaluate the two reads from left to right, so the first field becomes cx. As arguments in
// parentheses their order would not be fixed.
SIZE ReadPair(ByteReader& fields) { return {fields.Read<uint16_t>(), fields.Read<uint16_t>()}; }

}  // namespace

tagTAVERR CGifReader::ReadPageHeader(int, tagIMAGE& header) {
    pageFormat_ = FF_GIF;
    SIZE screen{};
    if (const tagTAVERR result = ReadScreenDescriptor(screen)) return result;
    if (const tagTAVERR result = SkipToImage()) return result;
    if (const tagTAVERR result = ReadImageDescriptor(screen)) return result;

    // Tables of 4 to 128 colours also give 8-bit lines with one index a byte. Only two colours are
    // packed, eight pixels to a byte.
    const int depth = colorCount_ == 2 ? 1 : 8;
    photometric_ = depth == 1 && palette_ ? BilevelSense(*palette_, colorCount_) : Photometric::Colour;
    if (!palette_ && !IsSingleFileEngine()) return TAV_ERR_IMF_READ;
    // This must follow the choice of photometric_, which takes a missing palette as Colour.
    if (!palette_) palette_.emplace();

    uint8_t rootBits;
    if (!file_.ReadExactly(&rootBits, 1)) return TAV_ERR_IMF_READ;
    input_.Start(BufferedInput::Mode::Blocks);
    if (!decoder_.InitDecoder(BufferedInput::ReadCallback, &input_, CLzwCodec::Mode::Gif, rootBits)) {
        return Refuse(TAV_ERR_IMF_FORMAT, "an LZW code size of " + std::to_string(rootBits) +
                                              " bits is not read, only of 2 to 8, as GIF has them");
    }
    decoder_.SetSymbolBits(depth);
    if (const tagTAVERR result = SetGeometry(screen.cx, screen.cy, depth, {kDefaultDpi, kDefaultDpi}, header)) {
        return result;
    }
    // LZW codes start one bit wider than the root, to make room for the clear and end codes: with
    // 8 root bits these are 256 and 257, which need 9 bits.
    NoteDataBytes(file_.ReadableSize() - file_.Tell(), least_bytes::Lzw(int64_t{width_} * height_, rootBits + 1));
    return TAV_OK;
}

tagTAVERR CGifReader::ReadLine(uint8_t* line) {
    decoder_.Decode(line, width_, lineBytes_);
    if (!decoder_.LastLineWhole()) return DamagedLine(TAV_ERR_IMF_CODEC);
    // Data that go on past the last pixel were coded for other pixels; the damage falls on the last line.
    const bool isLastLine = lineCounter_ == height_ - 1;
    // EndsAfterLastSymbol is asked on the last line alone, since on earlier lines more codes are
    // expected.
    return isLastLine && !decoder_.EndsAfterLastSymbol() ? DamagedLine(TAV_ERR_IMF_CODEC) : TAV_OK;
}

// Leaves the file just behind the 13 bytes of the descriptor, where a colour table would begin.
// The last two bytes are read but not used.
tagTAVERR CGifReader::ReadScreenDescriptor(SIZE& screen) {
    uint8_t descriptor[kScreenDescriptorSize];
    if (!file_.ReadExactly(descriptor, sizeof descriptor)) return TAV_ERR_IMF_READ;
    const std::string_view signature(reinterpret_cast<const char*>(descriptor), kSignatureSize);
    if (signature != "GIF87a" && signature != "GIF89a") return TAV_ERR_IMF_FORMAT;

    ByteReader fields(descriptor);
    fields.Skip(kSignatureSize);
    screen = ReadPair(fields);
    if (screen.cx == 0 || screen.cy == 0) return TAV_ERR_IMF_FORMAT;
    const auto flags = fields.Read<uint8_t>();
    // Set even when no table follows, because ReadPageHeader derives the depth from it.
    colorCount_ = TableEntries(flags);
    return flags & kHasColorTable ? ReadColorTable(flags) : TAV_OK;
}

// Called for the screen and again for an image with its own table; emplace then drops the earlier
// palette, and the count changes with it.
tagTAVERR CGifReader::ReadColorTable(uint8_t flags) {
    colorCount_ = TableEntries(flags);
    return file_.ReadExactly(palette_.emplace().data(), 3 * colorCount_) ? TAV_OK : TAV_ERR_IMF_READ;
}

tagTAVERR CGifReader::SkipToImage() {
    // A trailer met before any image is a format error, while a file that just stops is a read
    // error.
    for (uint8_t introducer; file_.ReadExactly(&introducer, 1);) {
        if (introducer == kImageDescriptor) return TAV_OK;
        if (introducer != kExtension) return TAV_ERR_IMF_FORMAT;
        if (const tagTAVERR result = SkipExtension()) return result;
    }
    return TAV_ERR_IMF_READ;
}

/// Of an unknown extension only the label is skipped.
tagTAVERR CGifReader::SkipExtension() {
    uint8_t label;
    // Sized for the longest fixed block, plain text: its size byte and 12 bytes.
    uint8_t block[1 + kPlainTextSize];
    if (!file_.ReadExactly(&label, 1)) return TAV_ERR_IMF_READ;
    switch (label) {
        case kGraphicControl:
            // Six bytes at once: the size, four bytes of content and the terminator, which must be
            // 0. No sub-blocks are looked for afterwards.
            if (!file_.ReadExactly(block, 1 + kGraphicControlSize + 1)) return TAV_ERR_IMF_READ;
            return block[0] == kGraphicControlSize && block[1 + kGraphicControlSize] == 0 ? TAV_OK : TAV_ERR_IMF_FORMAT;
        case kPlainText:
        case kApplication: {
            const uint8_t size = label == kPlainText ? kPlainTextSize : kApplicationSize;
            if (!file_.ReadExactly(block, 1 + size)) return TAV_ERR_IMF_READ;
            return block[0] == size ? SkipSubBlocks() : TAV_ERR_IMF_FORMAT;
        }
        case kComment:
            return SkipSubBlocks();
        default:
            return TAV_OK;
    }
}

// Sub-blocks are a size byte and that many bytes, up to a size of 0. A size is at most 255, so
// each fits the buffer.
tagTAVERR CGifReader::SkipSubBlocks() {
    uint8_t block[UINT8_MAX];
    for (uint8_t size; file_.ReadExactly(&size, 1);) {
        if (size == 0) return TAV_OK;
        if (!file_.ReadExactly(block, size)) break;
    }
    return TAV_ERR_IMF_READ;
}

tagTAVERR CGifReader::ReadImageDescriptor(SIZE screen) {
    uint8_t descriptor[kImageDescriptorSize];
    if (!file_.ReadExactly(descriptor, sizeof descriptor)) return TAV_ERR_IMF_READ;
    ByteReader fields(descriptor);
    const SIZE offset = ReadPair(fields);
    const SIZE size = ReadPair(fields);
    if (offset != SIZE{} || size != screen) {
        return Refuse(TAV_ERR_IMF_UNSUPPORTED, "an image that does not fill the screen of its GIF file is not read");
    }

    const auto flags = fields.Read<uint8_t>();
    // Only noted for the base class: ReadLine still delivers lines in the order in which the file
    // stores them.
    if (flags & kInterlaced) layout_ = IMF_ATTRIB_INTERLACED;
    if (!(flags & kHasColorTable)) return TAV_OK;
    if (IsSingleFileEngine()) {
        return Refuse(TAV_ERR_IMF_UNSUPPORTED, "a GIF image of its own colours is read only by the object engine");
    }
    return ReadColorTable(flags);
}

}  // namespace tav
