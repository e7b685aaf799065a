/*
 * Starts the rasteriser and the text module for the process and keeps one open PDF document for
 * each thread. PdfInit binds the entries that PdfText hands out, so it has to succeed before a
 * document is opened. PdfOpenCached then opens a file or reuses the thread's document, and KeptPdf
 * gives its handle to other code. PdfQuit unloads the text module under all threads at once; a
 * generation number tells them afterwards that their handles are dead.
 */
#include "imagefile/pdf/text_module.h"

#include <sys/stat.h>
#include <tav/imagefile_types.h>

#include <mutex>
#include <tav/system_fonts.hpp>

#include "imagefile/pdf/rasteriser.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/section_lock.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace tav {
namespace {

constexpr const char* kModuleName = "pdread.dll";

// Failed is kept apart from NotStarted so that a failed start is not tried again at each call;
// PdfQuit sets it back.
enum class StartState { NotStarted, Failed, Started };

struct TextModule {
    StartState state = StartState::NotStarted;  ///< Guarded by the image-file section.
    std::string failure;                        ///< Why the start failed; guarded likewise.
    Module module;
    PdfTextEntries entries{};

    /// Held while a document is closed, which a thread that ends does at any time.
    std::mutex closing;
    /// The number of PdfQuit calls, each of which takes the documents of all threads with it.
    int generation = 0;
};

/// Never destroyed: threads may end while the process does.
TextModule& Shared() {
    static TextModule& shared = *new TextModule;
    return shared;
}

/// Owns the thread's document. IMFTHREADDATA cannot: workers get a copy of it, and resetting the settings clears it.
class KeptDocument {
public:
    ~KeptDocument() { Close(); }

    /// `stamp`: that of the version which the module opened, if known.
    void Take(HPDFDOCUMENT handle, const std::optional<FileStamp>& stamp) {
        // An earlier handle is overwritten, not closed, so Close has to come first, as in
        // PdfOpenCached.
        const std::scoped_lock lock(Shared().closing);
        handle_ = handle;
        generation_ = Shared().generation;
        stamp_ = stamp;
    }

    // Null once PdfQuit has run since Take: a document taken in generation 0 is gone when the
    // shared number is 1.
    HPDFDOCUMENT Handle() const {
        const std::scoped_lock lock(Shared().closing);
        return generation_ == Shared().generation ? handle_ : nullptr;
    }

    void Close() {
        // Only the owning thread changes the handle, so this test needs no lock.
        if (!handle_) return;
        const std::scoped_lock lock(Shared().closing);
        // The lock is held over both the test and the call, so PdfQuit cannot unload the module
        // between them. After a PdfQuit the handle is merely forgotten, since the module has
        // already dropped the document.
        if (generation_ == Shared().generation) Shared().entries.close(handle_);
        handle_ = nullptr;
        stamp_.reset();
    }

    /// Whether the document may serve for the file that its path names now.
    bool IsOf(const std::optional<FileStamp>& now) const { return now && now == stamp_; }

private:
    HPDFDOCUMENT handle_ = nullptr;
    int generation_ = 0;
    std::optional<FileStamp> stamp_;
};

thread_local KeptDocument keptDocument;

void ReportProgress(const char* line) {
    if (ttf_logline) ttf_logline(line);
}

tagTAVERR BindTextModule() {
    Module& module = Shared().module;
    PdfTextEntries& entries = Shared().entries;
    if (const tagTAVERR error = module.Load(HomeFile(kModuleName))) return error;
    return module.Bind({{"PdGetLetters", &entries.getLetters},
                        {"PdGetTags", &entries.getTags},
                        {"PdGetBitmaps", &entries.getBitmaps},
                        {"PdGetFonts", &entries.getFonts},
                        {"PdGetMatchedFontFile", &entries.getMatchedFontFile},
                        {"PdIsPDF", &entries.isPdf},
                        {"PdGetPageCount", &entries.getPageCount},
                        {"PdOpen", &entries.open},
                        {"PdTryPas", &entries.tryPassword},
                        {"PdGetEncLevel", &entries.getEncryptionLevel},
                        {"PdClose", &entries.close},
                        {"PdInit", &entries.init},
                        {"PdQuit", &entries.quit}});
}

tagTAVERR InitPdfRead() {
    ReportProgress("InitPdfRead started");
    Trace("---IMF--- InitPdfRead in\n");
    // The rasteriser stays loaded over a PdfQuit, so on a later start this returns at once.
    if (BindP4Module() != TAV_OK) {
        Shared().failure = ModuleAbsence(kRasteriserModuleName);
        return TAV_ERR_MODULE_LOAD;
    }

    ReportProgress("InitSysFontDataTables started");
    InitSysFontDataTables();  // Documents can be read without the table.
    ReportProgress("InitSysFontDataTables finished");

    if (!Shared().module.IsLoaded() && BindTextModule() != TAV_OK) {
        Shared().failure = ModuleAbsence(kModuleName);
        return TAV_ERR_MODULE_LOAD;
    }
    const tagTAVERR result = Shared().entries.init();
    Trace("---IMF--- InitPdfRead out\n");
    ReportProgress("InitPdfRead finished");
    return result;
}

}  // namespace

// The section is held for the whole start, so a second thread waits and then finds the outcome
// instead of starting the modules again.
tagTAVERR PdfInit() {
    Trace("---IMF--- PdfInit be\n");
    const SectionLock lock(TAV_SECTION_IMAGE_FILES);
    StartState& state = Shared().state;
    if (state == StartState::NotStarted) state = InitPdfRead() == TAV_OK ? StartState::Started : StartState::Failed;
    if (state == StartState::Failed) return TAV_ERR_MODULE_LOAD;
    Trace("---IMF--- PdfInit ki\n");
    return TAV_OK;
}

// Only a module that could not be loaded or bound leaves a text; it is empty if the module's own
// init failed.
std::string PdfInitFailure() {
    const SectionLock lock(TAV_SECTION_IMAGE_FILES);
    return Shared().failure;
}

void PdfQuit() {
    Trace("---IMF--- PdfQuit be\n");
    // The calling thread's document is closed while the entries are still bound.
    CloseKeptPdf();
    TextModule& shared = Shared();
    const SectionLock lock(TAV_SECTION_IMAGE_FILES);
    if (shared.state == StartState::Started) {
        // Taken after the section; no method here takes the section while holding this mutex, and
        // that order must stay to avoid a deadlock.
        const std::scoped_lock noClosing(shared.closing);
        // Raised before the mutex is released, so a thread that ends later sees the new number and
        // does not call into the unloaded module.
        ++shared.generation;
        shared.entries.quit();
        shared.module.Unload();
        shared.entries = {};
    }
    shared.state = StartState::NotStarted;
    shared.failure.clear();
    Trace("---IMF--- PdfQuit ki\n");
}

const PdfTextEntries& PdfText() { return Shared().entries; }

// The handle counts only if the thread's settings name it too. A worker with a copied `openPdf`
// keeps no document of its own and gets null, as does a thread whose settings were reset.
HPDFDOCUMENT KeptPdf() {
    const HPDFDOCUMENT handle = keptDocument.Handle();
    return handle == TavGetImfTD()->openPdf ? handle : nullptr;
}

void CloseKeptPdf() {
    keptDocument.Close();
    IMFTHREADDATA& thread = *TavGetImfTD();
    thread.openPdf = nullptr;
    thread.lastPdfPath[0] = '\0';
    thread.lastPdfTime = 0;
}

tagTAVERR PdfOpenCached(const char* path) {
    IMFTHREADDATA& thread = *TavGetImfTD();
    const std::optional<FileStamp> stamp = StampOfPath(path);
    // The same path is not enough: a file replaced under its name has another stamp and is opened
    // again.
    if (KeptPdf() && std::string_view(path) == thread.lastPdfPath && keptDocument.IsOf(stamp)) return TAV_OK;

    // The old document goes before the new one is opened, so after a failed open the thread has
    // none.
    CloseKeptPdf();
    const std::optional<int64_t> time = ModificationTime(path);
    HPDFDOCUMENT handle = nullptr;
    if (const tagTAVERR error = PdfText().open(path, thread.pdfPassword, &handle)) return error;
    // The stamp from before the opening is kept only if it still holds now. If the file changed
    // meanwhile, none is kept, and the next call opens it again.
    keptDocument.Take(handle, StampIfUnchanged(path, stamp));
    thread.openPdf = handle;
    CopyTerminated(thread.lastPdfPath, path);
    thread.lastPdfTime = time.value_or(0);
    return TAV_OK;
}

// Starts the modules if need be. A failed start or an unreadable level counts as not locked.
bool IsLockedPdf(const char* path) {
    constexpr int32_t kLocked = 2;  // the encryption level of a document that opens only with a password
    int32_t level = 0;
    return PdfInit() == TAV_OK && PdfText().getEncryptionLevel(path, &level) == TAV_OK && level == kLocked;
}

// Empty for any other error, without asking the module, and for a file that is not locked.
std::string LockedPdfCause(const char* path, tagTAVERR result) {
    if (result != TAV_ERR_IMF_OPEN || !IsLockedPdf(path)) return {};
    if (!*TavGetImfTD()->pdfPassword) return "the PDF file is locked by a password, which ImfSetPas gives";
    return "the PDF file is locked by a password, which the one given with ImfSetPas does not open";
}

std::optional<int64_t> ModificationTime(const char* path) {
    constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
    struct stat status;
    if (stat(path, &status) != 0) return std::nullopt;
    // Nanoseconds since 1970: 2 s and 5 ns give 2000000005. The product is unsigned, so an earlier
    // time wraps and the cast makes it negative.
    return static_cast<int64_t>(status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec);
}

std::optional<FileStamp> StampOfPath(const char* path, RecentFiles recent) {
    FileStamp stamp;
    return StampOfNamedFile(path, stamp, recent) ? std::optional(stamp) : std::nullopt;
}

// Null as well if there was no stamp before or the file can no longer be stamped.
std::optional<FileStamp> StampIfUnchanged(const char* path, const std::optional<FileStamp>& before,
                                          RecentFiles recent) {
    return before && StampOfPath(path, recent) == before ? before : std::nullopt;
}

}  // namespace tav
