// A new folder below the temporary one that only this user can enter. The temporary folder itself may be shared, so
// files with fixed names, or that are deleted and made again, go into one of these.
#pragma once

#include <tav/errors.h>

#include <string>

#include "platform/descriptor.h"

namespace tav {

class PrivateFolder {
public:
    PrivateFolder() = default;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    /// Deletes it with all that it holds.
    ~PrivateFolder();

    /// A failure is recorded.
    tagTAVERR Create();

    /// With a trailing "/".
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    /// Held from its making, so that it is emptied through the descriptor, whatever its name stands for by then.
    Descriptor held_;
};

}  // namespace tav
