#include "platform/file_draft.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include <tav/kernel.h>

#include <tav/file_manager_module.hpp>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/trace.h"

namespace tav {
namespace {

constexpr char kSiblingPrefix[] = ".document-";
constexpr unsigned kSiblingNumbers = 1'000'000;
/// As many links as the system follows in one name.
constexpr int kMostLinks = 40;

/// Whether anything is there under the name, a link that leads nowhere too.
bool HoldsAnything(const std::string& path) {
    struct stat status;
    return IsMemoryPath(path) ? FileExists(path) : lstat(path.c_str(), &status) == 0;
}

/// Whether the name is that of a memory file or a plain file, not a link or a device.
bool HoldsFile(const std::string& path) {
    struct stat status;
    return IsMemoryPath(path) ? FileExists(path) : lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

/// The file that a name stands for: where a symbolic link leads, also when no file is there yet, as when the name is
/// opened to be written. So the link stays a link, and a user who keeps documents elsewhere finds them there. A name of
/// an open descriptor, such as "/dev/stdout", stands for the descriptor, whatever file lies behind it.
std::string FileNamedBy(const std::string& path) {
    if (IsMemoryPath(path)) return path;
    std::string file = path;
    for (int links = 0; links < kMostLinks && DescriptorNamedBy(file) < 0; ++links) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target.native() : std::string(FolderOf(file)) + target.native();
    }
    return file;
}

}  // namespace

FileDraft::FileDraft(std::string file, Links links)
    : target_(links == kLinkFollowed ? FileNamedBy(file) : file), path_(target_), wasFree_(!HoldsAnything(target_)) {
    if (IsMemoryPath(target_)) return;
    if (DescriptorNamedBy(target_) >= 0) {
        wasFree_ = false;
        return;
    }
    struct stat status;
    // Looked at once: the draft takes the place of the name itself, whatever is put there after.
    const bool reachesSomething =
        (links == kLinkFollowed ? stat(target_.c_str(), &status) : lstat(target_.c_str(), &status)) == 0;
    if (reachesSomething && S_ISLNK(status.st_mode)) {
        refusal_ = ELOOP;
        return;
    }
    if (reachesSomething && S_ISDIR(status.st_mode)) {
        refusal_ = EISDIR;
        return;
    }
    if (reachesSomething && !S_ISREG(status.st_mode)) return;
    replaces_ = reachesSomething;
    MakeSibling();
}

/// A sibling of a new file has the permissions that the user's mask gives, as if it had been created under the file's
/// name. One that replaces a file is the user's alone until it is whole, since the old one may be another's or kept
/// from others: a reader who opened it before it took the old one's permissions could read on.
void FileDraft::MakeSibling() {
    const std::string folder(FolderOf(target_));
    const mode_t mode = replaces_ ? S_IRUSR | S_IWUSR : DEFFILEMODE;
    std::random_device random;
    while (!sibling_.IsOpen()) {
        path_ = folder + kSiblingPrefix + std::to_string(random() % kSiblingNumbers);
        SetSibling(Descriptor(open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode)));
        if (sibling_.IsOpen() || errno == EEXIST) continue;
        const int cause = errno;
        path_ = target_;
        // Without an old file to keep, the writer makes the file, and says why it cannot.
        if (!wasFree_) refusal_ = cause;
        return;
    }
}

std::string FileDraft::RefusalText(const std::string& name) const {
    const char* what = refusal_ == EISDIR ? WhatIsNoFile(name) : nullptr;
    return what ? NoFileText(name, what) : name;
}

void FileDraft::SetSibling(Descriptor sibling) {
    sibling_ = std::move(sibling);
    descriptorName_ = sibling_.IsOpen() ? "/dev/fd/" + std::to_string(sibling_.Number()) : std::string();
}

/// Whether the sibling's name still stands for the open draft, not for something put in its place.
bool FileDraft::IsStillNamed() const {
    struct stat named, drafted;
    return lstat(path_.c_str(), &named) == 0 && fstat(sibling_.Number(), &drafted) == 0 &&
           named.st_dev == drafted.st_dev && named.st_ino == drafted.st_ino;
}

FileDraft::~FileDraft() {
    if (finished_) return;
    if (IsSibling()) {
        if (!sibling_.IsOpen() || IsStillNamed()) unlink(path_.c_str());
    } else if (wasFree_ && HoldsFile(path_)) {
        TraceDetail("Info :Unfinished document: %s, removed.\n", path_.c_str());
        RemoveFile(path_);
    }
}

void FileDraft::FreeName() {
    if (!IsSibling()) return;
    unlink(path_.c_str());
    SetSibling(Descriptor());
}

int FileDraft::Adopt() {
    if (!IsSibling()) return 0;
    // The module made the file by its name, where someone may have put a named pipe, which must not be waited on.
    SetSibling(Descriptor(OpenWithoutWaiting(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)));
    if (!sibling_.IsOpen()) return errno;
    if (replaces_) fchmod(sibling_.Number(), S_IRUSR | S_IWUSR);
    return 0;
}

int FileDraft::WriteOut() const {
    if (!IsSibling()) return 0;
    struct stat old;
    // The name stands for the file that is replaced, a link to it resolved already; one put there since is no file.
    if (replaces_ && lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) CopyOwnerAndPermissions(old, sibling_);
    return fsync(sibling_.Number()) == 0 ? 0 : errno;
}

int FileDraft::TakePlace() {
    if (IsSibling()) {
        if (!IsStillNamed()) return EEXIST;
        if (std::rename(path_.c_str(), target_.c_str()) != 0) return errno;
        const std::string folder(FolderOf(target_));
        SyncFolder(folder.empty() ? "." : folder.c_str());
    }
    finished_ = true;
    return 0;
}

DraftFile::DraftFile(std::string file) : name_(std::move(file)), draft_(name_) {}

tagTAVERR DraftFile::Open() {
    if (const int refusal = draft_.Refusal()) {
        return TavSetError(FileDraft::FailureOf(refusal, TAV_ERR_FILE_OPEN), 0, draft_.RefusalText(name_).c_str());
    }
    return Noted(file_.Open(draft_.Path(), TAV_OPEN_WRITE));
}

tagTAVERR DraftFile::Write(const void* data, size_t size) {
    if (size == 0) return TAV_OK;
    return Noted(file_.IsOpen() ? file_.Write(data, size) : TAV_ERR_FILE_WRITE);
}

tagTAVERR DraftFile::Finish(tagTAVERR writing) {
    Noted(writing);
    Noted(file_.Close());
    if (failure_ != TAV_OK) return Named(failure_);
    if (const int cause = draft_.WriteOut()) return Named(FileDraft::FailureOf(cause, TAV_ERR_FILE_WRITE));
    if (const int cause = draft_.TakePlace()) return Named(FileDraft::FailureOf(cause, TAV_ERR_FILE_CREATE));
    return TAV_OK;
}

/// A writer may answer a write that the file layer found the medium full for as a write that failed, so the cause is
/// taken from the file layer's record.
tagTAVERR DraftFile::Noted(tagTAVERR result) {
    if (failure_ != TAV_OK || result == TAV_OK) return result;
    const bool mediumFull = result == TAV_ERR_DISK_FULL ||
                            (result == TAV_ERR_FILE_WRITE && TavGetLastError(nullptr, nullptr, 0) == TAV_ERR_DISK_FULL);
    failure_ = mediumFull ? TAV_ERR_DISK_FULL : result;
    return result;
}

tagTAVERR DraftFile::Named(tagTAVERR code) const {
    return code == TAV_ERR_DISK_FULL ? TavSetError(code, 0, name_.c_str()) : code;
}

}  // namespace tav
