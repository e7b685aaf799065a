/*
 * Carries out the file manager's operations on the system's own files and folders. Opening turns a
 * mode into open flags or a mkdir and wraps the outcome in a handle: a stream holds a descriptor,
 * a storage just its name and, while one runs, an enumeration. Stream calls work through the
 * descriptor and share its position; element calls append a name to the storage's m_Name and work
 * on that path. Failures are reported through the CFMError of the handle or the caller, and the
 * code after a Raise call counts on its not returning.
 */
#include "filemanager/backends/normal_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include <tav/file_manager_module.hpp>

#include "filemanager/backends/disk.h"
#include "filemanager/core/manager.h"

namespace tav {
namespace {

constexpr uint32_t kLockAttempts = 5;

// The cast is unchecked, so the handle must have been made by this back end.
CNormalFileHandle& Plain(CFileHandle& handle) { return static_cast<CNormalFileHandle&>(handle); }
int FileOf(CFileHandle& handle) { return Plain(handle).m_Fd.Number(); }

// Writing modes open for reading too, so one descriptor serves both Read and Write. A creating
// mode empties a file that exists already. With FM_APPEND the system moves to the end before each
// write, whatever position Seek has set.
int ToOpenFlags(uint32_t mode) {
    return O_CLOEXEC | (mode & kCreatingModes ? O_CREAT | O_TRUNC : 0) | (AllowsWriting(mode) ? O_RDWR : O_RDONLY) |
           (mode & FM_APPEND ? O_APPEND : 0);
}

/// A descriptor of the process that the name stands for is written into as it stands, since opening its name afresh
/// would empty the file behind it and write from its start. Any other name must be a plain file (OpenWithoutWaiting).
int OpenSystemFile(const std::string& file, uint32_t mode) {
    const int standing = AllowsWriting(mode) ? DescriptorNamedBy(file.c_str()) : -1;
    // The duplicate shares position and status flags with the descriptor it comes from, and
    // closing it leaves that one open. The flags from ToOpenFlags are not applied here.
    if (standing >= 0) return fcntl(standing, F_DUPFD_CLOEXEC, 0);
    return OpenWithoutWaiting(file.c_str(), ToOpenFlags(mode));
}

HandlePtr OpenFile(const std::string& name, uint32_t mode, CFMError* error,
                   const char* origin = "CNormalFile::OpenStream") {
    const std::string file = SystemName(name);
    Descriptor opened(OpenSystemFile(file, mode));
    if (!opened.IsOpen()) RaiseSystemError(error, origin);
    return std::make_unique<CNormalFileHandle>(std::move(opened));
}

// FM_CREATE insists on a new folder, as mkdir fails if the name is taken. FM_CREATEPATH makes the
// folder just when nothing is there and otherwise opens what exists. The handle holds no
// descriptor, since later calls work from the name.
HandlePtr OpenFolder(const std::string& location, const std::string& name, uint32_t mode, CFMError* error) {
    constexpr char kOrigin[] = "CNormalFile::OpenStorage";
    const std::string folder = SystemName(location + name);
    struct stat status;
    const bool exists = stat(folder.c_str(), &status) == 0;
    if ((mode & FM_CREATE) || (!exists && (mode & FM_CREATEPATH))) {
        if (mkdir(folder.c_str(), ACCESSPERMS) != 0) {
            // Mapped before the message is built, since building strings may allocate and change
            // errno.
            const _FM_ERROR id = MapErrno(errno);
            RaiseError(error, id, (kOrigin + (" -- " + name)).c_str());
        }
    } else if (!exists) {
        RaiseSystemError(error, kOrigin);
    } else if (!S_ISDIR(status.st_mode)) {
        RaiseError(error, FM_ALREADY_EXISTS, kOrigin);
    }
    return std::make_unique<CNormalFileHandle>();
}

// For folders a and b and a file f with FM_CREATEPATH, a and b keep FM_CREATEPATH, so existing
// ones are accepted, and f gets FM_CREATE. If the last part is a folder, FM_CREATE makes an
// existing one an error.
uint32_t ModeForLevel(uint32_t mode, bool isLast) {
    if (!(mode & FM_CREATEPATH)) return mode;
    return WithoutCreating(mode) | (isLast ? FM_CREATE : FM_CREATEPATH);
}

/// Repeats a read or write until all is done or it makes no progress. A failure after some progress gives a short
/// count, and is recorded without being thrown, so that a full disk is reported even when no call follows.
template <class Step>
uint32_t Transfer(CFileHandle& handle, uint32_t count, const char* origin, const Step& step) {
    // With a count of 100, a step that moves 60 and then one that fails give 60 with the error
    // recorded; had the first step failed, the error would be raised. A step that moves 0 bytes
    // ends the loop without an error, as a read does at the end of the file.
    uint32_t done = 0;
    while (done < count) {
        const ssize_t moved = TEMP_FAILURE_RETRY(step(done));
        if (moved < 0 && done == 0) RaiseSystemError(handle.m_pError, origin);
        if (moved < 0) RecordError(handle.m_pError, MapErrno(errno), origin);
        if (moved <= 0) break;
        done += moved;
    }
    return done;
}

/// Positions and sizes have 32 bits; what lies beyond must not be reported as its remainder.
uint32_t CheckedPosition(off_t position, CFileHandle& handle, const char* origin) {
    if (position < 0) RaiseSystemError(handle.m_pError, origin);
    // 4294967295 still passes; 4294967296 would be cast to 0.
    if (position > UINT32_MAX) RaiseError(handle.m_pError, FM_FAILURE, origin);
    return static_cast<uint32_t>(position);
}

/// Records a search that matches nothing, not even "." or "..".
std::deque<StorageEntry> Search(CFileHandle& storage, const std::string& pattern) {
    std::deque<StorageEntry> entries = disk::FindElements(storage.m_Name, pattern);
    if (entries.empty()) RecordError(storage.m_pError, FM_FAILURE, "CNormalFile::FirstElement");
    // Dot names go after the check above, so a folder in which nothing else matches gives an empty
    // list without an error. This also keeps RemoveElement from acting on "." or "..".
    std::erase_if(entries, [](const StorageEntry& entry) { return disk::IsDotName(entry.name); });
    return entries;
}

}  // namespace

CNormalFileHandle::CNormalFileHandle(Descriptor file) : CFileHandle(NewHandleNumber()), m_Fd(std::move(file)) {}

HandlePtr CNormalFileHandle::CloneHandle() const {
    auto copy = std::make_unique<CNormalFileHandle>();
    copy->CopyFieldsFrom(*this);
    return copy;
}

HandlePtr CNormalFile::Open(const std::string& name, uint32_t mode, CFMError* error) {
    const CFMPath path(name);
    if ((mode & FM_CREATEPATH) && !path.Parts().empty()) return OpenStorages(path, path.Parts(), mode, error);
    HandlePtr handle = path.IsStream() ? OpenFile(name, mode, error) : OpenFolder("", SystemName(name), mode, error);
    handle->Fill(name, mode, path.IsStream() ? kPlainStream : kPlainStorage, error);
    return handle;
}

// Each level is located by the name of the level before it, which ends in the separator. With / as
// the separator, the parts a, b and f give "a/", "a/b/" and "a/b/f". If a level fails, the folders
// made before it stay on the disk.
HandlePtr CNormalFile::OpenStorages(const CFMPath& path, PathParts parts, uint32_t mode, CFMError* error) {
    HandlePtr chain;
    for (const CFMPathNode& part : parts) {
        const std::string location = chain ? chain->m_Name : "";
        const uint32_t levelMode = ModeForLevel(mode, path.IsCurrent(part));
        HandlePtr level;
        switch (part.m_Kind) {
            case CFMPathNode::Kind::Drive:
                // A drive has nothing to open or create; its handle just carries the name that the
                // next level builds on.
                level = std::make_unique<CNormalFileHandle>();
                break;
            case CFMPathNode::Kind::Folder:
                level = OpenFolder(location, part.m_Name, levelMode, error);
                break;
            case CFMPathNode::Kind::File:
                level = OpenFile(location + part.m_Name, levelMode, error);
                break;
            default:
                RaiseError(error, FM_REGISTER_ERROR, "CNormalFile::OpenStorages");
        }
        if (part.m_Kind == CFMPathNode::Kind::File) {
            level->Fill(location + part.m_Name, mode, kPlainStream, error);
        } else {
            level->Fill(location + part.m_Name + kFolderSeparator, mode, kPlainStorage, error);
        }
        chain = AttachChild(std::move(chain), std::move(level));
    }
    return chain;
}

HandlePtr CNormalFile::OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) {
    return OpenFile(GetStreamFMName(parent, name), mode, error);
}

HandlePtr CNormalFile::OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) {
    return OpenFolder(parent.m_Name, name, mode, error);
}

// The name is opened again instead of duplicating the descriptor, so that a plain file's clone has
// a position of its own. The creating bits are left out because O_TRUNC would empty the file; Fill
// then gives the clone the full mode.
HandlePtr CNormalFile::Clone(CFileHandle& handle) {
    HandlePtr clone = OpenFile(handle.m_Name, WithoutCreating(handle.m_Mode), handle.m_pError, "CNormalFile::Clone");
    handle.DuplicateInto(*clone);
    clone->Fill(handle.m_Name, handle.m_Mode, kPlainStream, handle.m_pError);
    Seek(*clone, Tell(handle), FM_SEEK_START);
    return clone;
}

bool CNormalFile::IsOpen(CFileHandle& handle) { return Plain(handle).m_Fd.IsOpen(); }

// The folders above hold nothing of the system's.
void CNormalFile::Close(CFileHandle& handle) {
    Plain(handle).m_hFind.reset();
    if (!Plain(handle).m_Fd.Close()) RaiseSystemError(handle.m_pError, "CNormalFile::Close");
}

void CNormalFile::Commit(CFileHandle& handle, CFileHandle*) {
    // A storage has no descriptor that fsync could take.
    if (IsStorageType(handle.m_Type)) return;
    if (fsync(FileOf(handle)) != 0) RaiseSystemError(handle.m_pError, "CNormalFile::Commit");
}

uint32_t CNormalFile::Read(CFileHandle& handle, void* buffer, uint32_t count) {
    return Transfer(handle, count, "CNormalFile::Read", [&](uint32_t done) {
        return read(FileOf(handle), static_cast<uint8_t*>(buffer) + done, count - done);
    });
}

uint32_t CNormalFile::Write(CFileHandle& handle, const void* data, uint32_t count) {
    return Transfer(handle, count, "CNormalFile::Write", [&](uint32_t done) {
        return write(FileOf(handle), static_cast<const uint8_t*>(data) + done, count - done);
    });
}

uint32_t CNormalFile::Seek(CFileHandle& handle, int64_t offset, uint32_t origin) {
    static_assert(FM_SEEK_START == SEEK_SET && FM_SEEK_CURRENT == SEEK_CUR && FM_SEEK_END == SEEK_END);
    // An unknown origin gives 0 with no error and no movement; the assertion above lets the known
    // ones go to lseek unchanged.
    if (origin > FM_SEEK_END) return 0;
    return CheckedPosition(lseek(FileOf(handle), offset, static_cast<int>(origin)), handle, "CNormalFile::Seek");
}

uint32_t CNormalFile::Tell(CFileHandle& handle) {
    return CheckedPosition(lseek(FileOf(handle), 0, SEEK_CUR), handle, "CNormalFile::Tell");
}

uint32_t CNormalFile::GetSize(CFileHandle& handle) {
    struct stat status;
    // A failed fstat becomes -1, which CheckedPosition raises as a system error.
    return CheckedPosition(fstat(FileOf(handle), &status) == 0 ? status.st_size : -1, handle, "CNormalFile::GetSize");
}

void CNormalFile::SetStreamSize(CFileHandle& handle, uint32_t size) {
    constexpr char kOrigin[] = "CNormalFile::SetStreamSize";
    // The system would call this an invalid argument.
    if ((fcntl(FileOf(handle), F_GETFL) & O_ACCMODE) == O_RDONLY) {
        RaiseError(handle.m_pError, FM_ACCESS_DENIED, kOrigin);
    }
    // Growing fills the gap with zeros: a file of 40 bytes set to 100 ends in 60 zero bytes, with
    // the position then at 100.
    if (TEMP_FAILURE_RETRY(ftruncate(FileOf(handle), size)) != 0) RaiseSystemError(handle.m_pError, kOrigin);
    Seek(handle, 0, FM_SEEK_END);
}

// Asks for an exclusive lock on the whole file without blocking, and sleeps after each refusal.
// The pauses grow as attemptsLeft falls: a timeout of 100 gives 20, 25, 33, 50 and 100 ms. An
// error of flock is tried again whatever its cause, and the last one is raised. The lock belongs
// to the opening, so a second opening of the same file is refused even within this process.
void CNormalFile::Lock(CFileHandle& handle, uint32_t timeout) {
    _FM_ERROR refusal = FM_FAILURE;
    for (uint32_t attemptsLeft = kLockAttempts; attemptsLeft > 0; --attemptsLeft) {
        const uint32_t size = GetSize(handle);
        if (flock(FileOf(handle), LOCK_EX | LOCK_NB) == 0) {
            handle.m_LockRegion = {.length = size, .owner = handle.m_Number};
            return;
        }
        refusal = MapErrno(errno);
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout / attemptsLeft));
    }
    RaiseError(handle.m_pError, refusal, "CNormalFile::Lock");
}

void CNormalFile::Unlock(CFileHandle& handle) {
    if (flock(FileOf(handle), LOCK_UN) != 0) RaiseSystemError(handle.m_pError, "CNormalFile::Unlock");
}

uint32_t CNormalFile::CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) {
    return ReadAndWrite(target, source, count, kCopyOrigin);
}

bool CNormalFile::IsExistingStream(const CFMPath& path) {
    const std::string name = path.FilePart();
    // access succeeds for folders too, so they are ruled out separately.
    return access(name.c_str(), F_OK) == 0 && !disk::IsFolder(name);
}

bool CNormalFile::IsExistingStorage(const CFMPath& path) { return disk::IsFolder(path.FilePart()); }

void CNormalFile::Remove(const std::string& name, CFMError* error, bool force) {
    if (CFMPath(name).IsStorage()) return disk::RemoveFolderTree(SystemName(name), error, force);
    const _FM_ERROR result = disk::RemoveFile(SystemName(name), force);
    if (result != FM_OK && result != FM_NOT_FOUND) RaiseError(error, result, "CNormalFile::Remove");
}

void CNormalFile::Copy(const std::string& target, const std::string& source, CFMError* error) {
    disk::Copy(SystemName(target), SystemName(source), error);
}

void CNormalFile::Move(const std::string& target, const std::string& source, CFMError* error) {
    disk::Move(SystemName(target), SystemName(source), error);
}

void CNormalFile::CopyTo(CFileHandle& target, CFileHandle& source) {
    disk::CopyFolderTree(SystemName(source.m_Name), SystemName(target.m_Name), target.m_pError);
}

void CNormalFile::MoveElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                                const std::string& targetName) {
    Move(target.m_Name + targetName, storage.m_Name + name, storage.m_pError);
}

void CNormalFile::CopyElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                                const std::string& targetName) {
    Copy(target.m_Name + targetName, storage.m_Name + name, storage.m_pError);
}

void CNormalFile::RemoveElement(CFileHandle& storage, const std::string& name, bool force) {
    // Ends a running enumeration: EnumNextElement raises an error until EnumFirstElement is called
    // again.
    Plain(storage).m_hFind.reset();
    // Nothing is removed unless the search finds an entry. A miss and a failed removal end in the
    // same FM_FAILURE.
    const bool removed = !Search(storage, name).empty() && disk::RemoveEntry(SystemName(storage.m_Name + name), force);
    if (!removed) RaiseError(storage.m_pError, FM_FAILURE, "CNormalFile::RemoveElement");
}

void CNormalFile::RenameElement(CFileHandle& storage, const std::string& oldName, const std::string& newName) {
    MoveElementTo(storage, oldName, storage, newName);
}

std::optional<StorageEntry> CNormalFile::EnumFirstElement(CFileHandle& storage, const std::string& pattern) {
    // The matches are gathered at once, so later changes to the folder do not show in a running
    // enumeration.
    Plain(storage).m_hFind = Search(storage, pattern);
    return EnumNextElement(storage);
}

// With two matches, EnumFirstElement gives the first and the next call here the second; the call
// after that gives nothing and drops the list, and one more raises an error.
std::optional<StorageEntry> CNormalFile::EnumNextElement(CFileHandle& storage) {
    auto& search = Plain(storage).m_hFind;
    if (!search) RaiseError(storage.m_pError, FM_FAILURE, "CNormalFile::NextElement");
    if (search->empty()) {
        search.reset();
        return std::nullopt;
    }
    StorageEntry entry = std::move(search->front());
    search->pop_front();
    return entry;
}

bool CNormalFile::IsExistingElement(CFileHandle& storage, const std::string& name) {
    return !Search(storage, name).empty();
}

std::string CNormalFile::GetStorageFMName(const CFileHandle& parent, const std::string& name) {
    // Element names are appended to a storage's name directly, so the separator has to be there
    // already.
    return GetStorageFullName(&parent, name) + kFolderSeparator;
}

std::string CNormalFile::GetStreamFMName(const CFileHandle& parent, const std::string& name) {
    return GetStreamFullName(&parent, name);
}

}  // namespace tav
