// SIMPLE files: the bytes of a row and the number of rows as 16-bit words, then the raw rows with 1 for black.
#pragma once

#include "imagefile/base/imf_reader.h"
#include "imagefile/base/imf_writer.h"

namespace tav {

/// There is no signature: the size of the file must be the one that its first two words give.
bool IsSimpleHeader(std::span<const uint8_t> head, int64_t fileSize);

class CSimpleReader : public CImfReader {
public:
    CSimpleReader() : CImfReader(IMF_TYPE_SIMPLE) {}

private:
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;
};

class CSimpleWriter : public CImfWriter {
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

    tagTAVERR WriteSizes(int rows);
};

}  // namespace tav
