// Keeps results independent of the floating-point mode that the host has chosen.
#pragma once

#include <cfenv>

namespace tav {

/// Rounding to nearest, with every exception masked, on the calling thread.
inline void ResetFpuControl() { std::fesetenv(FE_DFL_ENV); }

}  // namespace tav
