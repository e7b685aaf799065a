// The bytes behind an open file. A file and the views opened on it share one store, each with a position of its own.
#pragma once

#include <tav/files.h>

#include <cstdint>
#include <memory>
#include <tav/file_manager_module.hpp>

class CFMStream;

namespace tav::filemanager {

class Store {
public:
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    virtual ~Store() = default;

    /// `count` is 0 on entry, and falls short at the end of the data.
    virtual tagTAVERR ReadAt(uint64_t offset, void* buffer, UINT size, UINT& count) = 0;
    /// Writes everything, or fails.
    virtual tagTAVERR WriteAt(uint64_t offset, const void* data, UINT size) = 0;
    virtual tagTAVERR GetSize(uint64_t& size) = 0;
    /// Called when the last handle is closed, to learn whether the data have arrived.
    virtual tagTAVERR Close() = 0;

    /// False for a pipe or a terminal, which ignores offsets.
    virtual bool IsSeekable() const { return true; }
    /// Null unless a stream of the file manager is behind the store.
    virtual CFMStream* Stream() { return nullptr; }
    /// False when nothing tells the bytes from themselves at another time.
    virtual bool Stamp(FileStamp&) const { return false; }
};

/// A file on disk; `mode` is one of TAV_OPEN_*.
tagTAVERR OpenDiskStore(const char* path, int mode, std::shared_ptr<Store>& store);

/// Whether the path leads into a compound file that exists: "/folder/file|storage|stream". In any other path "|" is a
/// character like the rest.
bool IsStreamPath(const char* path);

/// The stream of such a path. The storages above it must exist.
tagTAVERR OpenStreamStore(const char* path, int mode, std::shared_ptr<Store>& store);

/// A memory file that the library itself holds open; null for a bad handle.
std::shared_ptr<Store> BorrowLibraryFile(HTAVFILE file);

}  // namespace tav::filemanager
