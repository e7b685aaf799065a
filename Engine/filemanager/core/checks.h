// What must hold before the exported classes hand an operation to a back end. A check returns, or raises into `error`.
#pragma once

#include <memory>
#include <string>

#include "filemanager/core/file_handle.h"
#include "filemanager/paths/path.h"

namespace tav {

class NamedMutex;

struct CCheck {
    static void IsOpened(const CFileHandle* handle, CFMError* error);
    static void Close(const CFileHandle* handle, CFMError* error);
    /// The element is not open in this process, whether as a stream, a folder or a compound file or storage.
    static void IsClosed(const std::string& name, CFMError* error);
    static void CopyTo(const CFileHandle* first, const CFileHandle* second, CFMError* error);

    /// The mode makes sense, and agrees with the other opens of the name.
    static void CheckOpModeForStream(const std::string& name, uint32_t mode, CFMError* error);
    static void CheckOpModeForStorage(const std::string& name, uint32_t mode, CFMError* error);
};

struct CCheckStream : CCheck {
    static void Open(const CFMPath& path, uint32_t mode, CFMError* error);

    /// For a shared stream, these wait up to a second for another thread's lock.
    static void Read(const CFileHandle* handle, CFMError* error);
    static void Write(const CFileHandle* handle, CFMError* error);
    static void Seek(const CFileHandle* handle, CFMError* error);
    static void Commit(const CFileHandle* handle, CFMError* error);

    /// These give the element's mutex, to take and to give back.
    static std::shared_ptr<NamedMutex> Lock(const CFileHandle* handle, CFMError* error);
    static std::shared_ptr<NamedMutex> Unlock(const CFileHandle* handle, CFMError* error);

    static void CopyMove(const CFMPath& destination, const CFMPath& source, CFMError* error);
    static void Remove(const CFMPath& path, CFMError* error);
    static void GetMemFilePtr(const CFileHandle* handle, CFMError* error);
};

struct CCheckStorage : CCheck {
    static void Open(const CFMPath& path, uint32_t mode, CFMError* error);
    static void OpenStream(const CFileHandle* parent, const std::string& name, uint32_t mode, CFMError* error);
    static void OpenStorage(const CFileHandle* parent, const std::string& name, uint32_t mode, CFMError* error);

    /// The storages are open and their element `name` is not.
    static void MoveCopyElement(const CFileHandle* storage, const CFileHandle* destination, const std::string& name,
                                CFMError* error);
    static void RemoveOrRenameElement(const CFileHandle* storage, const std::string& name, CFMError* error);
};

}  // namespace tav
