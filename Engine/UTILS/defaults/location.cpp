#include "UTILS/defaults/location.h"

#include <algorithm>
#include <list>
#include <new>
#include <system_error>

#include "platform/text.h"

using namespace tav;

struct DEFAULT_LOCATION_ID {
    std::shared_ptr<const SettingsLocation> location;  ///< Null while the identifier is not usable.
};

namespace {

constexpr size_t kMutexNameTail = 257;
constexpr std::string_view kUnfitForMutexName = " :\\/.*?<>|";

std::mutex identifiersMutex;
DEFAULT_LOCATION_ID defaultIdentifier;

DEFAULT_LOCATION_ID& Identifier(DEFAULT_LOCATION_ID* id) { return id ? *id : defaultIdentifier; }

/// The holds that this thread took with LockDefaultLocationId. They end with the thread.
class ExtraHolds {
public:
    void Take(const std::shared_ptr<NamedMutex>& mutex) { holds_.emplace_back(mutex); }

    /// False when the thread has no hold of this mutex.
    bool GiveBack(const std::shared_ptr<NamedMutex>& mutex) {
        const auto hold = std::ranges::find(holds_, mutex, &Hold::mutex);
        if (hold == holds_.end()) return false;
        holds_.erase(hold);
        return true;
    }

private:
    struct Hold {
        explicit Hold(std::shared_ptr<NamedMutex> held) : mutex(std::move(held)), lock(*mutex) {}
        std::shared_ptr<NamedMutex> mutex;
        std::lock_guard<NamedMutex> lock;
    };
    std::list<Hold> holds_;
};

thread_local ExtraHolds extraHolds;

std::string MutexName(std::string_view location, ELocation kind) {
    std::string name(location.substr(location.size() - std::min(location.size(), kMutexNameTail)));
    for (char& character : name) {
        character = kUnfitForMutexName.find(character) == std::string_view::npos ? ToAsciiUpper(character) : '_';
    }
    return name + '_' + std::to_string(kind);
}

std::shared_ptr<const SettingsLocation> OpenLocation(std::string_view text, ELocation kind) {
    if (text.empty()) return nullptr;
    auto store = kind == LOCATION_INI_FILE ? OpenIniStore(text) : OpenRegistryStore(text, kind);
    auto mutex = store ? NamedMutex::Open(MutexName(store->Location(), kind)) : nullptr;
    if (!mutex) return nullptr;
    return std::make_shared<SettingsLocation>(kind, std::move(store), std::move(mutex));
}

}  // namespace

LocationTurn::LocationTurn(DEFAULT_LOCATION_ID* id) {
    {
        const std::lock_guard lock(identifiersMutex);
        location_ = Identifier(id).location;
    }
    if (!location_) return;
    try {
        lock_ = std::unique_lock(*location_->mutex);
    } catch (const std::system_error&) {
        location_ = nullptr;  // unusable while other processes cannot be kept off
    }
}

DEFAULT_LOCATION_ID* CreateDefaultLocationId() try {
    static std::list<DEFAULT_LOCATION_ID> identifiers;
    const std::lock_guard lock(identifiersMutex);
    return &identifiers.emplace_back();
} catch (const std::bad_alloc&) {
    return nullptr;
}

bool SetDefaultLocation(const char* location, ELocation kind, DEFAULT_LOCATION_ID* id) {
    const LocationTurn former(id);
    const std::shared_ptr<const SettingsLocation> opened = OpenLocation(TextOrEmpty(location), kind);
    while (former && extraHolds.GiveBack(former->mutex)) {
    }
    const std::lock_guard lock(identifiersMutex);
    Identifier(id).location = opened;
    return opened != nullptr;
}

void LockDefaultLocationId(DEFAULT_LOCATION_ID* id) {
    if (const LocationTurn turn{id}) extraHolds.Take(turn->mutex);
}

void UnlockDefaultLocationId(DEFAULT_LOCATION_ID* id) {
    if (const LocationTurn turn{id}) extraHolds.GiveBack(turn->mutex);
}
