// PNG files as pages. The whole image is decoded when its first line is asked for, and dropped after the last.
#pragma once

#include "imagefile/base/imf_reader.h"
#include "imagefile/png/png_bitmap.h"

namespace tav {

class PngDecoder;

class CPngReader : public CImfReader {
public:
    CPngReader() : CImfReader(IMF_TYPE_PNG) {}

protected:
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

private:
    tagTAVERR Decode(void (PngDecoder::*read)(), PngBitmap& bitmap, tagTAVERR failure);
    tagTAVERR DecodeImage();

    std::optional<PngBitmap> bitmap_;
    int nextRow_ = 0;
};

}  // namespace tav
