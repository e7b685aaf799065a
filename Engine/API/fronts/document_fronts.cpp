// The conversion and the document formats of <tav/documents.h>.
#include <tav/diagnostics.h>
#include <tav/documents.h>
#include <tav/image_settings.h>

#include <atomic>
#include <utility>

#include "API/files/private_folder.h"
#include "API/fronts/front.h"
#include "platform/file.h"
#include "platform/process_data.h"

using namespace tav;

namespace {

// Given as the document's name, this sends the text to memory instead of a file.
constexpr std::string_view kInMemory = ".";
constexpr char kTemporaryDocument[] = "_ftk_f.doc";

// Leaves pointer and length both cleared, a state that TavGetText reports as an empty text with
// TAV_OK. Pointers handed out earlier are no longer valid after this.
void DropText() {
    APIGLOBALDATA& process = ProcessData();
    TavDiagFree(std::exchange(process.textBuffer, nullptr));
    process.textLength = 0;
}

tagTAVERR ConvertToFile(const char* textModelFile, const char* document) {
    int page = 0;
    TavGetImgFilePage(&page);  // A converter may load page images, which moves the setting.
    const uint32_t start = TavDiagClock();
    const tagTAVERR result = OcrConvert2Doc(textModelFile, document);
    // Counted for failed conversions too. The 32-bit difference survives a wrap of the clock: from
    // 4294967290 to 10 it is 16. The atomic addition keeps conversions that end at the same time
    // from losing each other's share.
    std::atomic_ref(ProcessData().statistics.totalTime) += static_cast<int32_t>(TavDiagClock() - start);
    // Put back before the result is looked at, so a failed conversion does not move the client's
    // page either.
    TavSetImgFilePage(page);
    return result;
}

// Expects DropText to have run: the buffer pointer is overwritten without being freed, and an
// empty document returns early, relying on the null pointer and zero length already in place.
tagTAVERR ReadText(const std::string& document) {
    File file;
    if (const tagTAVERR error = file.Open(document, TAV_OPEN_READ)) return error;
    const uint32_t size = file.Size();
    if (size == 0) return TAV_OK;
    APIGLOBALDATA& process = ProcessData();
    // The length is kept as an int, so a larger document is refused, with the same error as a
    // failed allocation.
    process.textBuffer = size <= INT_MAX ? TavDiagAlloc(0, size) : nullptr;
    if (!process.textBuffer) return TAV_ERR_MEMORY;
    // The length is what was really read, which may be less than the size asked for.
    process.textLength = static_cast<int>(file.ReadSome(process.textBuffer, size));
    return TAV_OK;
}

// Converts into a file in a private folder and reads that back. The folder's destructor deletes
// the file on every way out, after ReadText has made its copy. The previous text is dropped first,
// so it is gone even when the conversion fails.
tagTAVERR ConvertToMemory(const char* textModelFile) {
    DropText();
    PrivateFolder folder;
    if (const tagTAVERR error = folder.Create()) return error;
    const std::string document = folder.Path() + kTemporaryDocument;
    if (const tagTAVERR error = ConvertToFile(textModelFile, document.c_str())) return error;
    return ReadText(document);
}

}  // namespace

tagTAVERR TavConvert2Doc(const char* textModelFile, const char* document) {
    Trace("TavConvert2Doc(LPCSTR = %s, LPCSTR = %s);\n", api_trace_str(textModelFile), api_trace_str(document));
    // Must come before the comparison with `kInMemory`, which may not be given a null pointer. The
    // text model's name is not checked here but goes on to the converter.
    if (const tagTAVERR refusal = TavSetError(document ? TAV_OK : TAV_ERR_ARGUMENT, 0, "")) {
        return api_trace_return(refusal);
    }
    return api_trace_return(document == kInMemory ? ConvertToMemory(textModelFile)
                                                  : ConvertToFile(textModelFile, document));
}

// Hands out the process's own buffer, not a copy. It stays valid until TavFreeText or the next
// conversion to memory, and the client must not free it by other means.
tagTAVERR TavGetText(BYTE** text, LONG* length) {
    Trace("TavGetText(BYTE ** = %p, LPLONG = %p);\n", text, length);
    const APIGLOBALDATA& process = ProcessData();
    tagTAVERR result = TAV_OK;
    if (!text || !length) {
        result = TAV_ERR_POINTER;
    } else if (!process.textBuffer && process.textLength != 0) {
        // A null buffer alone is not enough for the warning: with length 0, as after TavFreeText,
        // the client gets null and 0 with TAV_OK.
        result = TAV_WARN_NO_TEXT;
    } else {
        *text = static_cast<BYTE*>(process.textBuffer);
        *length = process.textLength;
        Trace("*ppTxt=%p, *pLength=%d;\n", *text, *length);
    }
    return api_trace_return(TavSetError(result, 0, ""));
}

tagTAVERR TavFreeText() {
    Trace("TavFreeText(void);\n");
    DropText();
    return api_trace_return(TavSetError(TAV_OK, 0, ""));
}

// ---- Formats ----

tagTAVERR TavGetFirstTextFormat(char* name, size_t size) {
    Trace("TavGetFirstTextFormat(LPSTR = %p, size_t = %zu);\n", name, size);
    // The inner call is an argument, so it has finished with `name` before ReturnShowingText
    // starts. The same holds for the other getters written this way.
    return ReturnShowingText("*pFormat", name, size, OcrGetFirstTextFormat(name, AsInt(size)));
}

tagTAVERR TavGetNextTextFormat(char* name, size_t size) {
    // No place in the list is kept here; going on from the last format is left to
    // OcrGetNextTextFormat.
    Trace("TavGetNextTextFormat(LPSTR = %p, size_t = %zu);\n", name, size);
    return ReturnShowingText("*pFormat", name, size, OcrGetNextTextFormat(name, AsInt(size)));
}

tagTAVERR TavSetTextFormat(const char* name) {
    Trace("TavSetTextFormat(LPCSTR = %s);\n", api_trace_str(name));
    return api_trace_return(OcrSetTextFormat(name));
}

tagTAVERR TavGetTextFormat(char* name, size_t size) {
    Trace("TavGetTextFormat(LPSTR = %p, size_t = %zu);\n", name, size);
    return ReturnShowingText("*pFormat", name, size, OcrGetTextFormat(name, AsInt(size)));
}

tagTAVERR TavGetTextFormatInfo(const char* name, OUTPUTCONVERTERINFO* info) {
    Trace("TavGetTextFormatInfo(LPSTR = %s, OUTPUTCONVERTERINFO * = %p);\n", api_trace_str(name), info);
    return api_trace_return(OcrGetTextFormatInfo(name, info));
}

tagTAVERR TavSetOutputLevel(OUTPUTLEVEL level) {
    Trace("TavSetOutputLevel(OUTPUTLEVEL = %d);\n", level);
    return api_trace_return(OcrSetOutputLevel(level));
}

tagTAVERR TavGetOutputLevel(OUTPUTLEVEL* level) {
    Trace("TavGetOutputLevel(OUTPUTLEVEL * = %p);\n", level);
    return ReturnShowing("*pLevel", level, OcrGetOutputLevel(level));
}

tagTAVERR TavSetOutputParameters(const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph,
                                 const OUTCHARACTER* character, const OUTMARK* mark) {
    Trace(
        "TAVAPI TavSetOutputParameters(OUTDOCUMENT * = %p, OUTPARAGRAPH * = %p, OUTCHARACTER * = %p, OUTMARK * = "
        "%p);\n",
        document, paragraph, character, mark);
    // The four pointers go on unchecked, and the trace shows their addresses, not the contents of
    // the structures.
    return api_trace_return(OcrSetOutputParameters(document, paragraph, character, mark));
}

tagTAVERR TavGetOutputParameters(OUTDOCUMENT* document, OUTPARAGRAPH* paragraph, OUTCHARACTER* character,
                                 OUTMARK* mark) {
    Trace("TavGetOutputParameters(OUTDOCUMENT * = %p, OUTPARAGRAPH * = %p, OUTCHARACTER * = %p, OUTMARK * = %p);\n",
          document, paragraph, character, mark);
    return api_trace_return(OcrGetOutputParameters(document, paragraph, character, mark));
}
