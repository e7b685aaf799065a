// The exported functions that take the path of a PDF file.
#include <tav/imagefile_types.h>

#include <tav/thresholds.hpp>

#include "imagefile/base/probe.h"
#include "imagefile/interface/open_file.h"
#include "imagefile/pdf/page_findings.h"
#include "imagefile/pdf/pdf_info.h"
#include "imagefile/pdf/text_module.h"
#include "platform/file.h"
#include "platform/scope_exit.h"
#include "platform/text.h"
#include "platform/trace.h"

using namespace tav;

namespace {

/// The text module's answer for a document that opens but keeps its text to itself.
constexpr tagTAVERR kTextLocked = TAV_ERR_IMF_UNSUPPORTED;

// Any value but 0 makes GetPdfLetters report pages as having no text.
INT_THRESHOLD imf_LoadAsImage("imf_LoadAsImage", 0);

/// Runs `work` if the file is a PDF file; any other gives TAV_OK.
template <class Work>
tagTAVERR IfPdf(const char* path, const Work& work) {
    // Only the first bytes are looked at, and the file is closed again before `work` runs. Since
    // another kind of file also gives TAV_OK, the caller's outputs must already hold sensible
    // values.
    File file;
    if (const tagTAVERR error = file.Open(path, TAV_OPEN_READ)) return error;
    char head[kPdfSignature.size() + 1];
    if (file.Read(head, sizeof head) != TAV_OK) return TAV_ERR_IMF_READ;
    file.Close();
    return std::string_view(head, sizeof head).starts_with(kPdfSignature) ? CatchingMemory(work) : TAV_OK;
}

bool IsTextLocked(const char* path) {
    int32_t level = 0;
    PdfText().getEncryptionLevel(path, &level);
    const tagTAVERR answer = PdfText().tryPassword(path, level == 0 ? "" : TavGetImfTD()->pdfPassword);
    // True only for an encrypted document whose text is withheld. Any other answer, failures
    // included, gives false.
    return level != 0 && answer == kTextLocked;
}

// The records stay the module's property and are copied, unlike the fonts, which TakeFonts takes
// over.
template <class Record>
tagTAVERR CopyRecords(tagTAVERR (*get)(HPDFDOCUMENT, int, const Record**, int*), int page, RecordArray<Record>& copy) {
    const Record* records = nullptr;
    int count = 0;
    if (const tagTAVERR error = get(KeptPdf(), page, &records, &count)) return error;
    return copy.Assign(records, count) ? TAV_OK : TAV_ERR_IMF_MEMORY;
}

tagTAVERR TakeFonts(PDFINFO& info) {
    PDF_FONT* fonts = nullptr;
    int count = 0;
    BYTE usesForeignFont = false;
    if (const tagTAVERR error = PdfText().getFonts(KeptPdf(), &fonts, &count, &usesForeignFont)) return error;
    // From here the array is freed on every return, unless it is moved into `info`. The foreign
    // font attribute is set even when the list turns out empty.
    DiagPtr<PDF_FONT[]> owned(fonts);
    if (usesForeignFont) info.attributes |= PDF_ATTRIB_FOREIGN_FONT;
    if (count <= 0) return TAV_OK;
    if (!owned) return TAV_ERR_IMF_MEMORY;
    info.fonts = {std::move(owned), count};
    return TAV_OK;
}

tagTAVERR ReadTextLayer(const char* path, int page, PDFINFO& info) {
    // The getters below work on KeptPdf(), so the document has to be opened first.
    if (const tagTAVERR error = PdfOpenCached(path)) return error;
    if (const tagTAVERR error = CopyRecords(PdfText().getLetters, page, info.letters)) {
        Trace("---IMF--- pPdGetLetters hibas visszteres\n");
        return error;
    }
    Trace("---IMF--- pPdGetLetters lefutott\n");
    // A page without letters is no error: its bitmaps, tags and fonts are still collected.
    if (info.letters.count == 0) info.attributes |= PDF_ATTRIB_NO_TEXT;

    if (const tagTAVERR error = CopyRecords(PdfText().getBitmaps, page, info.bitmaps)) return error;
    const bool wantsTags = !(TavGetImfTD()->loadFlags & IMF_LOAD_NO_PDF_TAGS);
    // With IMF_LOAD_NO_PDF_TAGS the tags are skipped and the step counts as successful.
    if (const tagTAVERR error = wantsTags ? CopyRecords(PdfText().getTags, page, info.tags) : TAV_OK) return error;
    if (const tagTAVERR error = TakeFonts(info)) return error;
    Trace("---IMF--- GetPdfLetters ki\n");
    return TAV_OK;
}

tagTAVERR GetPdfLetters(const char* path, int page, PDFINFO*& result) {
    Trace("---IMF--- GetPdfLetters be, file: %s \tPage: %d\n", path, page);
    auto info = std::make_unique<PDFINFO>();
    if (const tagTAVERR error = PdfInit()) return error;
    const IMFTHREADDATA& thread = *TavGetImfTD();
    // Pages count from 0, so in a document of 10 pages the call for page 9 closes it. This runs on
    // each return from here on, errors included, but not when PdfInit fails.
    const ScopeExit closeAfterLastPage([&] {
        if (page == thread.pdfPageCount - 1) ImfCloseSamePDF();
    });

    const bool textLocked = IsTextLocked(path);
    if (thread.pdfTagged) info->attributes |= PDF_ATTRIB_TAGGED;
    // A block without text leaves the page's rectangles to a later one.
    if (IsImageOnlyPage(path, page) || imf_LoadAsImage != 0 || textLocked) {
        info->attributes |= PDF_ATTRIB_NO_TEXT;
    } else {
        const std::vector<RECT> rects = TakeTextRects(path, page);
        if (!info->rects.Assign(rects.data(), static_cast<int>(rects.size()))) return TAV_ERR_IMF_MEMORY;
        if (const tagTAVERR error = ReadTextLayer(path, page, *info)) return error;
    }
    // Ownership passes to the caller only here; on an earlier error the record is freed and
    // `result` stays as it was.
    result = info.release();
    return TAV_OK;
}

}  // namespace

// TAV_OK with a null *info means that there is nothing to report: the file is no PDF, or the load
// flags ask for PDF pages as images.
tagTAVERR ImfGetPdfInfo(const char* path, int page, PDFINFO** info) {
    if (!info) return TAV_ERR_POINTER;
    *info = nullptr;
    if (TavGetImfTD()->loadFlags & IMF_LOAD_PDF_AS_IMAGE) return TAV_OK;
    return IfPdf(path, [&] { return GetPdfLetters(path, page, *info); });
}

// For a file that is not a PDF, *level is left untouched and the result is TAV_OK.
tagTAVERR ImfGetPDFEncLevel(const char* path, int* level) {
    if (!level) return TAV_ERR_POINTER;
    return IfPdf(path, [&] {
        const tagTAVERR error = PdfInit();
        return error != TAV_OK ? error : PdfText().getEncryptionLevel(path, level);
    });
}

tagTAVERR ImfSetPas(const char* path, const char* password) {
    if (!password) password = "";
    return IfPdf(path, [&] {
        // The terminating zero needs a place too, so the longest password has IMF_PASSWORD_SIZE -
        // 1 characters.
        if (std::strlen(password) >= IMF_PASSWORD_SIZE) return TAV_ERR_ARGUMENT;
        if (const tagTAVERR error = PdfInit()) return error;
        const tagTAVERR answer = PdfText().tryPassword(path, password);
        // A document that opens but withholds its text has still accepted the password, so it is
        // stored; IsTextLocked tries it again later. Any other failure leaves the stored password
        // unchanged.
        if (answer != TAV_OK && answer != kTextLocked) return answer;
        CopyTerminated(TavGetImfTD()->pdfPassword, password);
        return TAV_OK;
    });
}

// The answer comes from the thread's data; the path serves only for the signature check. If the
// file is no PDF, *tagged keeps its value.
tagTAVERR ImfIsPdfTagged(const char* path, BYTE* tagged) {
    if (!tagged) return TAV_ERR_POINTER;
    return IfPdf(path, [&] {
        *tagged = TavGetImfTD()->pdfTagged;
        return TAV_OK;
    });
}

// Drops the open document and the collected rectangles together, so that none of them carry over
// to the next document. GetPdfLetters calls this itself after the last page.
tagTAVERR ImfCloseSamePDF() {
    CloseKeptPdf();
    DiscardTextRects();
    return TAV_OK;
}
