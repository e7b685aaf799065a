/*
 * Keeps the open files as a linked stack of records, the newest on top. The IMG_Init functions
 * enter the critical section and pass on to Open, which pushes a record and stays in the section
 * on success. IMG_Close pops one record and leaves the section once, so every successful open
 * needs its own close.
 */
#include "imagefile/singlefile/single_file_engine.h"

#include <tav/kernel.h>
#include <tav/pdf.h>

#include <tav/diagnostics.hpp>

#include "imagefile/base/factories.h"
#include "imagefile/base/probe.h"
#include "imagefile/base/settings.h"
#include "imagefile/modules/awd_reader.h"
#include "imagefile/singlefile/single_file_writer.h"
#include "platform/file.h"
#include "platform/scope_exit.h"
#include "platform/trace.h"

namespace tav {
namespace {

// The order of the members matters: `object` is destroyed before the file that it borrows and
// before the path that a writer may point into.
struct IMGFILEDATA {
    const char* Path() const { return path.empty() ? nullptr : path.c_str(); }

    std::string path;  ///< Empty for a lent file. The thread's current path changes with every other open.
    FileHandle file;
    std::unique_ptr<CImfFile> object;  ///< Borrows `file`.
    IMGFILEDATA* outer = nullptr;      ///< The file that was open before this one.
};

/// Guarded by the critical section, which each record holds once.
IMGFILEDATA* openFile = nullptr;

tagTAVERR StartReading(IMGFILEDATA& record, const char* path) {
    IMF_FILETYPE type;
    const tagTAVERR result = IMG_Probe(record.file, type);
    // A recognised type with an error is final; only an unknown type goes on to the AWD probe.
    if (type != IMF_TYPE_UNKNOWN && result != TAV_OK) return result;
    if (type == IMF_TYPE_UNKNOWN) {
        const tagTAVERR faxResult = ProbeAwdFile(path);
        if (faxResult == TAV_ERR_IMF_FAX_REFUSED) return faxResult;
        // When the AWD probe fails too, an error from the first probe takes precedence over the
        // general refusal.
        if (faxResult != TAV_OK) return result != TAV_OK ? result : RefuseUnrecognisedFile(record.file);
        type = IMF_TYPE_AWD;
    }
    record.object = NewReader(type, path, ImfEngine::SingleFile);
    return record.object ? TAV_OK : TAV_ERR_IMF_CREATE;
}

tagTAVERR OpenRecord(IMGFILEDATA& record, const char* path, int mode) {
    // The record is still pushed and holds the section, but it has neither file nor object.
    if (mode != IMF_READ && mode != IMF_WRITE) return TAV_OK;
    SetCurrentPath(path);
    if (path) record.path = path;
    if (mode == IMF_READ) {
        if (path) record.file = FileHandle::Open(path, TAV_OPEN_READ);
        if (!record.file.IsOpen()) return RecordOpenRefusal(path, TAV_ERR_IMF_OPEN);
        if (const tagTAVERR error = StartReading(record, path)) return error;
    } else {
        if (path) record.file = FileHandle::OpenForWriting(path);
        if (!record.file.IsOpen()) return RecordOpenRefusal(path, TAV_ERR_IMF_CREATE);
        // The writer keeps this pointer, so it gets the record's copy of the path and not the
        // caller's string.
        record.object = std::make_unique<SingleFileWriter>(record.Path());
    }
    record.object->Attach(record.file.Lend(), ImfEngine::SingleFile);
    return TAV_OK;
}

/// Called inside the critical section, which it leaves when it fails.
tagTAVERR Open(const char* path, FileHandle lent, int mode, HIMF& marker) {
    // Declared before the record, so on failure the record is destroyed, and its file let go,
    // before the section is left.
    ScopeExit leave([] { TavLeaveCriticalSection(TAV_SECTION_IMAGE_FILES); });
    auto record = std::make_unique<IMGFILEDATA>();
    record->file = std::move(lent);
    if (const tagTAVERR error = OpenRecord(*record, path, mode)) return error;
    // Only an outermost open resets the fill order; a nested one leaves the setting of the file
    // below it.
    if (!openFile) ImfGlobals().singleFileFillOrder = TAV_FILL_HIGH_BIT_FIRST;
    record->outer = openFile;
    openFile = record.release();
    marker = SingleFileMarker();
    // From here on the section is held until IMG_Close.
    leave.Dismiss();
    return TAV_OK;
}

bool DecodesWholePage(CImfReader& reader, int page) {
    tagIMAGE header;
    uint8_t* body = nullptr;
    const bool decoded = reader.LoadHeader(page, header) == TAV_OK && reader.LoadBody(body) == TAV_OK;
    // Takes over the body whether or not decoding succeeded, so a trial leaves no buffer behind.
    const DiagPtr<uint8_t[]> release(body);
    return decoded;
}

}  // namespace

tagTAVERR IMG_Init(const char* path, int mode, HIMF& marker) {
    Trace("Imf - func. IMG_Init TavEnterCriticalSection elott\n");
    TavEnterCriticalSection(TAV_SECTION_IMAGE_FILES);
    Trace("Imf - func. IMG_Init TavEnterCriticalSection utan\n");
    return Open(path, {}, mode, marker);
}

tagTAVERR IMG_InitH(int descriptor, int mode, HIMF& marker) {
    ImfGlobals().objectEngine = false;
    Trace("Imf - func. IMG_InitH TavEnterCriticalSection elott\n");
    TavEnterCriticalSection(TAV_SECTION_IMAGE_FILES);
    return Open(nullptr, FileHandle::BorrowRaw(descriptor), mode, marker);
}

tagTAVERR IMG_InitFH(HTAVFILE handle, int mode, HIMF& marker) {
    TavEnterCriticalSection(TAV_SECTION_IMAGE_FILES);
    return Open(nullptr, FileHandle::Borrow(handle), mode, marker);
}

tagTAVERR IMG_Close() {
    // Without an open file there is no section to leave, so a surplus close does nothing.
    if (!openFile) return TAV_OK;
    std::unique_ptr<IMGFILEDATA> record(std::exchange(openFile, openFile->outer));
    // The reader or writer must go before its borrowed file is closed.
    record->object.reset();
    const tagTAVERR result = record->file.Close();
    // Shared state is cleared only when the last file of the stack closes.
    if (!openFile) {
        ImfGlobals().writeDescription.Set({});
        ImfCloseSamePDF();
    }
    Trace("Imf - func. IMG_Close TavLeaveCriticalSection elott\n");
    TavLeaveCriticalSection(TAV_SECTION_IMAGE_FILES);
    Trace("Imf - func. IMG_Close TavLeaveCriticalSection utan\n");
    return result;
}

CImfFile* IMG_OpenFile() { return openFile ? openFile->object.get() : nullptr; }

void IMG_ChooseReader(int page) {
    // The cast gives null for a writer as well as for no object, so both end here.
    auto* tiff = dynamic_cast<CImfReader*>(IMG_OpenFile());
    if (!tiff || tiff->FileType() != IMF_TYPE_TIFF) return;
    IMG_INFO info;
    IMF_FORMAT format;
    const tagTAVERR refusal = tiff->GetPageInfo(nullptr, page, info, format);
    // Any other outcome, success included, keeps the TIFF reader.
    if (refusal != TAV_ERR_IMF_UNSUPPORTED && refusal != TAV_ERR_IMF_CODEC) return;

    std::unique_ptr<CImfReader> xif = NewReader(IMF_TYPE_XIF, openFile->Path(), ImfEngine::SingleFile);
    if (!xif) return;
    xif->Attach(openFile->file.Lend(), ImfEngine::SingleFile);
    if (!DecodesWholePage(*xif, page)) return;
    // The trial may have let go of the file.
    xif->Attach(openFile->file.Lend(), ImfEngine::SingleFile);
    // This destroys the TIFF reader, so pointers got earlier from IMG_OpenFile are no longer
    // valid.
    openFile->object = std::move(xif);
}

}  // namespace tav
