#include "platform/named_mutex.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>

#include "platform/paths.h"
#include "platform/stable_hash.h"

namespace tav {
namespace {

constexpr size_t kReadableTail = 64;

/// A name may be longer than a file name and hold any character, so it is its hash that tells the files apart.
std::string LockFileName(std::string_view name) {
    const uint64_t hash = StableHash(name);
    std::string tail(name.substr(name.size() - std::min(name.size(), kReadableTail)));
    std::ranges::replace(tail, '/', '_');
    return "mutex-" + std::to_string(hash) + '-' + tail;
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
    if (LockFileBefore(std::nullopt)) return;
    // Holding the name within the process alone would let another process in.
    const int cause = errno;
    unlock();
    throw std::system_error(cause, std::generic_category(), "the lock file " + path_ + " cannot be locked");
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
    lockFile_ = TransientLock(path_, TransientLock::kExclusive, deadline);
    return lockFile_.IsHeld();
}

void NamedMutex::unlock() {
    const std::lock_guard state(state_);
    if (--depth_ > 0) return;
    lockFile_.Release();
    released_.notify_all();
}

}  // namespace tav
