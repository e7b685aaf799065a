// A module with nothing but an entry by name and one by ordinal, for the tests of the module loader.
#include <tav/kernel.h>

extern "C" {

TAV_API int SampleVersion() { return TavGetVersion() + 1; }
TAV_API int TavOrdinal7() { return 7; }

}  // extern "C"
