// The back end for FM_COPYONWRITE and FM_USECOPY, over any base back end.
//
// A stream is read from the element itself, the primary, until its first write makes a copy; the primary changes at
// Commit alone. A storage has no writes of its own: the streams that are opened in it with FM_USECOPY make their copies
// inside the storage's copy, and its Commit takes over what that holds. The open-file register says which copies exist.
#pragma once

#include "filemanager/wrappers/wrapping_file.h"

namespace tav {

/// Whether a stream that is opened with FM_USECOPY lies below a storage that has a copy.
bool NeedsCopyOnWrite(const std::string& name);

class CCheckCpyOnWr final : public WrappingFile {
public:
    using WrappingFile::WrappingFile;

    /// A stream that is created is created in the primary at once.
    HandlePtr Open(const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr Clone(CFileHandle& handle) override;
    bool IsOpen(CFileHandle& handle) override { return SideOf(handle).IsOpen(handle); }
    void Close(CFileHandle& handle) override { SideOf(handle).Close(handle); }
    void AfterCreateStream(CFileHandle& parent, CFileHandle& stream) override { AfterOpenStream(parent, stream); }
    void AfterOpenStream(CFileHandle& parent, CFileHandle& stream) override;
    void RegisterOpen(CFileHandle& handle) override;
    void Commit(CFileHandle& handle, CFileHandle*) override { Synchronise(handle, Direction::ToPrimary); }
    void Revert(CFileHandle& handle) override { Synchronise(handle, Direction::ToCopy); }

    uint32_t Read(CFileHandle& handle, void* buffer, uint32_t count) override;
    uint32_t Write(CFileHandle& handle, const void* data, uint32_t count) override;
    void BeforeWrite(HandlePtr& handle) override;
    uint32_t Seek(CFileHandle& handle, int64_t offset, uint32_t origin) override;
    bool SeekLengthens(CFileHandle& handle, int64_t offset, uint32_t origin) override;
    uint32_t Tell(CFileHandle& handle) override { return SideOf(handle).Tell(handle); }
    uint32_t GetSize(CFileHandle& handle) override { return SideOf(handle).GetSize(handle); }
    void SetStreamSize(CFileHandle& handle, uint32_t size) override { SideOf(handle).SetStreamSize(handle, size); }
    void Lock(CFileHandle& handle, uint32_t timeout) override { SideOf(handle).Lock(handle, timeout); }
    void Unlock(CFileHandle& handle) override { SideOf(handle).Unlock(handle); }
    /// A name that is cut is not recorded.
    int GetElementName(CFileHandle& handle, char* buffer, int length) override;
    /// Each handle is taken on the side that it is on: the target has been through BeforeWrite.
    uint32_t CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) override;

    /// These fail with FM_COPYONWRITE_ERROR.
    HandlePtr OpenRootStorage(const std::string& name, uint32_t mode, CFMError* error) override;
    void GetMemFilePtr(CFileHandle& handle, uint8_t*& data, uint32_t& size) override;
    void CopyTo(CFileHandle& target, CFileHandle& source) override;
    void MoveElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                       const std::string& targetName) override;
    void CopyElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                       const std::string& targetName) override;
    void RemoveElement(CFileHandle& storage, const std::string& name, bool force) override;
    void RenameElement(CFileHandle& storage, const std::string& oldName, const std::string& newName) override;

    /// These see the primary.
    std::optional<StorageEntry> EnumFirstElement(CFileHandle& storage, const std::string& pattern) override;
    std::optional<StorageEntry> EnumNextElement(CFileHandle& storage) override;
    bool IsExistingElement(CFileHandle& storage, const std::string& name) override;

private:
    enum class Direction { ToPrimary, ToCopy };
    using PrimaryOpener = std::function<HandlePtr(uint32_t mode)>;

    const char* ClassName() const override { return "CCpyOnWrFile"; }

    /// The worker of the copy for a handle that is on it, else that of the primary.
    CFMFile& SideOf(const CFileHandle& handle) const;
    HandlePtr OpenElement(const std::string& name, uint32_t mode, std::optional<CopyInfo> record, CFMError* error,
                          const PrimaryOpener& openPrimary);
    HandlePtr MakeCopy(CFileHandle& primary);
    void Synchronise(CFileHandle& handle, Direction direction);
    void SynchroniseStream(CFileHandle& primary, CFileHandle& copy, CFMFile& copyWorker, Direction direction);
    void SynchroniseStorage(CFileHandle& primary, CFileHandle& copy, Direction direction);
};

}  // namespace tav
