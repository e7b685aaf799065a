#include "textout/convert/document_draft.h"

#include <tav/kernel.h>

#include <tav/file_manager_module.hpp>

#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr int kErrorTextSize = 512;

tagTAVERR ReplaceFailureOf(int errorNumber) {
    return FileDraft::IsMediumFull(errorNumber) ? TAV_ERR_DISK_FULL : TAV_ERR_TXT_REPLACE;
}

}  // namespace

DocumentDraft::DocumentDraft(const char* document) : document_(document), draft_(document_) {
    if (const int refusal = draft_.Refusal()) FailText(ReplaceFailureOf(refusal), document_);
}

void DocumentDraft::Finish() {
    if (const int cause = draft_.WriteOut()) FailText(WriteErrorOf(cause), document_);
    if (const int cause = draft_.TakePlace()) FailText(ReplaceFailureOf(cause), document_);
}

void DocumentDraft::NameDocumentInFailure() const {
    int value = 0;
    char text[kErrorTextSize] = "";
    const tagTAVERR code = TavGetLastError(&value, text, sizeof text);
    if (document_ != Path() && text == std::string_view(Path())) TavSetError(code, value, document_.c_str());
}

}  // namespace tav
