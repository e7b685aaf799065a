// Joining the halves of a word that a hyphen splits over two lines.
#pragma once

#include <tav/charcode.h>

#include <optional>
#include <string>
#include <string_view>

namespace tav {

/// The word without the hyphen at `position`. Nothing unless a hyphen stands there, with codes on both sides.
inline std::optional<std::u16string> WithoutLineEndHyphen(std::u16string_view word, size_t position) {
    if (position == 0 || position + 1 >= word.size() || word[position] != CHR_HYPHEN) return std::nullopt;
    return std::u16string(word).erase(position, 1);
}

}  // namespace tav
