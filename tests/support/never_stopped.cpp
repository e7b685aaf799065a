// The stages that tests compile in run on no worker, so nothing stops them. A test that compiles in the workers has
// their own answer, and this one stays out of it.
#include "platform/stop.h"

bool tav::IsStopRequested() { return false; }
