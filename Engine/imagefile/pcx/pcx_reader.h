// Reads PCX and DCX files. A 24-bit page delivers each row as three lines: red, green, blue.
#pragma once

#include "imagefile/base/imf_reader.h"
#include "imagefile/pcx/pcx_codec.h"

namespace tav {

class CPcxReader : public CImfReader {
public:
    explicit CPcxReader(IMF_FILETYPE type = IMF_TYPE_PCX) : CImfReader(type) {}

protected:
    /// Reads the header of the page that takes the bytes from `start` to `end`.
    tagTAVERR ReadPcxHeader(int64_t start, int64_t end, tagIMAGE& header);

private:
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

    void ReadPalette(int64_t dataStart, int64_t end);
    int64_t EndOfRuns(int64_t dataStart, int planeBytes);

    std::optional<CPcxCodec> codec_;
    bool rowDamaged_ = false;  ///< The planes of a row are decoded together.
};

class CDcxReader : public CPcxReader {
public:
    CDcxReader() : CPcxReader(IMF_TYPE_DCX) {}

private:
    tagTAVERR GetPageCount(int& count) override;
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
};

}  // namespace tav
