// Writes PCX and DCX files.
#pragma once

#include <vector>

#include "imagefile/base/imf_writer.h"

namespace tav {

class CPcxWriter : public CImfWriter {
protected:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

    int64_t pageOffset_ = 0;

private:
    int Planes() const { return bitsPerPixel_ == 24 ? 3 : 1; }
    tagTAVERR WritePcxHeader(int rows);
    tagTAVERR WritePalette();

    SIZE dpi_{};
    std::vector<uint8_t> plane_;
    std::vector<uint8_t> code_;
};

/// A page enters the table only when it is whole.
class CDcxWriter : public CPcxWriter {
public:
    /// The palette of the last page is looked for at the end of the file, so nothing unfinished may stay there.
    ~CDcxWriter() override { AbandonPage(); }

private:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

    tagTAVERR FindFreeTableEntry();
};

}  // namespace tav
