// The recognition worker, which lets the client's thread go on when an engine hangs.
#include "platform/worker.h"

#include <memory>

#include "platform/fault_guard.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/run/passes.h"

namespace tav {
namespace {

Worker recognitionWorker;

// The time-out is switched off in the setting itself, not just for this job. Later calls of
// RunPasses then find kNoTimeOut and run PassDispatch directly on the caller's thread, without the
// worker.
bool SwitchTimeOutOffForDebugger() {
    if (IsJitDebugging()) OcrData().timeOutMs = kNoTimeOut;
    return IsJitDebugging();
}

tagTAVERR RunOnWorker(CImage& image, STATISTIC& statistics) {
    ++OcrData().workerRuns;
    // A job that is abandoned must not write into the caller's record.
    const auto counted = std::make_shared<STATISTIC>();
    const JobOutcome outcome =
        recognitionWorker.Run({.work = [&image, counted] { return PassDispatch(image, *counted); },
                               .timeOutMs = [] { return OcrData().timeOutMs; },
                               .onTimeOut = SwitchTimeOutOffForDebugger,
                               .subject = &image});
    if (outcome.timedOut) {
        // The counts of an abandoned job are dropped: its thread may still be writing to them, and
        // its share of the pointer keeps the record alive for it.
        OcrReset();
        return TAV_ERR_TIMEOUT;
    }
    statistics.characters += counted->characters;
    statistics.words += counted->words;
    statistics.rejected += counted->rejected;
    statistics.engineTime += counted->engineTime;
    return outcome.result;
}

}  // namespace

tagTAVERR RunPasses(CImage& image, STATISTIC& statistics) {
    OCRGLOBALDATA& data = OcrData();
    data.kumboReloadRequested = false;
    data.imageInRecognition = &image;
    // Runs on every way out, an exception included, so that no pointer to the caller's image
    // outlives the call.
    const ScopeExit forgetPage([&] {
        data.imageInRecognition = data.imageForCharSets = nullptr;
        data.plugInZones.clear();
    });
    const tagTAVERR result =
        data.timeOutMs == kNoTimeOut ? PassDispatch(image, statistics) : RunOnWorker(image, statistics);
    if (std::exchange(data.kumboReloadRequested, false)) Modules().kumbo.Reload();
    return result;
}

void QuitRecognitionWorker() { recognitionWorker.Quit(); }

}  // namespace tav
