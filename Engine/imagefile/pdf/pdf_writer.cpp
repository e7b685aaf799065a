/*
 * Writes images as PDF pages through a writer module that is loaded at run time. A PdfDocument is
 * opened, given its pages and finished, in that order; until Finish succeeds, the output exists
 * only as a draft. Clients with several pages hold a document by a handle, which the PdfWrite
 * functions look up in a locked table. CPdfWriter instead gathers the lines of a single page in
 * memory and hands them over as one image in WriteEnd.
 */
#include "imagefile/pdf/pdf_writer.h"

#include <tav/kernel.h>
#include <algorithm>
#include <map>
#include <mutex>
#include <tav/image.hpp>

#include "imagefile/pdf/pdf_settings.h"
#include "platform/paths.h"

namespace tav {
namespace {

constexpr const char* kModuleName = "VPDFLib.dll";
constexpr const char* kProductName = "Vardelin Kitvane V12.7";
constexpr double kPointsPerInch = 72;

class OpenDocuments {
public:
    void* Add(std::shared_ptr<PdfDocument> document) {
        const std::scoped_lock lock(mutex_);
        // The document's address serves as the handle, and has to be read before the pointer is
        // moved into the table.
        void* const handle = document.get();
        documents_[handle] = std::move(document);
        return handle;
    }

    // The handle is only compared, never followed, so an unknown one gives null. The caller shares
    // ownership, which keeps the document alive if another thread removes it meanwhile.
    std::shared_ptr<PdfDocument> Find(void* handle) {
        const std::scoped_lock lock(mutex_);
        const auto found = documents_.find(handle);
        return found == documents_.end() ? nullptr : found->second;
    }

    void Remove(void* handle) {
        const std::scoped_lock lock(mutex_);
        documents_.erase(handle);
    }

private:
    std::mutex mutex_;
    std::map<void*, std::shared_ptr<PdfDocument>> documents_;
};

/// Never destroyed: the module and the file layer may be gone by then.
OpenDocuments& Batches() {
    static OpenDocuments& batches = *new OpenDocuments;
    return batches;
}

}  // namespace

PdfDocument::~PdfDocument() {
    // Runs before the members are destroyed, so the module that holds the instance's code is still
    // loaded. The instance is null when Open failed before creating it.
    if (instance_) instance_->Release();
}

tagTAVERR PdfDocument::Open(const char* path) {
    if (const tagTAVERR error = module_.Load(HomeFile(kModuleName))) return error;
    path_ = path;
    draft_ = std::make_unique<FileDraft>(path_);
    if (const int refusal = draft_->Refusal()) {
        return FileDraft::IsMediumFull(refusal) ? WriteFailure(refusal) : TAV_ERR_FILE_OPEN;
    }
    decltype(InitLib)* init = nullptr;
    // InitLib may be missing from the module, in which case `init` stays null;
    // CreatePDFCapiInstance is required.
    module_.Bind({{"InitLib", &init, Entry::kOptional}});
    if (init) init();
    decltype(CreatePDFCapiInstance)* create = nullptr;
    if (const tagTAVERR error = module_.Bind({{"CreatePDFCapiInstance", &create}})) return error;

    PdfSettings settings;
    settings.Set(IPdfSettings::Producer, kProductName);
    settings.Set(IPdfSettings::Creator, kProductName);
    return create(draft_->Path(), &settings, &instance_) == 0 ? TAV_OK : TAV_ERR_FILE_OPEN;
}

tagTAVERR PdfDocument::WritePage(CImage& image) {
    // Keeps the divisions below from dividing by zero or giving a negative size.
    if (image.XResolution() <= 0 || image.YResolution() <= 0) return TAV_ERR_IMF_WRITE;
    // 2480 pixels at 300 dpi make 595.2 points. The page gets the whole number 595, while the
    // image is placed with the unrounded size.
    const double width = image.Width() * kPointsPerInch / image.XResolution();
    const double height = image.Height() * kPointsPerInch / image.YResolution();
    if (std::max(width, height) > INT32_MAX) return TAV_ERR_IMF_WRITE;
    if (instance_->BeginPage(static_cast<int32_t>(width), static_cast<int32_t>(height)) != 0) return TAV_ERR_IMF_WRITE;

    // The counter gives each image of the document a name of its own: image0, image1 and so on.
    const std::string name = "image" + std::to_string(pageCount_++);
    return instance_->PlaceImage(name.c_str(), image, 0, height, width, 0) == 0 ? TAV_OK : WriteFailure();
}

tagTAVERR PdfDocument::Finish() {
    // The order matters: the draft takes the document's place only after the module has finished
    // and everything is written out. A failure at an earlier step leaves the existing file alone.
    if (instance_->Finish() != 0) return WriteFailure();
    if (const int cause = draft_->WriteOut()) return WriteFailure(cause);
    if (const int cause = draft_->TakePlace()) return WriteFailure(cause);
    return TAV_OK;
}

/// The module writes through the file layer, which records a full medium.
tagTAVERR PdfDocument::WriteFailure(int errorNumber) const {
    // An error number of 0 means that the caller knows no cause, so the last error recorded is
    // asked instead.
    const bool mediumFull =
        errorNumber ? FileDraft::IsMediumFull(errorNumber) : TavGetLastError(nullptr, nullptr, 0) == TAV_ERR_DISK_FULL;
    return mediumFull ? TavSetError(TAV_ERR_DISK_FULL, 0, path_.c_str()) : TAV_ERR_IMF_WRITE;
}

tagTAVERR PdfWriteOpen(const char* path, void*& handle) {
    handle = nullptr;
    auto document = std::make_shared<PdfDocument>();
    if (const tagTAVERR error = document->Open(path)) return error;
    // Only an opened document enters the table; after a failure the handle stays null and the
    // document is destroyed here.
    handle = Batches().Add(std::move(document));
    return TAV_OK;
}

tagTAVERR PdfWritePage(CImage& image, void* handle) {
    const std::shared_ptr<PdfDocument> document = Batches().Find(handle);
    return document ? document->WritePage(image) : TAV_ERR_MODULE_LOAD;
}

tagTAVERR PdfWriteClose(void* handle) {
    const std::shared_ptr<PdfDocument> document = Batches().Find(handle);
    // Removed before finishing, so the handle is spent even when Finish fails, and closing it
    // again gives TAV_ERR_MODULE_LOAD.
    Batches().Remove(handle);
    return document ? document->Finish() : TAV_ERR_MODULE_LOAD;
}

tagTAVERR CPdfWriter::WriteHeader(const tagIMAGE& header, bool /*append*/, IMF_FORMAT /*format*/) {
    dpi_ = header.dpi;
    pixels_.clear();
    const int64_t stride = WordAlignedLineBytes(width_, bitsPerPixel_);
    // Computed in 64 bits: 30000 by 30000 pixels of 24 bits need 2,700,000,000 bytes, which is
    // over the limit and refused.
    if (stride * height_ > INT32_MAX) return TAV_ERR_IMF_MEMORY;
    bytesPerLine_ = static_cast<int>(stride);
    // After the clear above, every byte starts as zero, including the padding that WriteLines
    // leaves untouched.
    pixels_.resize(stride * height_);
    document_ = std::make_unique<PdfDocument>();
    return document_->Open(path_.c_str());
}

tagTAVERR CPdfWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT /*format*/) {
    // Keeps the copy inside the buffer: with 90 of 100 lines stored, a block of 20 is refused
    // whole.
    if (count > height_ - lineCounter_) return TAV_ERR_IMF_WRITE;
    for (ptrdiff_t line = 0; line < count; ++line) {
        // Source lines lie header.lineSize apart, stored ones bytesPerLine_; only the bytes that
        // carry pixels are copied.
        std::copy_n(lines + line * header.lineSize, lineBytes_, &pixels_[(lineCounter_ + line) * bytesPerLine_]);
    }
    return TAV_OK;
}

tagTAVERR CPdfWriter::WriteEnd(const tagIMAGE& /*header*/, IMF_FORMAT /*format*/) {
    // Taken into a local variable so that each return below releases the document. If lines are
    // missing, it goes unfinished and replaces nothing.
    const std::unique_ptr<PdfDocument> document = std::move(document_);
    if (lineCounter_ < height_) return TAV_ERR_IMF_WRITE;
    CImage image;
    const tagIMAGE page{pixels_.data(), {width_, height_}, bytesPerLine_, dpi_, static_cast<WORD>(bitsPerPixel_)};
    if (!image.Attach(page)) return TAV_ERR_IMF_WRITE;
    if (palette_) image.SetPalette(palette_->data());
    const tagTAVERR error = document->WritePage(image);
    return error != TAV_OK ? error : document->Finish();
}

}  // namespace tav
