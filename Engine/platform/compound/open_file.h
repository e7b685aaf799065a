// A compound file while it is open: its tree, and the locked file behind it. The process has one for each file.
//
// The file is never changed in place. A flush writes a sibling, syncs it and renames it over the old file, so whatever
// happens to the process, the name stands for a whole file.
#pragma once

#include <mutex>

#include "platform/compound/node.h"
#include "platform/compound/store.h"

namespace tav::compound {

class OpenFile {
public:
    /// The file as the process has it open already, or else opened with `mode`.
    static std::shared_ptr<OpenFile> Acquire(const std::string& path, Mode mode);
    /// Every share is given up through this. The last one flushes, and is gone even when that fails.
    static void Release(std::shared_ptr<OpenFile>& share);

    OpenFile(std::string path, Mode mode);

    /// Writes the tree if it has changed. After a failure the file is as it was, and the tree keeps its changes.
    void Flush();

    std::recursive_mutex mutex;  ///< Guards all that follows.
    const bool isWritable;
    Descriptor descriptor;
    NodePtr root;
    bool hasChanged = false;
    bool isScratch = false;

private:
    const std::string path_;
};

}  // namespace tav::compound
