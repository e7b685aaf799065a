// Runs Kumbo on a second thread while the calling thread runs Kelvex.
#pragma once

#include <tav/engine_module.h>

#include <functional>

namespace tav {

/// Starts `ahead` on a new thread, with the caller's settings. Once that has released its semaphore, or has ended
/// without doing so, `beside` runs on this thread. Returns when both have ended, also when `beside` throws.
///
/// A time-out stops both. When `ahead` is stuck in a module, so is this call, and its worker is abandoned with the
/// image and the module kept alive. Without a thread to be had, the two run one after the other.
void RunSideBySide(const std::function<void(TAV_SEMAPHORE*)>& ahead, const std::function<void()>& beside);

}  // namespace tav
