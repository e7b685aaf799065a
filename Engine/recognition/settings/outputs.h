// The body of a getter: `return Give(width, settings.width, height, settings.height);`
#pragma once

#include <tav/errors.h>

namespace tav {

constexpr tagTAVERR Give() { return TAV_OK; }

/// Stores each value through the pointer before it. TAV_ERR_POINTER at the first null one.
template <class Output, class Value, class... More>
tagTAVERR Give(Output* output, const Value& value, const More&... more) {
    if (!output) return TAV_ERR_POINTER;
    *output = value;
    return Give(more...);
}

}  // namespace tav
