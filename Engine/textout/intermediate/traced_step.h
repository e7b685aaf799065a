// The trace lines of the steps that write the intermediate document.
#pragma once

#include <cstdio>
#include <string>

#include "platform/trace.h"
#include "textout/stream/text_failure.h"

namespace tav {

inline std::string ResultText(tagTAVERR result) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", result);
    return result == TAV_OK ? "TAV_OK" : digits;
}

/// Ends the trace line that names a call with its result. A failure is thrown on.
inline void EndTracedCall(tagTAVERR result) {
    api_trace(kTraceDetailFlushLeft, "%s\n", ResultText(result).c_str());
    RequireSuccess(result);
}

/// The same for a step that throws its failures.
template <class Step>
void FinishTracedStep(Step step) {
    EndTracedCall(TextResultOf(step));
}

}  // namespace tav
