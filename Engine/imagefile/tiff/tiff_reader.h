// Reads TIFF files whose pages are stored in strips.
#pragma once

#include <tav/fax_codec.hpp>

#include "imagefile/base/imf_reader.h"
#include "imagefile/codecs/lzw_codec.h"
#include "imagefile/codecs/pack_bits_codec.h"
#include "imagefile/modules/xif_reader.h"
#include "imagefile/tiff/jpeg_strips.h"
#include "imagefile/tiff/page_chain.h"
#include "imagefile/tiff/tiff_page.h"

namespace tav {

class CTiffReader : public CImfReader {
public:
    CTiffReader() : CImfReader(IMF_TYPE_TIFF) {}

    /// Of the page whose header was read last.
    const tiff::Page& CurrentPage() const { return page_; }
    const tiff::Directory& CurrentDirectory() const { return directory_; }

private:
    tagTAVERR GetPageCount(int& count) override;
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

    tagTAVERR ReadDirectory(int page);
    /// Reads the page through the XIF module, as the pages of a file whose first page needs it.
    tagTAVERR ReadThroughXifModule(int page, tagIMAGE& header);
    /// The failure of a page, counted from 0, whose directory is not whole where a link points.
    tagTAVERR RefuseUnreadDirectory(tagTAVERR failure, int page);
    /// The failure of a walk that found pages and then a link that cannot be read or that leads back.
    tagTAVERR RefuseBrokenChain(const tiff::PageChain& chain);
    void SetColours();
    tagTAVERR StartInput();
    tagTAVERR StartDecoder();
    tagTAVERR StartStrip();
    /// Gives the JPEG reader's cause with its failure.
    tagTAVERR OpenJpegStrip(size_t strip);
    bool Decode(std::span<uint8_t> samples);
    int64_t StripBytes();
    int64_t FewestBytesForPage() const;
    void DropExtraSample(uint8_t* line) const;

    tiff::Directory directory_;
    tiff::Page page_;
    int rowsPerStrip_ = 0;  ///< 0 when the data of the page are one stream.
    size_t nextStrip_ = 0;
    std::vector<uint8_t> wideLine_;  ///< A line with alpha or black ink, as it is in the file.

    CG3G4 fax_;
    CLzwCodec lzw_;
    std::optional<CPackBitsCodec> packBits_;
    std::optional<tiff::JpegStrips> jpeg_;
    /// Of a page that only the XIF module reads. Its lines come in the sense of the library.
    std::unique_ptr<CXifReader> xifPage_;
};

}  // namespace tav
