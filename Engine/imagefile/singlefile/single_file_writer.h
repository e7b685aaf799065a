// The single-file engine opens a file for writing before it knows the format, so the format's writer is made anew at
// each page header.
#pragma once

#include <memory>

#include "imagefile/base/imf_writer.h"

namespace tav {

class SingleFileWriter : public CImfWriter {
public:
    /// `path` is null for a lent file, and must outlive the writer.
    explicit SingleFileWriter(const char* path) : path_(path) {}

private:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

    const char* path_;
    std::unique_ptr<CImfWriter> writer_;
};

}  // namespace tav
