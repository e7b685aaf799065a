#include "textout/convert/document_draft.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tav/kernel.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <tav/file_manager_module.hpp>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr char kSiblingPrefix[] = ".document-";
constexpr unsigned kSiblingNumbers = 1'000'000;
constexpr int kErrorTextSize = 512;
/// As many links as the system follows in one name.
constexpr int kMostLinks = 40;

bool IsMediumFull(int errorNumber) { return errorNumber == ENOSPC || errorNumber == EDQUOT; }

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
/// opened to be written. So the link stays a link, and a user who keeps documents elsewhere finds them there.
std::string FileNamedBy(const std::string& path) {
    if (IsMemoryPath(path)) return path;
    std::string file = path;
    for (int links = 0; links < kMostLinks; ++links) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target.native() : std::string(FolderOf(file)) + target.native();
    }
    return file;
}

}  // namespace

DocumentDraft::DocumentDraft(const char* document)
    : document_(document), target_(FileNamedBy(document_)), path_(target_), wasFree_(!HoldsAnything(target_)) {
    // A memory file, and a device such as "/dev/null", are written as they are.
    if (IsMemoryPath(document_)) return;
    struct stat status;
    const bool reachesSomething = stat(target_.c_str(), &status) == 0;
    if (reachesSomething && S_ISDIR(status.st_mode)) FailText(TAV_ERR_TXT_REPLACE, document_);
    if (reachesSomething && !S_ISREG(status.st_mode)) return;
    replaces_ = reachesSomething;
    MakeSibling();
}

/// A sibling of a new document has the permissions that the user's mask gives, as if it had been created under the
/// document's name. One that replaces a document is the user's alone until it is whole, since the old one may be
/// another's or kept from others: a reader who opened it before it took the old one's permissions could read on.
void DocumentDraft::MakeSibling() {
    const std::string folder(FolderOf(target_));
    const mode_t mode = replaces_ ? S_IRUSR | S_IWUSR : DEFFILEMODE;
    std::random_device random;
    while (!sibling_.IsOpen()) {
        path_ = folder + kSiblingPrefix + std::to_string(random() % kSiblingNumbers);
        sibling_ = Descriptor(open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (sibling_.IsOpen() || errno == EEXIST) continue;
        const int cause = errno;
        path_ = target_;
        // Without an old document to keep, the converter makes the document, and says why it cannot.
        if (wasFree_) return;
        FailText(IsMediumFull(cause) ? TAV_ERR_DISK_FULL : TAV_ERR_TXT_REPLACE, document_);
    }
}

DocumentDraft::~DocumentDraft() {
    if (finished_) return;
    if (IsSibling()) {
        unlink(path_.c_str());
    } else if (wasFree_ && HoldsFile(path_)) {
        TraceDetail("Info :Unfinished document: %s, removed.\n", path_.c_str());
        RemoveFile(path_);
    }
}

void DocumentDraft::Finish() {
    if (IsSibling()) {
        struct stat old;
        if (replaces_ && stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            CopyOwnerAndPermissions(old, sibling_);
        }
        if (fsync(sibling_.Number()) != 0) FailText(WriteErrorOf(errno), document_);
        if (std::rename(path_.c_str(), target_.c_str()) != 0) {
            FailText(IsMediumFull(errno) ? TAV_ERR_DISK_FULL : TAV_ERR_TXT_REPLACE, document_);
        }
    }
    finished_ = true;
}

void DocumentDraft::NameDocumentInFailure() const {
    int value = 0;
    char text[kErrorTextSize] = "";
    const tagTAVERR code = TavGetLastError(&value, text, sizeof text);
    if (path_ != document_ && path_ == text) TavSetError(code, value, document_.c_str());
}

}  // namespace tav
