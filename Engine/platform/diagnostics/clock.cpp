/*
 * Milliseconds of a steady clock in 32 bits, which wrap after about 49.7 days.
 */
#include <tav/diagnostics.h>

#include <chrono>

uint32_t TavDiagClock() {
    const auto sinceOrigin = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceOrigin).count());
}
