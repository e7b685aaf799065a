#include "platform/transient_lock.h"

#include <sys/stat.h>

#include <thread>

#include "platform/temp_leftovers.h"

namespace tav {
namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr std::chrono::milliseconds kPollInterval(5);

/// The lock file of the name, where it is a plain file of this user. In a folder that others may write, as one that TEMP
/// names may be, a file of another user's under the name is no lock of this user's: its owner could hold it for ever.
Descriptor OpenLockFile(const std::string& path) {
    Descriptor file(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kOwnerOnly));
    struct stat status;
    if (!file.IsOpen() || (fstat(file.Number(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid())) {
        return file;
    }
    errno = EPERM;
    return Descriptor();
}

// The system has no timed wait for a file lock.
bool LockBefore(const Descriptor& file, TransientLock::Sharing sharing,
                std::optional<TransientLock::Clock::time_point> deadline) {
    const int kind = sharing == TransientLock::kShared ? LOCK_SH : LOCK_EX;
    if (!deadline) return kind == LOCK_SH ? file.LockShared() : file.LockExclusively();
    while (flock(file.Number(), kind | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || TransientLock::Clock::now() >= *deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

/// Whether the file is still the one of its name. A file that was locked after its last holder took the name away is
/// one that nobody else will find.
bool IsStillNamed(const Descriptor& file, const std::string& path) {
    struct stat opened, named;
    return fstat(file.Number(), &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

TransientLock::TransientLock(std::string path, Sharing sharing, std::optional<Clock::time_point> deadline)
    : path_(std::move(path)) {
    // A holder that dies leaves the file, which the next start takes away unless a running process may use it.
    Record(path_);
    for (;;) {
        Descriptor file = OpenLockFile(path_);
        if (!file.IsOpen() || !LockBefore(file, sharing, deadline)) return;
        if (IsStillNamed(file, path_)) {
            RecordHeld(path_, file);
            file_ = std::move(file);
            return;
        }
    }
}

TransientLock& TransientLock::operator=(TransientLock&& other) noexcept {
    Release();
    path_ = std::move(other.path_);
    file_ = std::move(other.file_);
    return *this;
}

void TransientLock::Release() {
    if (!IsHeld()) return;
    // Only the last holder gets the file to itself. The shared lock that this gives up on the way is given up anyway.
    // The name may already stand for a newer file that another holds: in a child forked while this was held, once the
    // parent has let go, or when something else took the file away.
    if (flock(file_.Number(), LOCK_EX | LOCK_NB) == 0 && IsStillNamed(file_, path_)) unlink(path_.c_str());
    flock(file_.Number(), LOCK_UN);  // A child forked meanwhile would keep the lock alive.
    file_ = Descriptor();
}

}  // namespace tav
