// An open file of any of the three kinds that image files come in: opened here, lent by the caller as a handle of
// the file layer, or lent as a raw descriptor.
#pragma once

#include <tav/files.h>

#include <cstdint>
#include <string>
#include <tav/file_manager_module.hpp>

namespace tav {

class FileHandle {
public:
    /// The file layer seeks with signed 32-bit offsets.
    static constexpr int64_t kMaxSize = INT32_MAX;

    FileHandle() = default;
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle() { Close(); }

    /// These give a handle that is not open when they fail. `mode` is one of the TAV_OPEN values.
    static FileHandle Open(const char* path, int mode);
    /// For reading and writing; a missing file is created.
    static FileHandle OpenForWriting(const char* path);

    static FileHandle Borrow(HTAVFILE handle);
    static FileHandle BorrowRaw(int descriptor);
    /// A second handle on the same file and position, which does not close it.
    FileHandle Lend() const;
    /// A file that begins at `offset` of this one. Needs the file-manager module.
    tagTAVERR OpenAtOffset(int64_t offset, FileHandle& view) const;

    /// Closes the file if it was opened here, and forgets it.
    tagTAVERR Close();
    bool IsOpen() const { return kind_ != Kind::None; }
    bool IsRaw() const { return kind_ == Kind::Raw; }
    /// The handle for the file layer's functions; 0 for a raw descriptor.
    HTAVFILE LayerHandle() const { return IsRaw() ? 0 : handle_; }

    /// The number of bytes moved, or -1.
    int64_t Read(void* buffer, size_t count);
    int64_t Write(const void* data, size_t count);
    /// Whether a write through this handle stopped on a full medium, or at the size that the process may write.
    bool FoundMediumFull() const { return foundMediumFull_; }
    bool ReadExactly(void* buffer, size_t count) { return Read(buffer, count) == static_cast<int64_t>(count); }
    bool WriteAll(const void* data, size_t count) { return Write(data, count) == static_cast<int64_t>(count); }
    bool ReadAt(int64_t offset, void* buffer, size_t count) { return Seek(offset) && ReadExactly(buffer, count); }
    bool WriteAt(int64_t offset, const void* data, size_t count) { return Seek(offset) && WriteAll(data, count); }

    bool Seek(int64_t offset);
    /// These give a position, or -1.
    int64_t SeekToEnd();
    int64_t Tell();
    int64_t Size();
    /// False for a block that the client lends without its size, whose size is 0 and which reads reach as far as they
    /// ask: the library knows no end of it, so what is read of it is only what its own bytes say that they hold.
    bool ReadsEndAtSize() const;
    /// How far reads may reach: the size, or for a block lent without its size as far as the file layer reaches, of
    /// which a reader takes no more than its bytes have said comes next.
    int64_t ReadableSize();

    /// What tells the bytes that this handle reads from themselves at another time, also when it was lent; false when
    /// nothing does.
    bool Stamp(FileStamp& stamp) const;

    /// The file's name where it was opened here by one; empty otherwise.
    const std::string& Path() const { return path_; }

    /// Cuts off what a failed write left. Only plain files can be cut; the others stay as they are.
    void Truncate(int64_t size);

private:
    enum class Kind { None, Owned, Borrowed, Raw };

    FileHandle(Kind kind, DWORD handle, std::string path = {});
    int Descriptor() const { return static_cast<int>(handle_); }

    Kind kind_ = Kind::None;
    DWORD handle_ = 0;
    std::string path_;
    bool foundMediumFull_ = false;
};

/// Copies from the position of one file to that of the other. TAV_ERR_IMF_READ when the source ends first.
tagTAVERR CopyBytes(FileHandle& source, FileHandle& target, int64_t count);

/// Paths that begin with "*" name files in memory.
inline bool IsMemoryPath(const char* path) { return path[0] == '*'; }

}  // namespace tav
