// The thread on which ZoneLocate works.
#pragma once

namespace tav {

/// Ends the thread; the next zone location makes a new one.
void ZoneThreadQuit();

}  // namespace tav
