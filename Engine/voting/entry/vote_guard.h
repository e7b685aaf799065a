// The border of the voting, at which its exceptions become result codes.
#pragma once

#include <tav/errors.h>

#include <functional>
#include <optional>

namespace tav {

/// The code for what `work` throws, or nothing when it comes back. `place` names the entry point in the trace.
std::optional<tagTAVERR> CatchVoteFailure(const char* place, const std::function<void()>& work);

}  // namespace tav
