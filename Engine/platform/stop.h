// The cooperative stop of work that has run past its time-out (see worker.h). No thread is ever killed: long loops call
// ThrowIfStopped, and progress reports answer TAV_ERR_CANCELLED once IsStopRequested.
#pragma once

namespace tav {

/// Unwinds stopped work through its scope guards, up to its worker. The fault guards let it pass.
struct WorkStopped {};

/// Whether the calling thread is a worker whose job has been told to stop. Cheap enough for every row of an image.
bool IsStopRequested();

inline void ThrowIfStopped() {
    if (IsStopRequested()) throw WorkStopped{};
}

}  // namespace tav
