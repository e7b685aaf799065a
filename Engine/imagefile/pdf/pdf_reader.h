// The object engine's reader of PDF files: the header rasterises the whole page, and the lines come from that image.
#pragma once

#include <memory>
#include <string>
#include <tav/image.hpp>

#include "imagefile/base/imf_reader.h"

namespace tav {

class CPdfReader : public CImfReader {
public:
    /// The modules open the file by its path, so without one nothing can be read.
    explicit CPdfReader(const char* path);
    ~CPdfReader() override;

protected:
    tagTAVERR GetPageCount(int& count) override;
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;
    void EndPageLoad() override;

private:
    tagTAVERR StartLines();
    void StopLines();

    std::string path_;
    std::unique_ptr<CImage> image_;
    CImage::RotatedLineReader* lines_ = nullptr;
    std::string damage_;  ///< What the rasteriser could not decode of the page; empty when nothing.
};

}  // namespace tav
