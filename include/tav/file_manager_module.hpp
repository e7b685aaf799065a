// What the file layer and its module "qvfman.dll" agree on.
//
// The module exports TavOpen, TavOpenAtOffset, TavRead, TavWrite, TavSeek, TavTell, TavClose, TavRemove,
// TavGetFileSize, TavSetPagesToSaveArray and TavUpdateImageFilename with the signatures of <tav/files.h>, and the
// entries declared below. A failed TavWrite may be called again with the same arguments.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <tav/file_stamp.hpp>
#include <tav/files.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>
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
/// Optional: the stamp of the bytes behind a handle, as <tav/file_stamp.hpp> has it for the library's own handles.
TAV_API BOOL TavGetFileStamp(HTAVFILE file, tav::FileStamp* stamp);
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

/// What a name stands for that is no plain file, in words: "a named pipe", "a folder", "a socket" or "a device"; null
/// for a plain file.
inline const char* KindOfNoFile(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

/// Opens a file by its name with the system's flags and a mode for a new one, without ever waiting in the open, as a
/// named pipe does for its other end. A file that is only read must be a plain file: a reader may read it twice or
/// wait on it for ever. Anything else is closed at once, and the answer is -1 with errno EINVAL, or EISDIR for a
/// folder, which is never written either. A device is written, also to be read, and a named pipe when someone else
/// reads it (else ENXIO, or EINVAL for one that is to be read too). A terminal opened here never becomes the process's
/// controlling terminal. The descriptor's reads and writes wait as usual.
inline int OpenWithoutWaiting(const char* path, int flags, mode_t mode = DEFFILEMODE) {
    const int descriptor = TEMP_FAILURE_RETRY(open(path, flags | O_NONBLOCK | O_NOCTTY, mode));
    if (descriptor < 0) return -1;
    struct stat status;
    int refusal = 0;
    if (fstat(descriptor, &status) != 0) {
        refusal = errno;
    } else if (S_ISDIR(status.st_mode)) {
        refusal = EISDIR;
    } else if (const int access = flags & O_ACCMODE;
               !S_ISREG(status.st_mode) && (access == O_RDONLY || (access == O_RDWR && S_ISFIFO(status.st_mode)))) {
        refusal = EINVAL;
    } else if (!(flags & O_NONBLOCK) && fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        refusal = errno;
    }
    if (refusal == 0) return descriptor;
    close(descriptor);
    errno = refusal;
    return -1;
}

/// Opens a file on disk with the system's flags, as OpenWithoutWaiting does. A name of a descriptor of the process is
/// opened for writing as a copy of that descriptor, which is written where it stands, with no position of its own.
inline tagTAVERR OpenDescriptor(const char* path, int flags, int& descriptor) {
    const int standing = StandingDescriptor(path, flags);
    descriptor = standing >= 0 ? fcntl(standing, F_DUPFD_CLOEXEC, 0) : OpenWithoutWaiting(path, flags);
    return descriptor < 0 ? api_errno_to_code(errno) : TAV_OK;
}

/// A file changed shortly before it is stamped may change again with the same change time. File systems that keep whole
/// seconds or two take the time in those steps; the others take it from a clock that lags by up to a tick.
constexpr int64_t kCoarseSettledNanoseconds = 3'000'000'000;
constexpr int64_t kFineSettledNanoseconds = 50'000'000;

/// The stamp that the status of a file on disk gives.
inline FileStamp StampOfStatus(const struct stat& status) {
    return {.source = {status.st_dev, status.st_ino, 0},
            .version = {static_cast<uint64_t>(status.st_size), static_cast<uint64_t>(status.st_ctim.tv_sec),
                        static_cast<uint64_t>(status.st_ctim.tv_nsec)}};
}

/// Whether a file of this status, taken after `now`, was written long enough before to be told from its next write.
inline bool IsSettled(const timespec& now, const struct stat& status) {
    const auto nanoseconds = [](const timespec& time) { return time.tv_sec * int64_t{1'000'000'000} + time.tv_nsec; };
    const bool keepsFractions = status.st_ctim.tv_nsec != 0;
    const int64_t settled = keepsFractions ? kFineSettledNanoseconds : kCoarseSettledNanoseconds;
    return nanoseconds(now) - nanoseconds(status.st_ctim) > settled;
}

/// The stamp of the regular file on disk behind a descriptor, whatever its name leads to now. The change time moves
/// with every write, also one that keeps the size and sets the modification time back, and no call can set it; but a
/// write through a shared mapping moves it only at the first write after the file was last written out (see
/// <tav/file_stamp.hpp>). False for anything but a regular file, and for one written too recently to be told from its
/// next write.
inline bool StampOfDiskFile(int descriptor, FileStamp& stamp) {
    // Taken before the file is looked at, so that any write after it shows in the change time.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || !IsSettled(now, status)) {
        return false;
    }
    stamp = StampOfStatus(status);
    return true;
}

/// What a stamp taken by a name makes of a file written a moment before: none, as StampOfDiskFile, or one that a
/// write within the same tick of the clock, of the same size and in place, would keep.
enum class RecentFiles { kUnstamped, kStamped };

/// The stamp of the regular file to which a name leads now, for what is read of it by its name. A name replaced by
/// another file, of whatever times, gives another stamp.
inline bool StampOfNamedFile(const char* path, FileStamp& stamp, RecentFiles recent = RecentFiles::kUnstamped) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat status;
    if (!path || stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (recent == RecentFiles::kUnstamped && !IsSettled(now, status)) return false;
    stamp = StampOfStatus(status);
    return true;
}

/// The result of a write or close that failed with the system's error number.
/// A file beyond the size that the process may write, or beyond the user's quota, has met a full medium too.
constexpr tagTAVERR WriteErrorOf(int errorNumber) {
    const bool mediumFull = errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
    return mediumFull ? TAV_ERR_DISK_FULL : TAV_ERR_FILE_WRITE;
}

}  // namespace tav
