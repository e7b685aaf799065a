// The system's 8-bit text, which is always code page 1252, to 16-bit text and back.
#pragma once

#include <string>
#include <string_view>

namespace tav {

std::u16string AnsiToWide(std::string_view text);

/// A character that the code page lacks becomes "?".
std::string WideToAnsi(std::u16string_view text);

}  // namespace tav
