// A file that is written beside the one it replaces, under a name of its own in the same folder, and takes that one's
// place by a rename only once it is whole: a writing that fails, on a full medium or when the client stops it, leaves
// the old file as it was and no cut one behind. A name that is a symbolic link stands for the file where the link
// leads: that file is replaced, and the link stays. A memory file, and a device such as "/dev/null", are written as
// they are, as is a name of an open descriptor such as "/dev/stdout": at the descriptor's position, appending where it
// was opened to append.
#pragma once

#include <string>

#include "platform/descriptor.h"
#include "platform/file.h"

namespace tav {

class FileDraft {
public:
    /// What a symbolic link under the name stands for.
    enum Links {
        kLinkFollowed,  ///< the file where it leads, which is replaced while the link stays
        kLinkRefused,   ///< nothing to be replaced: Refusal() is ELOOP, and one put there later is replaced itself
    };

    /// Never fails; Refusal() tells whether an existing file could not be replaced.
    explicit FileDraft(std::string file, Links links = kLinkFollowed);
    FileDraft(const FileDraft&) = delete;
    FileDraft& operator=(const FileDraft&) = delete;
    /// Takes an unfinished draft away, and a file that it wrote under the file's own name when nothing was there.
    ~FileDraft();

    /// The name to write to. While the draft beside the file is open, that is a name of its descriptor, "/dev/fd/N",
    /// which no one else can turn into another file; the file layer writes through a copy of the descriptor.
    const char* Path() const { return sibling_.IsOpen() ? descriptorName_.c_str() : path_.c_str(); }
    /// The name in the folder of the file under which the draft is made, or the file's own.
    const char* Name() const { return path_.c_str(); }

    /// The system's error number when a file is there that no draft can replace, EISDIR for a folder; else 0.
    int Refusal() const { return refusal_; }
    /// The text of a refusal for a file that its writer calls `name`: "NAME is no file but a folder", or the name.
    std::string RefusalText(const std::string& name) const;
    static bool IsMediumFull(int errorNumber) { return tav::IsMediumFull(errorNumber); }
    /// TAV_ERR_DISK_FULL for a system's error number of a full medium, else `otherwise`.
    static tagTAVERR FailureOf(int errorNumber, tagTAVERR otherwise) {
        return IsMediumFull(errorNumber) ? TAV_ERR_DISK_FULL : otherwise;
    }

    /// For a writer that makes its file itself and will not make it over another, such as a module that writes by
    /// path: frees the draft's name, under which the writer is then to make the file. Nothing changes for a draft that
    /// is the file itself.
    void FreeName();
    /// Takes the file that the writer has made under the freed name as the draft, and keeps it the user's alone while
    /// it replaces a file: once the writer has made it, and again once the writer is done, which may have put another
    /// file under that name. 0, or the system's error number.
    int Adopt();

    /// Gives the written draft the owner and permissions of the file it replaces and waits until its data are on the
    /// medium. 0, or the system's error number.
    int WriteOut() const;
    /// Renames the draft to the file's name. 0, or the system's error number: EEXIST when the draft's name no longer
    /// stands for the draft, as when someone has put another file or a link in its place, which then stays where it is.
    int TakePlace();

private:
    /// Whether the draft stands beside the file rather than being the file itself.
    bool IsSibling() const { return path_ != target_; }
    void MakeSibling();
    void SetSibling(Descriptor sibling);
    bool IsStillNamed() const;

    const std::string target_;  ///< the file that the name stands for
    std::string path_;
    Descriptor sibling_;
    std::string descriptorName_;
    bool wasFree_ = false;   ///< Nothing was there under the name.
    bool replaces_ = false;  ///< An old file is there.
    bool finished_ = false;
    int refusal_ = 0;
};

/// A file of the library that replaces one of its name, written through the file layer into a FileDraft: Open, Write,
/// then Finish. One that is not finished leaves the old file as it was. A full medium answers TAV_ERR_DISK_FULL, with
/// the file's name as the error's text.
class DraftFile {
public:
    explicit DraftFile(std::string file);

    /// The answer of the file layer, or TAV_ERR_DISK_FULL; TAV_ERR_FILE_OPEN for a folder of the name. Each failure is
    /// recorded, with the file layer's text or one that says that the name is a folder.
    tagTAVERR Open();
    /// Writes all of the data, or fails; after a failure the file is not finished.
    tagTAVERR Write(const void* data, size_t size);
    tagTAVERR Write(std::span<const uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
    tagTAVERR Write(std::string_view text) { return Write(text.data(), text.size()); }
    /// The draft for writers that take the file; they hand their answer to Finish.
    File& Output() { return file_; }

    /// Gives the whole draft the file's name, unless the writing failed: `writing` is the answer of a writer that took
    /// Output(). The first failure, TAV_ERR_DISK_FULL for a write that the file layer found the medium full for, or one
    /// of putting the draft in place.
    tagTAVERR Finish(tagTAVERR writing = TAV_OK);

private:
    tagTAVERR Noted(tagTAVERR result);
    tagTAVERR Named(tagTAVERR code) const;

    const std::string name_;
    FileDraft draft_;
    File file_;
    tagTAVERR failure_ = TAV_OK;
};

}  // namespace tav
