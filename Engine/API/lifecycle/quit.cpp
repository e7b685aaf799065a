// Shut-down, in the reverse order of start-up.
#include <tav/charcode.h>
#include <tav/diagnostics.h>
#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/imagefile.h>
#include <tav/kernel.h>
#include <tav/recognition.h>
#include <tav/scanner.h>
#include <tav/wordcheck.h>

#include <atomic>
#include <utility>

#include "API/files/file_manager.h"
#include "API/state/critical_sections.h"
#include "platform/paths.h"
#include "platform/process_data.h"
#include "platform/trace.h"
#include "preprocess/sequence/preprocess_worker.h"

using namespace tav;

namespace {

// Busy is tested first, so it wins when both refusals would apply. A refusal leaves everything
// running.
tagTAVERR CheckMayQuit(const APIGLOBALDATA& process) {
    if (process.busy) {
        Trace("ApiBusy\n");
        return TAV_ERR_BUSY;
    }
    if (!process.initialised) {
        Trace("Already Quit\n");
        return TAV_ERR_QUIT;
    }
    return TAV_OK;
}

// Each pointer is exchanged for null as it is taken, so a later pass finds nothing to release a
// second time. This has to run before the image and recognition parts quit, since it still calls
// into them.
void ReleaseWhatTheClientLeftOpen(APIGLOBALDATA& process) {
    if (void* dictionary = std::exchange(process.userDictionary, nullptr)) {
        ChkReleaseDict(static_cast<HCHKDICT>(dictionary));
    }
    if (void* reader = std::exchange(process.lineReader, nullptr)) ImgStopRead(reader);
    if (void* writer = std::exchange(process.lineWriter, nullptr)) {
        HIMG image = nullptr;
        // Ending the write hands over the finished image. No client will collect it now, so it is
        // freed here.
        if (ImgStopWrite(writer, &image) == TAV_OK) ImgFree(image);
    }
    TavDiagFree(std::exchange(process.textBuffer, nullptr));
    process.textLength = 0;
    TavScanQuit();
}

// The critical sections go last because start-up makes them before ImfInit and ImgInit. Only their
// deletion decides the result.
tagTAVERR StopImages() {
    ImgQuit();
    ImfQuit();
    return api_delete_critical_sections();
}

}  // namespace

tagTAVERR TavQuit() {
    Trace("TavQuit(void)\n");
    TavSetImgFileName(nullptr);
    APIGLOBALDATA& process = ProcessData();
    if (const tagTAVERR refusal = CheckMayQuit(process)) return refusal;

    ReleaseWhatTheClientLeftOpen(process);
    Trace("OcrMgr, ");
    OcrQuit(TAV_LEVEL_ALL);
    Trace("Chr, ");
    ChrQuit();
    StopPreprocessThread();
    const tagTAVERR result = StopImages();
    process.defaultCallbacks = {};
    api_stop_file_manager();
    RemoveSubstituteTempFolder();
    // Cleared at the end, so until the parts have stopped TavInit still answers TAV_ERR_INIT
    // instead of starting over a library that is half shut down.
    std::atomic_ref(process.initialised) = false;
    Trace("API quit OK\n");
    return api_trace_return(result);
}

tagTAVERR TavQuitPart() {
    Trace("TavQuitPart(void)\n");
    APIGLOBALDATA& process = ProcessData();
    if (const tagTAVERR refusal = CheckMayQuit(process)) return refusal;

    ReleaseWhatTheClientLeftOpen(process);
    // The level comes from TavInitPart. At TAV_LEVEL_NO_RECOGNITION it never called OcrInit, so
    // there is nothing to quit.
    if (process.partLevel != TAV_LEVEL_NO_RECOGNITION) OcrQuit(process.partLevel);
    ChrQuit();
    const tagTAVERR result = StopImages();
    api_stop_file_manager();
    std::atomic_ref(process.initialised) = false;
    return api_trace_return(result);
}
