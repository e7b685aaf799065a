#include "preprocess/sequence/preprocess_worker.h"

#include <tav/diagnostics.h>
#include <tav/preprocess.h>
#include <tav/recognition_settings.h>

#include <atomic>

#include "platform/fault_guard.h"
#include "platform/process_data.h"
#include "platform/trace.h"
#include "platform/worker.h"

using namespace tav;

namespace {

Worker preprocessWorker;

/// After TavInitPart() the toolkit has no time-out of its own until the client sets one.
int ToolkitTimeOut() { return ProcessData().timeOutMs != 0 ? ProcessData().timeOutMs : EngineTimeOut(); }

tagTAVERR PreprocessUnderTimeOut(HIMG image) {
    const auto work = [image] { return ImgPreprocess(image); };
    if (EngineTimeOut() == kNoTimeOut) return Guarded(work, FaultResult);
    return preprocessWorker.Run({.work = work, .timeOutMs = ToolkitTimeOut, .subject = image, .relaysProgress = true})
        .result;
}

}  // namespace

int tav::EngineTimeOut() {
    int milliseconds = kDefaultTimeOutMs;
    OcrGetRMTimeOut(&milliseconds);
    return milliseconds;
}

tagTAVERR TavPreprocessImg(HIMG image) {
    Trace("TavPreprocessImg(HIMG = %p)\n", image);
    // The progress callbacks take the time spent in them off this figure.
    const std::atomic_ref time(ProcessData().statistics.preprocessTime);
    time = 0;
    const uint32_t start = TavDiagClock();
    const tagTAVERR result = PreprocessUnderTimeOut(image);
    time += static_cast<int32_t>(TavDiagClock() - start);
    return api_trace_return(TavSetError(result, 0, nullptr));
}

void tav::StopPreprocessThread() { preprocessWorker.Quit(); }
