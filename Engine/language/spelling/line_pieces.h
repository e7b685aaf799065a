// Lines as the files of spelling define them: of a greatest length, with the rest of a longer one as a line of its own.
#pragma once

#include <algorithm>
#include <string_view>

namespace tav {

/// Takes the first line off the text, with its line feed when that is among the first `longest` characters.
template <class Character>
std::basic_string_view<Character> TakeLinePiece(std::basic_string_view<Character>& text, size_t longest) {
    const std::basic_string_view<Character> piece = text.substr(0, std::min(longest - 1, text.find('\n')) + 1);
    text.remove_prefix(piece.size());
    return piece;
}

}  // namespace tav
