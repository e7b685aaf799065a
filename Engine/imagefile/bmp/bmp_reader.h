// Reads BMP files: uncompressed, RLE8 and RLE4. Lines come in the order of the file, which is mostly bottom-up.
#pragma once

#include "imagefile/base/imf_reader.h"

namespace tav {

class CBmpReader : public CImfReader {
public:
    CBmpReader() : CImfReader(IMF_TYPE_BMP) {}

private:
    struct InfoHeader;

    /// The pixels of one code, each in a byte.
    struct Run {
        std::array<uint8_t, 256> pixels;
        int length = 0;
        int used = 0;
    };
    enum class Code { Run, EndOfLine, EndOfBitmap, Delta, Damaged };

    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

    tagTAVERR ReadInfoHeader(int64_t offset, InfoHeader& info);
    tagTAVERR ReadPalette(const InfoHeader& info);
    bool ReadRawLine(uint8_t* line);
    /// EndOfLine when the line is read, Delta when it met a move, which is not followed, or Damaged.
    Code ReadRleLine(uint8_t* line);
    Code ReadCode();
    int PaintRun(uint8_t* line, int x);

    Run run_;
    bool bitmapEnded_ = false;
};

}  // namespace tav
