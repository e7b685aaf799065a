#include "imagefile/singlefile/single_file_writer.h"

#include "imagefile/base/factories.h"

namespace tav {

tagTAVERR SingleFileWriter::WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) {
    const bool objectEngineOnly = format == FF_PDF || format == FF_TIFJPG;
    writer_ = objectEngineOnly ? nullptr : NewWriter(format, CurrentPath());
    if (!writer_) return TAV_ERR_IMF_CODEC;
    writer_->Attach(file_.Lend(), ImfEngine::SingleFile);
    writer_->SetPalette(palette_ ? palette_->data() : nullptr);
    const tagTAVERR result = writer_->SaveHeader(header, append, format, 0);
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
