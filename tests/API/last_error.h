// The text of the last recorded error.
#pragma once

#include <tav/kernel.h>

#include <string>

namespace tav::test {

inline std::string LastErrorText() {
    char text[600];
    TavGetLastError(nullptr, text, sizeof text);
    return text;
}

}  // namespace tav::test
