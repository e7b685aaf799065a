// Where a converter writes a document. A new document is written beside the old one under a name of its own, and takes
// the old one's place by a rename only once it is whole: a conversion that fails, on a full medium or when the client
// stops it, leaves the old document as it was and no cut one behind. A document's name that is a symbolic link stands
// for the file where the link leads: that file is replaced, and the link stays.
#pragma once

#include <string>

#include "platform/descriptor.h"

namespace tav {

class DocumentDraft {
public:
    /// Fails as a TextFailure when an existing document could not be replaced: TAV_ERR_TXT_REPLACE for a folder of that
    /// name or a folder that cannot be written to, TAV_ERR_DISK_FULL for a full medium; the text is the document.
    explicit DocumentDraft(const char* document);
    DocumentDraft(const DocumentDraft&) = delete;
    DocumentDraft& operator=(const DocumentDraft&) = delete;
    ~DocumentDraft();

    /// The name that the converter writes to.
    const char* Path() const { return path_.c_str(); }
    const std::string& Document() const { return document_; }

    /// Gives the written document its name, with the owner and permissions of the one it replaces, or fails as a
    /// TextFailure naming it.
    void Finish();

    /// A failure that the converter has recorded under the draft's name, recorded again under the document's.
    void NameDocumentInFailure() const;

private:
    /// Whether the draft stands beside the document rather than being the document itself.
    bool IsSibling() const { return path_ != target_; }
    void MakeSibling();

    const std::string document_;  ///< as the caller named it
    const std::string target_;    ///< the file that the name stands for
    std::string path_;
    Descriptor sibling_;
    bool wasFree_ = false;   ///< Nothing was there under the document's name.
    bool replaces_ = false;  ///< An old document is there.
    bool finished_ = false;
};

}  // namespace tav
