// The thread on which ZoneLocate works.
#pragma once

#include <mutex>

namespace tav {

/// Waits for the zone location of any other thread to end, and lets none begin while the result lives.
[[nodiscard]] std::unique_lock<std::recursive_mutex> HoldZoning();

/// Ends the thread; the next zone location makes a new one.
void ZoneThreadQuit();

}  // namespace tav
