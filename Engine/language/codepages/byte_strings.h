// Widening a string of bytes into 16-bit values, possibly within one buffer.
#pragma once

#include <tav/types.h>

#include <cstring>

namespace tav {

/// Applies `convert(byte, output)` until it fails. The output is terminated in either case.
template <class Convert>
tagTAVERR WidenString(const char* bytes, WCHAR* output, Convert convert) {
    // From the upper half of the output the bytes are read faster than the values overwrite them.
    const size_t size = std::strlen(bytes) + 1;
    auto* input = static_cast<const BYTE*>(std::memmove(reinterpret_cast<BYTE*>(output) + size, bytes, size));

    tagTAVERR result = TAV_OK;
    while (*input && (result = convert(*input++, output)) == TAV_OK) ++output;
    *output = 0;
    return result;
}

}  // namespace tav
