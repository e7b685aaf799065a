// Files of the file layer (<tav/files.h>) as objects that clean up after themselves.
#pragma once

#include <tav/files.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

/// An open file, closed with the object unless it is borrowed.
class File {
public:
    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File() { Close(); }

    /// Uses a handle that stays its owner's.
    static File Borrow(HTAVFILE handle) { return File(handle, false); }

    /// `mode` is one of TAV_OPEN_*. A file that was open is closed first.
    tagTAVERR Open(const char* path, int mode);
    tagTAVERR Open(const std::string& path, int mode) { return Open(path.c_str(), mode); }
    tagTAVERR OpenAtOffset(HTAVFILE parent, LONG offset);
    tagTAVERR Close();

    bool IsOpen() const { return handle_ != 0; }
    HTAVFILE Handle() const { return handle_; }

    /// Reads exactly `size` bytes; TAV_ERR_FILE_READ when the file ends before.
    tagTAVERR Read(void* buffer, size_t size);
    /// Reads up to `size` bytes and returns their number, which falls short at the end of the file or at an error.
    size_t ReadSome(void* buffer, size_t size);
    /// Reads from the position to the end.
    tagTAVERR ReadRest(std::vector<uint8_t>& bytes);

    /// Writes all of the data, or fails.
    tagTAVERR Write(const void* data, size_t size);
    tagTAVERR Write(std::span<const uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
    tagTAVERR Write(std::string_view text) { return Write(text.data(), text.size()); }

    /// Takes any offset from the start that 32 unsigned bits hold.
    tagTAVERR Seek(int64_t offset, int origin = TAV_SEEK_START);
    /// The position and the size; 0 when they cannot be had.
    uint32_t Position() const;
    uint32_t Size() const;

private:
    File(HTAVFILE handle, bool owned) : handle_(handle), owned_(owned) {}

    HTAVFILE handle_ = 0;
    bool owned_ = false;
};

/// A new file in the temporary folder, deleted with the object.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { Remove(); }

    /// Makes an empty file through TavGetTmpFileName, after removing an earlier one.
    tagTAVERR Create(const char* prefix, const char* extension = nullptr, const char* folder = nullptr);
    void Remove();
    /// Gives up the file, which then stays.
    std::string Keep();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

tagTAVERR ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

/// A stream of the C library, in `mode`, on a file that is opened by its name with the system's `flags` as the file
/// layer opens one, never waiting in the open and reading only a plain file; null, with errno, where it cannot be.
std::FILE* OpenStreamWithoutWaiting(const char* path, int flags, const char* mode);

bool FileExists(const std::string& path);

/// Whether two names stand for one file: the same memory file, or one file on disk under any of its names, through a
/// link or not.
bool NameOneFile(const std::string& one, const std::string& other);

/// Deletes one known file. Unlike TavRemove, it takes "*" and "?" in a name on disk literally.
void RemoveFile(const std::string& path);

constexpr bool IsMemoryPath(std::string_view path) { return path.starts_with('*'); }

/// Whether the path names memory by its address. Such a name must be refused when it comes from a file.
constexpr bool IsAddressPath(std::string_view path) {
    return IsMemoryPath(path) && path.size() > 1 && path[1] >= '0' && path[1] <= '9';
}

/// Null for a plain file, a memory file or a name where nothing is; else what the name stands for, which a file to be
/// read as text cannot be: "a named pipe", which would wait for a writer, "a pipe" that has no name, such as a name of
/// a descriptor on one, "a device", "a socket" or "a folder".
const char* WhatIsNoFile(const std::string& path);
/// "PATH is no file but WHAT", the text with which a file that WhatIsNoFile names is refused.
std::string NoFileText(std::string_view path, const char* what);
/// TAV_OK for a name that WhatIsNoFile passes, else `code`, recorded with a text that names the file and what it is.
tagTAVERR RefuseWhatIsNoFile(const char* path, tagTAVERR code);
/// The same for a file that is appended to and read back, such as a text model, of which a device passes: it is
/// written as it stands, as any output is.
tagTAVERR RefuseWhatIsNoFileToAppendTo(const char* path, tagTAVERR code);
/// `code` for a file that the file layer could not open, recorded with the reason that the file layer gave beyond the
/// name, such as that the name stands for a named pipe that nobody reads, or else with the name.
tagTAVERR RecordOpenRefusal(const char* path, tagTAVERR code);

}  // namespace tav
