/*
 * Counts the pages of a PDF file through the text module, and reads a page by drawing it whole
 * into an image. ReadPageHeader draws the page, takes the geometry from the image and leaves the
 * findings with the thread. On a full load it also starts the line reader, from which ReadLine
 * takes one line a call. That line reader works on the image, so StopLines has to run before the
 * image is replaced or destroyed.
 */
#include "imagefile/pdf/pdf_reader.h"

#include <tav/image_settings.h>

#include <algorithm>
#include <utility>

#include "imagefile/pdf/rasteriser.h"
#include "imagefile/pdf/text_module.h"
#include "platform/section_lock.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace tav {

CPdfReader::CPdfReader(const char* path) : CImfReader(IMF_TYPE_PDF), path_(TextOrEmpty(path)) {}

CPdfReader::~CPdfReader() {
    Trace("ClosePdf be\n");
    StopLines();
}

tagTAVERR CPdfReader::GetPageCount(int& count) {
    Trace("---IMF--- PagesInPdf be\n");
    IMFTHREADDATA& thread = *TavGetImfTD();
    // Set before the modules are tried, so the flag stands even when counting fails.
    thread.lastFileInfo |= PDF_FILE_COUNTED;
    if (const tagTAVERR error = PdfInit()) return Refuse(error, PdfInitFailure());
    file_.Close();

    count = -1;
    BYTE tagged = false, textAvailable = false;
    const tagTAVERR result = PdfText().getPageCount(path_.c_str(), &count, &tagged, &textAvailable);
    // The thread's field has 16 bits, so 40000 pages are reported as 32767. The -1 from above
    // passes unchanged if the module sets no count.
    count = std::min<int>(count, INT16_MAX);
    thread.pdfTagged = tagged;
    thread.pdfPageCount = static_cast<int16_t>(count);
    if (!textAvailable) thread.lastFileInfo |= PDF_FILE_TEXT_LOCKED;
    Trace("---IMF--- PagesInPdf ki\n");
    return result == TAV_OK ? TAV_OK : Refuse(result, LockedPdfCause(path_.c_str(), result));
}

tagTAVERR CPdfReader::ReadPageHeader(int page, tagIMAGE& header) {
    Trace("---IMF--- LoadImageHeader be\n");
    if (const tagTAVERR error = PdfInit()) return Refuse(error, PdfInitFailure());
    const SectionLock lock(TAV_SECTION_PAGE_HEADER);
    if (const tagTAVERR error = PdfOpenCached(path_.c_str())) {
        return Refuse(error, LockedPdfCause(path_.c_str(), error));
    }

    StopLines();
    // Taken before the drawing, so that a file changed in the meantime is noticed when the
    // findings are kept.
    const std::optional<FileStamp> drawnFrom = StampOfPath(path_.c_str(), RecentFiles::kStamped);
    PageFindings findings;
    std::string refusal;
    damage_.clear();
    const tagTAVERR result = CreateVeskHimg(path_.c_str(), page, fullLoad_, image_, findings, refusal, damage_);
    // The missing image decides, not the result: even a result of TAV_OK ends as a failure here.
    if (!image_) {
        Trace("---IMF--- LoadImageHeader VeskHimg Error\n");
        if (!refusal.empty()) return Refuse(result, std::move(refusal));
        return result != TAV_OK ? result : RecordFailure(TAV_ERR_IMF_CODEC);
    }
    const SIZE size = image_->Size();
    if (const tagTAVERR error = SetGeometry(size.cx, size.cy, image_->BitsPerPixel(), image_->Resolution(), header)) {
        return error;
    }
    photometric_ = Photometric::ZeroIsBlack;
    FilterPdfRects(findings.textRects, size);
    KeepPageFindings(path_.c_str(), page, std::move(findings), drawnFrom);

    // A load of the header alone starts no line reader, and ReadLine then answers
    // TAV_ERR_IMG_NO_MORE.
    if (const tagTAVERR error = fullLoad_ ? StartLines() : TAV_OK) return error;
    pageFormat_ = FF_PDF;
    Trace("---IMF--- LoadImageHeader ki\n");
    return TAV_OK;
}

tagTAVERR CPdfReader::StartLines() {
    const bool storedBlueFirst = image_->GetFormat() & IMAGE_BGR;
    lines_ = image_->StartRead(nullptr, nullptr, IMG_ROTATE_NO, storedBlueFirst);
    if (lines_) return TAV_OK;
    Trace("---IMF--- LoadImageHeader ImgStartReadError\n");
    return GetImgErrorCode();
}

void CPdfReader::StopLines() {
    // Clearing the pointer in the same step makes a second call do nothing, as when the destructor
    // follows a failed ReadLine.
    if (lines_) image_->StopRead(std::exchange(lines_, nullptr));
}

tagTAVERR CPdfReader::ReadLine(uint8_t* line) {
    if (!lines_) return TAV_ERR_IMG_NO_MORE;
    // The page is all that could be drawn, and the damage comes with its last line, as nothing tells where it lies.
    if (!damage_.empty() && lineCounter_ == height_ - 1) {
        failureText_ = "the page was drawn without some of its data, which are damaged: " + damage_;
        return DamagedLine(TAV_ERR_IMF_READ);
    }
    if (image_->LineRead(lines_, line)) return TAV_OK;
    // Fetched before StopLines, so that stopping cannot replace the code. Later calls get
    // TAV_ERR_IMG_NO_MORE until a page is started again.
    const tagTAVERR error = GetImgErrorCode();
    StopLines();
    return error;
}

// The page's findings stay: its information block is asked for next.
void CPdfReader::EndPageLoad() { CloseKeptPdf(); }

}  // namespace tav
