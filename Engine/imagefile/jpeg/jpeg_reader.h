// JPEG files, and the JPEG strips of TIFF files, as one gray or colour page.
#pragma once

#include <memory>

#include "imagefile/base/imf_reader.h"

namespace tav {

class JpegInput;

class CJpegReader : public CImfReader {
public:
    /// What the three components are, for streams whose markers do not say.
    enum class ColorSpaceOverride { None, Rgb, YCbCr };

    explicit CJpegReader(ColorSpaceOverride colorSpace = ColorSpaceOverride::None);
    ~CJpegReader() override;

protected:
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

private:
    tagTAVERR StartDecoding(JpegInput& input, tagIMAGE& header);

    ColorSpaceOverride colorSpace_;
    std::unique_ptr<JpegInput> jpeg_;  ///< Null after a failure.
};

}  // namespace tav
