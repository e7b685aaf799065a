// What happens when the library is loaded, and when the process ends. This file is linked last, so its one object is
// made after every other static object of the library, the tunables among them, and destroyed before them.
#include <tav/files.h>
#include <tav/recognition.h>

#include "API/modules/module_table.h"
#include "API/state/thread_data.h"
#include "platform/paths.h"
#include "platform/temp_leftovers.h"

namespace tav {
namespace {

enum class LoadEvent { kProcessDetach = OCR_PROCESS_DETACH, kProcessAttach = OCR_PROCESS_ATTACH };

/// Nothing is shut down here: that is the client's TavQuit.
void DllMain(LoadEvent event) {
    if (event == LoadEvent::kProcessAttach) {
        HomeFolder();  // fixed now, while a relative path to the library still leads to it
        AttachFirstThread();
        TavDelFilesFromList();
        TakeAwayLeftovers();
    } else {
        DetachThread();
        TavDelTempFontFiles();
    }
    OcrDllMain(ThisLibrary(), static_cast<int>(event));
}

const struct LoadHook {
    LoadHook() { DllMain(LoadEvent::kProcessAttach); }
    ~LoadHook() { DllMain(LoadEvent::kProcessDetach); }
} loadHook;

}  // namespace
}  // namespace tav
