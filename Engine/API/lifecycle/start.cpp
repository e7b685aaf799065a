// Start-up. A part that fails to start leaves a warning, and the others are started all the same.
#include <tav/charcode.h>
#include <tav/image_settings.h>
#include <tav/imagefile.h>
#include <tav/kernel.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>
#include <tav/decomposition.hpp>

#include <algorithm>
#include <atomic>
#include <ctime>

#include "API/files/file_manager.h"
#include "API/lifecycle/build_stamp.h"
#include "API/settings/output_defaults.h"
#include "API/state/critical_sections.h"
#include "platform/process_data.h"
#include "platform/trace.h"

using namespace tav;

namespace {

constexpr int kLoadFailed = -1;

// Passes the result through, so a caller can still test it. The flag is only ever set here, never
// cleared, so one failure is remembered until the end of the start and becomes API_INIT_WARN.
tagTAVERR WarnOnFailure(tagTAVERR result) {
    if (result != TAV_OK) ProcessData().initWarning = true;
    return result;
}

void TraceBuildAndTime() {
    Trace("DevKit version=%s\n", BuildStamp());
    // Without a trace the clock and the time zone need not be consulted.
    if (!IsTracing()) return;
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // Both formats give 8 characters and a null, such as "03/05/26" and "14:03:09", so 16 bytes
    // are enough.
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    Trace("Running date, time=%s", text);
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    Trace("%s\n", text);
}

/// The client's error and scan-page callbacks, the statistics, the part level and the module table stay.
void ResetForFullStart(APIGLOBALDATA& process) {
    process.initWarning = false;
    process.busy = false;
    process.timeOutMs = kDefaultTimeOutMs;
    process.parallelRecognition = 1;
    process.defaultCallbacks = {};
    // The pointers from here on are dropped, not released. That is the task of the quit functions,
    // which must have run before a second start.
    process.textBuffer = nullptr;
    process.textLength = 0;
    process.userDictionary = nullptr;
    process.lineReader = nullptr;
    process.lineWriter = nullptr;
    process.scannerDriver = {};
    process.scanner = kInitialScannerSettings;
    TavSetError(TAV_OK, 0, nullptr);
}

/// Fails only when nothing can run.
tagTAVERR StartFilesAndImages() {
    // Comes first, and is the one failure that ends the start; the parts below only leave a
    // warning.
    if (const tagTAVERR result = api_init_critical_sections()) return TavSetError(result, 0, "");
    api_start_file_manager();
    WarnOnFailure(ImfInit());
    WarnOnFailure(ImgInit());
    return TAV_OK;
}

// Gives OcrInit the function TavGetAddr to find module entries with, then copies the engine's
// module table into the process data. A failure of OcrInit is noted as a warning, and the steps
// after it are still carried out.
void StartRecognition(int level) {
    Trace("Entering OcrInit()...\n");
    const tagTAVERR result = OcrInit(TavGetAddr, 0, level);
    if (WarnOnFailure(result) != TAV_OK) Trace("OcrInit warning\n");

    KeepOutputDefaults();

    TAV_MODULE_INFO* table = nullptr;
    int count = 0;
    OcrGetModInfo(&table, &count);
    APIGLOBALDATA& process = ProcessData();
    // Caps the count at the size of the process's own table, so that the copy cannot run past its
    // end. Entries beyond TAV_MODULE_COUNT are dropped.
    process.moduleCount = std::min<int>(count, TAV_MODULE_COUNT);
    std::copy_n(table, process.moduleCount, process.modules);
}

// Must run after StartRecognition, whose copy of the engine's table would overwrite these entries.
// The character tables and the character sets share one version number.
void EnterBuiltInVersions(APIGLOBALDATA& process) {
    process.modules[TAV_MODULE_LIBRARY].version = TAV_VERSION;
    DecompGetVer(&process.modules[TAV_MODULE_DECOMPOSITION].version);
    process.modules[TAV_MODULE_CHARACTER_TABLES].version = ChrGetVer();
    process.modules[TAV_MODULE_CHARACTER_SETS].version = ChrGetVer();
}

}  // namespace

tagTAVERR TavInit(DWORD reserved) {
    // Chosen before the first trace line, so that the whole start is written under the right tag.
    api_trace_set_tag(OcrGetAnyFontEngineMode() == TAV_ENGINE_TOP_WINDOW ? "B_API" : "API");
    Trace("TavInit(unsigned long = %u)\n", reserved);
    APIGLOBALDATA& process = ProcessData();
    if (process.initialised) {
        Trace("Already initialized\n");
        return TAV_ERR_INIT;
    }
    Trace("TAVAPIDLL Initializing!\n");
    TraceBuildAndTime();
    ResetForFullStart(process);
    if (const tagTAVERR result = StartFilesAndImages()) return result;

    process.modules[TAV_MODULE_LIBRARY].version = TAV_VERSION;
    Trace("\n\tCHR... ");
    if (const tagTAVERR result = ChrInit()) {
        process.modules[TAV_MODULE_CHARACTER_SETS] = {kLoadFailed, result};
        Trace("failed.\n");
        TavSetError(result, 0, "");
    }
    StartRecognition(TAV_LEVEL_ALL);
    EnterBuiltInVersions(process);
    process.modules[TAV_MODULE_SCANNER].version = 0;
    // Set after all parts have been started, because it opens the way to TavQuit and bars another
    // start. It is also set when there were warnings, so a client that receives API_INIT_WARN
    // still has to call TavQuit.
    std::atomic_ref(process.initialised) = true;

    if (process.initWarning) {
        Trace("API init warning\n");
        return API_INIT_WARN;
    }
    Trace("API init OK\n");
    return TavSetError(TAV_OK, 0, "");
}

// Starts the library with recognition only up to `level`. TavQuitPart is its counterpart and
// relies on the level stored here.
tagTAVERR TavInitPart(int level) {
    Trace("TavInitPart(int = %d)\n", level);
    APIGLOBALDATA& process = ProcessData();
    if (process.initialised) {
        Trace("Already init\n");
        return TAV_ERR_INIT;
    }
    Trace("TAVAPIDLL Initializing!\n");
    api_trace_set_tag("API");
    // Clears more than ResetForFullStart does: the client's callbacks, the statistics and the
    // module table go too. The level has to be stored after this line, or it would be lost.
    process = {};
    process.partLevel = level;
    TavSetError(TAV_OK, 0, "");
    if (const tagTAVERR result = StartFilesAndImages()) return result;

    WarnOnFailure(ChrInit());
    if (level != TAV_LEVEL_NO_RECOGNITION) StartRecognition(level);
    process.modules[TAV_MODULE_LIBRARY] = {};
    // Set to the full size, because without recognition no table has been copied and the count
    // would still be 0, although the entries below are filled in.
    process.moduleCount = TAV_MODULE_COUNT;
    EnterBuiltInVersions(process);
    std::atomic_ref(process.initialised) = true;

    // With a warning, TavSetError is not called, so an error recorded during the start stays
    // readable.
    return process.initWarning ? API_INIT_WARN : TavSetError(api_trace_return(TAV_OK), 0, "");
}
