// The location that an identifier stands for, and the turn that a call takes at it.
#pragma once

#include <memory>
#include <mutex>

#include "UTILS/defaults/settings_store.h"
#include "platform/named_mutex.h"

namespace tav {

struct SettingsLocation {
    ELocation kind;
    std::unique_ptr<SettingsStore> store;
    std::shared_ptr<NamedMutex> mutex;
};

/// Holds the mutex of an identifier's location, and keeps the location alive should the identifier be given another.
class LocationTurn {
public:
    explicit LocationTurn(DEFAULT_LOCATION_ID* id);

    /// False when the identifier is not usable, also while its location cannot be locked against other processes.
    explicit operator bool() const { return location_ != nullptr; }
    const SettingsLocation* operator->() const { return location_.get(); }

private:
    std::shared_ptr<const SettingsLocation> location_;
    std::unique_lock<NamedMutex> lock_;
};

}  // namespace tav
