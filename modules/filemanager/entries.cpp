// The file-manager module: plain files, streams of compound files, and views on a file that begin at an offset.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tav/file_manager_module.hpp>
#include <tav/fm.hpp>
#include <utility>

#include "store.h"

using namespace tav::filemanager;

namespace {

/// What a handle stands for: the part of a store from `start` on.
struct View {
    std::shared_ptr<Store> store;
    uint64_t start = 0;
    DWORD position = 0;

    tagTAVERR GetSize(DWORD& size) const {
        uint64_t whole = 0;
        if (const tagTAVERR result = store->GetSize(whole)) return result;
        if (whole > start + UINT32_MAX) return TAV_ERR_FILE_POSITION;
        size = whole - std::min(whole, start);
        return TAV_OK;
    }
};

/// Threads may use different handles at the same time.
class Handles {
public:
    HTAVFILE Add(View view) {
        const std::lock_guard lock(mutex_);
        HTAVFILE handle = tav::kFirstModuleFileHandle;
        while (views_.contains(handle)) ++handle;
        views_.emplace(handle, std::move(view));
        return handle;
    }

    View* Find(HTAVFILE handle) {
        const std::lock_guard lock(mutex_);
        const auto entry = views_.find(handle);
        return entry == views_.end() ? nullptr : &entry->second;
    }

    /// The store of the handle; null for a bad one.
    std::shared_ptr<Store> Remove(HTAVFILE handle) {
        const std::lock_guard lock(mutex_);
        const auto entry = views_.extract(handle);
        return entry ? std::move(entry.mapped().store) : nullptr;
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        views_.clear();
    }

private:
    std::mutex mutex_;
    std::map<HTAVFILE, View> views_;
};

/// Never destroyed, since a client's static objects may close files while the process ends. It holds no memory once it
/// is empty, so unloading the module leaks nothing.
union Lasting {
    Lasting() : handles() {}
    ~Lasting() {}
    Handles handles;
} lasting;
Handles& handles = lasting.handles;

}  // namespace

tagTAVERR TavOpen(const char* path, int mode, HTAVFILE* file) {
    std::shared_ptr<Store> store;
    const tagTAVERR result = IsStreamPath(path) ? OpenStreamStore(path, mode, store) : OpenDiskStore(path, mode, store);
    if (result == TAV_OK) *file = handles.Add({std::move(store)});
    return result;
}

tagTAVERR TavOpenAtOffset(HTAVFILE file, LONG offset, HTAVFILE* view) {
    View parent;
    if (file < tav::kFirstModuleFileHandle) {
        parent.store = BorrowLibraryFile(file);
    } else if (const View* known = handles.Find(file)) {
        parent = *known;
    }
    if (!parent.store) return TAV_ERR_FILE_OPEN;
    if (offset < 0 || !parent.store->IsSeekable()) return TAV_ERR_FILE_SEEK;
    *view = handles.Add({parent.store, parent.start + offset});
    return TAV_OK;
}

tagTAVERR TavRead(HTAVFILE file, void* buffer, UINT size, UINT* count) {
    *count = 0;
    View* view = handles.Find(file);
    if (!view) return TAV_ERR_FILE_READ;
    size = std::min(size, UINT32_MAX - view->position);
    const tagTAVERR result = view->store->ReadAt(view->start + view->position, buffer, size, *count);
    view->position += *count;
    return result;
}

// A failed write leaves the position alone, so that the library can repeat it.
tagTAVERR TavWrite(HTAVFILE file, const void* data, UINT size, UINT* count) {
    *count = 0;
    View* view = handles.Find(file);
    if (!view || size > UINT32_MAX - view->position) return TAV_ERR_FILE_WRITE;
    if (const tagTAVERR result = view->store->WriteAt(view->start + view->position, data, size)) return result;
    view->position += size;
    *count = size;
    return TAV_OK;
}

tagTAVERR TavSeek(HTAVFILE file, LONG offset, int origin) {
    View* view = handles.Find(file);
    if (!view || !view->store->IsSeekable()) return TAV_ERR_FILE_SEEK;
    DWORD from = origin == TAV_SEEK_CURRENT ? view->position : 0;
    if (origin == TAV_SEEK_END && view->GetSize(from) != TAV_OK) return TAV_ERR_FILE_SEEK;
    const int64_t position = int64_t{from} + offset;
    if (!std::in_range<DWORD>(position)) return TAV_ERR_FILE_SEEK;
    view->position = position;
    return TAV_OK;
}

tagTAVERR TavTell(HTAVFILE file, DWORD* position) {
    const View* view = handles.Find(file);
    if (!view) return TAV_ERR_FILE_POSITION;
    *position = view->position;
    return TAV_OK;
}

tagTAVERR TavGetFileSize(HTAVFILE file, DWORD* size) {
    const View* view = handles.Find(file);
    return view ? view->GetSize(*size) : TAV_ERR_FILE_POSITION;
}

tagTAVERR TavClose(HTAVFILE file) {
    const std::shared_ptr<Store> store = handles.Remove(file);
    if (!store) return TAV_ERR_FILE_WRITE;
    return store.use_count() == 1 ? store->Close() : TAV_OK;
}

tagTAVERR TavRemove(const char* path) {
    if (IsStreamPath(path)) {
        CFMStream::Remove(path);
        return TAV_OK;
    }
    const std::string_view pattern(path);
    const std::string folder(pattern.substr(0, pattern.rfind('/') + 1));
    if (pattern.find_first_of("*?", folder.size()) == std::string_view::npos) {
        unlink(path);
        return TAV_OK;
    }
    int search = 0;
    char name[TAV_MAX_PATH];
    for (tagTAVERR found = TavFindFirst(path, &search, name); found == TAV_OK; found = TavFindNext(search, name)) {
        unlink((folder + name).c_str());
    }
    TavFindClose(search);
    return TAV_OK;
}

// None of the files served here is made of pages.
tagTAVERR TavSetPagesToSaveArray(const int*) { return TAV_ERR_NOT_AVAILABLE; }

tagTAVERR TavUpdateImageFilename(HTAVFILE, const char* storedName, char* buffer, int size) {
    if (size > 0) std::memmove(buffer, storedName, std::min<size_t>(std::strlen(storedName) + 1, size));
    return TAV_OK;
}

extern "C" {

TAV_API BOOL TavIsStorageFile(const char* path) { return IsStreamPath((std::string(path) + '|').c_str()); }

TAV_API BOOL TavIsFileExist(const char* path) {
    if (!IsStreamPath(path)) return access(path, F_OK) == 0;
    bool exists = false;
    CFMStream::IsExistingStream(path, exists);
    return exists;
}

// A stream object serves one thread at a time, so one that several handles share is not handed out.
TAV_API CFMStream* TavGetFileStream(HTAVFILE file) {
    const View* view = handles.Find(file);
    return view && view->start == 0 && view->store.use_count() == 1 ? view->store->Stream() : nullptr;
}

TAV_API BOOL TavGetFileStamp(HTAVFILE file, tav::FileStamp* stamp) {
    const View* view = handles.Find(file);
    if (!view || !view->store->Stamp(*stamp)) return false;
    stamp->source[3] = view->start;
    if (stamp->memory) stamp->memory += view->start;
    return true;
}

TAV_API void FileManQuit() { handles.Clear(); }

}  // extern "C"
