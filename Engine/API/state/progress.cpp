// The client's progress callbacks, and the one callback through which the image and recognition parts reach them.
#include <tav/diagnostics.h>
#include <tav/image_settings.h>
#include <tav/kernel.h>
#include <tav/recognition.h>

#include <atomic>

#include "API/state/thread_data.h"
#include "platform/stop.h"
#include "platform/trace.h"
#include "platform/worker.h"

using namespace tav;

namespace {

ProgressCallbacks& ThreadCallbacks() { return TavGetThreadData()->callbacks; }

// With neither callback set, both parts get null instead of apicallback. The calling thread's
// block must already hold the new callbacks, as the route is chosen from it.
tagTAVERR RouteProgress() {
    const ProgressCallbacks& callbacks = ThreadCallbacks();
    const LPCALLBACKFN route = callbacks.first || callbacks.second ? apicallback : nullptr;
    ImgSetCallback(route);
    OcrSetCallback(route);
    return TAV_OK;
}

// Both callbacks run even when the first reports an error. The second's answer wins unless it is
// TAV_OK: TAV_ERR_CANCELLED from the first and TAV_OK from the second give TAV_ERR_CANCELLED.
tagTAVERR CallClient(tagPROGRESSMONITOR* progress) {
    const ProgressCallbacks& callbacks = ThreadCallbacks();
    const tagTAVERR first = callbacks.first ? callbacks.first(progress) : TAV_OK;
    const tagTAVERR second = callbacks.second ? callbacks.second(progress, callbacks.context) : TAV_OK;
    return second != TAV_OK ? second : first;
}

// Takes the time spent in the client's callbacks back out of the counters. These are shared by the
// whole process, hence the atomic subtraction. 40 ms during TAV_PROCESS_RECOGNIZE_2 lower both
// engineTime and totalTime by 40.
void LeaveOutOfStatistics(tagPROCESSID process, int milliseconds) {
    STATISTIC& statistics = ProcessData().statistics;
    const auto subtractFrom = [&](int32_t& time) { std::atomic_ref(time) -= milliseconds; };
    switch (process) {
        case TAV_PROCESS_LOAD:
            return subtractFrom(statistics.loadTime);
        case TAV_PROCESS_PREPROCESS:
            return subtractFrom(statistics.preprocessTime);
        case TAV_PROCESS_LOCATE_ZONES:
            return subtractFrom(statistics.zoningTime);
        case TAV_PROCESS_RECOGNIZE_1:
        case TAV_PROCESS_RECOGNIZE_2:
        case TAV_PROCESS_RECOGNIZE_3:
            subtractFrom(statistics.engineTime);
            return subtractFrom(statistics.totalTime);
        default:
            return;
    }
}

}  // namespace

tagTAVERR TavSetCBProgMon(LPCALLBACKFN callback) {
    Trace("TavSetCBProgMon(LPCALLBACKFN = %p);\n", reinterpret_cast<void*>(callback));
    // The process default changes too, so threads whose blocks are made later start with this
    // callback. Blocks of other threads that exist already keep theirs until they are reset.
    ThreadCallbacks().first = ProcessData().defaultCallbacks.first = callback;
    return api_trace_return(RouteProgress());
}

tagTAVERR TavSetCallback2(LPCALLBACKFN2 callback, void* context) {
    Trace("TavSetCallback2(LPCALLBACKFN2 = %p, LPVOID = %p);\n", reinterpret_cast<void*>(callback), context);
    ThreadCallbacks().second = ProcessData().defaultCallbacks.second = callback;
    // Only the pointer is kept, so the context must outlive its use by every thread that took it
    // over.
    ThreadCallbacks().context = ProcessData().defaultCallbacks.context = context;
    return api_trace_return(RouteProgress());
}

tagTAVERR TavGetCallback(LPCALLBACKFN* callback) {
    Trace("TavGetCallback(LPCALLBACKFN * = %p);\n", callback);
    if (!callback) return api_trace_return(TAV_ERR_ARGUMENT);
    *callback = ThreadCallbacks().first;
    Trace("*ppCallBack=%p\n", reinterpret_cast<void*>(*callback));
    return api_trace_return(TAV_OK);
}

tagTAVERR TavGetCallback2(LPCALLBACKFN2* callback, void** context) {
    Trace("TavGetCallback2(LPCALLBACKFN2 * = %p, LPVOID * = %p);\n", callback, context);
    if (!callback || !context) return api_trace_return(TAV_ERR_ARGUMENT);
    *callback = ThreadCallbacks().second;
    *context = ThreadCallbacks().context;
    Trace("*ppCallBack=%p, *ppContext=%p\n", reinterpret_cast<void*>(*callback), *context);
    return api_trace_return(TAV_OK);
}

tagTAVERR apicallback(tagPROGRESSMONITOR* progress) {
    if (!progress) return TAV_ERR_ARGUMENT;
    // Once a stop is requested, the client is no longer called.
    if (IsStopRequested()) return TAV_ERR_CANCELLED;

    const uint32_t start = TavDiagClock();
    const auto call = [progress] { return CallClient(progress); };
    // CallClient looks up the callbacks on whichever thread runs it, which matters when the call
    // is relayed.
    const tagTAVERR answer = RelaysProgress() ? static_cast<tagTAVERR>(AskCaller(call)) : call();
    // The measured time spans the whole call, including any wait for a relayed one. A stop
    // requested meanwhile leaves the statistics untouched.
    if (!IsStopRequested()) LeaveOutOfStatistics(progress->process, static_cast<int>(TavDiagClock() - start));
    return answer;
}
