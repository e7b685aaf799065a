// GIF files as one page: their first image, which must fill the screen. Transparency is ignored.
#pragma once

#include "imagefile/base/imf_reader.h"
#include "imagefile/codecs/lzw_codec.h"

namespace tav {

class CGifReader : public CImfReader {
public:
    CGifReader() : CImfReader(IMF_TYPE_GIF) {}

protected:
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

private:
    tagTAVERR ReadScreenDescriptor(SIZE& screen);
    tagTAVERR ReadColorTable(uint8_t flags);
    tagTAVERR SkipToImage();
    tagTAVERR SkipExtension();
    tagTAVERR SkipSubBlocks();
    tagTAVERR ReadImageDescriptor(SIZE screen);

    CLzwCodec decoder_;
    int colorCount_ = 0;  ///< Of the table in use.
};

}  // namespace tav
