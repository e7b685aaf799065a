// The back ends for FM_TRANSACTED. An element works on a copy that is made when it is opened; Commit writes that into
// the element itself, the primary, and Revert fills it again. The handle is the primary's, and its m_pInner is the
// working copy's. A primary that is to be created stays unopened until the first Commit.
//
// What is opened in a transacted storage lives in that storage's working copy, and commits into it.
#pragma once

#include "filemanager/wrappers/wrapping_file.h"

namespace tav {

class CCTransactedFile : public WrappingFile {
public:
    /// The one of the three classes that serves an element of this type word.
    static std::unique_ptr<CFMFile> Create(uint32_t type, CFMError* error);

    explicit CCTransactedFile(uint32_t type);

    void Duplicate(CFMFile& target) override;

    HandlePtr Open(const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) override;
    /// The clone has a position of its own in the same working copy.
    HandlePtr Clone(CFileHandle& handle) override;
    bool IsOpen(CFileHandle& handle) override { return m_pCopy->IsOpen(handle.Working()); }
    void Close(CFileHandle& handle) override;
    void Commit(CFileHandle& handle, CFileHandle* parent) override;
    void Revert(CFileHandle& handle) override;

    uint32_t Read(CFileHandle& handle, void* buffer, uint32_t count) override;
    uint32_t Write(CFileHandle& handle, const void* data, uint32_t count) override;
    uint32_t Seek(CFileHandle& handle, int64_t offset, uint32_t origin) override;
    uint32_t Tell(CFileHandle& handle) override { return m_pCopy->Tell(handle.Working()); }
    uint32_t GetSize(CFileHandle& handle) override { return m_pCopy->GetSize(handle.Working()); }
    void SetStreamSize(CFileHandle& handle, uint32_t size) override { m_pCopy->SetStreamSize(handle.Working(), size); }
    void Lock(CFileHandle& handle, uint32_t timeout) override { m_pCopy->Lock(handle.Working(), timeout); }
    void Unlock(CFileHandle& handle) override { m_pCopy->Unlock(handle.Working()); }
    void GetMemFilePtr(CFileHandle& handle, uint8_t*& data, uint32_t& size) override;
    uint32_t CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) override;

    void CopyTo(CFileHandle& target, CFileHandle& source) override { m_pCopy->CopyTo(target.Working(), source); }
    void MoveElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                       const std::string& targetName) override;
    void CopyElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                       const std::string& targetName) override;
    void RemoveElement(CFileHandle& storage, const std::string& name, bool force) override;
    void RenameElement(CFileHandle& storage, const std::string& oldName, const std::string& newName) override;
    std::optional<StorageEntry> EnumFirstElement(CFileHandle& storage, const std::string& pattern) override;
    std::optional<StorageEntry> EnumNextElement(CFileHandle& storage) override;
    bool IsExistingElement(CFileHandle& storage, const std::string& name) override;

protected:
    /// Raises when the class does not serve such a name.
    virtual void CheckName(const CFMPath& path, CFMError* error) const = 0;
    /// A handle of the primary's class with nothing behind it.
    virtual HandlePtr NewHandle() const = 0;
    /// Moves what is behind `opened` to such a handle.
    virtual void TakeOver(CFileHandle& handle, CFileHandle& opened) const = 0;

    CFMFile* m_pCopy;

private:
    using PrimaryOpener = std::function<HandlePtr(uint32_t mode)>;

    const char* ClassName() const override { return "CCTransactedFile"; }

    HandlePtr OpenElement(const std::string& name, uint32_t mode, bool creates, CFMError* error,
                          const PrimaryOpener& openPrimary);
    void CreatePrimary(CFileHandle& handle);
    void CopyStream(CFileHandle& target, CFMFile& targetWorker, CFileHandle& source, CFMFile& sourceWorker,
                    const char* origin);

    uint32_t type_;
};

}  // namespace tav
