/*
 * Writes a page as a header, run-coded planes and, at 8 bits, a palette, and maintains the page
 * table of DCX files. The header is written twice: first with the expected height to take its
 * place, then at the end with the number of lines that really came. For DCX, room in the table is
 * checked before any byte of the page is written, and the entry is filled in last.
 */
#include "imagefile/pcx/pcx_writer.h"

#include <algorithm>

#include "imagefile/pcx/pcx_codec.h"
#include "imagefile/pcx/pcx_format.h"
#include "platform/byte_order.h"

namespace tav {

using namespace pcx;

namespace {

enum PaletteKind { kColourOrBilevel = 1, kGray = 2 };

constexpr int kSmallPaletteEntries = 16;
constexpr size_t kTableEntries = 1024;
constexpr size_t kMaxPages = 1000;

/// The table follows the magic number.
constexpr size_t TableEntryOffset(size_t page) { return sizeof(uint32_t) * (1 + page); }

}  // namespace

tagTAVERR CPcxWriter::WritePcxHeader(int rows) {
    // Rounds up to an even length, as EncodePlane does when it repeats the last byte: 3 bytes
    // become 4. The two must agree, or a reader would lose its place in the rows.
    const int planeBytes = (lineBytes_ / Planes() + 1) / 2 * 2;
    const bool knownDepth = bitsPerPixel_ == 1 || bitsPerPixel_ == 4 || bitsPerPixel_ == 8 || bitsPerPixel_ == 24;
    // The header stores these sizes in 16 bits, so larger ones are refused before they would be
    // cut off.
    if (!knownDepth || std::max({width_, rows, planeBytes}) > UINT16_MAX) return TAV_ERR_IMF_UNSUPPORTED;

    uint8_t fields[kHeaderSize] = {};
    fields[kManufacturerField] = kManufacturer;
    fields[kVersionField] = bitsPerPixel_ == 1 ? kBilevelVersion : kPaletteVersion;
    fields[kEncodingField] = kRunLengthEncoding;
    fields[kPlaneDepthField] = bitsPerPixel_ / Planes();
    // Left and top stay 0, so the inclusive right edge is the width less 1.
    StoreLittle<uint16_t>(fields + kRightField, width_ - 1);
    StoreLittle<uint16_t>(fields + kBottomField, rows - 1);
    StoreLittle<uint16_t>(fields + kXResolutionField, dpi_.cx);
    StoreLittle<uint16_t>(fields + kYResolutionField, dpi_.cy);
    for (int i = 0; bitsPerPixel_ == 4 && i < kSmallPaletteEntries; ++i) {
        // Sixteen even steps of gray: entry 1 is 17 in each colour, and entry 15 is 255.
        std::fill_n(fields + kSmallPaletteField + 3 * i, 3, 17 * i);
    }
    fields[kPlanesField] = Planes();
    StoreLittle<uint16_t>(fields + kPlaneBytesField, planeBytes);
    StoreLittle<uint16_t>(fields + kPaletteKindField, bitsPerPixel_ == 1 || Planes() > 1 ? kColourOrBilevel : kGray);
    return file_.WriteAt(pageOffset_, fields, sizeof fields) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR CPcxWriter::WriteHeader(const tagIMAGE& header, bool, IMF_FORMAT) {
    pageOffset_ = file_.SeekToEnd();
    dpi_ = header.dpi;
    return WritePcxHeader(height_);
}

tagTAVERR CPcxWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT) {
    const int planes = Planes();
    plane_.resize(lineBytes_ / planes);
    for (int index = 0; index < count; ++index) {
        const uint8_t* line = LineFromTop(header, lines, count, index);
        code_.clear();
        for (int plane = 0; plane < planes; ++plane) {
            // Picks one plane out of interleaved pixels: with 3 planes, byte 7 of the line becomes
            // byte 2 of plane 1. With a single plane this is a plain copy.
            for (size_t x = 0; x < plane_.size(); ++x) plane_[x] = line[x * planes + plane];
            if (bitsPerPixel_ == 1) InvertBytes(plane_);
            CPcxCodec::EncodePlane(plane_, code_);
        }
        if (const tagTAVERR error = Write(code_.data(), code_.size())) return error;
    }
    return TAV_OK;
}

tagTAVERR CPcxWriter::WritePalette() {
    std::vector<uint8_t> bytes{kPaletteMarker};
    // Without a palette the colours are a gray ramp, since i / 3 gives 0, 0, 0, 1, 1, 1 and so on
    // up to 255.
    for (size_t i = 0; i < sizeof(RgbPalette); ++i) bytes.push_back(palette_ ? (*palette_)[i] : i / 3);
    return Write(bytes.data(), bytes.size());
}

tagTAVERR CPcxWriter::WriteEnd(const tagIMAGE&, IMF_FORMAT) {
    // The palette has to follow the last row's codes directly, so it is written before going back
    // to the header.
    if (const tagTAVERR error = bitsPerPixel_ == 8 ? WritePalette() : TAV_OK) return error;
    return WritePcxHeader(lineCounter_);
}

tagTAVERR CDcxWriter::FindFreeTableEntry() {
    if (file_.Size() == 0) {
        ByteWriter table;
        table.Write<uint32_t>(kDcxMagic);
        table.Pad(kTableEntries * sizeof(uint32_t));
        return Write(table.Bytes().data(), table.Size());
    }
    std::vector<uint32_t> offsets;
    if (const tagTAVERR error = ReadPageTable(file_, offsets)) return error;
    if (offsets.size() >= kMaxPages) return TAV_ERR_IMF_PAGE;
    // Another program's table may end right before its first page, with no room for an entry and the closing 0.
    const int64_t tableEnd = offsets.empty() ? file_.Size() : std::ranges::min(offsets);
    // With 5 pages listed, the table needs the magic number, 6 entries and the closing 0, which is
    // 32 bytes, so the first page may not begin before offset 32.
    if (static_cast<int64_t>(TableEntryOffset(offsets.size() + 2)) > tableEnd) return TAV_ERR_IMF_SINGLE_PAGE;
    pageNumber_ = static_cast<int>(offsets.size());
    return TAV_OK;
}

tagTAVERR CDcxWriter::WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) {
    // A new file gets its table here, and only then does the base class take the end of the file
    // as the page's offset.
    if (const tagTAVERR error = FindFreeTableEntry()) return error;
    return CPcxWriter::WriteHeader(header, append, format);
}

tagTAVERR CDcxWriter::WriteEnd(const tagIMAGE& header, IMF_FORMAT format) {
    if (const tagTAVERR error = CPcxWriter::WriteEnd(header, format)) return error;
    ByteWriter entries;
    entries.Write<uint32_t>(pageOffset_);
    // The entry before this one overwrites the old closing 0, so a new 0 is written right behind
    // it in the same call.
    entries.Write<uint32_t>(0);
    const bool written = file_.WriteAt(TableEntryOffset(pageNumber_), entries.Bytes().data(), entries.Size());
    return written ? TAV_OK : TAV_ERR_IMF_WRITE;
}

}  // namespace tav
