// What the exported functions share: opening a file in the engine that is selected, and finding the reader or writer
// behind a handle of either engine.
#pragma once

#include <new>

#include "imagefile/base/imf_reader.h"
#include "imagefile/base/imf_writer.h"

namespace tav {

/// A file as a client names it: by one of the three.
struct FileRef {
    const char* path = nullptr;
    HTAVFILE handle = 0;
    std::optional<int> descriptor = std::nullopt;
};

/// As ImfStart: `type` is an IMF_FILETYPE for reading and an IMF_FORMAT for writing.
tagTAVERR StartFile(const FileRef& file, int mode, int type, HIMF& handle);
tagTAVERR EndFile(HIMF handle);

/// Each is null when the handle has no such object.
CImfFile* ObjectOf(HIMF handle);
CImfReader* ReaderOf(HIMF handle);
CImfReader* ReaderOf(HIMF handle, int page);
CImfWriter* WriterOf(HIMF handle);

/// A file that is open for the length of one call.
class OpenFile {
public:
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { EndFile(handle_); }

    tagTAVERR ForReading(const FileRef& file) { return StartFile(file, IMF_READ, IMF_TYPE_DETECT, handle_); }
    tagTAVERR ForWriting(const FileRef& file, IMF_FORMAT format) { return StartFile(file, IMF_WRITE, format, handle_); }

    bool IsSingleFileEngine() const;
    CImfReader& Reader() const { return *ReaderOf(handle_); }
    CImfReader& Reader(int page) const { return *ReaderOf(handle_, page); }
    CImfWriter& Writer() const { return *WriterOf(handle_); }

private:
    HIMF handle_ = nullptr;
};

/// Takes a file away again when the call that made it fails, so that a failed save leaves no empty file behind. Only a
/// file that did not exist before the call and that is empty after it goes, or a memory file that the call replaces;
/// a file that held anything before is never touched.
class NewFileGuard {
public:
    /// `path` may be null. `replacesMemoryFile` says that the call removed the memory file of that name first.
    explicit NewFileGuard(const char* path, bool replacesMemoryFile = false);
    NewFileGuard(const NewFileGuard&) = delete;
    NewFileGuard& operator=(const NewFileGuard&) = delete;
    /// Must come after the file is closed.
    ~NewFileGuard();

    /// The call succeeded.
    void Keep() { isNew_ = false; }

private:
    const char* path_;
    bool isNew_ = false;
};

/// Keeps a failed allocation from crossing the C interface.
template <class Work>
tagTAVERR CatchingMemory(const Work& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return TAV_ERR_IMF_MEMORY;
    }
}

}  // namespace tav
