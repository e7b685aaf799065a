// Writes a page as a PNG file. The lines are collected, and the file is written at the page's end.
#pragma once

#include "imagefile/base/imf_writer.h"
#include "imagefile/png/png_bitmap.h"

namespace tav {

class CPngWriter : public CImfWriter {
protected:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

private:
    void ConvertRow(std::span<uint8_t> row) const;

    PngBitmap bitmap_;
    bool grayPalette_ = false;  ///< The indexes are written as the levels that they stand for.
    uint32_t nextRow_ = 0;
};

}  // namespace tav
