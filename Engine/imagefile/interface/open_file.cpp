/*
 * Opens and closes files in either of two engines behind one handle type. A handle is either the
 * marker of the single-file engine, whose open file is kept by the engine itself, or a pointer to
 * a reader or writer that the handle owns. StartFile makes handles, the lookup functions turn them
 * back into objects, and EndFile must be called once for each. The guard at the end removes what a
 * failed save leaves on disk or in memory.
 */
#include "imagefile/interface/open_file.h"

#include <filesystem>

#include "imagefile/base/factories.h"
#include "imagefile/base/settings.h"
#include "imagefile/singlefile/single_file_engine.h"

namespace tav {
namespace {

// Ownership passes to the handle until EndFile deletes it. The parameter is a CImfFile pointer so
// that the stored address is the one ObjectOf casts back to.
HIMF HandleOf(std::unique_ptr<CImfFile> object) { return reinterpret_cast<HIMF>(object.release()); }

}  // namespace

tagTAVERR StartFile(const FileRef& file, int mode, int type, HIMF& handle) {
    handle = nullptr;
    // A descriptor goes to the single-file engine whichever engine is selected.
    if (file.descriptor) return IMG_InitH(*file.descriptor, mode, handle);
    if (!ImfGlobals().objectEngine) {
        return file.handle ? IMG_InitFH(file.handle, mode, handle) : IMG_Init(file.path, mode, handle);
    }

    FileHandle lent = FileHandle::Borrow(file.handle);
    if (mode == IMF_READ) {
        std::unique_ptr<CImfReader> reader;
        const tagTAVERR result = CreateImfReader(file.path, std::move(lent), static_cast<IMF_FILETYPE>(type), reader);
        handle = HandleOf(std::move(reader));
        return result;
    }
    std::unique_ptr<CImfWriter> writer;
    const tagTAVERR result = CreateImfWriter(file.path, std::move(lent), static_cast<IMF_FORMAT>(type), writer);
    handle = HandleOf(std::move(writer));
    return result;
}

tagTAVERR EndFile(HIMF handle) {
    if (handle == SingleFileMarker()) return IMG_Close();
    // Deleting null does nothing, so an OpenFile that never opened can still be destroyed.
    delete ObjectOf(handle);
    return TAV_OK;
}

CImfFile* ObjectOf(HIMF handle) {
    return handle == SingleFileMarker() ? IMG_OpenFile() : reinterpret_cast<CImfFile*>(handle);
}

CImfReader* ReaderOf(HIMF handle) { return dynamic_cast<CImfReader*>(ObjectOf(handle)); }
CImfWriter* WriterOf(HIMF handle) { return dynamic_cast<CImfWriter*>(ObjectOf(handle)); }

CImfReader* ReaderOf(HIMF handle, int page) {
    // The choice has to come first, since ReaderOf returns whichever reader is current.
    if (handle == SingleFileMarker()) IMG_ChooseReader(page);
    return ReaderOf(handle);
}

bool OpenFile::IsSingleFileEngine() const { return handle_ == SingleFileMarker(); }

NewFileGuard::NewFileGuard(const char* path, bool replacesMemoryFile) : path_(path) {
    if (!path_) return;
    std::error_code failure;
    // A dangling link exists too: what it points to was not made here.
    isNew_ = IsMemoryPath(path_) ? replacesMemoryFile
                                 : !std::filesystem::exists(std::filesystem::symlink_status(path_, failure));
    // A status that cannot be read, for instance in a folder without access, would pass for a
    // missing file above. The file then counts as old and is kept.
    if (failure && failure != std::errc::no_such_file_or_directory) isNew_ = false;
}

NewFileGuard::~NewFileGuard() {
    namespace fs = std::filesystem;
    if (!isNew_) return;
    // TavRemove takes "*" and "?" on disk as patterns, so it is used for memory files alone.
    if (IsMemoryPath(path_)) {
        TavRemove(path_);
        return;
    }
    std::error_code failure;
    const bool empty = fs::is_regular_file(fs::symlink_status(path_, failure)) && fs::file_size(path_, failure) == 0;
    if (empty && !failure) fs::remove(path_, failure);
}

}  // namespace tav
