// The operating system's own knowledge of code pages, for the characters that the library's table lacks.
#pragma once

#include <cstdint>

namespace tav {

/// The character of a byte in the page with that Windows number; 0 when the system knows no single one.
char16_t DecodeByteWithSystem(uint8_t byte, int windowsCodePage);

}  // namespace tav
