/*
 * Writes uncompressed BMP files, whose positive height means that the bottom row comes first.
 * Pages that arrive in lines go through WriteHeader, WriteLines and WriteEnd: the rows wait in a
 * temporary file in the order they came, and are copied last to first once their number is known.
 * WriteBitmap needs no such detour and writes a whole bitmap in one go.
 */
#include "imagefile/bmp/bmp_writer.h"

#include "imagefile/bmp/bmp_format.h"
#include "platform/byte_order.h"

namespace tav {

using namespace bmp;

namespace {

constexpr int kPaletteEntrySize = 4;

// Rounds down: 300 dpi gives 11811. The product is taken in 64 bits because it would overflow an
// int from about 215,000 dpi.
int32_t PixelsPerMetre(int dpi) { return static_cast<int32_t>(int64_t{dpi} * 10000 / 254); }

/// A depth of less than 8 bits takes evenly spaced entries of the 256.
void WritePalette(ByteWriter& out, int colours, const std::optional<RgbPalette>& palette) {
    for (int i = 0; i < colours; ++i) {
        // With 16 colours the step is 16, so the entries are 0, 16 and so on up to 240; with 256
        // each index is its own.
        const int index = i * 256 / colours;
        const bool bilevel = colours == 2;
        // Two colours are always white for 0 and black for 1, whatever the palette says.
        const int gray = bilevel ? 255 * (1 - i) : index;
        // The palette holds red first, but the file wants blue first.
        for (int channel = 2; channel >= 0; --channel) {
            out.Write<uint8_t>(palette && !bilevel ? (*palette)[3 * index + channel] : gray);
        }
        out.Pad(1);
    }
}

}  // namespace

tagTAVERR CBmpWriter::WriteHeadersAndPalette(int rows) {
    const int colours = bitsPerPixel_ <= 8 ? 1 << bitsPerPixel_ : 0;
    // The pixels start at 1078 for 8 bits (14 + 40 + 256 * 4), and at 54 for 24 bits, which have
    // no palette.
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + colours * kPaletteEntrySize;
    const int64_t fileSize = pixelOffset + static_cast<int64_t>(RowSize()) * rows;
    if (!IsSupportedDepth(bitsPerPixel_) || fileSize > FileHandle::kMaxSize) return TAV_ERR_IMF_UNSUPPORTED;

    ByteWriter out;
    out.Append("BM", 2);
    out.Write<uint32_t>(fileSize);
    out.Write<uint32_t>(0);  // reserved
    out.Write<uint32_t>(pixelOffset);
    out.Write<uint32_t>(kInfoHeaderSize);
    out.Write<int32_t>(width_);
    out.Write<int32_t>(rows);
    out.Write<uint16_t>(1);  // planes
    out.Write<uint16_t>(bitsPerPixel_);
    out.Write<uint32_t>(kUncompressed);
    out.Write<uint32_t>(0);  // image size: to be computed
    out.Write<int32_t>(PixelsPerMetre(dpi_.cx));
    out.Write<int32_t>(PixelsPerMetre(dpi_.cy));
    out.Write<uint32_t>(colours);  // used
    out.Write<uint32_t>(colours);  // important
    WritePalette(out, colours, palette_);
    // The length depends on the depth alone, so a second call with another row count overwrites
    // the first headers exactly.
    return file_.WriteAt(0, out.Bytes().data(), out.Size()) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR CBmpWriter::WriteHeader(const tagIMAGE& header, bool, IMF_FORMAT) {
    // Closed first, because emplace destroys the previous temporary file and removes it from disk.
    rows_.Close();
    rows_ = temporary_.emplace().Open(TAV_OPEN_UPDATE);
    if (!rows_.IsOpen()) return TAV_ERR_IMF_TEMP_FILE;
    dpi_ = header.dpi;
    // The height is provisional here; WriteEnd replaces it with the number of lines counted.
    return WriteHeadersAndPalette(height_);
}

tagTAVERR CBmpWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT) {
    // Starts zeroed, and only lineBytes_ are copied into it, so the padding of each row stays
    // zero.
    std::vector<uint8_t> row(RowSize());
    for (int index = 0; index < count; ++index) {
        std::copy_n(LineFromTop(header, lines, count, index), lineBytes_, row.data());
        if (!rows_.WriteAll(row.data(), row.size())) return TAV_ERR_IMF_WRITE;
    }
    return TAV_OK;
}

tagTAVERR CBmpWriter::CopyRowsInReverse() {
    std::vector<uint8_t> row(RowSize());
    // After three lines the rows are read at 2, 1 and 0 times the row size. With no lines nothing
    // is copied.
    for (int64_t index = lineCounter_ - 1; index >= 0; --index) {
        if (!rows_.ReadAt(index * row.size(), row.data(), row.size())) return TAV_ERR_IMF_READ;
        if (const tagTAVERR error = Write(row.data(), row.size())) return error;
    }
    return TAV_OK;
}

tagTAVERR CBmpWriter::WriteEnd(const tagIMAGE&, IMF_FORMAT) {
    tagTAVERR result = WriteHeadersAndPalette(lineCounter_);
    if (result == TAV_OK) result = CopyRowsInReverse();
    // Reached after a failure too, so the temporary file never outlives the page; its handle is
    // closed before it is removed.
    rows_.Close();
    temporary_.reset();
    return result;
}

tagTAVERR CBmpWriter::WriteBitmap(const tagIMAGE& header) {
    dpi_ = header.dpi;
    if (const tagTAVERR error = WriteHeadersAndPalette(height_)) return error;
    // The block is written as it stands, so its rows must already be bottom-up and RowSize() bytes
    // apart.
    return Write(header.bits, RowSize() * height_);
}

}  // namespace tav
