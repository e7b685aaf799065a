// The back end for the storages and streams of compound files. The file itself is the root storage. All elements of one
// file that the process has open share it, with the access of the open that came first.
#pragma once

#include <tav/property_sets.hpp>

#include "filemanager/core/back_end.h"
#include "platform/compound/store.h"

namespace tav {

class CCompoundFileHandle final : public CFileHandle {
public:
    using CFileHandle::CFileHandle;

    /// Both keep the number, and neither takes the enumeration along.
    HandlePtr CloneHandle() const override;
    HandlePtr ShareHandle() const override;

    struct Enumeration {
        std::string m_EnumPattern;
        std::optional<std::u16string> lastName;
    };

    /// An open handle has one of these two.
    std::unique_ptr<compound::Storage> m_pStorage;
    std::unique_ptr<compound::Stream> m_pStream;
    std::optional<Enumeration> m_pEnum;
};

class CCompoundFile final : public CFMFile {
public:
    /// FM_CREATE makes the last element only. FM_CREATEPATH makes the folders and a last element inside the file; both
    /// together make the file and every storage on the way anew.
    HandlePtr Open(const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenRootStorage(const std::string&, uint32_t, CFMError*) override { return nullptr; }
    HandlePtr Clone(CFileHandle& handle) override;
    bool IsOpen(CFileHandle& handle) override;
    /// The last one to close writes the file, and fails if that does.
    void Close(CFileHandle& handle) override;
    void Commit(CFileHandle& handle, CFileHandle* parent) override;
    void Revert(CFileHandle&) override {}

    uint32_t Read(CFileHandle& handle, void* buffer, uint32_t count) override;
    uint32_t Write(CFileHandle& handle, const void* data, uint32_t count) override;
    uint32_t Seek(CFileHandle& handle, int64_t offset, uint32_t origin) override;
    uint32_t Tell(CFileHandle& handle) override;
    uint32_t GetSize(CFileHandle& handle) override;
    bool Stamp(CFileHandle& handle, FileStamp& stamp) override;
    /// A position beyond the new end moves there.
    void SetStreamSize(CFileHandle& handle, uint32_t size) override;
    /// The store refuses both, which is only recorded: the element's mutex keeps others out.
    void Lock(CFileHandle& handle, uint32_t timeout) override;
    void Unlock(CFileHandle& handle) override;
    uint32_t CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) override;

    bool IsExistingStream(const CFMPath& path) override { return IsExisting(path); }
    bool IsExistingStorage(const CFMPath& path) override { return IsExisting(path); }
    void Remove(const std::string& name, CFMError* error, bool force) override;
    /// These two do nothing: elements are copied and moved through their storages.
    void Copy(const std::string&, const std::string&, CFMError*) override {}
    void Move(const std::string&, const std::string&, CFMError*) override {}

    void CopyTo(CFileHandle& target, CFileHandle& source) override;
    void MoveElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                       const std::string& targetName) override;
    void CopyElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                       const std::string& targetName) override;
    /// A missing element is no error.
    void RemoveElement(CFileHandle& storage, const std::string& name, bool force) override;
    void RenameElement(CFileHandle& storage, const std::string& oldName, const std::string& newName) override;
    std::optional<StorageEntry> EnumFirstElement(CFileHandle& storage, const std::string& pattern) override;
    std::optional<StorageEntry> EnumNextElement(CFileHandle& storage) override;
    bool IsExistingElement(CFileHandle& storage, const std::string& name) override;

    std::string GetRootStorageFullName(const CFMPath& path) override { return path.FilePart(); }
    std::string GetStorageFullName(const CFileHandle* parent, const std::string& name) override {
        return NameBelow(parent, name);
    }
    std::string GetStreamFullName(const CFileHandle* parent, const std::string& name) override {
        return NameBelow(parent, name);
    }
    std::string GetStorageFMName(const CFileHandle& parent, const std::string& name) override;
    std::string GetStreamFMName(const CFileHandle& parent, const std::string& name) override;

    static void EmptyStorage(CFileHandle& storage);
    /// The property sets of a storage, null when they cannot be had. Those of a storage that is open copy-on-write are
    /// the primary's, and only read: the storage has no copy of its own for them.
    static IPropertySetStorage* GetPropertySetStorage(CFileHandle& storage);
    /// Replaces the content of `target`.
    static void DuplicateStorage(CFileHandle& source, CFileHandle& target);

private:
    const char* ClassName() const override { return "CCompoundFile"; }

    /// Opens some leading parts of the path, each as the parent of the next, and returns the last.
    HandlePtr OpenStorages(const CFMPath& path, PathParts parts, uint32_t mode, CFMError* error);
    bool IsExisting(const CFMPath& path);
};

inline CCompoundFileHandle& Compound(CFileHandle& handle) { return static_cast<CCompoundFileHandle&>(handle); }

}  // namespace tav
