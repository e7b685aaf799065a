#include "platform/named_mutex.h"

#include <fcntl.h>

#include <algorithm>
#include <map>

#include "platform/paths.h"

namespace tav {
namespace {

constexpr size_t kReadableTail = 64;
constexpr mode_t kOwnerOnly = 0600;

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

}  // namespace

std::shared_ptr<NamedMutex> NamedMutex::Open(std::string_view name) {
    const std::string path = TempFolder() + LockFileName(name);
    if (!OpenLockFile(path).IsOpen()) return nullptr;

    static std::mutex tableMutex;
    static std::map<std::string, std::weak_ptr<NamedMutex>> table;
    const std::lock_guard lock(tableMutex);
    std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<NamedMutex> mutex = table[path].lock();
    if (!mutex) table[path] = mutex = std::make_shared<NamedMutex>(path);
    return mutex;
}

void NamedMutex::lock() {
    amongThreads_.lock();
    if (depth_++ > 0) return;
    lockFile_ = OpenLockFile(path_);
    lockFile_.LockExclusively();
}

void NamedMutex::unlock() {
    if (--depth_ == 0) {
        flock(lockFile_.Number(), LOCK_UN);  // A child forked meanwhile would keep the lock alive.
        lockFile_ = Descriptor();
    }
    amongThreads_.unlock();
}

}  // namespace tav
