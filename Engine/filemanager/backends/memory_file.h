// The back end for memory files: flat streams whose names begin with "*". A file exists from the first open of its name
// until it is removed. Its block grows only while one element holds it, so the addresses that others have stay valid.
#pragma once

#include "filemanager/core/back_end.h"
#include "filemanager/core/memory_register.h"

namespace tav {

class CMemoryFileHandle final : public CFileHandle {
public:
    /// Takes a fresh number.
    CMemoryFileHandle();
    ~CMemoryFileHandle() override { Release(); }

    /// The copy has a fresh number, and holds no block.
    HandlePtr CloneHandle() const override;

    void Hold(std::shared_ptr<CFMMemBlock> block);
    /// False when no block was held.
    bool Release();

    std::shared_ptr<CFMMemBlock> m_pBlock;  ///< Null while the handle holds none.
    uint8_t* m_pData = nullptr;
    uint32_t m_Position = 0;
};

class CSharedMemoryFile final : public CFMFile {
public:
    /// Every open creates a file that is missing.
    HandlePtr Open(const std::string& name, uint32_t mode, CFMError* error) override;
    HandlePtr Clone(CFileHandle& handle) override;
    /// Whether the handle holds its file's block. A transacted stream that is made new has a memory handle that holds
    /// none until its first commit, and must then be neither cloned nor closed as a memory file.
    bool IsOpen(CFileHandle& handle) override;
    void Close(CFileHandle& handle) override;
    void Commit(CFileHandle&, CFileHandle*) override {}
    void Revert(CFileHandle&) override {}

    uint32_t Read(CFileHandle& handle, void* buffer, uint32_t count) override;
    uint32_t Write(CFileHandle& handle, const void* data, uint32_t count) override;
    /// A seek past the end lengthens the file.
    uint32_t Seek(CFileHandle& handle, int64_t offset, uint32_t origin) override;
    bool SeekLengthens(CFileHandle& handle, int64_t offset, uint32_t origin) override;
    uint32_t Tell(CFileHandle& handle) override;
    uint32_t GetSize(CFileHandle& handle) override;
    void SetStreamSize(CFileHandle& handle, uint32_t size) override;
    void Lock(CFileHandle&, uint32_t) override {}
    void Unlock(CFileHandle&) override {}
    void GetMemFilePtr(CFileHandle& handle, uint8_t*& data, uint32_t& size) override;
    using CFMFile::CopyTo;
    uint32_t CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) override;
    /// A target that cannot grow keeps its content.
    void CopyData(CFileHandle& target, CFileHandle& source) override;

    bool IsExistingStream(const CFMPath& path) override;
    void Remove(const std::string& name, CFMError* error, bool force) override;
    /// Creates whichever of the two files is missing.
    void Copy(const std::string& target, const std::string& source, CFMError* error) override;

    /// The compound worker's own operations on storages, which are refused like all others.
    HandlePtr OpenStorages(const CFMPath&, PathParts, uint32_t, CFMError* error) { Refuse("OpenStorages", error); }
    void EmptyStorage(CFileHandle& storage) { Refuse("EmptyStorage", storage.m_pError); }
    void DuplicateStorage(CFileHandle& source, CFileHandle&) { Refuse("DuplicateStorage", source.m_pError); }

    /// A free name for a copy of a memory file.
    static std::string TempName(const std::string& name);

private:
    const char* ClassName() const override { return "CSharedMemoryFile"; }

    int64_t SeekTarget(CFileHandle& handle, int64_t offset, uint32_t origin);
};

inline CMemoryFileHandle& Memory(CFileHandle& handle) { return static_cast<CMemoryFileHandle&>(handle); }

}  // namespace tav
