// Writing images as the pages of a PDF file, through the writer module.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "imagefile/base/imf_writer.h"
#include "platform/file_draft.h"
#include "platform/module.h"

class CImage;
class PdfCapiInstance;

namespace tav {

/// A document that is being written. Each holds a load of the module, so any number can be open. It is written beside
/// a file of its name and takes that one's place only when it is finished, so a batch that fails or is never closed
/// leaves an earlier document whole. A full medium answers TAV_ERR_DISK_FULL, recorded with the document's name.
class PdfDocument {
public:
    PdfDocument() = default;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;
    ~PdfDocument();

    tagTAVERR Open(const char* path);
    /// Adds a page that the image fills at its resolution.
    tagTAVERR WritePage(CImage& image);
    tagTAVERR Finish();

private:
    /// A failed writing, TAV_ERR_DISK_FULL recorded with the document's name when the file layer found the medium full.
    tagTAVERR WriteFailure(int errorNumber = 0) const;

    std::string path_;
    std::unique_ptr<FileDraft> draft_;
    Module module_;
    PdfCapiInstance* instance_ = nullptr;
    int pageCount_ = 0;
};

/// The same for documents that a client holds by a handle. One that is not open gives TAV_ERR_MODULE_LOAD.
tagTAVERR PdfWriteOpen(const char* path, void*& document);
tagTAVERR PdfWritePage(CImage& image, void* document);
tagTAVERR PdfWriteClose(void* document);

/// Collects the lines of one page, from the top, and writes a document of it.
class CPdfWriter : public CImfWriter {
public:
    explicit CPdfWriter(const char* path) : path_(path) {}

protected:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

private:
    std::string path_;
    std::unique_ptr<PdfDocument> document_;
    SIZE dpi_{};
    std::vector<uint8_t> pixels_;
};

}  // namespace tav
