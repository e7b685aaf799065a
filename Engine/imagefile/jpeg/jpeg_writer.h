// Writes a page as a baseline JPEG stream: gray for 4 and 8 bits, colour for a palette or 24 bits.
#pragma once

#include <memory>
#include <vector>

#include "imagefile/base/imf_writer.h"

namespace tav {

class JpegOutput;

class CJpegWriter : public CImfWriter {
public:
    CJpegWriter();
    ~CJpegWriter() override;

protected:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

private:
    bool HasPalettePixels() const { return bitsPerPixel_ == 8 && palette_; }
    const uint8_t* SamplesOf(const uint8_t* line);
    tagTAVERR Fail();

    std::unique_ptr<JpegOutput> jpeg_;  ///< From the page's start to its end or failure.
    std::vector<uint8_t> converted_;
};

}  // namespace tav
