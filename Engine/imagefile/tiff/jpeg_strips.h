// Reads the strips of a JPEG-compressed TIFF page. Each strip, joined with the page's shared tables, is a JPEG file of
// its own, which is put into a temporary file for the JPEG reader.
#pragma once

#include <memory>

#include "imagefile/base/imf_reader.h"
#include "imagefile/base/temporary_file.h"
#include "imagefile/tiff/tiff_page.h"

namespace tav::tiff {

class JpegStrips {
public:
    JpegStrips(FileHandle& file, const Page& page) : file_(file), page_(page) {}

    tagTAVERR Open(size_t strip);
    /// Why the strip that Open failed on cannot be read, in the JPEG reader's words; empty where it has none.
    const char* FailureText() const { return reader_ ? reader_->FailureText() : ""; }
    /// False when the strip has no further line that can be decoded.
    bool ReadLine(std::span<uint8_t> line);

private:
    tagTAVERR Extract(Strip strip);

    FileHandle& file_;
    const Page& page_;
    TemporaryFile stream_;
    std::unique_ptr<CImfReader> reader_;
    int linesLeft_ = 0;
};

}  // namespace tav::tiff
