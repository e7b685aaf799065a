// The start and end of the critical sections behind TavEnterCriticalSection.
#pragma once

#include <tav/errors.h>

namespace tav {

/// Also prepares the calling thread for hardware faults.
tagTAVERR api_init_critical_sections();

/// Lets go of whatever the calling thread still holds, so that the next start finds the sections free.
tagTAVERR api_delete_critical_sections();

}  // namespace tav
