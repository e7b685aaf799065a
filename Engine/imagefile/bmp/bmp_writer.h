// Writes uncompressed BMP files. Lines arrive top-down and are stored bottom-up, and their number is only known at
// the end, so they wait in a temporary file.
#pragma once

#include "imagefile/base/imf_writer.h"
#include "imagefile/base/temporary_file.h"

namespace tav {

class CBmpWriter : public CImfWriter {
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;
    tagTAVERR WriteBitmap(const tagIMAGE& header) override;

    size_t RowSize() const { return WordAlignedLineBytes(width_, bitsPerPixel_); }
    tagTAVERR WriteHeadersAndPalette(int rows);
    tagTAVERR CopyRowsInReverse();

    SIZE dpi_{};
    std::optional<TemporaryFile> temporary_;
    FileHandle rows_;
};

}  // namespace tav
