// A recursive mutex that the user's processes share by its name. It is released when the process that holds it ends.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace tav {

/// Rests on a lock file in the temporary folder.
class NamedMutex {
public:
    /// The process's one object of this name; null when the lock file cannot be made.
    static std::shared_ptr<NamedMutex> Open(std::string_view name);

    explicit NamedMutex(std::string lockFilePath) : path_(std::move(lockFilePath)) {}

    // Spelled so that std::lock_guard can use them.
    void lock();
    void unlock();

private:
    const std::string path_;
    std::recursive_mutex amongThreads_;
    int depth_ = 0;
    Descriptor lockFile_;  ///< Open only while the mutex is held, so that a forked child does not share it.
};

}  // namespace tav
