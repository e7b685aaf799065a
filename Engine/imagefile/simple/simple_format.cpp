/*
 * Reads and writes raw one-bit rows behind a four-byte header. Recognition rests on the header
 * agreeing with the file's size, so the writer stores the sizes before the rows and once more at
 * the end.
 */
#include "imagefile/simple/simple_format.h"

#include "platform/byte_order.h"

namespace tav {
namespace {

constexpr int kHeaderSize = 4;

int RowBytes(const uint8_t* header) { return LoadLittle<uint16_t>(header); }
int Rows(const uint8_t* header) { return LoadLittle<uint16_t>(header + 2); }

/// A width that is 0 in its low 16 bits counts as none.
bool IsValidRowSize(int bytes) { return bytes % 8192 != 0 && bytes <= UINT16_MAX; }

}  // namespace

// The length is tested before the header is read, and the product is taken in 64 bits because two
// 16-bit words can overflow an int. Rows of 216 bytes, 100 of them, need a file of exactly 21604
// bytes.
bool IsSimpleHeader(std::span<const uint8_t> head, int64_t fileSize) {
    return head.size() >= kHeaderSize && fileSize == int64_t{RowBytes(head.data())} * Rows(head.data()) + kHeaderSize;
}

tagTAVERR CSimpleReader::ReadPageHeader(int /*page*/, tagIMAGE& header) {
    uint8_t sizes[kHeaderSize];
    const int64_t fileSize = file_.Size();
    if (fileSize < 0 || !file_.ReadExactly(sizes, sizeof sizes)) return TAV_ERR_IMF_READ;
    if (!file_.ReadsEndAtSize()) {
        return Refuse(TAV_ERR_IMF_FORMAT, "a SIMPLE file is told by its size, and this one was lent without its size");
    }
    // A row of 8192 bytes would be 65536 pixels wide, which is 0 in 16 bits, and is refused.
    if (!IsSimpleHeader(sizes, fileSize) || !IsValidRowSize(RowBytes(sizes))) return TAV_ERR_IMF_FORMAT;
    pageFormat_ = FF_SIM;
    // At one bit per pixel, 216 bytes make a width of 1728.
    return SetGeometry(8 * RowBytes(sizes), Rows(sizes), 1, {kDefaultDpi, kDefaultDpi}, header);
}

tagTAVERR CSimpleReader::ReadLine(uint8_t* line) {
    return input_.ReadExactly(line, lineBytes_) ? TAV_OK : DamagedLine(TAV_ERR_IMF_READ);
}

tagTAVERR CSimpleWriter::WriteSizes(int rows) {
    if (bitsPerPixel_ != 1 || !IsValidRowSize(lineBytes_) || rows > UINT16_MAX) return TAV_ERR_IMF_UNSUPPORTED;
    ByteWriter sizes;
    sizes.Write<uint16_t>(lineBytes_);
    sizes.Write<uint16_t>(rows);
    return file_.WriteAt(0, sizes.Bytes().data(), sizes.Size()) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR CSimpleWriter::WriteHeader(const tagIMAGE&, bool, IMF_FORMAT) { return WriteSizes(height_); }

tagTAVERR CSimpleWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT) {
    for (int index = 0; index < count; ++index) {
        if (const tagTAVERR error = Write(LineFromTop(header, lines, count, index), lineBytes_)) return error;
    }
    return TAV_OK;
}

// The row count now comes from lineCounter_ instead of the announced height, since a count that
// disagrees with the file's size would make IsSimpleHeader reject the file.
tagTAVERR CSimpleWriter::WriteEnd(const tagIMAGE&, IMF_FORMAT) { return WriteSizes(lineCounter_); }

}  // namespace tav
