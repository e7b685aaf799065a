#include "textout/convert/document_draft.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tav/kernel.h>

#include <cstdio>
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

}  // namespace

DocumentDraft::DocumentDraft(const char* document)
    : document_(document), path_(document), wasFree_(!HoldsAnything(document_)) {
    // A memory file, and a device such as "/dev/null", are written as they are.
    if (IsMemoryPath(document_)) return;
    struct stat status;
    const bool reachesSomething = stat(document, &status) == 0;
    if (reachesSomething && S_ISDIR(status.st_mode)) FailText(TAV_ERR_TXT_REPLACE, document_);
    if (reachesSomething && !S_ISREG(status.st_mode)) return;
    MakeSibling();
}

/// The sibling has the permissions of the document that it replaces, or else those that the user's mask gives, as if
/// it had been created under the document's name.
void DocumentDraft::MakeSibling() {
    struct stat old;
    const bool replacesFile = lstat(document_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const std::string folder(FolderOf(document_));
    std::random_device random;
    while (!sibling_.IsOpen()) {
        path_ = folder + kSiblingPrefix + std::to_string(random() % kSiblingNumbers);
        sibling_ = Descriptor(open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE));
        if (sibling_.IsOpen() || errno == EEXIST) continue;
        const int cause = errno;
        path_ = document_;
        // Without an old document to keep, the converter makes the document, and says why it cannot.
        if (wasFree_) return;
        FailText(IsMediumFull(cause) ? TAV_ERR_DISK_FULL : TAV_ERR_TXT_REPLACE, document_);
    }
    if (replacesFile) fchmod(sibling_.Number(), old.st_mode & ACCESSPERMS);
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
        if (fsync(sibling_.Number()) != 0) FailText(WriteErrorOf(errno), document_);
        if (std::rename(path_.c_str(), document_.c_str()) != 0) {
            FailText(IsMediumFull(errno) ? TAV_ERR_DISK_FULL : TAV_ERR_TXT_REPLACE, document_);
        }
    }
    finished_ = true;
}

void DocumentDraft::NameDocumentInFailure() const {
    int value = 0;
    char text[kErrorTextSize] = "";
    const tagTAVERR code = TavGetLastError(&value, text, sizeof text);
    if (IsSibling() && path_ == text) TavSetError(code, value, document_.c_str());
}

}  // namespace tav
