// The frame of an exported entry point that runs engine work:
//
//     Trace("TavDoWork(HIMG = %p)\n", image);
//     return RunEngineCall(EngineCall::kRecognition, [&] { return DoWork(image); });
#pragma once

#include <tav/errors.h>

#include "platform/fault_guard.h"
#include "platform/process_data.h"
#include "platform/scope_exit.h"
#include "platform/trace.h"

namespace tav {

enum class EngineCall {
    kPlain,
    kRecognition,  ///< The library is busy while it runs.
};

/// Resets the recognition manager after an exception in engine work. The kernel defines it.
void api_reset_after_fault();

/// Raises the fault flag, resets the engines and records what the guard answers for the fault (FaultResult), with the
/// value and text of the last error.
tagTAVERR RecoverFromEngineFault();

/// Clears the last error, runs `work` in a fault guard, and traces and returns its result or, after a fault, that of
/// RecoverFromEngineFault.
template <class Work>
tagTAVERR RunEngineCall(EngineCall kind, const Work& work) {
    const bool isRecognition = kind == EngineCall::kRecognition;
    TavSetError(TAV_OK, 0, "");
    if (isRecognition) ProcessData().busy = true;
    const ScopeExit endBusy([&] {
        if (isRecognition) ProcessData().busy = false;
    });
    return api_trace_return(Guarded(work, RecoverFromEngineFault));
}

}  // namespace tav
