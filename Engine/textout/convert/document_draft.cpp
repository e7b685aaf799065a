#include "textout/convert/document_draft.h"

#include <sys/stat.h>
#include <tav/kernel.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <tav/file_manager_module.hpp>

#include "platform/file.h"
#include "platform/paths.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr int kErrorTextSize = 512;

tagTAVERR ReplaceFailureOf(int errorNumber) {
    return FileDraft::IsMediumFull(errorNumber) ? TAV_ERR_DISK_FULL : TAV_ERR_TXT_REPLACE;
}

/// Why the written document, `draft` beside the file that its name stands for, could not take that file's place, after
/// the document's name.
std::string WhyNotInPlace(const std::string& document, const char* draft, int errorNumber) {
    if (FileDraft::IsMediumFull(errorNumber)) return document;
    struct stat file, folder;
    const std::string folderName(FolderOf(draft));
    const bool keptToOwners = stat(document.c_str(), &file) == 0 &&
                              stat(folderName.empty() ? "." : folderName.c_str(), &folder) == 0 &&
                              (folder.st_mode & S_ISVTX) && file.st_uid != geteuid() && folder.st_uid != geteuid();
    if ((errorNumber == EPERM || errorNumber == EACCES) && keptToOwners) {
        return document + ": the file there belongs to another user, and its folder lets only the owner of a file " +
               "replace it";
    }
    return document +
           ": the written document could not take the place of the file there: " + std::strerror(errorNumber);
}

}  // namespace

DocumentDraft::DocumentDraft(const char* document) : document_(document), draft_(document_) {
    if (const int refusal = draft_.Refusal()) FailText(ReplaceFailureOf(refusal), draft_.RefusalText(document_));
    OpenPipeOrSocket();
}

/// A converter opens its document only once it has read the text model, and would be refused then. A name of a
/// descriptor is written as the descriptor stands.
void DocumentDraft::OpenPipeOrSocket() {
    struct stat status;
    if (IsMemoryPath(document_) || DescriptorNamedBy(document_) >= 0 || stat(document_.c_str(), &status) != 0) return;
    if (!S_ISFIFO(status.st_mode) && !S_ISSOCK(status.st_mode)) return;
    if (pipe_.Open(document_, TAV_OPEN_WRITE) != TAV_OK) {
        RequireSuccess(RecordOpenRefusal(document_.c_str(), TAV_ERR_FILE_CREATE));
    }
}

void DocumentDraft::Finish() {
    if (const int cause = draft_.WriteOut()) FailText(WriteErrorOf(cause), document_);
    if (const int cause = draft_.TakePlace())
        FailText(ReplaceFailureOf(cause), WhyNotInPlace(document_, draft_.Name(), cause));
}

void DocumentDraft::NameDocumentInFailure() const {
    int value = 0;
    char text[kErrorTextSize] = "";
    const tagTAVERR code = TavGetLastError(&value, text, sizeof text);
    if (document_ != Path() && text == std::string_view(Path())) TavSetError(code, value, document_.c_str());
}

}  // namespace tav
