// Hardware faults that reach the processor in every build, so that the library's fault guard can be tested.
#pragma once

/// Keeps the optimiser and the sanitizers from seeing what the function does.
#define REAL_FAULT __attribute__((noipa, no_sanitize("address", "undefined")))

namespace tav::test {

/// The thread sanitizer cannot follow a throw out of a signal handler.
#ifdef __SANITIZE_THREAD__
constexpr bool kCanTranslateFaults = false;
#else
constexpr bool kCanTranslateFaults = true;
#endif

REAL_FAULT inline void WriteTo(volatile int* place) { *place = 1; }

}  // namespace tav::test
