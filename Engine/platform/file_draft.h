// A file that is written beside the one it replaces, under a name of its own in the same folder, and takes that one's
// place by a rename only once it is whole: a writing that fails, on a full medium or when the client stops it, leaves
// the old file as it was and no cut one behind. A name that is a symbolic link stands for the file where the link
// leads: that file is replaced, and the link stays. A memory file, and a device such as "/dev/null", are written as
// they are.
#pragma once

#include <string>

#include "platform/descriptor.h"

namespace tav {

class FileDraft {
public:
    /// Never fails; Refusal() tells whether an existing file could not be replaced.
    explicit FileDraft(std::string file);
    FileDraft(const FileDraft&) = delete;
    FileDraft& operator=(const FileDraft&) = delete;
    /// Takes an unfinished draft away, and a file that it wrote under the file's own name when nothing was there.
    ~FileDraft();

    /// The name to write to.
    const char* Path() const { return path_.c_str(); }

    /// The system's error number when a file is there that no draft can replace, EISDIR for a folder; else 0.
    int Refusal() const { return refusal_; }
    static bool IsMediumFull(int errorNumber) { return errorNumber == ENOSPC || errorNumber == EDQUOT; }

    /// Gives the written draft the owner and permissions of the file it replaces and waits until its data are on the
    /// medium. 0, or the system's error number.
    int WriteOut() const;
    /// Renames the draft to the file's name. 0, or the system's error number.
    int TakePlace();

private:
    /// Whether the draft stands beside the file rather than being the file itself.
    bool IsSibling() const { return path_ != target_; }
    void MakeSibling();

    const std::string target_;  ///< the file that the name stands for
    std::string path_;
    Descriptor sibling_;
    bool wasFree_ = false;   ///< Nothing was there under the name.
    bool replaces_ = false;  ///< An old file is there.
    bool finished_ = false;
    int refusal_ = 0;
};

}  // namespace tav
