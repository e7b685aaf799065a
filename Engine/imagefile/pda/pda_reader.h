// PDA files: a header of decimal fields in 296 bytes, then one bilevel page, raw or fax-coded.
#pragma once

#include <tav/fax_codec.hpp>

#include "imagefile/base/imf_reader.h"

namespace tav {

inline constexpr size_t kPdaHeaderSize = 296;

bool IsPdaHeader(std::span<const uint8_t> head);
/// Whether a file ends before it can be told from a PDA file.
bool EndsInsidePdaHeader(std::span<const uint8_t> head);

class CPdaReader : public CImfReader {
public:
    CPdaReader() : CImfReader(IMF_TYPE_PDA) {}

private:
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

    int fillOrder_ = TAV_FILL_HIGH_BIT_FIRST;
    CG3G4 decoder_;
};

}  // namespace tav
