// The text of the last recorded error, for a caller that must tell whether a call has recorded a reason of its own.
#pragma once

#include <tav/kernel.h>

#include <string>

namespace tav {

inline std::string RecordedErrorText() {
    constexpr int kTextSize = 512;  // The record keeps 509 characters.
    char text[kTextSize] = "";
    TavGetLastError(nullptr, text, kTextSize - 1);
    return text;
}

}  // namespace tav
