// Writes a page as a GIF89a file of one image. A 24-bit page is reduced to 256 colours.
#pragma once

#include <vector>

#include "image/quantiser/color_quantiser.h"
#include "imagefile/base/imf_writer.h"
#include "imagefile/codecs/lzw_codec.h"

namespace tav {

class CGifWriter : public CImfWriter {
protected:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

private:
    tagTAVERR ChooseColors(const tagIMAGE& header, RgbPalette& colors);

    CLzwCodec encoder_;
    ColorQuantiser quantiser_;
    std::vector<uint8_t> indexes_;  ///< A quantised line.
};

}  // namespace tav
