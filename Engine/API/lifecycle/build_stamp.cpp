// A file of its own, because a compiler cache cannot keep what holds the time.
#include "API/lifecycle/build_stamp.h"

const char* tav::BuildStamp() { return __DATE__ " " __TIME__; }
