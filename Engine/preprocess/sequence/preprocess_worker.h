// The thread on which TavPreprocessImg() does its work.
#pragma once

namespace tav {

/// Ends the thread; the next page makes a new one.
void StopPreprocessThread();

}  // namespace tav
