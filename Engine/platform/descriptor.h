// An owned file descriptor of the system.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace tav {

class Descriptor {
public:
    explicit Descriptor(int number = -1) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor() {
        if (IsOpen()) close(number_);
    }

    bool IsOpen() const { return number_ >= 0; }
    int Number() const { return number_; }

    /// For those who must know whether what they wrote has arrived. The descriptor is gone either way.
    bool Close() { return !IsOpen() || close(std::exchange(number_, -1)) == 0 || errno == EINTR; }

    /// Waits until nobody else, in any process, has the file locked. Closing it, or dying, gives the lock back.
    bool LockExclusively() const { return Lock(LOCK_EX); }
    /// The same, but others may hold shared locks too.
    bool LockShared() const { return Lock(LOCK_SH); }

private:
    bool Lock(int kind) const {
        while (flock(number_, kind) != 0) {
            if (errno != EINTR) return false;
        }
        return true;
    }

    int number_;
};

/// Whether a write failed for a full medium, a full quota or the size that the process may write.
inline bool IsMediumFull(int errorNumber) {
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
}

/// Writes all of the bytes where the file stands. 0, or the system's error number.
inline int WriteAll(const Descriptor& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file.Number(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return errno;
        if (written > 0) bytes.remove_prefix(written);
    }
    return 0;
}

/// Gives the file of `to` the owner, group and permissions that `from` describes, as far as the process may and the
/// file system can. Where the group cannot be kept, what the permissions grant a group is not granted to another.
inline void CopyOwnerAndPermissions(const struct stat& from, const Descriptor& to) {
    const bool sameGroup = fchown(to.Number(), from.st_uid, from.st_gid) == 0 ||
                           fchown(to.Number(), static_cast<uid_t>(-1), from.st_gid) == 0;
    fchmod(to.Number(), from.st_mode & (sameGroup ? ACCESSPERMS : S_IRWXU | S_IRWXO));
}

/// Makes a rename in the folder last, so that a crash cannot bring back the name's old file afterwards. Not every folder
/// can be opened and synced.
inline void SyncFolder(const char* folder) {
    const Descriptor opened(open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.IsOpen()) fsync(opened.Number());
}

}  // namespace tav
