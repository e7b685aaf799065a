// What the file layer and its module "qvfman.dll" agree on.
//
// The module exports TavOpen, TavOpenAtOffset, TavRead, TavWrite, TavSeek, TavTell, TavClose, TavRemove,
// TavGetFileSize, TavSetPagesToSaveArray and TavUpdateImageFilename with the signatures of <tav/files.h>, and the
// entries declared below. A failed TavWrite may be called again with the same arguments.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <tav/files.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

class CFMStream;

extern "C" {
/// Whether a path names a compound file that exists.
TAV_API BOOL TavIsStorageFile(const char* path);
/// Whether a file, or a stream inside a compound file, exists.
TAV_API BOOL TavIsFileExist(const char* path);
/// Closes every handle of the module.
TAV_API void FileManQuit();
/// Optional: the stream object behind a handle, or null. The library asks that stream for its memory in
/// TavGetMemFilePtr.
TAV_API CFMStream* TavGetFileStream(HTAVFILE file);
}

namespace tav {

/// Handles below this one are the library's own.
constexpr HTAVFILE kFirstModuleFileHandle = 50;

constexpr int kNoOpenFlags = -1;

/// The system's open flags for an open mode; kNoOpenFlags for an unknown mode.
constexpr int SystemOpenFlags(int mode) {
    switch (mode) {
        case TAV_OPEN_READ:
            return O_CLOEXEC | O_RDONLY;
        case TAV_OPEN_WRITE:
            return O_CLOEXEC | O_WRONLY | O_CREAT | O_TRUNC;
        case TAV_OPEN_UPDATE:
            return O_CLOEXEC | O_RDWR;
        case TAV_OPEN_UPDATE_OR_CREATE:
            return O_CLOEXEC | O_RDWR | O_CREAT;
        default:
            return kNoOpenFlags;
    }
}

/// The result of an open that failed with the system's error number.
constexpr tagTAVERR api_errno_to_code(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return TAV_ERR_FILE_NOT_FOUND;
        case ENOMEM:
            return TAV_ERR_FILE_MEMORY;
        case EACCES:
            return TAV_ERR_FILE_ACCESS;
        case ENOSPC:
            return TAV_ERR_DISK_FULL;
        default:
            return TAV_ERR_FILE_OPEN;
    }
}

/// The descriptor of this process that a name stands for: "/dev/stdout", "/dev/stderr" and "/dev/stdin", "/dev/fd/N",
/// "/proc/self/fd/N" and the same under this process's number; else -1. Opening such a name opens the file behind the
/// descriptor afresh, at its start and emptied, where the caller means the descriptor as it stands: the end of a
/// pipe, or a log that the shell opened to append.
inline int DescriptorNamedBy(std::string_view path) {
    constexpr std::pair<std::string_view, int> kStandardNames[] = {
        {"/dev/stdin", STDIN_FILENO}, {"/dev/stdout", STDOUT_FILENO}, {"/dev/stderr", STDERR_FILENO}};
    for (const auto& [name, number] : kStandardNames) {
        if (path == name) return number;
    }
    const std::string ownFolder = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"), std::string_view(ownFolder)}) {
        if (!path.starts_with(folder)) continue;
        const std::string_view digits = path.substr(folder.size());
        int number = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size() && number >= 0) return number;
    }
    return -1;
}

/// The descriptor of the process that an opening for writing takes as it stands, or -1 for a file to be opened.
inline int StandingDescriptor(const char* path, int flags) {
    return (flags & O_ACCMODE) != O_RDONLY ? DescriptorNamedBy(path) : -1;
}

/// Opens a file on disk with the system's flags. A folder is refused. A name of a descriptor of the process is opened
/// for writing as a copy of that descriptor, which is written where it stands, with no position of its own.
inline tagTAVERR OpenDescriptor(const char* path, int flags, int& descriptor) {
    const int standing = StandingDescriptor(path, flags);
    descriptor = standing >= 0 ? fcntl(standing, F_DUPFD_CLOEXEC, 0) : open(path, flags, DEFFILEMODE);
    if (descriptor < 0) return api_errno_to_code(errno);
    struct stat status;
    if (fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode)) return TAV_OK;
    close(descriptor);
    return TAV_ERR_FILE_OPEN;
}

/// The result of a write or close that failed with the system's error number.
/// A file beyond the size that the process may write, or beyond the user's quota, has met a full medium too.
constexpr tagTAVERR WriteErrorOf(int errorNumber) {
    const bool mediumFull = errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
    return mediumFull ? TAV_ERR_DISK_FULL : TAV_ERR_FILE_WRITE;
}

}  // namespace tav
