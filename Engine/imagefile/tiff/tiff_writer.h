// Writes a TIFF page at the end of a file: its directory, then its data as one strip. The page is linked into the
// chain only when it is whole, so that a failure leaves the file with the pages that it had.
#pragma once

#include <memory>
#include <tav/fax_codec.hpp>

#include "imagefile/base/imf_writer.h"
#include "imagefile/codecs/lzw_codec.h"
#include "imagefile/tiff/page_chain.h"
#include "imagefile/tiff/tiff_directory.h"

namespace tav {

class CTiffReader;

class CTiffWriter : public CImfWriter {
public:
    /// Appends the current page of `source` with its strips as they are. `header` is that page's.
    tagTAVERR CopyPage(CTiffReader& source, const tagIMAGE& header);

private:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

    tagTAVERR FindEndOfChain();
    bool HasColourMap() const { return palette_ && bitsPerPixel_ <= 8 && pageFormat_ != FF_TIFJPG; }
    void DescribePage(SIZE dpi);
    void DescribeColours();
    tagTAVERR DescribeCopy();
    tagTAVERR WriteDirectory();
    int64_t DataOffset() const { return directoryOffset_ + directory_.Size(); }

    tagTAVERR StartEncoder(const tagIMAGE& header);
    tagTAVERR EncodeLine(const tagIMAGE& header, const uint8_t* line);
    tagTAVERR FinishEncoder(const tagIMAGE& header);
    tagTAVERR CopyStrips();

    tiff::PageChain chain_{file_};
    tiff::DirectoryBuilder directory_;
    int64_t directoryOffset_ = 0;
    CTiffReader* source_ = nullptr;  ///< Set while a page is being copied.

    CG3G4 fax_;
    CLzwCodec lzw_;
    std::vector<uint8_t> packedLine_;
    std::unique_ptr<CImfWriter> jpeg_;
};

}  // namespace tav
