// The border of the voting, at which its exceptions become result codes.
#pragma once

#include <tav/errors.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace tav {

/// Trace lines show the low half of a handle.
inline unsigned ForTrace(const void* handle) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle)); }

/// The code for what `work` throws, or nothing when it comes back. In the trace, `place` names the entry point
/// and `family` heads the lines.
std::optional<tagTAVERR> CatchVoteFailure(const char* place, const std::function<void()>& work,
                                          const char* family = "Vote");

}  // namespace tav
