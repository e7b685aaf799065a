// What the client's functions have in common besides their first trace line.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "platform/trace.h"

namespace tav {

/// Traces what a getter has delivered, as "`label`=value", and hands its result on.
template <class Value>
tagTAVERR Showing(const char* label, const Value* value, tagTAVERR result) {
    if (value && result == TAV_OK) Trace("%s=%d\n", label, static_cast<int>(*value));
    return result;
}

/// The same, followed by the trace of the result.
template <class Value>
tagTAVERR ReturnShowing(const char* label, const Value* value, tagTAVERR result) {
    return api_trace_return(Showing(label, value, result));
}

/// The same for a text, which may fill its buffer without a terminator.
inline tagTAVERR ReturnShowingText(const char* label, const char* text, size_t size, tagTAVERR result) {
    if (text && result == TAV_OK) Trace("%s=%.*s\n", label, static_cast<int>(strnlen(text, size)), text);
    return api_trace_return(result);
}

/// The size of a client's buffer, for the layers below.
constexpr int AsInt(size_t size) { return static_cast<int>(std::min<size_t>(size, INT_MAX)); }

}  // namespace tav
