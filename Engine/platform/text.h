// ASCII text without the locale, UTF-8 from 16-bit units, and copies into the fixed buffers of the C interface.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char ToAsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToAsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToAsciiUpper(x) == ToAsciiUpper(y); });
}

constexpr std::string_view TextOrEmpty(const char* text) { return text ? text : ""; }

/// Appends one 16-bit unit in one to three bytes of UTF-8. A surrogate is encoded as it stands.
inline void AppendUtf8(std::string& text, char16_t unit) {
    const auto continuation = [](int bits) { return static_cast<char>(0x80 | (bits & 0x3F)); };
    if (unit < 0x80) {
        text += static_cast<char>(unit);
    } else if (unit < 0x800) {
        text += {static_cast<char>(0xC0 | unit >> 6), continuation(unit)};
    } else {
        text += {static_cast<char>(0xE0 | unit >> 12), continuation(unit >> 6), continuation(unit)};
    }
}

/// Copies as much as fits with its terminator, and returns the length of the copy. A null buffer takes nothing.
inline size_t CopyTerminated(char* buffer, ptrdiff_t size, std::string_view text) {
    if (!buffer || size <= 0) return 0;
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    if (length > 0) std::memmove(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

template <size_t Size>
size_t CopyTerminated(char (&buffer)[Size], std::string_view text) {
    return CopyTerminated(buffer, Size, text);
}

/// Copies at most `size` characters: a text that fills the buffer is not terminated. A null buffer takes nothing.
inline void CopyAtMost(char* buffer, ptrdiff_t size, std::string_view text) {
    if (!buffer || size <= 0) return;
    if (text.size() < static_cast<size_t>(size)) {
        CopyTerminated(buffer, size, text);
    } else {
        std::memmove(buffer, text.data(), size);
    }
}

/// "a", "a or b", "a, b or c"; nothing for none.
inline std::string ListedWithOr(const std::vector<std::string>& items) {
    std::string listed;
    for (size_t index = 0; index < items.size(); ++index) {
        if (index > 0) listed += index + 1 == items.size() ? " or " : ", ";
        listed += items[index];
    }
    return listed;
}

}  // namespace tav
