#include "platform/compound/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/compound/reader.h"
#include "platform/compound/writer.h"
#include "platform/scope_exit.h"
#include "platform/temp_leftovers.h"

namespace tav::compound {
namespace {

namespace fs = std::filesystem;

constexpr char kSiblingPrefix[] = ".compound-";

struct FileTable {
    std::mutex mutex;  ///< Held while a share is taken from the table or given up.
    std::map<std::string, std::weak_ptr<OpenFile>> files;
};

/// Never destroyed, since a client's static objects close their files while the process ends.
FileTable& Table() {
    static auto* const table = new FileTable;
    return *table;
}

struct stat StatusOf(const Descriptor& file) {
    struct stat status;
    if (fstat(file.Number(), &status) != 0) ThrowSystemFailure(Status::ReadFault);
    return status;
}

bool IsStillNamed(const Descriptor& file, const std::string& path) {
    const struct stat opened = StatusOf(file);
    struct stat named;
    return stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

void LockWithoutWaiting(const Descriptor& file, int kind) {
    if (flock(file.Number(), kind | LOCK_NB) != 0) ThrowSystemFailure(Status::ShareViolation);
}

/// Moves a file to a name that is free, and tells whether the name was free. Some file systems do not know the flag of
/// the rename; a hard link never replaces either.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    const bool linked = errno == EINVAL && link(from.c_str(), to.c_str()) == 0;
    if (!linked && errno != EEXIST) ThrowSystemFailure(Status::WriteFault);
    if (linked) unlink(from.c_str());
    return linked;
}

/// A file beside the others of the folder, opened into `sibling`, whose name nobody can foresee; in the temporary
/// folder it is entered in the process's record, so that it goes however the process ends.
std::string MakeSibling(const fs::path& folder, Descriptor& sibling, mode_t mode) {
    const std::string path = MakeUnforeseen((folder / kSiblingPrefix).string(), "", [&](const std::string& name) {
        sibling = Descriptor(open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        return sibling.IsOpen();
    });
    if (path.empty()) ThrowSystemFailure(Status::WriteFault);
    return path;
}

/// A new file gets its name only once it is a whole compound file, so that a crash leaves no empty one behind. It is
/// made with the permissions that the user's mask gives, as if it had been created under its name.
void CreateEmptyFile(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    Descriptor sibling;
    const std::string siblingPath = MakeSibling(folder, sibling, DEFFILEMODE);
    ScopeExit removeSibling([&] { unlink(siblingPath.c_str()); });
    Node root(true);
    WriteTree(root, sibling, sibling);
    if (fsync(sibling.Number()) != 0) ThrowSystemFailure(Status::WriteFault);
    // When another process has made the file in the meantime, that one is opened as it is.
    if (!MoveWithoutReplacing(siblingPath, path)) return;
    removeSibling.Dismiss();
    SyncFolder(folder.c_str());
}

Descriptor OpenAndLock(const std::string& path, Mode mode) {
    // A terminal put under the name must not become the process's own.
    const int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (mode.Changes() ? O_RDWR : O_RDONLY);
    // A link that leads nowhere takes the name, but cannot be opened.
    bool mayCreate = mode.create;
    while (true) {
        Descriptor file(open(path.c_str(), flags));
        if (!file.IsOpen() && errno == ENOENT && std::exchange(mayCreate, false)) {
            CreateEmptyFile(path);
            continue;
        }
        if (!file.IsOpen()) ThrowSystemFailure(Status::ReadFault);
        Require(S_ISREG(StatusOf(file).st_mode), Status::AccessDenied);
        // Every open keeps writers out, so only readers can be together.
        LockWithoutWaiting(file, mode.exclusive || mode.Changes() ? LOCK_EX : LOCK_SH);
        // Another process may have replaced the file between the open and the lock.
        if (IsStillNamed(file, path)) return file;
    }
}

}  // namespace

std::shared_ptr<OpenFile> OpenFile::Acquire(const std::string& path, Mode mode) {
    std::error_code error;
    const std::string key = fs::weakly_canonical(path, error);
    if (error) {
        errno = error.value();
        ThrowSystemFailure(Status::InvalidName);
    }

    FileTable& table = Table();
    const std::lock_guard lock(table.mutex);
    if (const auto known = table.files.find(key); known != table.files.end()) {
        Require(!mode.create, Status::ShareViolation);
        return known->second.lock();
    }
    auto file = std::make_shared<OpenFile>(key, mode);
    table.files[key] = file;
    return file;
}

void OpenFile::Release(std::shared_ptr<OpenFile>& share) {
    if (!share) return;
    FileTable& table = Table();
    const std::lock_guard lock(table.mutex);
    const std::shared_ptr<OpenFile> file = std::move(share);
    if (file.use_count() > 1) return;
    table.files.erase(file->path_);
    file->Flush();
}

OpenFile::OpenFile(std::string path, Mode mode)
    : isWritable(mode.Changes()),
      descriptor(OpenAndLock(path, mode)),
      root(mode.create ? std::make_shared<Node>(true) : ReadTree(descriptor)),
      hasChanged(mode.create),
      path_(std::move(path)) {
    Flush();
}

void OpenFile::Flush() {
    if (!hasChanged || isScratch) return;
    // What bears the name now is somebody else's.
    Require(IsStillNamed(descriptor, path_), Status::WriteFault);

    const fs::path folder = fs::path(path_).parent_path();
    Descriptor sibling;
    const std::string siblingPath = MakeSibling(folder, sibling, S_IRUSR | S_IWUSR);
    ScopeExit removeSibling([&] { unlink(siblingPath.c_str()); });

    LockWithoutWaiting(sibling, LOCK_EX);
    std::vector<StoredStream> streams = WriteTree(*root, descriptor, sibling);
    CopyOwnerAndPermissions(StatusOf(descriptor), sibling);
    if (fsync(sibling.Number()) != 0 || std::rename(siblingPath.c_str(), path_.c_str()) != 0) {
        ThrowSystemFailure(Status::WriteFault);
    }
    removeSibling.Dismiss();

    descriptor = std::move(sibling);
    for (StoredStream& stored : streams) stored.stream->content = std::move(stored.content);
    hasChanged = false;
    SyncFolder(folder.c_str());
}

}  // namespace tav::compound
