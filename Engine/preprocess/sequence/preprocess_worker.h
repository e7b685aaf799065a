// The thread on which TavPreprocessImg() does its work.
#pragma once

namespace tav {

/// The time-out of the recognition manager in milliseconds, or kNoTimeOut. Zoning runs under it too.
int EngineTimeOut();

/// Ends the thread; the next page makes a new one.
void StopPreprocessThread();

}  // namespace tav
