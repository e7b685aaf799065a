// A recursive mutex that the user's processes share by its name. It is released when the process that holds it ends.
// Its lock file exists only while a process holds it, so that the names of the many files locked over time leave
// nothing behind.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/transient_lock.h"

namespace tav {

/// Rests on a lock file in the temporary folder.
class NamedMutex {
public:
    /// The process's one object of this name; null when the lock file cannot be made.
    static std::shared_ptr<NamedMutex> Open(std::string_view name);

    explicit NamedMutex(std::string lockFilePath) : path_(std::move(lockFilePath)) {}

    // Spelled so that std::lock_guard can use them.
    /// Throws std::system_error when the lock file cannot be made or locked, holding nothing then.
    void lock();
    bool try_lock_for(std::chrono::milliseconds wait);
    /// Any thread may give the mutex back for its holder.
    void unlock();

private:
    using Clock = TransientLock::Clock;

    bool IsFreeForThisThread() const { return depth_ == 0 || holder_ == std::this_thread::get_id(); }
    /// Makes this thread the holder among the threads, and tells whether it has yet to lock the file.
    bool Enter();
    /// Locks the lock file that stands under the name, waiting at most until the deadline; false when it cannot be
    /// made or stays locked.
    bool LockFileBefore(std::optional<Clock::time_point> deadline);

    const std::string path_;
    std::mutex state_;
    std::condition_variable released_;
    std::thread::id holder_;
    int depth_ = 0;
    TransientLock lockFile_;
};

}  // namespace tav
