// The back end for the plain file system: a storage is a folder and a stream is a file. Share values are not applied to
// the system's files; they count within the process only.
#pragma once

#include <deque>

#include "filemanager/core/back_end.h"
#include "platform/descriptor.h"

namespace tav {

class CNormalFileHandle final : public CFileHandle {
public:
    /// Takes a fresh number.
    explicit CNormalFileHandle(Descriptor file = Descriptor());

    /// The copy has a fresh number, and neither file nor enumeration.
    HandlePtr CloneHandle() const override;

    Descriptor m_Fd;
    std::optional<std::deque<StorageEntry>> m_hFind;  ///< What the running enumeration has yet to give.
};

class CNormalFile final : public CFMFile {
public:
    HandlePtr Open(const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenRootStorage(const std::string&, uint32_t, CFMError*) override { return nullptr; }
    HandlePtr Clone(CFileHandle& handle) override;
    bool IsOpen(CFileHandle& handle) override;
    void Close(CFileHandle& handle) override;
    void Commit(CFileHandle& handle, CFileHandle* parent) override;
    void Revert(CFileHandle&) override {}

    uint32_t Read(CFileHandle& handle, void* buffer, uint32_t count) override;
    uint32_t Write(CFileHandle& handle, const void* data, uint32_t count) override;
    uint32_t Seek(CFileHandle& handle, int64_t offset, uint32_t origin) override;
    uint32_t Tell(CFileHandle& handle) override;
    uint32_t GetSize(CFileHandle& handle) override;
    /// Moves the position to the new end.
    void SetStreamSize(CFileHandle& handle, uint32_t size) override;
    void Lock(CFileHandle& handle, uint32_t timeout) override;
    void Unlock(CFileHandle& handle) override;
    uint32_t CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) override;

    bool IsExistingStream(const CFMPath& path) override;
    bool IsExistingStorage(const CFMPath& path) override;
    /// A missing file is no error. A folder goes with all that it holds.
    void Remove(const std::string& name, CFMError* error, bool force) override;
    /// Copies a file, replacing the target.
    void Copy(const std::string& target, const std::string& source, CFMError* error) override;
    /// Renames a file or folder to a name that is free.
    void Move(const std::string& target, const std::string& source, CFMError* error) override;

    void CopyTo(CFileHandle& target, CFileHandle& source) override;
    void MoveElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                       const std::string& targetName) override;
    void CopyElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                       const std::string& targetName) override;
    void RemoveElement(CFileHandle& storage, const std::string& name, bool force) override;
    void RenameElement(CFileHandle& storage, const std::string& oldName, const std::string& newName) override;
    std::optional<StorageEntry> EnumFirstElement(CFileHandle& storage, const std::string& pattern) override;
    std::optional<StorageEntry> EnumNextElement(CFileHandle& storage) override;
    bool IsExistingElement(CFileHandle& storage, const std::string& name) override;

    std::string GetRootStorageFullName(const CFMPath&) override { return {kFolderSeparator}; }
    std::string GetStorageFullName(const CFileHandle* parent, const std::string& name) override {
        return NameBelow(parent, name);
    }
    std::string GetStreamFullName(const CFileHandle* parent, const std::string& name) override {
        return NameBelow(parent, name);
    }
    std::string GetStorageFMName(const CFileHandle& parent, const std::string& name) override;
    std::string GetStreamFMName(const CFileHandle& parent, const std::string& name) override;

    /// Opens some leading parts of the path, each as the parent of the next, and returns the last; null for no parts.
    /// With FM_CREATEPATH the path's own last part is created, and the folders above it are opened or created.
    static HandlePtr OpenStorages(const CFMPath& path, PathParts parts, uint32_t mode, CFMError* error);

private:
    const char* ClassName() const override { return "CNormalFile"; }
};

}  // namespace tav
