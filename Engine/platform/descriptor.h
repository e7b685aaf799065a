// An owned file descriptor of the system.
#pragma once

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace tav
