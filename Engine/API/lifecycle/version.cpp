// What the library tells about itself.
#include <tav/diagnostics.h>
#include <tav/kernel.h>

#include "API/lifecycle/build_stamp.h"
#include "platform/paths.h"
#include "platform/process_data.h"
#include "platform/text.h"
#include "platform/trace.h"

using namespace tav;

int TavGetVersion() {
    Trace("TavGetVersion(void) %s %d\n", __FILE_NAME__, __LINE__);
    Trace("return %d\n", TAV_VERSION);
    return TAV_VERSION;
}

// The version number goes out through the optional pointer, and the build's date and time are the
// return value.
const char* TavGetIntVer(int* version) {
    Trace("TavGetIntVer(int * = %p) %s %d\n", version, __FILE_NAME__, __LINE__);
    if (version) *version = TAV_VERSION;
    Trace("*pVer=%d\n", TAV_VERSION);
    Trace(" - char *return=%s\n", BuildStamp());
    return BuildStamp();
}

// Hands out the process's own table, not a copy, so the client must not free it. Either pointer
// may be null.
tagTAVERR TavGetModulesInfo(TAV_MODULE_INFO** table, int* count) {
    Trace("TavGetModulesInfo\n");
    if (table) *table = ProcessData().modules;
    if (count) *count = ProcessData().moduleCount;
    return TAV_OK;
}

tagTAVERR TavGetHomePath(char* buffer, int size) {
    if (!buffer) return TAV_ERR_ARGUMENT;
    // Strictly less, to leave room for the terminating null: a path of 10 characters needs a size
    // of 11. A path that does not fit is not cut short; the client gets an empty string and the
    // error.
    const bool usable = !HomeFolder().empty() && std::ssize(HomeFolder()) < size;
    CopyTerminated(buffer, size, usable ? HomeFolder() : "");
    return usable ? TAV_OK : TAV_ERR_MODULE_NOT_LOADED;
}

DWORD TavGetTimeMSec() { return TavDiagClock(); }
