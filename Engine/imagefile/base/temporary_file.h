// A new file with a name of its own, which is removed with the object.
#pragma once

#include <tav/imagefile_types.h>

#include "imagefile/base/file_handle.h"

namespace tav {

class TemporaryFile {
public:
    /// The prefix of the files that readers and writers keep for the length of a page.
    static constexpr const char* kPagePrefix = "~b";

    /// A null folder is the temporary folder; any other ends with "/".
    explicit TemporaryFile(const char* prefix = kPagePrefix, const char* folder = nullptr) {
        char path[IMF_PATH_SIZE] = "";
        if (TavGetTmpFileName(folder, prefix, nullptr, path, sizeof path) == TAV_OK) path_ = path;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (Exists()) TavRemove(Path());
    }

    bool Exists() const { return !path_.empty(); }
    const char* Path() const { return path_.c_str(); }
    FileHandle Open(int mode) const { return Exists() ? FileHandle::Open(Path(), mode) : FileHandle(); }
    /// For a file that has been renamed: its old name may be someone else's by now.
    void Forget() { path_.clear(); }

private:
    std::string path_;
};

}  // namespace tav
