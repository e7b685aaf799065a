// The order in which an engine's suggestions are offered, by the word checker and by spelling.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tav {

constexpr size_t kMostSuggestions = 963;

inline int CountEqualPositions(std::string_view first, std::string_view second) {
    int count = 0;
    for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) count += first[i] == second[i];
    return count;
}

/// Low for a similar length, for letters that stay in place, and for letters that have moved by one.
inline int SuggestionPenalty(std::string_view word, std::string_view suggestion) {
    constexpr int kPerLengthDifference = 11;
    constexpr int kPerLetterInPlace = 7;
    constexpr int kPerShiftedLetter = 3;
    const auto shifted = [](std::string_view text) { return text.empty() ? text : text.substr(1); };
    const int lengthDifference = std::abs(static_cast<int>(word.size()) - static_cast<int>(suggestion.size()));
    const int shiftedLetters =
        CountEqualPositions(word, shifted(suggestion)) + CountEqualPositions(shifted(word), suggestion);
    return kPerLengthDifference * lengthDifference - kPerLetterInPlace * CountEqualPositions(word, suggestion) -
           kPerShiftedLetter * shiftedLetters;
}

}  // namespace tav
