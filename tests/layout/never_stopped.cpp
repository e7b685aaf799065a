// The stages that are compiled into the tests run on no worker, so nothing stops them.
#include "platform/stop.h"

bool tav::IsStopRequested() { return false; }
