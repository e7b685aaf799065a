// The start and end of the PDF modules, and the document that each thread keeps open in the text module.
#pragma once

#include <tav/file_manager_module.hpp>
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

/// Makes the file the thread's open document, unless it is that already: the same file under the same stamp.
tagTAVERR PdfOpenCached(const char* path);
/// Whether the document opens only with a password. Starts the modules where they have not been.
bool IsLockedPdf(const char* path);
/// Why the text module answered `result` for a document, where the answer alone does not tell: that it is locked by
/// a password which the thread has not given, or which the thread's password does not open. Empty otherwise.
std::string LockedPdfCause(const char* path, tagTAVERR result);

/// Null when the thread has none.
HPDFDOCUMENT KeptPdf();
void CloseKeptPdf();

/// In nanoseconds.
std::optional<int64_t> ModificationTime(const char* path);

/// The stamp of the file that a path names now; empty when nothing tells its bytes from those of another version.
/// A modification time cannot: a file that takes the name by a rename, or is written in place and given its time back,
/// as copies that keep times do, may have the time of the one before it.
std::optional<FileStamp> StampOfPath(const char* path, RecentFiles recent = RecentFiles::kUnstamped);
/// `before` when the path names the file of that stamp still, so that what the modules read of it by its name in the
/// meantime may be kept for that stamp; empty when another version may have been read.
std::optional<FileStamp> StampIfUnchanged(const char* path, const std::optional<FileStamp>& before,
                                          RecentFiles recent = RecentFiles::kUnstamped);

}  // namespace tav
