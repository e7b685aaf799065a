#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/paths.h"

namespace tav {
namespace {

constexpr size_t kReadableTail = 64;
constexpr mode_t kOwnerOnly = 0600;
constexpr std::chrono::milliseconds kPollInterval(5);

/// A name may be longer than a file name and hold any character, so it is its hash that tells the files apart.
std::string LockFileName(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325;  // FNV-1a: the same in every build of every process
    for (const unsigned char character : name) hash = (hash ^ character) * 0x100000001b3;
    std::string tail(name.substr(name.size() - std::min(name.size(), kReadableTail)));
    std::ranges::replace(tail, '/', '_');
    return "mutex-" + std::to_string(hash) + '-' + tail;
}

Descriptor OpenLockFile(const std::string& path) {
    return Descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
}

/// Whether the file is still the one of its name. The holder takes the name away before it lets go of the file, so one
/// that was locked after that is a file that nobody else will find.
bool IsStillNamed(const Descriptor& file, const std::string& path) {
    struct stat opened, named;
    return fstat(file.Number(), &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

std::shared_ptr<NamedMutex> NamedMutex::Open(std::string_view name) {
    // The lock file itself lives only while the mutex is held.
    const std::string folder = TempFolder();
    if (access(folder.c_str(), W_OK | X_OK) != 0) return nullptr;
    const std::string path = folder + LockFileName(name);

    static std::mutex tableMutex;
    static std::map<std::string, std::weak_ptr<NamedMutex>> table;
    const std::lock_guard lock(tableMutex);
    std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<NamedMutex> mutex = table[path].lock();
    if (!mutex) table[path] = mutex = std::make_shared<NamedMutex>(path);
    return mutex;
}

bool NamedMutex::Enter() {
    holder_ = std::this_thread::get_id();
    return depth_++ == 0;
}

void NamedMutex::lock() {
    std::unique_lock state(state_);
    released_.wait(state, [&] { return IsFreeForThisThread(); });
    if (!Enter()) return;
    state.unlock();
    LockFileBefore(std::nullopt);
}

bool NamedMutex::try_lock_for(std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    std::unique_lock state(state_);
    if (!released_.wait_until(state, deadline, [&] { return IsFreeForThisThread(); })) return false;
    if (!Enter()) return true;
    state.unlock();
    if (LockFileBefore(deadline)) return true;
    unlock();
    return false;
}

bool NamedMutex::LockFileBefore(std::optional<Clock::time_point> deadline) {
    for (;;) {
        Descriptor file = OpenLockFile(path_);
        if (!LockBefore(file, deadline)) return false;
        if (IsStillNamed(file, path_)) {
            lockFile_ = std::move(file);
            return true;
        }
    }
}

// The system has no timed wait for a file lock.
bool NamedMutex::LockBefore(const Descriptor& file, std::optional<Clock::time_point> deadline) {
    if (!deadline) return file.LockExclusively();
    while (flock(file.Number(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || Clock::now() >= *deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

void NamedMutex::unlock() {
    const std::lock_guard state(state_);
    if (--depth_ > 0) return;
    if (lockFile_.IsOpen()) {
        // The last holder leaves nothing behind; whoever waits on the old file finds it gone and opens the name anew.
        unlink(path_.c_str());
        flock(lockFile_.Number(), LOCK_UN);  // A child forked meanwhile would keep the lock alive.
        lockFile_ = Descriptor();
    }
    released_.notify_all();
}

}  // namespace tav
