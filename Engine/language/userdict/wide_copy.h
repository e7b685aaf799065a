// Copies of 16-bit text into the buffers of the C interface, whose sizes are given here in characters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tav {

constexpr std::u16string_view TextOrEmpty(const char16_t* text) { return text ? text : u""; }

/// Copies as much as fits with its terminator. A null buffer takes nothing.
inline void CopyTerminated(char16_t* buffer, ptrdiff_t size, std::u16string_view text) {
    if (buffer && size > 0) buffer[text.copy(buffer, size - 1)] = 0;
}

/// Copies at most `size` characters: a text that fills the buffer is not terminated. A null buffer takes nothing.
inline void CopyAtMost(char16_t* buffer, ptrdiff_t size, std::u16string_view text) {
    if (!buffer || size <= 0) return;
    if (const ptrdiff_t length = text.copy(buffer, size); length < size) buffer[length] = 0;
}

}  // namespace tav
