// The interface of a back end ("worker"). The base workers serve plain files, compound files and memory files; the
// copy-on-write and the transacted workers wrap them. All state of an open element lives in its handle.
//
// A failure is raised into the handle's error object, or into the one passed in. An operation that a worker does not
// override and that has no sensible default is refused with FM_ACCESS_DENIED.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "filemanager/core/errors.h"
#include "filemanager/core/file_handle.h"
#include "filemanager/paths/path.h"

namespace tav {

struct FileStamp;

/// The data copies move their bytes through a buffer of this size.
constexpr uint32_t kCopyBlockSize = 1024;
constexpr char kCopyOrigin[] = "CNormalFile::Copy";

/// One element of a storage, as an enumeration gives it.
struct StorageEntry {
    std::string name;
    uint16_t kind = FM_KIND_STREAM;
};

/// The storage's name followed by the element's; the element's alone without a storage.
inline std::string NameBelow(const CFileHandle* parent, const std::string& name) {
    return parent ? parent->m_Name + name : name;
}

class CFMFile {
public:
    CFMFile() = default;
    CFMFile(const CFMFile&) = delete;
    CFMFile& operator=(const CFMFile&) = delete;
    virtual ~CFMFile() = default;

    /// Makes `target`, a wrapper of the same class, wrap the same workers as this one.
    virtual void Duplicate(CFMFile& target);

    // Opening and closing.

    /// Opens or creates the stream or storage of a full name, and fills its handle.
    virtual HandlePtr Open(const std::string& name, uint32_t mode, CFMError* error) = 0;
    /// The same for an element of a storage, whose handle the caller fills. Of a transacted parent, a stream is given
    /// the working copy; a storage is given the parent itself, whose name it bears, and opens in the working copy.
    virtual HandlePtr OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error);
    virtual HandlePtr OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error);
    /// Null from the plain and the compound worker, which open a root by Open like any other storage.
    virtual HandlePtr OpenRootStorage(const std::string& name, uint32_t mode, CFMError* error);
    /// A second, filled handle on an open stream, at the same position.
    virtual HandlePtr Clone(CFileHandle& handle) = 0;
    /// Whether there is a system's object behind the handle.
    virtual bool IsOpen(CFileHandle& handle) = 0;
    /// Closes the system's objects behind the handle and its ancestors. The owner deletes the handle.
    virtual void Close(CFileHandle& handle) = 0;

    /// Called between the opening of a stream and RegisterOpen.
    virtual void AfterOpen(CFileHandle&) {}
    virtual void AfterCreateStream(CFileHandle& /*parent*/, CFileHandle& /*stream*/) {}
    virtual void AfterOpenStream(CFileHandle& /*parent*/, CFileHandle& /*stream*/) {}

    /// Enters the handle under its RegisteredName, with its access, its working copy and its ancestors.
    virtual void RegisterOpen(CFileHandle& handle);
    /// Undoes that after Close, even one that failed, and removes the working copies that have lost their last user.
    virtual void UnregisterOpen(CFileHandle& handle);

    virtual void Commit(CFileHandle& handle, CFileHandle* parent) = 0;  ///< `parent` may be null, or closed by now.
    virtual void Revert(CFileHandle& handle) = 0;

    // Streams.

    virtual uint32_t Read(CFileHandle& handle, void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(CFileHandle& handle, const void* data, uint32_t count) = 0;
    /// Called before every change of a stream. It may replace the handle by one on a private copy.
    virtual void BeforeWrite(HandlePtr& /*handle*/) {}
    virtual void AfterWrite(CFileHandle&) {}
    /// Returns the new position. The offset is wide enough to reach every 32-bit position from the start.
    virtual uint32_t Seek(CFileHandle& handle, int64_t offset, uint32_t origin) = 0;
    /// Whether that seek would make the stream longer, and so counts as a write.
    virtual bool SeekLengthens(CFileHandle&, int64_t /*offset*/, uint32_t /*origin*/) { return false; }
    virtual uint32_t Tell(CFileHandle& handle) = 0;
    virtual uint32_t GetSize(CFileHandle& handle) = 0;
    virtual void SetStreamSize(CFileHandle& handle, uint32_t size) = 0;
    virtual void Lock(CFileHandle& handle, uint32_t timeout) = 0;
    virtual void Unlock(CFileHandle& handle) = 0;
    virtual void GetMemFilePtr(CFileHandle& /*handle*/, uint8_t*& /*data*/, uint32_t& /*size*/) {}
    /// What tells the bytes of a stream from themselves at another time; false when nothing does. Does not throw.
    virtual bool Stamp(CFileHandle& /*handle*/, FileStamp& /*stamp*/) { return false; }
    /// By the rules of CopyIntoBuffer.
    virtual int GetElementName(CFileHandle& handle, char* buffer, int length);

    /// Copies up to `count` bytes from the position of `source` to that of `target`, and returns the number written.
    /// The source moves on by just that many.
    virtual uint32_t CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) = 0;
    /// Replaces the content of `target` by that of `source`, and leaves both at the source's position.
    virtual void CopyData(CFileHandle& target, CFileHandle& source) { CopyDataBetween(target, *this, source, *this); }
    static void CopyDataBetween(CFileHandle& target, CFMFile& targetWorker, CFileHandle& source, CFMFile& sourceWorker,
                                const char* origin = kCopyOrigin);

    /// Takes a block and returns how much of it was written.
    using BlockWriter = std::function<uint32_t(std::span<const uint8_t> block)>;
    /// Feeds the whole stream to `write` and restores its position; returns the number of bytes. A short write is
    /// recorded as FM_WRITE_ERROR of `origin` and tried again; one that makes no progress is thrown.
    uint32_t CopyWholeStream(CFileHandle& source, const char* origin, const BlockWriter& write);

    // Elements by their full names.

    virtual bool IsExistingStream(const CFMPath& path) = 0;
    virtual bool IsExistingStorage(const CFMPath& path);
    virtual void Remove(const std::string& name, CFMError* error, bool force);
    virtual void Copy(const std::string& target, const std::string& source, CFMError* error);
    virtual void Move(const std::string& target, const std::string& source, CFMError* error);

    // Storages. Both storages of an operation are of the same back end, and the one that is not the caller's own comes
    // as its working copy.

    /// Copies the content of `source` into `target`, the caller's own.
    virtual void CopyTo(CFileHandle& target, CFileHandle& source);
    virtual void MoveElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                               const std::string& targetName);
    virtual void CopyElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                               const std::string& targetName);
    virtual void RemoveElement(CFileHandle& storage, const std::string& name, bool force);
    virtual void RenameElement(CFileHandle& storage, const std::string& oldName, const std::string& newName);
    /// Nothing at the end of the enumeration, which lives in the handle.
    virtual std::optional<StorageEntry> EnumFirstElement(CFileHandle& storage, const std::string& pattern);
    virtual std::optional<StorageEntry> EnumNextElement(CFileHandle& storage);
    virtual bool IsExistingElement(CFileHandle& storage, const std::string& name);

    /// The names by which the back end itself knows elements. Those of storages have no closing separator.
    virtual std::string GetRootStorageFullName(const CFMPath& path);
    virtual std::string GetStorageFullName(const CFileHandle* parent, const std::string& name);
    virtual std::string GetStreamFullName(const CFileHandle* parent, const std::string& name);
    /// The file manager's full names of the elements of a storage.
    virtual std::string GetStorageFMName(const CFileHandle& parent, const std::string& name);
    virtual std::string GetStreamFMName(const CFileHandle& parent, const std::string& name);

protected:
    /// The first half of the texts of refusals, such as "CNormalFile".
    virtual const char* ClassName() const = 0;
    [[noreturn]] void Refuse(const char* operation, CFMError* error) const;

    /// CopyTo by this worker's Read and Write. A short read is recorded as FM_READ_ERROR of `readOrigin`, and a short
    /// write as FM_WRITE_ERROR, both with the source; neither is thrown.
    uint32_t ReadAndWrite(CFileHandle& target, CFileHandle& source, uint32_t count, const char* readOrigin);
};

}  // namespace tav
