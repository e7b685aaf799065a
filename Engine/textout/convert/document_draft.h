// Where a converter writes a document: beside the old one, as a FileDraft, so that a conversion that fails leaves the
// old document as it was and no cut one behind.
#pragma once

#include <string>

#include "platform/file_draft.h"

namespace tav {

class DocumentDraft {
public:
    /// Fails as a TextFailure when an existing document could not be replaced: TAV_ERR_TXT_REPLACE for a folder of that
    /// name, whose text says so, or a folder that cannot be written to, TAV_ERR_DISK_FULL for a full medium; the text
    /// is the document. A document that is a socket or a named pipe that nobody reads fails with TAV_ERR_FILE_CREATE
    /// and the file layer's words, before any work on it is done.
    explicit DocumentDraft(const char* document);

    /// The name that the converter writes to.
    const char* Path() const { return draft_.Path(); }
    const std::string& Document() const { return document_; }

    /// Gives the written document its name, with the owner and permissions of the one it replaces, or fails as a
    /// TextFailure naming it.
    void Finish();

    /// A failure that the converter has recorded under the draft's name, recorded again under the document's.
    void NameDocumentInFailure() const;

private:
    void OpenPipeOrSocket();

    const std::string document_;  ///< as the caller named it
    FileDraft draft_;
    /// A named pipe that the document is, held open while the converter writes: its reader, who would find the end of
    /// the pipe were no writer left, waits meanwhile for the converter's own opening.
    File pipe_;
};

}  // namespace tav
