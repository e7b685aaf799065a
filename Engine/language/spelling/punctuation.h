// A word of internal codes, apart from the punctuation around it.
#pragma once

#include <tav/charcode.h>

#include <string_view>

namespace tav {

template <class Character>
struct SplitWord {
    std::basic_string_view<Character> leading;  ///< all of a word that is nothing but punctuation
    std::basic_string_view<Character> core;
    std::basic_string_view<Character> trailing;
};

template <class Character, class IsPunctuation>
SplitWord<Character> SplitPunctuation(std::basic_string_view<Character> word, const IsPunctuation& isPunctuation) {
    size_t start = 0, end = word.size();
    while (start < end && isPunctuation(word[start])) ++start;
    while (end > start && isPunctuation(word[end - 1])) --end;
    return {word.substr(0, start), word.substr(start, end - start), word.substr(end)};
}

inline SplitWord<WCHAR> SplitPunctuation(std::u16string_view codes) { return SplitPunctuation(codes, ChrIsPunct); }

}  // namespace tav
