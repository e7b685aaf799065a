// The start and end of the PDF modules, and the document that each thread keeps open in the text module.
#pragma once

#include <tav/pdf_text_module.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tav {

struct PdfTextEntries {
    decltype(PdGetLetters)* getLetters;
    decltype(PdGetTags)* getTags;
    decltype(PdGetBitmaps)* getBitmaps;
    decltype(PdGetFonts)* getFonts;
    decltype(PdGetMatchedFontFile)* getMatchedFontFile;
    decltype(PdIsPDF)* isPdf;
    decltype(PdGetPageCount)* getPageCount;
    decltype(PdOpen)* open;
    decltype(PdTryPas)* tryPassword;
    decltype(PdGetEncLevel)* getEncryptionLevel;
    decltype(PdClose)* close;
    decltype(PdInit)* init;
    decltype(PdQuit)* quit;
};

/// Starts the rasteriser, the font table and the text module. A failed start is not tried again before PdfQuit.
tagTAVERR PdfInit();
/// After a failed PdfInit, the module that was missing, in the words of an answer.
std::string PdfInitFailure();
void PdfQuit();

/// Valid once PdfInit has succeeded.
const PdfTextEntries& PdfText();

/// Makes the file the thread's open document, unless it is that already and has not changed.
tagTAVERR PdfOpenCached(const char* path);
/// Null when the thread has none.
HPDFDOCUMENT KeptPdf();
void CloseKeptPdf();

/// In nanoseconds.
std::optional<int64_t> ModificationTime(const char* path);

}  // namespace tav
