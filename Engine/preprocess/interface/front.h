// The frame of the toolkit's image functions, after their trace line.
#pragma once

#include "platform/trace.h"

namespace tav {

/// Traces and returns the result of `call`, or TAV_ERR_POINTER when one of the `needed` pointers is null.
template <class Call, class... Pointers>
tagTAVERR Forward(const Call& call, const Pointers*... needed) {
    return api_trace_return((... && needed) ? call() : TAV_ERR_POINTER);
}

inline void TraceImageInfo(const IMG_INFO& info) {
    Trace("\tSize.cx=%d\n", info.Size.cx);
    Trace("\tSize.cy=%d\n", info.Size.cy);
    Trace("\tDPI.cx=%d\n", info.DPI.cx);
    Trace("\tDPI.cy=%d\n", info.DPI.cy);
    Trace("\tBytesPerLine=%d\n", info.BytesPerLine);
    Trace("\tBitsPerPixel=%d\n", info.BitsPerPixel);
}

}  // namespace tav
