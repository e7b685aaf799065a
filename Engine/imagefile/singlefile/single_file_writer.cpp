/*
 * Forwards each page to a writer made for that page's format. WriteHeader must have created that
 * writer before WriteLines or WriteEnd is called, and the next header replaces it.
 */
#include "imagefile/singlefile/single_file_writer.h"

#include "imagefile/base/factories.h"
#include "imagefile/base/formats.h"

namespace tav {

tagTAVERR SingleFileWriter::WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) {
    if (!IsSingleFileWritable(format)) return TAV_ERR_IMF_CODEC;
    writer_ = NewWriter(format, path_);
    if (!writer_) return TAV_ERR_IMF_CREATE;
    // The new writer only borrows the file, which therefore stays open from page to page.
    writer_->Attach(file_.Lend(), ImfEngine::SingleFile);
    writer_->SetPalette(palette_ ? palette_->data() : nullptr);
    const tagTAVERR result = writer_->SaveHeader(header, append, format, 0);
    // Copied back even after a failure, so this object reports the same page number as the inner
    // writer.
    pageNumber_ = writer_->PageNumber();
    return result;
}

tagTAVERR SingleFileWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) {
    if (format == FF_BMP_RLE8 || format == FF_BMP_RLE4) return TAV_ERR_IMF_UNSUPPORTED;
    return writer_->SaveLines(header, lines, count, format);
}

tagTAVERR SingleFileWriter::WriteEnd(const tagIMAGE& header, IMF_FORMAT format) {
    return writer_->SaveEnd(header, format);
}

}  // namespace tav
