// printf for 16-bit text, which the C library's wide functions cannot serve: their characters have 32 bits.
#pragma once

#include <cstdarg>
#include <string>

namespace tav {

/// %s and %c take 16-bit arguments; %hs and %S take 8-bit text. Formatting stops at a conversion that is not known.
std::u16string FormatWide(std::u16string_view format, va_list arguments);

}  // namespace tav
