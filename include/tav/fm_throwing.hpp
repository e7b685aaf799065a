// Streams and storages on plain files and folders, in compound files and in memory: the flavour that throws CFMError.
// <tav/fm.hpp> has the same operations with result codes.
//
//     /folder/            a folder                     /folder/a.cf|           the root storage of a compound file
//     /folder/name.ext    a plain file                 /folder/a.cf|s|         a storage in it
//     *name               a memory file                /folder/a.cf|s|name     a stream in it
//     ?140737488355000    a clone of the open stream object at that address
//
// An object serves one thread at a time. Opening an object that is open closes it first.
#pragma once

#include <memory>
#include <tav/fm_types.hpp>

namespace tav {
class CFileHandle;
class CFMFile;
struct FileStamp;
}  // namespace tav

class CFMStorageExcp;

/// <tav/property_sets.hpp>
struct IPropertySetStorage;

/// Taking paths apart and putting them together. A result that does not fit its buffer is cut without a report.
class TAV_API CFMPathUtilities {
public:
    /// The seven parts: drive (always empty), folder, file name, file extension, storage path, stream name, stream
    /// extension. A part without a buffer is skipped.
    static void MakePath(char* buffer, int size, const char* const parts[7]);
    static void SplitPath(const char* path, char* const parts[7], const int sizes[7]);

    /// The three parts: location, name, extension.
    static void MakePathFrom3(char* buffer, int size, const char* const parts[3]);
    static void SplitPathInto3(const char* path, char* const parts[3], const int sizes[3]);

    /// The way to `target` from the storage that `base` names or lies in; empty when both are the same.
    static void GetRelativePath(const char* base, const char* target, char* buffer, int size);
    /// The reverse.
    static void GetFullPathFromRelative(const char* base, const char* relative, char* buffer, int size);
    /// Resolves against the working folder.
    static void GetFullPathFromRelative(const char* path, char* buffer, int size);

    /// Creates an empty file in the temporary folder and gives its name.
    static void GetTempStreamName(char* buffer, int size);
};

/// One open stream: a plain file, a stream in a compound file, or a memory file.
class TAV_API CFMStreamExcp : public CFMPathUtilities {
public:
    CFMStreamExcp();
    /// A failure to open is not thrown: ask IsOpen and GetLastError.
    CFMStreamExcp(const char* name, uint32_t mode);
    /// Both make a Clone of the source.
    CFMStreamExcp(const CFMStreamExcp& source);
    const CFMStreamExcp& operator=(CFMStreamExcp& source);
    /// Closes, ignoring a failure.
    virtual ~CFMStreamExcp();

    bool IsOpen() const;
    /// Returns the last error, also one that was recorded without being thrown, and clears it.
    _FM_ERROR GetLastError();

    void Open(const char* name, uint32_t mode);
    /// The object is unopened afterwards, even when this fails.
    void Close();

    /// These return the number of bytes transferred.
    uint32_t Read(void* buffer, uint32_t count);
    uint32_t Read(void* buffer, uint32_t count, uint32_t position);
    uint32_t Write(const void* data, uint32_t count);
    uint32_t Write(const void* data, uint32_t count, uint32_t position);

    /// `origin` is one of FM_SEEK_START, FM_SEEK_CURRENT and FM_SEEK_END. Returns the new position.
    uint32_t Seek(int32_t offset, uint32_t origin);
    uint32_t Tell();

    /// Keeps other threads and processes from locking the element, and this process's shared streams on other threads
    /// from using it. Waits a second for another holder; `timeout` paces the attempts to lock a plain file itself.
    void Lock(uint32_t timeout);
    void Unlock();

    /// Copies up to `count` bytes from this stream's position to the other's, and returns the number written.
    uint32_t CopyTo(CFMStreamExcp& other, uint32_t count);
    /// Copies the whole element to a name that is not open. Of `mode`, only FM_USECOPY and FM_COPYONWRITE count.
    uint32_t Copy(const char* destination, uint32_t mode, bool append);

    /// Makes the changes permanent, or discards those that a transacted or copy-on-write stream has made since.
    void Commit();
    void Revert();

    /// Opens `target` on the same element, with a position of its own that starts at this stream's.
    void Clone(CFMStreamExcp& target);
    /// The same, but `target` counts its positions from here. Its size is still that of the whole element.
    void OpenAtOffset(CFMStreamExcp& target);

    uint32_t GetStreamSize();
    void SetStreamSize(uint32_t size);
    /// A name that does not fit is cut, and FM_BUFFER_TOO_SMALL is recorded.
    void GetStreamName(char* buffer, int length);
    /// Opens the storage that holds this stream.
    void GetStorage(CFMStorageExcp& storage);
    /// FM_KIND_STREAM with one of FM_TYPE_*.
    void GetStreamType(uint32_t& type);
    /// The bytes of a memory stream. They stay in place until this stream makes the file grow.
    void GetMemFilePtr(uint8_t*& data, uint32_t& size);
    /// What tells the stream's bytes from themselves at another time. False when nothing does: for bytes changed since
    /// the file was read, for a stream whose positions count from an offset, and for every back end but compound files.
    /// Does not throw.
    bool GetStamp(tav::FileStamp& stamp) const;

    static bool IsExistingStream(const char* name);
    /// Looks at the name alone.
    static bool IsItCompoundStream(const char* name);
    /// Whether the element is open in this process.
    static bool IsInUse(const char* name);
    /// The destination comes first. Neither element may be open.
    static void Copy(const char* destination, const char* source, uint32_t mode, bool append);
    static void Move(const char* destination, const char* source);
    /// `force` removes a read-only file too.
    static void Remove(const char* name, bool force);

protected:
    /// Writes the text, with the name of the open element, to the detailed trace.
    void WriteLog(const char* text) const;

    mutable CFMError m_ErrObj;

private:
    friend class CFMStorageExcp;

    void Initialize(const std::string& name, uint32_t type, uint32_t mode);
    void InitTrFileMgr(tav::CFMFile& sourceWorker);
    void Finish();
    void CloneInto(CFMStreamExcp& target, bool rebase) const;
    uint32_t SeekFromBase(int64_t offset, uint32_t origin);
    void PrepareForWriting();

    std::unique_ptr<tav::CFileHandle> m_Handle;
    std::shared_ptr<tav::CFileHandle> m_ParentHandle;  ///< Of the storage that the stream was opened through.
    std::unique_ptr<tav::CFMFile> m_pWorker;
};

/// One open storage: a folder, a compound file, or a storage in one. What is opened through it may outlive it.
class TAV_API CFMStorageExcp : public CFMPathUtilities {
public:
    CFMStorageExcp();
    /// Throws when the storage cannot be opened.
    CFMStorageExcp(const char* name, uint32_t mode);
    /// Both open the source's storage a second time.
    CFMStorageExcp(const CFMStorageExcp& source);
    CFMStorageExcp& operator=(const CFMStorageExcp& source);
    /// Closes, ignoring a failure.
    virtual ~CFMStorageExcp();

    bool IsOpen() const;
    /// Does not clear the error.
    _FM_ERROR GetLastError() const;

    void Open(const char* name, uint32_t mode);
    /// The object is unopened afterwards, even when this fails.
    void Close();

    /// `name` is that of an element of this storage. Creating adds FM_CREATE to the mode.
    void CreateStream(const char* name, uint32_t mode, CFMStreamExcp& stream);
    void OpenStream(const char* name, uint32_t mode, CFMStreamExcp& stream);
    void CreateStorage(const char* name, uint32_t mode, CFMStorageExcp& storage);
    void OpenStorage(const char* name, uint32_t mode, CFMStorageExcp& storage);

    void Commit();
    void Revert();

    /// Copies the content of `other`, a storage of the same back end, INTO this one. No folders are created.
    void CopyTo(const CFMStorageExcp& other);
    /// Moves a stream or a storage within one back end.
    void MoveElementTo(const char* name, const CFMStorageExcp& destination, const char* destinationName);
    /// Copies a stream, also between back ends.
    void CopyElementTo(const char* name, const CFMStorageExcp& destination, const char* destinationName);
    /// A folder must be empty. `force` removes a read-only element too.
    void RemoveElement(const char* name, bool force);
    void RenameElement(const char* oldName, const char* newName);

    /// A name that does not fit is cut, and FM_BUFFER_TOO_SMALL is recorded.
    void GetStorageName(char* buffer, int length);
    /// The full name that a storage `name` inside this one has.
    void GetRelativeStorageName(const char* name, char* buffer, int length);
    void GetParentStorage(CFMStorageExcp& parent);
    /// FM_KIND_STORAGE with one of FM_TYPE_*.
    void GetStorageType(uint16_t& type);

    /// Give name and type word of each element that matches a pattern such as "*.*". At the end `found` is false.
    void EnumFirstElement(const char* pattern, char* buffer, int length, uint16_t& type, bool& found);
    void EnumNextElement(char* buffer, int length, uint16_t& type, bool& found);
    /// The name may hold wildcards.
    bool IsExistingElement(const char* name);

    /// The property sets of a compound storage, with one reference for the caller (<tav/property_sets.hpp>); null for
    /// a storage of another kind, or one that is not open.
    IPropertySetStorage* GetIPropertySetStorage();

    static bool IsExistingStorage(const char* name);
    /// Whether the name is that of a storage whose file is a compound file.
    static bool IsItCompoundStorage(const char* name);
    /// Removes the storage with all that it holds. `force` removes read-only files too.
    static void Remove(const char* name, bool force);
    /// The temporary folder.
    static void GetTempStorageName(char* buffer, int length);

protected:
    /// Writes the text, with the name of the open element, to the detailed trace.
    void WriteLog(const char* text) const;

    mutable CFMError m_ErrObj;

private:
    friend class CFMStreamExcp;

    void Initialize(uint32_t type, uint32_t mode);
    void Finish();
    void Adopt(std::unique_ptr<tav::CFileHandle> handle);
    void OpenAgain(const CFMStorageExcp& source);
    void OpenChild(const char* name, uint32_t mode, CFMStreamExcp& stream, bool create) const;
    void OpenChild(const char* name, uint32_t mode, CFMStorageExcp& storage, bool create) const;

    std::shared_ptr<tav::CFileHandle> m_Handle;
    std::shared_ptr<tav::CFileHandle> m_ParentHandle;  ///< Of the storage that this one was opened through.
    std::unique_ptr<tav::CFMFile> m_pWorker;
};
