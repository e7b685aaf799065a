#include "filemanager/backends/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <tav/file_manager_module.hpp>

#include "filemanager/core/checks.h"
#include "platform/descriptor.h"
#include "platform/file_draft.h"
#include "platform/held_folder.h"
#include "platform/paths.h"

namespace tav {

_FM_ERROR MapErrno(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return FM_NOT_FOUND;
        case EBADF:
            return FM_BAD_HANDLE;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return FM_ACCESS_DENIED;
        case EEXIST:
            return FM_ALREADY_EXISTS;
        case EINVAL:
            return FM_INVALID_PARAMETER;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FM_MEDIUM_FULL;
        case EWOULDBLOCK:
        case EDEADLK:
            return FM_LOCK_VIOLATION;
        case ENOTEMPTY:
            return FM_NOT_EMPTY;
        default:
            return FM_FAILURE;
    }
}

void RaiseSystemError(CFMError* error, const char* origin) { RaiseError(error, MapErrno(errno), origin); }

namespace disk {
namespace {

namespace fs = std::filesystem;

/// The type and permissions of the entry itself, not of what it links to; 0 when there is none.
mode_t ModeOf(const std::string& name) {
    struct stat status;
    return lstat(name.c_str(), &status) == 0 ? status.st_mode : 0;
}

bool IsReadOnly(mode_t mode) { return mode != 0 && !(mode & S_IWUSR); }

/// Sorted, without "." and ".."; nothing when the folder cannot be read to its end.
std::optional<std::vector<std::string>> ListNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::end(entry); entry.increment(error)) {
        names.push_back(entry->path().filename());
    }
    if (error) return std::nullopt;
    std::ranges::sort(names);
    return names;
}

/// Returns the system's error number.
int RenameWithoutReplacing(const std::string& target, const std::string& source) {
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    // Some file systems do not know the flag.
    if (ModeOf(target) != 0) return EEXIST;
    return std::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

/// Copies what is left of one open file to another. 0, or the system's error number.
int CopyRest(const Descriptor& from, const Descriptor& to) {
    char buffer[65536];
    while (true) {
        const ssize_t size = TEMP_FAILURE_RETRY(read(from.Number(), buffer, sizeof buffer));
        if (size <= 0) return size == 0 ? 0 : errno;
        if (const int failure = WriteAll(to, {buffer, static_cast<size_t>(size)})) return failure;
    }
}

/// The source is read as any file is, so a named pipe or a device put under its name is refused, never waited on.
Descriptor OpenSource(const std::string& source, int flags, struct stat& status) {
    Descriptor from(OpenWithoutWaiting(source.c_str(), O_RDONLY | O_CLOEXEC | flags));
    if (from.IsOpen() && fstat(from.Number(), &status) != 0) from = Descriptor();
    return from;
}

/// Removes the name where it still stands for the file that was opened, and nothing put in its place. 0, or the
/// system's error number: EEXIST where another file took the name.
int RemoveIfStill(const std::string& path, const struct stat& opened) {
    const std::string folder(FolderOf(path));
    const Descriptor held = OpenFolder(folder.empty() ? "." : folder);
    if (!held.IsOpen()) return errno;
    errno = EEXIST;
    return RemoveEntryAt(held.Number(), std::string(NameOf(path)), opened) ? 0 : errno;
}

/// Makes the target, which must not be there, a link neither; the source goes once its copy is whole, and the copy
/// where the source cannot go.
int MoveToOtherFileSystem(const std::string& target, const std::string& source) {
    struct stat status;
    const Descriptor from = OpenSource(source, O_NOFOLLOW, status);
    if (!from.IsOpen()) return errno;
    Descriptor to(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, status.st_mode & ACCESSPERMS));
    if (!to.IsOpen()) return errno;
    struct stat made;
    int failure = fstat(to.Number(), &made) != 0 ? errno : CopyRest(from, to);
    if (failure == 0 && fsync(to.Number()) != 0) failure = errno;
    if (!to.Close() && failure == 0) failure = errno;
    // A source that cannot be removed stays alone, as after a rename that failed.
    if (failure == 0) failure = RemoveIfStill(source, status);
    if (failure != 0) RemoveIfStill(target, made);
    return failure;
}

_FM_ERROR RemoveBy(int (*remove)(const char*), const std::string& name, bool force) {
    if (!force && IsReadOnly(ModeOf(name))) return FM_ACCESS_DENIED;
    return remove(name.c_str()) == 0 ? FM_OK : MapErrno(errno);
}

void EmptyFolder(const std::string& folder, CFMError* error, bool force) {
    if (const mode_t mode = ModeOf(folder); force && IsReadOnly(mode)) chmod(folder.c_str(), mode | S_IWUSR);
    for (const std::string& name : ListNames(folder).value_or(std::vector<std::string>())) {
        const std::string entry = folder + kFolderSeparator + name;
        const mode_t mode = ModeOf(entry);
        if (!S_ISLNK(mode)) CCheck::IsClosed(entry, error);
        if (S_ISDIR(mode)) {
            RemoveFolderTree(entry, error, force);
        } else if (const _FM_ERROR result = RemoveFile(entry, force)) {
            RaiseError(error, result, "CNormalFile::Remove file");
        }
    }
}

}  // namespace

bool IsFolder(const std::string& name) {
    std::error_code missing;
    return fs::is_directory(name, missing);
}

std::deque<StorageEntry> FindElements(const std::string& storageName, const std::string& pattern) {
    const std::string folder = SystemName(storageName + std::string(FolderOf(pattern))) + kFolderSeparator;
    const std::string wanted(NameOf(pattern));
    std::deque<StorageEntry> entries;
    const auto add = [&](const std::string& name) {
        entries.push_back({name, static_cast<uint16_t>(IsFolder(folder + name) ? FM_KIND_STORAGE : FM_KIND_STREAM)});
    };

    if (!HasWildcard(wanted)) {
        if (!wanted.empty() && ModeOf(folder + wanted) != 0) add(wanted);
    } else if (auto names = ListNames(folder)) {
        names->insert(names->begin(), {".", ".."});
        for (const std::string& name : *names) {
            if (MatchesPattern(name, wanted)) add(name);
        }
    }
    return entries;
}

/// Replaces a plain file at the target through a draft beside it, which takes its place once it is whole; a link there
/// is refused, and anything else, as a named pipe, which would wait for a reader, or a device. A link put at the target
/// after it was looked at is replaced, never followed.
void Copy(const std::string& target, const std::string& source, CFMError* error) {
    struct stat status;
    const Descriptor from = OpenSource(source, 0, status);
    const mode_t existing = ModeOf(target);
    if (!from.IsOpen() || (existing != 0 && !S_ISREG(existing))) RaiseError(error, FM_FAILURE, kCopyOrigin);
    FileDraft draft(target, FileDraft::kLinkRefused);
    int written = -1;
    if (draft.Refusal() == 0) {
        OpenDescriptor(draft.Path(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, written);
    }
    Descriptor to(written);
    if (!to.IsOpen()) RaiseError(error, FM_FAILURE, kCopyOrigin);
    // A new file gets the source's permissions, one that is replaced keeps its own.
    if (existing == 0) fchmod(to.Number(), status.st_mode & ACCESSPERMS);
    const bool copied = CopyRest(from, to) == 0 && to.Close() && draft.WriteOut() == 0 && draft.TakePlace() == 0;
    if (!copied) RaiseError(error, FM_FAILURE, kCopyOrigin);
}

void Move(const std::string& target, const std::string& source, CFMError* error) {
    int failure = RenameWithoutReplacing(target, source);
    if (failure == EXDEV && S_ISREG(ModeOf(source))) failure = MoveToOtherFileSystem(target, source);
    if (failure != 0) RaiseError(error, MapErrno(failure), "CNormalFile::Move");
}

void CopyFolderTree(const std::string& source, const std::string& target, CFMError* error) {
    const auto names = ListNames(source);
    if (!names) RaiseError(error, FM_FAILURE, kCopyOrigin);
    for (const std::string& name : *names) {
        const std::string from = source + kFolderSeparator + name;
        const std::string to = target + kFolderSeparator + name;
        if (S_ISDIR(ModeOf(from))) {
            CopyFolderTree(from, to, error);
        } else {
            Copy(to, from, error);
        }
    }
}

_FM_ERROR RemoveFile(const std::string& name, bool force) { return RemoveBy(unlink, name, force); }

bool RemoveEntry(const std::string& name, bool force) { return RemoveBy(std::remove, name, force) == FM_OK; }

void RemoveFolderTree(const std::string& folder, CFMError* error, bool force) {
    const mode_t mode = ModeOf(folder);
    if (S_ISDIR(mode)) EmptyFolder(folder, error, force);
    if (const _FM_ERROR result = RemoveBy(S_ISLNK(mode) && IsFolder(folder) ? unlink : rmdir, folder, force)) {
        RaiseError(error, result, "CNormalFile::Remove directory");
    }
}

}  // namespace disk
}  // namespace tav
