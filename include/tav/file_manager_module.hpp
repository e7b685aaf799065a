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

/// Opens a file on disk with the system's flags. A folder is refused.
inline tagTAVERR OpenDescriptor(const char* path, int flags, int& descriptor) {
    descriptor = open(path, flags, DEFFILEMODE);
    if (descriptor < 0) return api_errno_to_code(errno);
    struct stat status;
    if (fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode)) return TAV_OK;
    close(descriptor);
    return TAV_ERR_FILE_OPEN;
}

/// The result of a write or close that failed with the system's error number.
constexpr tagTAVERR WriteErrorOf(int errorNumber) {
    return errorNumber == ENOSPC ? TAV_ERR_DISK_FULL : TAV_ERR_FILE_WRITE;
}

}  // namespace tav
