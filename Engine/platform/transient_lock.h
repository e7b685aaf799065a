// A lock on a file that exists only while somebody holds it, so that the names locked over time leave nothing behind.
// The last holder takes the name away before it lets go; whoever locked the old file meanwhile finds it gone and locks
// the name anew. The system gives a lock back when its holder dies.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/descriptor.h"

namespace tav {

class TransientLock {
public:
    enum Sharing { kShared, kExclusive };
    using Clock = std::chrono::steady_clock;

    TransientLock() = default;
    /// Waits at most until the deadline, or for as long as it takes without one. Not held when the file cannot be made
    /// or stays locked.
    TransientLock(std::string path, Sharing sharing, std::optional<Clock::time_point> deadline = std::nullopt);
    TransientLock(TransientLock&& other) noexcept = default;
    TransientLock& operator=(TransientLock&& other) noexcept;
    ~TransientLock() { Release(); }

    bool IsHeld() const { return file_.IsOpen(); }
    /// Whoever holds the file last takes it away.
    void Release();

private:
    std::string path_;
    Descriptor file_;  ///< Open only while the file is locked, so that a forked child does not share it.
};

}  // namespace tav
